/*
 * Turns colours into a number for how different they look, optionally as seen with a colour-vision
 * deficiency. An encoded channel is first made linear, the linear colour may pass through a
 * deficiency matrix, then it is converted to CIELAB, and two such values are compared. Simulation
 * and Lab conversion both expect linear light, so decoding must come first. The functions keep no
 * state, so they can be called in any order on separate colours.
 */
#include "ColourDistance.h"

#include <algorithm>
#include <cmath>

namespace colours {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, table for severity 1.0.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

// Each matrix row sums to 1 within rounding, so greys keep their colour. Saturated colours can
// leave the range: pure green under protanopia gives a red of 1.052583, cut to 1, and pure blue
// gives -0.204868, raised to 0.
Rgb apply(const Matrix& m, const Rgb& c) {
    auto row = [&](int i) {
        return std::clamp(m[i][0] * c.r + m[i][1] * c.g + m[i][2] * c.b, 0.0, 1.0);
    };
    return {row(0), row(1), row(2)};
}

double labF(double t) {
    constexpr double d = 6.0 / 29.0;
    // The two branches meet at t = d³, about 0.008856, where both give 6/29. The straight part
    // avoids the cube root's endless slope at zero, and labF(0) = 4/29 makes the lightness of
    // black exactly 116 * 4/29 - 16 = 0.
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

double degrees(double radians) {
    return radians * 180.0 / kPi;
}
double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// Hue angle in degrees, 0..360; 0 for a grey.
double hueOf(double a, double b) {
    if (a == 0 && b == 0) return 0;
    // atan2 gives -180 to 180, so negative angles are moved up a turn: a = 0, b = -1 gives -90 and
    // then 270.
    double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

}  // namespace

const char* visionName(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    return "";
}

double srgbToLinear(double e) {
    return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
}

// Inverse of srgbToLinear; its threshold is the other one carried over, 0.04045 / 12.92 =
// 0.0031308.
double linearToSrgb(double l) {
    return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
}

Rgb simulate(const Rgb& colour, Vision vision) {
    switch (vision) {
        case Vision::Normal:
            return colour;
        case Vision::Protanopia:
            return apply(kProtanopia, colour);
        case Vision::Deuteranopia:
            return apply(kDeuteranopia, colour);
        case Vision::Tritanopia:
            return apply(kTritanopia, colour);
    }
    return colour;
}

Lab toLab(const Rgb& c) {
    // sRGB primaries, D65 white (IEC 61966-2-1).
    double x = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
    double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    double z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
    // The divisors are the sums of the x and z rows, and the y row sums to 1. White therefore
    // gives 1 in all three, hence L = 100 and a = b = 0.
    double fx = labF(x / 0.95047), fy = labF(y), fz = labF(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ciede2000(const Lab& x, const Lab& y) {
    double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis for dull colours: g nears 0.5 at low chroma, is about 0.146 at a mean
    // chroma of 25 and fades to 0 for vivid ones.
    double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    double h1 = hueOf(a1, x.b), h2 = hueOf(a2, y.b);

    double dL = y.L - x.L, dC = cp2 - cp1;
    double dh = 0;
    // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20. A
    // grey has no hue, so it adds no hue difference.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

    double lMean = (x.L + y.L) / 2, cpMean = (cp1 + cp2) / 2;
    // When one colour is grey its hue is 0, so the undivided sum is the other's hue. Otherwise the
    // mean lies on the shorter arc: 10 and 200 give (210 + 360) / 2 = 285, not 105.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hMean /= 2;
        else
            hMean = hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2;
    }
    double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
               0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    double l50 = (lMean - 50) * (lMean - 50);
    double sL = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    double sC = 1 + 0.045 * cpMean;
    double sH = 1 + 0.015 * cpMean * t;
    double cpMean7 = std::pow(cpMean, 7);
    double rC = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
    // The rotation term matters around hue 275, in the blues: dTheta is 30 there and only about
    // 0.004 at hue 200.
    double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    double rT = -std::sin(radians(2 * dTheta)) * rC;
    double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

}  // namespace colours
