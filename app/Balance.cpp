#include "app/Balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>

namespace balance {

namespace {

// The value below which `q` of the sorted values lie (nearest rank).
template <typename T>
T quantile(const std::vector<T>& sorted, double q) {
    if (sorted.empty()) return T{};
    size_t at = static_cast<size_t>(std::lround(q * static_cast<double>(sorted.size() - 1)));
    return sorted[std::min(at, sorted.size() - 1)];
}

Row sumUp(const std::vector<const Run*>& runs) {
    Row row;
    row.level = runs.front()->level;
    row.runs = static_cast<int>(runs.size());
    std::vector<double> progress;
    std::vector<int> seconds, reached;
    int wins = 0;
    for (const Run* r : runs) {
        progress.push_back(r->progress);
        if (!r->won) continue;
        ++wins;
        seconds.push_back(r->secondsToGoal);
        reached.push_back(r->score);
    }
    std::sort(progress.begin(), progress.end());
    std::sort(seconds.begin(), seconds.end());
    std::sort(reached.begin(), reached.end());
    row.winRate = static_cast<double>(wins) / row.runs;
    row.p10 = quantile(progress, 0.1);
    row.median = quantile(progress, 0.5);
    row.p90 = quantile(progress, 0.9);
    row.medianSeconds = seconds.empty() ? -1 : quantile(seconds, 0.5);
    row.star2 = quantile(reached, 0.3);
    row.star3 = quantile(reached, 0.7);
    return row;
}

double lerp(int level, int from, int to, double a, double b) {
    return a + (b - a) * (level - from) / std::max(1, to - from);
}

// The middle of the curve for a model. The three models' scores do not overlap (an engaged
// player makes about twice a casual one's, an expert twice again), so one target cannot put
// two models mid-curve at once: up to level 40 the casual player's chances fall while the
// others win, then the engaged player's fall while the casual one has dropped out.
double centre(int level, int model) {
    struct Stretch {
        int from, to;
        double start[3], end[3];  // casual, engaged, expert
    };
    static const Stretch curve[] = {
        {1, 3, {0.97, 1, 1}, {0.97, 1, 1}},   {4, 15, {0.90, 1, 1}, {0.60, 1, 1}},
        {16, 37, {0.60, 1, 1}, {0.30, 1, 1}}, {38, 41, {0.20, 1, 1}, {0.02, 1, 1}},
        {42, 44, {0, 0.90, 1}, {0, 0.70, 1}}, {45, 60, {0, 0.65, 0.95}, {0, 0.40, 0.85}},
    };
    for (const Stretch& s : curve)
        if (level <= s.to) return lerp(level, s.from, s.to, s.start[model], s.end[model]);
    return curve[std::size(curve) - 1].end[model];
}

// The model whose chances a breather lifts: the one whose chances are falling there.
bool liftedByBreather(int level, int model) {
    return model == (level <= 40 ? 0 : 1);
}

}  // namespace

std::vector<Row> summarise(const std::vector<Run>& runs, const std::vector<std::string>& names) {
    std::map<std::pair<int, int>, std::vector<const Run*>> groups;
    for (const Run& r : runs) groups[{r.level, r.model}].push_back(&r);
    std::vector<Row> rows;
    for (auto& [key, list] : groups) {
        rows.push_back(sumUp(list));
        rows.back().model = names.at(static_cast<size_t>(key.second));
    }
    return rows;
}

std::string csv(const std::vector<Row>& rows) {
    std::string out =
        "level,model,runs,win_rate,p10,median,p90,median_seconds,star2,star3,band_low,band_centre,"
        "band_high\n";
    char line[256];
    for (const Row& r : rows) {
        Band b = band(r.level, r.model);
        std::snprintf(line, sizeof line, "%d,%s,%d,%.3f,%.3f,%.3f,%.3f,%.1f,%d,%d,%.2f,%.2f,%.2f\n",
                      r.level, r.model.c_str(), r.runs, r.winRate, r.p10, r.median, r.p90,
                      r.medianSeconds, r.star2, r.star3, b.low, b.centre, b.high);
        out += line;
    }
    return out;
}

std::string runsCsv(const std::vector<Run>& runs, const std::vector<std::string>& names) {
    std::string out = "level,model,seed,won,score,progress,seconds_to_goal,seconds_left_at_goal\n";
    char line[256];
    for (const Run& r : runs) {
        std::snprintf(line, sizeof line, "%d,%s,%d,%d,%d,%.6g,%d,%d\n", r.level,
                      names.at(static_cast<size_t>(r.model)).c_str(), r.seed, r.won ? 1 : 0,
                      r.score, r.progress, r.secondsToGoal, r.secondsLeftAtGoal);
        out += line;
    }
    return out;
}

Goal goal(int level) {
    struct Stretch {
        int from, to;
        double normalFrom, normalTo, hard, breather, p30;
    };
    static const Stretch bands[] = {
        {1, 5, 0.92, 0.92, 0.92, 0.92, 0.80},     {6, 15, 0.85, 0.75, 0.55, 0.90, 0.50},
        {16, 30, 0.70, 0.60, 0.40, 0.85, 0.30},   {31, 45, 0.60, 0.50, 0.30, 0.80, 0.20},
        {46, 1000, 0.50, 0.45, 0.25, 0.75, 0.15},
    };
    const Stretch* s = &bands[std::size(bands) - 1];
    for (const Stretch& b : bands)
        if (level <= b.to) {
            s = &b;
            break;
        }
    Goal g;
    g.p30Floor = s->p30;
    const int last = std::min(s->to, 60);
    g.p50 = lerp(level, s->from, last, s->normalFrom, s->normalTo);
    if (level > 5 && (level % 10 == 4 || level % 10 == 9)) {
        g.kind = Goal::Kind::Hard;
        g.p50 = s->hard;
    } else if (level % 5 == 0) {
        g.kind = Goal::Kind::Breather;
        g.p50 = s->breather;
    }
    return g;
}

bool meets(const Goal& g, int level, double p50) {
    return level <= 5 ? p50 >= 0.90 : std::fabs(p50 - g.p50) <= 0.07;
}

Band band(int level, const std::string& model) {
    // A human player: the median one is tuned to the population's goal, the 30th percentile
    // has its floor; other skills have no band.
    if (model.rfind("human:", 0) == 0) {
        const Goal g = goal(level);
        if (model == "human:0.50") return {g.p50 - 0.07, g.p50, std::min(1.0, g.p50 + 0.07)};
        if (model == "human:0.30") return {g.p30Floor, g.p30Floor, 1};
        return {0, 0.5, 1};
    }
    int m = model == "casual" ? 0 : model == "engaged" ? 1 : 2;
    Band b;
    b.centre = centre(level, m);
    // Lifted short of certain, so that a breather still asks something.
    if (level % 5 == 0 && liftedByBreather(level, m))
        b.centre = std::max(b.centre, std::min(0.97, b.centre + 0.25));
    // The expert has a floor only; the others a band around the curve.
    b.low = std::max(0.0, b.centre - 0.10);
    b.high = m == 2 ? 1.0 : std::min(1.0, b.centre + 0.10);
    return b;
}

}  // namespace balance
