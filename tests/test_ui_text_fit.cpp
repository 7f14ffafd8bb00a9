/*
 * Checks text fitting at two levels. The first tests call bestFit and setText with a made-up font
 * of even widths, so the expected sizes can be worked out by hand. The later ones put long values
 * into the game's real level and map scenes, build the draw list and ask the text cache how it
 * would set each drawn text with the font file it found. One test also compares the counters'
 * rectangles with the panel around them.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "MapWorld.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextFit.h"
#include "platform/sdl/FontFile.h"
#include "platform/sdl/TextCache.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// A font whose every character is 0.6 of the size wide, lines 1.2 of the size apart.
Vec2 evenFont(const std::string& line, int size) {
    // size() counts bytes, so these widths suit plain ASCII text.
    return {0.6f * size * static_cast<float>(line.size()), 1.2f * size};
}

}  // namespace

TEST(TextFit, BestFitTakesTheLargestSizeThatFitsAndNeverBreaksAWord) {
    // Width and height both limit the size. "Reach this" is 96 px wide at 16 but 102 at 17, and a
    // third line there would need 61.2 px of height, over the 60 allowed. "Level 12" and
    // "completed" stop at 25, where two lines take exactly 60. When even the smallest size is too
    // wide, that size comes back with the word whole and fits false.
    struct Case {
        const char* text;
        Vec2 box;
        int minSize, maxSize;
        bool wrap;
        int size;
        std::vector<std::string> lines;
        bool fits;
    } cases[] = {
        {"7/25", {60, 46}, 11, 20, false, 20, {"7/25"}, true},             // 48 px at 20
        {"104/25", {60, 46}, 11, 20, false, 16, {"104/25"}, true},         // 57.6 px at 16
        {"238/2", {98, 36}, 14, 30, true, 30, {"238/2"}, true},            // 90 px at 30
        {"23800/2000", {98, 36}, 14, 30, true, 16, {"23800/2000"}, true},  // one word: shrinks
        {"Reach this score", {100, 60}, 10, 24, true, 16, {"Reach this", "score"}, true},
        {"Level 12\ncompleted", {200, 60}, 10, 30, true, 25, {"Level 12", "completed"}, true},
        {"123456789012", {40, 20}, 8, 12, true, 8, {"123456789012"}, false},  // too long at 8
    };
    for (const auto& c : cases) {
        TextFit fit = bestFit(c.text, c.minSize, c.maxSize, c.wrap, c.box, evenFont);
        EXPECT_EQ(fit.size, c.size) << c.text;
        EXPECT_EQ(fit.lines, c.lines) << c.text;
        EXPECT_EQ(fit.fits, c.fits) << c.text;
    }
}

TEST(TextFit, WithoutBestFitWordsWrapAtTheBoxWidth) {
    // A character is 6 px wide here. "Tap a group" would be 11 characters, so the line breaks
    // before "group"; "group of 3" is exactly 10 and stays whole.
    TextFit fit = setText("Tap a group of 3", 10, true, {60, 100}, evenFont);  // 10 chars a line
    EXPECT_EQ(fit.lines, (std::vector<std::string>{"Tap a", "group of 3"}));
    EXPECT_EQ(fit.joined(), "Tap a\ngroup of 3");
    EXPECT_TRUE(fit.fits);
    EXPECT_EQ(setText("Tap a group of 3", 10, false, {60, 100}, evenFont).lines,
              (std::vector<std::string>{"Tap a group of 3"}));
}

// The game's own texts, scenes and font: every number that can grow stays on one line inside
// its box.
class SceneTextFit {
  protected:
    SceneTextFit() {
        // SDL_ttf has to be started before a font is opened. The software renderer draws into a
        // memory surface, so no window is needed.
        TTF_Init();
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_RGBA32));
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    }
    ~SceneTextFit() {
        // The members are released by hand because they would otherwise outlive this body and so
        // TTF_Quit, which must come after the fonts are closed. The cache goes before the renderer
        // it was given, and the renderer before its surface.
        texts_.reset();
        renderer_.reset();
        surface_.reset();
        TTF_Quit();
    }

    // Sets the texts, draws the frame and returns how each of them is set.
    std::vector<TextFit> fitsOf(Engine& e,
                                const std::vector<std::pair<std::string, std::string>>& texts) {
        // Made on first use because it needs the engine's log; later calls reuse it.
        if (!texts_)
            texts_ = std::make_unique<sdl::TextCache>(renderer_.get(), e.log(),
                                                      sdl::findFontFile(FC_CONTENT_DIR, e.log()));
        for (const auto& [path, text] : texts) {
            GameObject* o = e.FindPath(path);
            if (!o) {
                ADD_FAILURE() << "no object " << path;
                continue;
            }
            // Shows the object and all its ancestors, since a panel such as the game over one may
            // be hidden and its text would then not be drawn.
            for (GameObject* p = o; p; p = p->parent()) p->SetActive(true);
            o->GetComponent<Text>()->text = text;
        }
        DrawList list;
        buildDrawList(e, list);
        std::vector<TextFit> out;
        // A draw item is found by its string, not by its object, so the first item with the same
        // string is the one measured. Results follow the order of texts, and callers pair the two
        // by index, which holds only while none is missing; the size check below reports that
        // case.
        for (const auto& [path, text] : texts)
            for (const DrawItem& item : list.items)
                if (item.kind == DrawItem::Kind::Text && item.text == text) {
                    out.push_back(texts_->fit(item));
                    break;
                }
        EXPECT_EQ(out.size(), texts.size()) << "a text is not drawn";
        return out;
    }

  private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct RendererFree {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    std::unique_ptr<SDL_Surface, SurfaceFree> surface_;
    std::unique_ptr<SDL_Renderer, RendererFree> renderer_;
    std::unique_ptr<sdl::TextCache> texts_;
};

// Level 60 at its board: 25 apples and 25 chilis to collect.
class LevelTextFit : public LevelWorld, public SceneTextFit {
  protected:
    void openLevelSixty() {
        GameData::Collection apples(GameData::TAO), chilis(GameData::OT);
        apples.Count = chilis.Count = 25;
        // The goals are set before the level is opened, and the board is waited for last.
        collectLevel(60, {apples, chilis});
        openLevel();
        untilBoard();
    }
};

TEST_F(LevelTextFit, CountersScoresAndResultNumbersStayOnOneLineInTheirBoxes) {
    openLevelSixty();
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"Canvas/HUD/MissionPanel/Row/keo1/Count", "104/25"},
        {"Canvas/HUD/MissionPanel/Row/keo2/Count", "109/25"},
        {"Canvas/HUD/ScorePanel/txtScore", "Score 1234567"},
        {"Canvas/PanelGameOver/Row/keo1/Count", "238/2"},
        {"Canvas/PanelGameOver/Row/keo2/Count", "5"},
        {"Canvas/PanelGameOver/Score", "Score: 1234567"},
        {"Canvas/p/Row/Keo1/Count", "125"},
        {"Canvas/p/Target", "1234567"},
    };
    auto fits = fitsOf(engine, texts);
    for (size_t i = 0; i < fits.size(); ++i) {
        EXPECT_TRUE(fits[i].fits) << texts[i].second << " in " << texts[i].first << " at "
                                  << fits[i].size;
        // Checked apart from fits, because a number broken over two lines could still fit its box.
        EXPECT_EQ(fits[i].lines.size(), 1u) << texts[i].second << ": " << fits[i].joined();
    }
}

const std::string kRow = "Canvas/HUD/MissionPanel/Row/";

// A box that fits its text is not enough: the box itself must lie on its pill, inside the rim.
TEST_F(LevelTextFit, TheCollectionCountersLieInsideTheirPill) {
    openLevelSixty();
    // Waits up to 600 frames for both counters and stops as soon as they show; the assertion below
    // ends the test if they never do.
    for (int i = 0; i < 600 && !(shown(kRow + "keo1") && shown(kRow + "keo2")); ++i) frames(1);
    frames(1);  // the row lays out what shows
    ASSERT_TRUE(shown(kRow + "keo1") && shown(kRow + "keo2"));
    const float rim = 10;  // the pill picture's border, drawn at canvas scale
    Rect pill = rectTransformOf(at("Canvas/HUD/MissionPanel")).rect();
    // The rim comes off both sides, so a pill 200 wide starting at x 100 leaves 110 to 290. Only
    // the horizontal extent is compared below.
    Rect inside{pill.x + rim, pill.y + rim, pill.w - 2 * rim, pill.h - 2 * rim};
    for (const char* part : {"keo1", "keo1/Count", "keo2", "keo2/Count"}) {
        Rect r = rectTransformOf(at(kRow + part)).rect();
        EXPECT_GE(r.x, inside.x) << part;
        EXPECT_LE(r.x + r.w, inside.x + inside.w) << part;
    }
}

// As in LevelTextFit, SceneTextFit is the second base and so is destroyed first, which lets the
// text cache go while the world that holds the engine and its log still exists.
class MapTextFit : public MapWorld, public SceneTextFit {};

TEST_F(MapTextFit, GoldPricesAndCardLabelsStayOnOneLineInTheirBoxes) {
    openWorldMap();
    frames(1);
    const std::vector<std::pair<std::string, std::string>> numbers = {
        {"Canvas/Gold/Value", "123456"},
        {"Canvas/Shop/Panel/X2/Price/Value", "1000"},
        {card(12) + "/Info/Keo1/Count", "250"},
        {card(13) + "/High", "12345678"},
    };
    // The map must be open by now, as the paths are looked up in the live scene.
    auto fits = fitsOf(engine, numbers);
    for (size_t i = 0; i < fits.size(); ++i) {
        EXPECT_TRUE(fits[i].fits) << numbers[i].second << " in " << numbers[i].first;
        EXPECT_EQ(fits[i].lines.size(), 1u) << numbers[i].second;
    }
}
