#pragma once
#include <array>
#include <string>

// Colour maths for telling fruit apart: sRGB to CIELAB (D65), colour-vision-deficiency
// simulation and the CIEDE2000 colour difference.
namespace colours {

struct Rgb {
    double r = 0, g = 0, b = 0;  // linear light, 0..1
};

struct Lab {
    double L = 0, a = 0, b = 0;
};

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protanopia,
                                            Vision::Deuteranopia, Vision::Tritanopia};
const char* visionName(Vision v);

double srgbToLinear(double encoded);  // one 0..1 channel
double linearToSrgb(double linear);

// How `colour` looks with the deficiency: Machado, Oliveira and Fernandes (2009), severity 1.0,
// applied in linear RGB and clamped to the gamut.
Rgb simulate(const Rgb& colour, Vision vision);

Lab toLab(const Rgb& colour);

// Sharma, Wu and Dalal (2005), with kL = kC = kH = 1.
double ciede2000(const Lab& x, const Lab& y);

}  // namespace colours
