/*
 * Lays known letters on a settled board, taps a cell and checks what became of the group around
 * it. The fixture paints stripes first, so that a test only has to place the tiles it cares about.
 * A group of three or more leaves its cells within the tap and blocks further taps while its tiles
 * are still animating; a pair merely asks one tile for an animation. Taps that reach no tile leave
 * the grid as it was.
 */
#include "platform/components/Animator.h"
#include "platform/components/Collider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "tests/test_board_world.h"

class BoardGroups : public BoardWorld {
  protected:
    void SetUp() override {
        attach();
        settle();
        setRows(kStripes);
    }
    // Walks the engine's objects instead of the cells, because a tapped group has already left its
    // cells while its tiles live on. A tile with both flags set counts once.
    size_t removing() const {
        size_t n = 0;
        for (auto* o : engine.objects())
            if (auto* k = o->GetComponent<Keo>(); k && (k->big || k->isCombo)) ++n;
        return n;
    }
};

TEST_F(BoardGroups, ThreeInADiagonalLineAreRemoved) {
    // These tiles touch only at their corners, so the search has to follow diagonals as well.
    for (int i = 0; i < 3; ++i) setKind(i, i, 'T');
    tapCell(1, 1);
    EXPECT_EQ(removing(), 3u);
    EXPECT_FALSE(board().acceptsTaps());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell(i, i), nullptr);
    EXPECT_EQ(GameData::TargetCombo().get()->name, "dau 1_1");
    EXPECT_EQ(engine.log().lines().back(), "TAO");
}

TEST_F(BoardGroups, APairOnlyPlaysScaleAndTheNextTapIsTakenAtOnce) {
    setKind(4, 2, 'T');
    setKind(4, 3, 'T');
    // A second, removable group is laid before the snapshot; tapping it later proves that the pair
    // did not block the board.
    for (int i = 0; i < 3; ++i) setKind(0, 4 + i, 'O');
    auto before = rows();
    tapCell(4, 3);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(board().acceptsTaps());
    EXPECT_EQ(GameControll::pendingPoints(), 0);
    EXPECT_FALSE(keo(4, 2).addtoList);
    EXPECT_FALSE(keo(4, 3).addtoList);
    frames(1);  // the tile consumes the request in its next step
    auto* animator = cell(4, 3)->GetComponentInChildren<engine::Animator>();
    EXPECT_EQ(animator->currentState(), "Scale");
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_FALSE(keo(4, 3).scale);
    tapCell(0, 5);
    EXPECT_EQ(removing(), 3u);
}

TEST_F(BoardGroups, ATapOnNothingOrOnAnUntaggedColliderOnlyEmptiesTheGroupList) {
    // A reference to the board's own list. The tile pushed in by hand makes a list that was
    // emptied differ from one that was never filled.
    auto& list = BoardTestAccess::listKeos(board());
    list.push_back(cell(0, 0)->ref());
    auto before = rows();
    tapWorld({0, 2.3f, 0});  // above the board
    EXPECT_TRUE(list.empty());
    auto& sign = engine.CreateObject("Sign");
    sign.localPosition = {0, -2.2f, 0};
    sign.AddComponent<engine::BoxCollider2D>();
    list.push_back(cell(0, 0)->ref());
    tapWorld(sign.localPosition);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(board().acceptsTaps());
}

TEST_F(BoardGroups, ATapDuringARemovalIsIgnoredEntirely) {
    // Both groups are in place before the first tap, so only the running removal can keep the
    // second from going.
    for (int i = 0; i < 3; ++i) setKind(0, i, 'T');
    for (int i = 0; i < 3; ++i) setKind(4, i, 'O');
    tapCell(0, 1);
    auto& list = BoardTestAccess::listKeos(board());
    ASSERT_EQ(list.size(), 3u);
    tapCell(4, 1);
    EXPECT_EQ(list.size(), 3u);  // not even replaced
    EXPECT_NE(cell(4, 1), nullptr);
    EXPECT_EQ(keo(4, 1).type, "Ot");
    EXPECT_FALSE(keo(4, 1).big);
}

TEST_F(BoardGroups, AGroupSpanningTheWholeBoardIsFoundCompletely) {
    setRows(std::vector<std::string>(9, "TTTTTTT"));
    tapCell(5, 3);
    EXPECT_EQ(removing(), 63u);
    // 63 tiles are 3 past a multiple of six, which adds 2 * 3 to the count: 10 * 69 = 690.
    EXPECT_EQ(GameControll::pendingPoints(), 10 * (63 + 2 * 3));
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c) EXPECT_EQ(cell(r, c), nullptr);
}

TEST_F(BoardGroups, APressOnAButtonOverTheBoardIsTheButtonsAlone) {
    engine::installUiEvents(engine);
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& card = engine.CreateObject("Card");  // a full-screen card, as the help is
    card.SetParent(&canvas);
    auto& rect = engine::rectTransformOf(card);
    // Anchors at opposite corners with no extra size stretch the card over its whole parent.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    card.AddComponent<engine::Image>();
    int clicks = 0;
    card.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
    for (int i = 0; i < 3; ++i) setKind(i, i, 'T');
    tapCell(1, 1);
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(removing(), 0u);
    EXPECT_TRUE(board().acceptsTaps());
    // The same tap with the card gone removes the group, so it was the card alone that held it
    // back.
    card.SetActive(false);
    tapCell(1, 1);
    EXPECT_EQ(removing(), 3u);
}
