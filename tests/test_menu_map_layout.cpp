#include <algorithm>
#include <string>
#include <vector>

#include "MapWorld.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiWalk.h"

using namespace engine;

// No level card, label or HUD element of the world map covers another, at any scroll position:
// checked on the scene's own rectangles, for all 60 cards.
class MenuMapLayout : public MapWorld {
  protected:
    static constexpr float kStarRow = 16;  // room kept under the mission label for three stars
    static constexpr int kLevels = 60;

    void SetUp() override {
        openWorldMap();
        frames(1);
    }

    Rect rectOf(const std::string& path) { return rectTransformOf(at(path)).rect(); }

    // Everything a card draws, as rectangles on the canvas: medallion, play picture,
    // high-score label, mission label with the star row under it.
    std::vector<Rect> partsOf(int level) {
        std::vector<Rect> parts;
        for (const char* part : {"/Node", "/Play", "/High", "/Info"})
            parts.push_back(rectOf(card(level) + part));
        Rect stars = parts.back();
        stars.y += stars.h;
        stars.h = kStarRow;
        parts.push_back(stars);
        return parts;
    }

    static bool overlap(const Rect& a, const Rect& b) {
        Rect c = intersectClip(a, b);
        return c.w > 0.01f && c.h > 0.01f;
    }

    void scrollTo(float position) {
        at("Canvas/WorldMap/Scroll")
            .GetComponent<ScrollRect>()
            ->setVerticalNormalizedPosition(position);
    }

    static std::string show(const Rect& r) {
        return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
               std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)) + ")";
    }

    const std::vector<std::string> hud_ = {"Canvas/WorldMap/Header",    "Canvas/WorldMap/Footer",
                                           "Canvas/WorldMap/Home",      "Canvas/WorldMap/Hint",
                                           "Canvas/WorldMap/Scrollbar", "Canvas/Gold"};
};

TEST_F(MenuMapLayout, NoTwoCardsOverlap) {
    std::vector<std::vector<Rect>> cards;
    for (int level = 1; level <= kLevels; ++level) cards.push_back(partsOf(level));
    for (int a = 0; a < kLevels; ++a)
        for (int b = a + 1; b < kLevels; ++b)
            for (const Rect& p : cards[a])
                for (const Rect& q : cards[b])
                    EXPECT_FALSE(overlap(p, q)) << "level " << a + 1 << " " << show(p)
                                                << " and level " << b + 1 << " " << show(q);
}

TEST_F(MenuMapLayout, CardsLieOnTheMapPicture) {
    Rect map = rectOf("Canvas/WorldMap/Scroll/Content/MapPicture");
    for (int level = 1; level <= kLevels; ++level)
        for (const Rect& p : partsOf(level)) {
            EXPECT_EQ(intersectClip(p, map), p) << "level " << level << " " << show(p);
        }
}

TEST_F(MenuMapLayout, NoHudElementCoversACardAtAnyScrollPosition) {
    Rect viewport = rectOf("Canvas/WorldMap/Scroll");
    std::vector<float> positions;
    for (int step = 0; step <= 100; ++step) positions.push_back(step / 100.0f);
    for (int best = 0; best <= kLevels; ++best) positions.push_back(best / -50.0f + 1);
    for (float position : positions) {
        scrollTo(position);
        for (const auto& element : hud_) {
            Rect h = rectOf(element);
            for (int level = 1; level <= kLevels; ++level)
                for (const Rect& p : partsOf(level)) {
                    Rect seen = intersectClip(p, viewport);  // the scroll view clips its cards
                    EXPECT_FALSE(overlap(seen, h)) << element << " covers level " << level
                                                   << " at scroll position " << position;
                }
        }
    }
}

TEST_F(MenuMapLayout, HudControlsDoNotOverlapEachOtherNorTheBannerBar) {
    // The header is the bar the top controls sit on; the footer is the banner's.
    const std::vector<std::string> controls = {"Canvas/WorldMap/Home", "Canvas/WorldMap/Hint",
                                               "Canvas/WorldMap/Scrollbar", "Canvas/Gold",
                                               "Canvas/WorldMap/Footer"};
    for (size_t a = 0; a < controls.size(); ++a)
        for (size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(overlap(rectOf(controls[a]), rectOf(controls[b])))
                << controls[a] << " and " << controls[b];
}
