#pragma once
#include <string>
#include <vector>

#include "app/Population.h"
#include "platform/render/DrawList.h"

// The population run's chart: attempts per win across the levels for the 30th, 50th and 70th
// percentile players (median, with the 90th percentile as a whisker), over the goal band: the
// attempts a median player makes at the goal's first-attempt win rate.
namespace population_chart {

engine::DrawList draw(const std::vector<population::Row>& rows);

}  // namespace population_chart
