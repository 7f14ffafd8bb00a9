/*
 * Checks the two functions that work out which part of the unit square a partly filled image
 * shows. linearFillArea gives a rectangle with y down, and radialFillFan gives polygon points, the
 * centre first and the rim after it. The radial fill is tested twice, since its area proves how
 * much is covered but not where it starts or which way it turns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/ImageFill.h"

namespace {

using engine::FillMethod;
using engine::Rect;
using engine::Vec2;

TEST(UiFill, LinearFillsShowTheirShareFromTheOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect want;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, 1, 0.25f, {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, 0, 0.4f, {0, 0.6f, 1, 0.4f}},  // from the bottom (y down)
        {FillMethod::Vertical, 1, 0.4f, {0, 0, 1, 0.4f}},
        {FillMethod::Horizontal, 0, 1.7f, {0, 0, 1, 1}},  // held within 0..1
        {FillMethod::Horizontal, 0, -1, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Rect r = engine::linearFillArea(c.method, c.origin, c.amount);
        EXPECT_NEAR(r.x, c.want.x, 1e-6);
        EXPECT_NEAR(r.y, c.want.y, 1e-6);
        EXPECT_NEAR(r.w, c.want.w, 1e-6);
        EXPECT_NEAR(r.h, c.want.h, 1e-6);
    }
}

// Area of the fan (a polygon around the centre) in the unit square.
float fanArea(const std::vector<Vec2>& fan) {
    float a = 0;
    // Sums the triangles between the centre and each pair of neighbouring rim points, each half a
    // cross product. fabs makes both turning directions count alike. Fewer than three points give
    // 0.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 p = fan[i] - fan[0], q = fan[i + 1] - fan[0];
        a += std::fabs(p.x * q.y - p.y * q.x) / 2;
    }
    return a;
}

TEST(UiFill, RadialFillCoversItsShareOfTheSquare) {
    // The amounts are multiples of an eighth, where a sweep by angle from an edge's middle covers
    // exactly its share: 0.125 reaches the corner, a triangle of 0.5 * 0.5 / 2 = 0.125. Between
    // such points angle and area differ.
    for (int origin = 0; origin < 4; ++origin)
        for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 1.0f})
            for (bool clockwise : {true, false})
                EXPECT_NEAR(fanArea(engine::radialFillFan(origin, amount, clockwise)), amount, 1e-4)
                    << "origin " << origin << " amount " << amount << " cw " << clockwise;
    EXPECT_LT(engine::radialFillFan(0, 0, true).size(), 3u);
}

TEST(UiFill, RadialFillStartsAtItsOriginAndTurnsTheRightWay) {
    // From the top, a quarter clockwise ends at the right edge's middle; anticlockwise at the left.
    auto cw = engine::radialFillFan(2, 0.25f, true);
    auto ccw = engine::radialFillFan(2, 0.25f, false);
    EXPECT_NEAR(cw[1].x, 0.5f, 1e-6);
    EXPECT_NEAR(cw[1].y, 0.0f, 1e-6);
    EXPECT_NEAR(cw.back().x, 1.0f, 1e-6);
    EXPECT_NEAR(cw.back().y, 0.5f, 1e-5);
    EXPECT_NEAR(ccw.back().x, 0.0f, 1e-6);
    EXPECT_NEAR(ccw.back().y, 0.5f, 1e-5);
}

}  // namespace
