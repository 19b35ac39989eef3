/*
 * Holds pixel data on the CPU side, cuts sprites out of it and writes PNG files. Pixels are
 * tightly packed RGBA, four bytes each. Destructors do not delete GPU objects themselves: they
 * queue the handles in one shared garbage list, and only when that list still owns the generation
 * the handles came from.
 */
#include "platform/render/texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/render/gpu_garbage.h"

namespace platform::render {

namespace gpu {
Garbage& garbage() {
    static Garbage g;
    return g;
}
}  // namespace gpu

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, bool linearFilter)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      linear_(linearFilter),
      pixels_(std::move(rgba)) {
    // Widened before multiplying so large sizes don't overflow int. A 2x2 texture needs 16 bytes.
    const std::size_t want = static_cast<std::size_t>(width_) * height_ * 4;
    if (pixels_.size() != want) {
        log::error("texture {}x{}: {} bytes of pixels given, {} needed; filled with magenta", width, height,
                   pixels_.size(), want);
        pixels_.assign(want, 255);
        // Everything is 255 by now, so clearing the green bytes at 1, 5, 9 and so on leaves opaque
        // magenta.
        for (std::size_t i = 1; i < want; i += 4) pixels_[i] = 0;
    }
}

Texture::~Texture() {
    auto& g = gpu::garbage();
    if (gpuHandle_ && g.owns(gpuGeneration_)) g.textures.push_back(gpuHandle_);
}

std::shared_ptr<Texture> Texture::fromPixels(int w, int h, std::vector<std::uint8_t> rgba,
                                             bool linearFilter) {
    return std::make_shared<Texture>(w, h, std::move(rgba), linearFilter);
}

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& file, bool linearFilter) {
    int w = 0, h = 0, n = 0;
    // This flag is global to stb_image, so it is set before each load rather than once.
    stbi_set_flip_vertically_on_load(1);  // our rows run bottom-up
    // The final 4 forces RGBA output; n receives the file's own channel count and is not used.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        log::error("texture {}: cannot load ({})", file.string(),
                   stbi_failure_reason() ? stbi_failure_reason() : "?");
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    auto t = fromPixels(w, h, std::move(rgba), linearFilter);
    t->name = file.stem().string();
    return t;
}

glm::vec4 Texture::pixel(int x, int y) const {
    if (width_ == 0 || height_ == 0 || pixels_.empty()) return glm::vec4(0);
    // Coordinates outside the picture read the nearest edge pixel.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// The base gets 0x0 with no pixels, which match, so its magenta fallback stays out of the way. The
// real size is set afterwards, at least 1x1, and pixel() returns zeros while no pixels are held.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(0, 0, {}, true), depthBits_(depthBits) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

// Queues only the framebuffer and depth buffer; the base destructor runs next and queues the
// colour texture.
RenderTexture::~RenderTexture() {
    auto& g = gpu::garbage();
    if (!g.owns(gpuGeneration_)) return;
    if (gpuFramebuffer_) g.framebuffers.push_back(gpuFramebuffer_);
    if (gpuDepth_) g.renderbuffers.push_back(gpuDepth_);
}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, int depthBits) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

void RenderTexture::resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // Old pixels would be indexed with the new width, so they are dropped.
    pixels_.clear();
    markDirty();
}

const Texture& whiteTexture() {
    return *whiteTexturePtr();
}

std::shared_ptr<Texture> whiteTexturePtr() {
    // Built on first use and kept by this static, so the reference from whiteTexture() stays valid
    // between calls.
    static std::shared_ptr<Texture> white = [] {
        auto t = Texture::fromPixels(1, 1, {255, 255, 255, 255}, false);
        t->name = "white";
        return t;
    }();
    return white;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, std::string name,
                                       float pixelsPerUnit, glm::vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    // Read the size before the move below empties the pointer. The rect defaults to the whole
    // texture.
    if (texture) s->rect = {0, 0, texture->width(), texture->height()};
    s->texture = std::move(texture);
    s->name = std::move(name);
    s->pixelsPerUnit = pixelsPerUnit;
    s->pivot = pivot;
    return s;
}

// Returns left, bottom, right, top as fractions. A rect of (16, 8, 32, 16) in a 64x32 texture
// gives (0.25, 0.25, 0.75, 0.75). Without a usable size it returns the full range, avoiding a
// division by zero.
glm::vec4 Sprite::uv() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

glm::vec2 Sprite::worldSize() const {
    // A zero or negative density falls back to 100, so a 50x200 rect measures 0.5x2 units.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return glm::vec2(rect.z, rect.w) / ppu;
}

bool writePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        log::error("screenshot {}: nothing to write ({}x{})", file.string(), width, height);
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba, width * 4)) {
        log::error("screenshot {}: cannot write the file", file.string());
        return false;
    }
    return true;
}

}  // namespace platform::render
