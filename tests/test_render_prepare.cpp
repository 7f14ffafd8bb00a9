#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LevelWorld.h"
#include "PaintedScreen.h"
#include "platform/render/DrawList.h"

namespace {

class PreparedPaint : public LevelWorld {
  protected:
    std::vector<unsigned char> bytes(const PaintedScreen& s) const {
        const auto* p = s.pixels();
        return {p, p + static_cast<std::size_t>(s.surface->pitch) * s.surface->h};
    }
};

// A level's first frame, prepared with no time to spare: one new picture a call, nothing
// painted meanwhile, and then the same pixels as a frame painted at once.
TEST_F(PreparedPaint, OnePictureACallThenTheSamePixels) {
    scoreLevel(1, 1000);
    openLevel();
    for (int i = 0; i < 30; ++i) engine.step(1.0 / 60);
    engine::DrawList list;
    engine::buildDrawList(engine, list);
    PaintedScreen prepared(engine), direct(engine);
    const std::vector<unsigned char> blank = bytes(prepared);

    int calls = 1;
    while (!prepared.painter->prepare(list, 0) && calls < 1000) ++calls;
    EXPECT_GT(calls, 3) << "a level shows several pictures";
    EXPECT_LT(calls, 1000);
    EXPECT_TRUE(prepared.painter->prepare(list, 0)) << "nothing is left to rasterise";
    EXPECT_EQ(bytes(prepared), blank) << "preparing paints nothing";

    prepared.painter->paint(list);
    direct.painter->paint(list);
    EXPECT_EQ(bytes(prepared), bytes(direct));
}

}  // namespace
