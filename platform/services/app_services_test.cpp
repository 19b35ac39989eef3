#include "platform/services/app_services.h"

#include <gtest/gtest.h>

namespace platform::services {
namespace {

TEST(AppServices, OnlyWebLinksAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"http://example.com/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nX", false},
        {"", false},
        {"example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWebUrl(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace platform::services
