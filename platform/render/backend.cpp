/*
 * Tracks the newest backend; destroying an older one leaves it, and destroying the newest gives
 * null.
 */
#include "platform/render/backend.h"

namespace platform::render {

namespace {
RenderBackend* gCurrent = nullptr;
}

RenderBackend::RenderBackend() {
    gCurrent = this;
}
RenderBackend::~RenderBackend() {
    if (gCurrent == this) gCurrent = nullptr;
}

RenderBackend* current() {
    return gCurrent;
}

}  // namespace platform::render
