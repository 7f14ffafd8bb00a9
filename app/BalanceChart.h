#pragma once
#include <string>
#include <vector>

#include "app/Balance.h"
#include "platform/render/DrawList.h"

// The simulator's chart: win rate per level, one line a model, over each model's target band.
namespace balance_chart {

// The chart as a draw list of 960 x 600 pixels.
engine::DrawList draw(const std::vector<balance::Row>& rows, int runs);
// The win rates as a text table: a line a level, a column a model.
std::string table(const std::vector<balance::Row>& rows);

}  // namespace balance_chart
