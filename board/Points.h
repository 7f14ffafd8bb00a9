#pragma once

// Points of a removed group of n tiles (n >= 3): a combo of six or more earns a bonus that
// starts again at every multiple of six.
inline int groupPoints(int n, int baseScore) {
    return n >= 6 ? baseScore * (n + 2 * (n % 6)) : baseScore * n;
}
