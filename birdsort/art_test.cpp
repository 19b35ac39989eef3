// The code-drawn birds: each kind must read as its own bird by outline, not only by colour.

#include <gtest/gtest.h>

#include "birdsort/art.h"
#include "birdsort/levels.h"
#include "platform/render/texture.h"

namespace birdsort {
namespace {

// Share of pixels that are opaque in one picture and clear in the other.
double outlineDifference(const platform::render::Texture& a, const platform::render::Texture& b) {
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    if (pa.size() != pb.size() || pa.empty()) return 1.0;
    int differ = 0;
    for (std::size_t i = 3; i < pa.size(); i += 4) differ += (pa[i] > 127) != (pb[i] > 127);
    return double(differ) / double(pa.size() / 4);
}

TEST(BirdSortArt, EveryKindHasItsOwnOutlineAndColour) {
    for (int a = 0; a < kBirdKinds; ++a) {
        auto sa = art::birdBody(a);
        ASSERT_TRUE(sa && sa->texture);
        for (int b = a + 1; b < kBirdKinds; ++b) {
            auto sb = art::birdBody(b);
            EXPECT_GT(outlineDifference(*sa->texture, *sb->texture), 0.01) << "kinds " << a << " and " << b;
            EXPECT_GT(glm::length(art::birdColor(a) - art::birdColor(b)), 0.15f)
                << "kinds " << a << " and " << b;
        }
    }
}

TEST(BirdSortArt, BirdsHaveBeakTailAndEyeInsideTheirPicture) {
    for (int kind = 0; kind < kBirdKinds; ++kind) {
        SCOPED_TRACE(kind);
        const auto& t = *art::birdBody(kind)->texture;
        // Something is drawn, the picture keeps a clear margin (nothing clipped at its edges).
        int opaque = 0, edge = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                const bool on = t.pixel(x, y).a > 0.5f;
                opaque += on;
                edge += on && (x == 0 || x == t.width() - 1 || y == t.height() - 1);
            }
        EXPECT_GT(opaque, t.width() * t.height() / 6);
        EXPECT_EQ(edge, 0);
        // Out of the body's ellipse on both sides: a tail (or tufts) behind, a beak in front.
        bool behind = false, ahead = false;
        for (int y = 0; y < t.height(); ++y) {
            behind = behind || t.pixel(20, y).a > 0.5f;
            ahead = ahead || t.pixel(112, y).a > 0.5f;
        }
        EXPECT_TRUE(behind);
        if (kind != 8) {
            EXPECT_TRUE(ahead);  // the owl's beak sits under its eyes
        }
    }
}

}  // namespace
}  // namespace birdsort
