/*
 * Turns summed-up rows into a picture and a text table. The drawing first finds the level range
 * and groups the rows by model, then layers target bands, grid and curves on one shared set of
 * axes, and finishes with title and legend. The table regroups the same rows by level, with one
 * column a model. Both keep the models in the order they first appear in the rows.
 */
#include "app/BalanceChart.h"

#include "app/ChartDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace balance_chart {

namespace {

using namespace chart_draw;  // the sheet's size and plot area

engine::Color colourOf(const std::string& model) {
    if (model == "casual") return {0.95f, 0.55f, 0.20f, 1};
    if (model == "engaged") return {0.25f, 0.55f, 0.95f, 1};
    return {0.30f, 0.78f, 0.38f, 1};
}

struct Axes : LevelAxis {
    // Screen y grows downwards: a rate of 0 lands on kBottom, 1 on kTop and 0.5 halfway between.
    float y(double rate) const { return kBottom - static_cast<float>(rate) * (kBottom - kTop); }
};

void grid(engine::DrawList& list, const Axes& axes) {
    for (int percent = 0; percent <= 100; percent += 25) {
        float y = axes.y(percent / 100.0);
        box(list, {kLeft, y, kRight - kLeft, 1}, {1, 1, 1, 0.18f});
        label(list, {0, y - 9, kLeft - 8, 18}, std::to_string(percent) + "%", 14,
              engine::HAlign::Right);
    }
    // The first level is labelled even when it is no multiple of five: levels 3 to 12 get the
    // labels 3, 5 and 10.
    for (int level = axes.first; level <= axes.last; ++level)
        if (level == axes.first || level % 5 == 0)
            label(list, {axes.x(level) - 20, kBottom + 6, 40, 18}, std::to_string(level), 14,
                  engine::HAlign::Center);
    label(list, {kLeft, kBottom + 28, kRight - kLeft, 20}, "level", 16, engine::HAlign::Center);
}

void bands(engine::DrawList& list, const Axes& axes, const std::string& model) {
    engine::Color shade = colourOf(model);
    shade.a = 0.13f;
    for (int level = axes.first; level <= axes.last; ++level) {
        balance::Band b = balance::band(level, model);
        float top = axes.y(b.high), bottom = axes.y(b.low);
        // Each box is one column wide and centred on its level, so neighbouring levels join into a
        // continuous band.
        box(list, {axes.x(level) - axes.column() / 2, top, axes.column(), bottom - top}, shade);
    }
}

// Needs at least one row, and joins the rows in the order given, so a model's rows should come in
// ascending level. A level without a row is bridged by a straight line.
void curve(engine::DrawList& list, const Axes& axes, const std::vector<const balance::Row*>& rows) {
    engine::Color colour = colourOf(rows.front()->model);
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Vec2 at{axes.x(rows[i]->level), axes.y(rows[i]->winRate)};
        box(list, {at.x - 3, at.y - 3, 6, 6}, colour);
        if (i > 0)
            line(list, {axes.x(rows[i - 1]->level), axes.y(rows[i - 1]->winRate)}, at, 2.5f,
                 colour);
    }
}

}  // namespace

engine::DrawList draw(const std::vector<balance::Row>& rows, int runs) {
    engine::DrawList list = chart_draw::sheet(kWidth, kHeight);
    if (rows.empty()) return list;
    Axes axes;
    axes.first = axes.last = rows.front().level;
    std::map<std::string, std::vector<const balance::Row*>> byModel;
    std::vector<std::string> order;
    for (const auto& r : rows) {
        axes.first = std::min(axes.first, r.level);
        axes.last = std::max(axes.last, r.level);
        // The lookup creates an empty list the first time a model is seen, which is what puts its
        // name into the order exactly once; the map alone would sort the names.
        if (byModel[r.model].empty()) order.push_back(r.model);
        byModel[r.model].push_back(&r);
    }
    // The bands go in before the grid and the curves, so that the shading stays beneath them.
    for (const auto& m : order) bands(list, axes, m);
    grid(list, axes);
    for (const auto& m : order) curve(list, axes, byModel[m]);
    label(list, {kLeft, 14, 560, 26}, "Win rate per level, " + std::to_string(runs) + " runs each",
          20);
    // The legend ends at the right edge with 110 pixels a model: three models start 330 left of
    // kRight.
    float x = kRight - 110 * static_cast<float>(order.size());
    for (const auto& m : order) {
        box(list, {x, 22, 14, 14}, colourOf(m));
        label(list, {x + 20, 19, 90, 20}, m, 16);
        x += 110;
    }
    return list;
}

std::string table(const std::vector<balance::Row>& rows) {
    std::vector<std::string> models;
    std::map<int, std::map<std::string, double>> rates;
    for (const auto& r : rows) {
        if (std::find(models.begin(), models.end(), r.model) == models.end())
            models.push_back(r.model);
        // If a level and model occur twice, the later row's rate replaces the earlier one.
        rates[r.level][r.model] = r.winRate;
    }
    std::string out = "level";
    // A heading takes nine characters, like the cells below: "casual" gets one space and two of
    // padding. The min keeps the unsigned subtraction from wrapping for names longer than eight,
    // which simply run wider.
    for (const auto& m : models)
        out += " " + std::string(8 - std::min<size_t>(8, m.size()), ' ') + m;
    out += "\n";
    char cell[32];
    for (const auto& [level, byModel] : rates) {
        std::snprintf(cell, sizeof cell, "%5d", level);
        out += cell;
        for (const auto& m : models) {
            // A rate of 0.934 prints as 93%, and a model with no row at this level prints as 0%.
            std::snprintf(cell, sizeof cell, " %7.0f%%",
                          byModel.count(m) ? byModel.at(m) * 100 : 0.0);
            out += cell;
        }
        out += "\n";
    }
    return out;
}

}  // namespace balance_chart
