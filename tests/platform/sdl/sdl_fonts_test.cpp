// Fonts opened ahead on another thread and set to their size later draw and measure exactly as
// fonts opened at that size.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/offscreen.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_renderer.h"

using namespace engine;

namespace {

struct Drawn {
    Vec2 size;
    Image pixels;
};

// Each text drawn alone at each size by one renderer, white on black, in a box of its
// measured size.
std::vector<Drawn> drawAll(const std::vector<std::pair<std::string, int>>& cases) {
    std::vector<Drawn> out;
    platform::sdl::SdlOffscreenRenderer r(900, 160);
    for (const auto& [text, px] : cases) {
        const Vec2 size = r.textMeasurer().measure(text, "Andika", static_cast<float>(px));
        r.beginFrame(Color::black());
        r.drawTextLine(text, "Andika", px, Color::white(),
                       {Vec2{5, 5}, Vec2{5 + size.x, 5}, Vec2{5 + size.x, 5 + size.y},
                        Vec2{5, 5 + size.y}});
        r.endFrame();
        out.push_back({size, r.pixels()});
    }
    return out;
}

}  // namespace

TEST(SdlFonts, FontsMadeAheadDrawAndMeasureAsFontsOpenedAtTheirSize) {
    // The sizes a menu opens, in the order it opens them, and texts with kerning, ligatures
    // and accents.
    std::vector<std::pair<std::string, int>> cases;
    const int sizes[] = {56, 100, 22, 32, 73, 33, 39, 48, 38, 21, 12, 9};
    const char* const texts[] = {"Select the difficulty", "Águia, coruja, ÇÃÕ — fi ff Wa To"};
    for (const int px : sizes)
        for (const char* t : texts) cases.emplace_back(t, px);
    platform::sdl::lookUpFontAhead("Andika");
    for (int i = 0; i < 5000 && platform::sdl::fontsWarmedAhead("Andika") <
                                    static_cast<size_t>(platform::sdl::kFontsWarmedAhead);
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(platform::sdl::fontsWarmedAhead("Andika"),
              static_cast<size_t>(platform::sdl::kFontsWarmedAhead));
    const std::vector<Drawn> ahead = drawAll(cases);
    // One taken for each size; the next renderer opens its own.
    EXPECT_EQ(platform::sdl::fontsWarmedAhead("Andika"), 0u);
    const std::vector<Drawn> opened = drawAll(cases);
    ASSERT_EQ(ahead.size(), opened.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first + " at " + std::to_string(cases[i].second));
        EXPECT_EQ(ahead[i].size, opened[i].size);
        ASSERT_EQ(ahead[i].pixels.byteSize(), opened[i].pixels.byteSize());
        EXPECT_TRUE(std::equal(ahead[i].pixels.data(),
                               ahead[i].pixels.data() + ahead[i].pixels.byteSize(),
                               opened[i].pixels.data()));
    }
}

// A family that is not installed: looked up ahead, its line is told once, when text first needs
// it (the lookup's thread logs nothing), and text is measured by the approximate measurer.
TEST(SdlFonts, AMissingFamilyIsToldOnceWhereItIsFirstNeeded) {
    Log::setQuiet(true);
    Log::clearCaptured();
    platform::sdl::lookUpFontAhead("No Such Family");
    std::string why;
    EXPECT_FALSE(platform::sdl::findFontFile("No Such Family", &why).has_value());
    EXPECT_NE(why.find("No Such Family"), std::string::npos);
    EXPECT_EQ(Log::errorCount(), 0u);  // told to the caller, not logged
    platform::sdl::SdlOffscreenRenderer a(8, 8), b(8, 8);
    const Vec2 size = a.textMeasurer().measure("Hello", "No Such Family", 20);
    b.textMeasurer().measure("Hello", "No Such Family", 30);
    EXPECT_EQ(size, ApproximateTextMeasurer().measure("Hello", "No Such Family", 20));
    EXPECT_EQ(Log::errorCount(), 1u);
    EXPECT_TRUE(Log::contains("\"No Such Family\" is not installed"));
    Log::setQuiet(false);
}
