#pragma once
#include <string>
#include <vector>

#include "ColourDistance.h"

namespace colours {

// The six tile kinds, as their pictures are named.
extern const std::vector<std::string> kFruits;

struct FruitColour {
    std::string name;
    Rgb mean;  // linear light, over the picture's pixels weighted by their opacity
};

// The closest pair of fruits as one kind of vision sees them.
struct ClosestPair {
    Vision vision = Vision::Normal;
    std::string first, second;
    double distance = 0;  // CIEDE2000
};

// Rasterises DIR/NAME.svg at its own size through SDL2_image (the game's rasteriser) and
// averages its pixels. Throws std::runtime_error naming the file when it cannot be read.
FruitColour meanColourOf(const std::string& dir, const std::string& name);

std::vector<FruitColour> fruitColours(const std::string& dir);
ClosestPair closestPair(const std::vector<FruitColour>& fruits, Vision vision);

// What the table promises: every pair at least this far apart.
double goalFor(Vision vision);

// One line a fruit (sRGB hex of its mean, simulated per vision), then the closest pairs.
std::string table(const std::vector<FruitColour>& fruits);

}  // namespace colours
