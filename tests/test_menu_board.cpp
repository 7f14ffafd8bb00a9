#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapWorld.h"
#include "menu/BoardPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "state/PlayerPrefsControll.h"

namespace {

const std::string kBoardPanel = "Canvas/Leaderboard";
const std::string kRows = kBoardPanel + "/Panel/Scroll/Content";

// The menu's star button and its leaderboard panel, with no server: the offline boards.
class MenuBoard : public MapWorld {
  protected:
    MenuBoard() { openMenu(); }
    BoardPanel& panel() { return *at(kBoardPanel).GetComponent<BoardPanel>(); }
    void openWithName() {
        tap("Canvas/Menu/Leaderboard");
        tap(kBoardPanel + "/Panel/Prompt/Keep");
    }
    int rowCount() { return static_cast<int>(at(kRows).children().size()); }
    std::string row(int n, const char* cell) {
        return textAt(kRows + "/Row" + std::to_string(n) + "/" + cell);
    }
    bool highlighted(int n) {
        auto* back = at(kRows + "/Row" + std::to_string(n)).GetComponent<engine::Image>();
        return back && back->color.b < 0.5f;
    }
    std::string title() { return textAt(kBoardPanel + "/Panel/Ribbon/Title"); }
    std::string status() { return textAt(kBoardPanel + "/Panel/Status"); }
};

TEST_F(MenuBoard, TheFirstOpeningAsksForANameAndKeepingItShowsTheBoard) {
    tap("Canvas/Menu/Leaderboard");
    ASSERT_TRUE(shown(kBoardPanel + "/Panel/Prompt"));
    const std::string offered = textAt(kBoardPanel + "/Panel/Prompt/Name");
    EXPECT_FALSE(offered.empty());
    EXPECT_EQ(BoardPanel::playerName(), "");

    tap(kBoardPanel + "/Panel/Prompt/Keep");
    EXPECT_FALSE(shown(kBoardPanel + "/Panel/Prompt"));
    EXPECT_EQ(BoardPanel::playerName(), offered);
    EXPECT_EQ(title(), "Best level");
}

TEST_F(MenuBoard, AnotherNameOffersADifferentOneAndTheKeptNameIsTheLastOffered) {
    tap("Canvas/Menu/Leaderboard");
    std::vector<std::string> offered{textAt(kBoardPanel + "/Panel/Prompt/Name")};
    for (int i = 0; i < 3; ++i) {
        tap(kBoardPanel + "/Panel/Prompt/Another");
        offered.push_back(textAt(kBoardPanel + "/Panel/Prompt/Name"));
    }
    EXPECT_NE(offered[0], offered[3]);
    tap(kBoardPanel + "/Panel/Prompt/Keep");
    EXPECT_EQ(BoardPanel::playerName(), offered.back());
}

TEST_F(MenuBoard, WithANameKeptTheStarOpensTheBoardStraightAwayAndCloseHidesIt) {
    openWithName();
    tap(kBoardPanel + "/Panel/Close");
    EXPECT_FALSE(shown(kBoardPanel));
    tap("Canvas/Menu/Leaderboard");
    EXPECT_TRUE(shown(kBoardPanel + "/Panel"));
    EXPECT_FALSE(shown(kBoardPanel + "/Panel/Prompt"));
}

TEST_F(MenuBoard, OfflineTheBoardsListTheLocalBestsAsTheOwnHighlightedRow) {
    PlayerPrefsControll::SetBest(4);
    PlayerPrefsControll::SaveHigh(1, 2450);
    openWithName();
    EXPECT_NE(status().find("Offline"), std::string::npos);
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(row(1, "Rank"), "1");
    EXPECT_EQ(row(1, "Name"), BoardPanel::playerName());
    EXPECT_EQ(row(1, "Score"), "4");
    EXPECT_TRUE(highlighted(1));

    tap(kBoardPanel + "/Panel/Next");
    EXPECT_EQ(title(), "Level 1");
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(row(1, "Score"), "2450");

    tap(kBoardPanel + "/Panel/Next");
    EXPECT_EQ(title(), "Level 2");
    EXPECT_EQ(rowCount(), 0);
    EXPECT_NE(status().find("No score yet"), std::string::npos);
}

TEST_F(MenuBoard, TheLevelArrowsWrapAroundTheMapsLevelsAndTheStarGoesBackToBest) {
    openWithName();
    const int levels = panel().levels;
    tap(kBoardPanel + "/Panel/Previous");
    EXPECT_EQ(title(), "Level " + std::to_string(levels));
    tap(kBoardPanel + "/Panel/Next");
    EXPECT_EQ(title(), "Level 1");
    tap(kBoardPanel + "/Panel/Previous");
    EXPECT_EQ(title(), "Level " + std::to_string(levels));
    tap(kBoardPanel + "/Panel/Best");
    EXPECT_EQ(title(), "Best level");
}

TEST_F(MenuBoard, ALongBoardShowsTheTopFiftyInAScrollingListAndNamesAsPlainText) {
    openWithName();
    std::vector<BoardRow> rows;
    for (int i = 1; i <= 60; ++i) rows.push_back({i, "p" + std::to_string(i), 1000 - i, i == 7});
    rows[2].name = "<b>&amp;</b>\\n";
    panel().show(rows, "online");
    frames(1);
    ASSERT_EQ(rowCount(), BoardPanel::kTopRows);
    EXPECT_EQ(row(50, "Rank"), "50");
    EXPECT_EQ(row(3, "Name"), "<b>&amp;</b>\\n");
    EXPECT_TRUE(highlighted(7));
    EXPECT_FALSE(highlighted(6));
    EXPECT_FLOAT_EQ(engine::rectTransformOf(at(kRows)).sizeDelta.y,
                    BoardPanel::kRowHeight * BoardPanel::kTopRows);
    EXPECT_EQ(status(), "online");
}

}  // namespace
