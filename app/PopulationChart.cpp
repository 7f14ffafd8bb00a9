#include "app/PopulationChart.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/Balance.h"
#include "app/ChartDraw.h"

namespace population_chart {

namespace {

using namespace chart_draw;        // the sheet's size and plot area
constexpr double kMostShown = 10;  // attempts; more is drawn at the top

struct Axes : LevelAxis {
    float y(double attempts) const {
        double a = std::clamp(attempts, 1.0, kMostShown);
        return kBottom - static_cast<float>((a - 1) / (kMostShown - 1)) * (kBottom - kTop);
    }
};

struct Line {
    const char* model;
    const char* name;
    engine::Color colour;
};
const Line kLines[] = {{"human:0.30", "p30", {0.95f, 0.55f, 0.20f, 1}},
                       {"human:0.50", "p50", {0.25f, 0.55f, 0.95f, 1}},
                       {"human:0.70", "p70", {0.30f, 0.78f, 0.38f, 1}}};

void grid(engine::DrawList& list, const Axes& axes) {
    for (int a = 1; a <= kMostShown; ++a) {
        float y = axes.y(a);
        box(list, {kLeft, y, kRight - kLeft, 1}, {1, 1, 1, a == 4 ? 0.45f : 0.15f});
        label(list, {0, y - 9, kLeft - 8, 18}, std::to_string(a), 14, engine::HAlign::Right);
    }
    for (int level = axes.first; level <= axes.last; ++level)
        if (level == axes.first || level % 5 == 0)
            label(list, {axes.x(level) - 20, kBottom + 6, 40, 18}, std::to_string(level), 14,
                  engine::HAlign::Center);
    label(list, {kLeft, kBottom + 28, kRight - kLeft, 20}, "level", 16, engine::HAlign::Center);
}

// Where the median player stands at the goal: one attempt in p50 wins, so 1 / p50 attempts
// a win, shaded from the goal's 7 points above to 7 below.
void goalBand(engine::DrawList& list, const Axes& axes) {
    for (int level = axes.first; level <= axes.last; ++level) {
        balance::Goal g = balance::goal(level);
        float top = axes.y(1 / std::max(0.05, g.p50 - 0.07)),
              bottom = axes.y(1 / std::min(1.0, g.p50 + 0.07));
        box(list, {axes.x(level) - axes.column() / 2, top, axes.column(), bottom - top},
            {1, 1, 1, 0.10f});
    }
}

void curve(engine::DrawList& list, const Axes& axes,
           const std::vector<const population::Row*>& rows, engine::Color colour) {
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Vec2 at{axes.x(rows[i]->level), axes.y(rows[i]->attemptsMedian)};
        float whisker = axes.y(rows[i]->attemptsP90);
        box(list, {at.x - 1, whisker, 2, at.y - whisker}, {colour.r, colour.g, colour.b, 0.5f});
        box(list, {at.x - 3, at.y - 3, 6, 6}, colour);
        if (i > 0)
            line(list, {axes.x(rows[i - 1]->level), axes.y(rows[i - 1]->attemptsMedian)}, at, 2.5f,
                 colour);
    }
}

}  // namespace

engine::DrawList draw(const std::vector<population::Row>& rows) {
    engine::DrawList list = chart_draw::sheet(kWidth, kHeight);
    if (rows.empty()) return list;
    Axes axes;
    axes.first = axes.last = rows.front().level;
    std::map<std::string, std::vector<const population::Row*>> byModel;
    for (const auto& r : rows) {
        axes.first = std::min(axes.first, r.level);
        axes.last = std::max(axes.last, r.level);
        byModel[r.model].push_back(&r);
    }
    goalBand(list, axes);
    grid(list, axes);
    for (const Line& l : kLines) curve(list, axes, byModel[l.model], l.colour);
    label(list, {kLeft, 14, 600, 26}, "Attempts per win (median, whisker to p90), goal shaded", 20);
    float x = kRight - 80 * static_cast<float>(std::size(kLines));
    for (const Line& l : kLines) {
        box(list, {x, 22, 14, 14}, l.colour);
        label(list, {x + 20, 19, 60, 20}, l.name, 16);
        x += 80;
    }
    return list;
}

}  // namespace population_chart
