#pragma once
#include <algorithm>

// Points of a removed group of n tiles (n >= 3): a combo of six or more earns a bonus that
// starts again at every multiple of six.
inline int groupPoints(int n, int baseScore) {
    return n >= 6 ? baseScore * (n + 2 * (n % 6)) : baseScore * n;
}

// Steps of the score count-up in which a backlog of pending points is caught up: at 60 frames
// per second a step comes every fourth frame, so twelve steps take 0.8 s.
constexpr int kCatchUpSteps = 12;

// The size of the count-up steps after a removal leaves `pending` points (a multiple of 10) to
// show: 10, or more while a backlog builds, so the shown score catches up within twelve steps.
inline int countUpStep(int pending) {
    return std::max(10, (pending + 10 * kCatchUpSteps - 1) / (10 * kCatchUpSteps) * 10);
}
