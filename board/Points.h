#pragma once
#include <algorithm>

// Points of a removed group of n tiles (n >= 3): a combo of six or more earns a bonus that
// starts again at every multiple of six.
inline int groupPoints(int n, int baseScore) {
    return n >= 6 ? baseScore * (n + 2 * (n % 6)) : baseScore * n;
}

// Steps of the score count-up in which a backlog of pending points is caught up: at 60 frames
// per second a step comes every fourth frame, so twelve steps take 0.8 s, leaving room for
// points that keep coming.
constexpr int kCatchUpSteps = 12;

// The points one count-up step moves out of `pending` (a multiple of 10): 10, or more while a
// backlog builds, so the shown score never lags much more than a second behind what was earned.
inline int countUpStep(int pending) {
    int share = (pending / kCatchUpSteps + 9) / 10 * 10;
    return std::min(pending, std::max(10, share));
}
