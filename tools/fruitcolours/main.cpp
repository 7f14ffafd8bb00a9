// Measures how far apart the six fruit pictures look, in normal vision and simulated
// protanopia, deuteranopia and tritanopia: the mean colour of each picture and the closest pair
// by CIEDE2000. Exit code 1 when a pair is closer than the goal, 2 on bad input.
//
// fc_fruitcolours [PICTURES_DIR]   (default: content/pictures)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <stdexcept>

#include "FruitTable.h"

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "content/pictures";
    if (argc > 2) {
        std::fprintf(stderr, "usage: fc_fruitcolours [PICTURES_DIR]\n");
        return 2;
    }
    IMG_Init(IMG_INIT_PNG);
    try {
        auto fruits = colours::fruitColours(dir);
        std::fputs(colours::table(fruits).c_str(), stdout);
        for (auto v : colours::kVisions)
            if (colours::closestPair(fruits, v).distance < colours::goalFor(v)) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fc_fruitcolours: %s\n", e.what());
        return 2;
    }
    return 0;
}
