#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Damage.h"

namespace {

using engine::DrawItem;
using engine::DrawList;
using engine::PixelBox;
using engine::Region;

// Item n: a 10x10 square at x = 20 n, y = 0.
DrawItem square(int n) {
    DrawItem item;
    item.dst = {20.0f * n, 0, 10, 10};
    return item;
}

DrawList listOf(const std::vector<int>& squares) {
    DrawList list;
    list.screenWidth = 200;
    list.screenHeight = 100;
    list.canvasArea = {0, 0, 200, 100};
    for (int n : squares) list.items.push_back(square(n));
    return list;
}

std::vector<PixelBox> boundsOf(const DrawList& list) {
    std::vector<PixelBox> b;
    for (const DrawItem& item : list.items) b.push_back(engine::pictureBounds(list, item));
    return b;
}

// Which squares' columns the damage covers: a square counts when a box holds its middle.
std::vector<int> damagedSquares(const DrawList& before, const DrawList& after) {
    Region d = engine::damage(before, boundsOf(before), after, boundsOf(after));
    std::vector<int> hit;
    for (int n = 0; n < 10; ++n)
        for (const PixelBox& b : d.boxes())
            if (b.x0 <= 20 * n + 5 && 20 * n + 5 < b.x1) {
                hit.push_back(n);
                break;
            }
    return hit;
}

TEST(Damage, CoversTheItemsChangedAddedOrGoneAndNothingElse) {
    DrawList moved = listOf({0, 1, 2, 3});
    moved.items[2].dst.y = 50;
    DrawList recoloured = listOf({0, 1, 2, 3});
    recoloured.items[1].color.g = 0;
    DrawList swapped = listOf({0, 1, 2, 3});
    std::swap(swapped.items[1], swapped.items[2]);
    struct Case {
        const char* what;
        DrawList before, after;
        std::vector<int> damaged;
    };
    const Case cases[] = {
        {"same", listOf({0, 1, 2, 3}), listOf({0, 1, 2, 3}), {}},
        {"moved", listOf({0, 1, 2, 3}), moved, {2}},
        {"recoloured", listOf({0, 1, 2, 3}), recoloured, {1}},
        {"added in the middle", listOf({0, 1, 3}), listOf({0, 1, 2, 3}), {2}},
        {"gone from the end", listOf({0, 1, 2, 3}), listOf({0, 1, 2}), {3}},
        {"order of two changed", listOf({0, 1, 2, 3}), swapped, {1, 2}},
        {"two far apart", listOf({0, 1, 2, 3, 4, 5}), listOf({0, 6, 2, 3, 4, 7}), {1, 5, 6, 7}},
    };
    for (const Case& c : cases) EXPECT_EQ(damagedSquares(c.before, c.after), c.damaged) << c.what;
}

TEST(Damage, SeparateChangesStaySeparateBoxesAndATurnedItemCoversItsTurn) {
    Region d = engine::damage(listOf({0, 1, 2, 3, 4, 5}), boundsOf(listOf({0, 1, 2, 3, 4, 5})),
                              listOf({9, 1, 2, 3, 4, 8}), boundsOf(listOf({9, 1, 2, 3, 4, 8})));
    EXPECT_EQ(d.boxes().size(), 4u) << "squares 0, 5, 8 and 9 lie apart";
    DrawList list = listOf({2});
    list.items[0].angle = 45;
    PixelBox b = engine::pictureBounds(list, list.items[0]);
    EXPECT_LE(b.x0, 40 + 5 - 8);  // the diagonal of a 10x10 square is 14.1
    EXPECT_GE(b.x1, 40 + 5 + 8);
}

TEST(Damage, TheWholeScreenWhenTheScreenOrBackgroundChanges) {
    DrawList darker = listOf({1});
    darker.background.r = 0.5f;
    DrawList wider = listOf({1});
    wider.screenWidth = 300;
    for (const DrawList& after : {darker, wider}) {
        Region d = engine::damage(listOf({1}), boundsOf(listOf({1})), after, boundsOf(after));
        ASSERT_EQ(d.boxes().size(), 1u);
        EXPECT_EQ(d.boxes()[0], (PixelBox{0, 0, after.screenWidth, after.screenHeight}));
    }
}

TEST(Damage, ClearAndEmptyPicturesTouchNothing) {
    DrawList list = listOf({1, 2});
    list.items[0].color.a = 0;
    list.items[1].fill.type = engine::ImageType::Filled;
    list.items[1].fill.amount = 0;
    EXPECT_TRUE(engine::pictureBounds(list, list.items[0]).empty());
    EXPECT_TRUE(engine::pictureBounds(list, list.items[1]).empty());
}

}  // namespace
