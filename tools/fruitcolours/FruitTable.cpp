/*
 * Reduces each fruit picture to one mean colour and finds which two fruits are hardest to tell
 * apart in each kind of vision. Pictures are rasterised, averaged in linear light and kept as
 * plain colours; simulation, Lab conversion and the distance are applied afterwards, for each
 * vision. The report uses the same pair search and goals that callers can use for a verdict of
 * their own.
 */
#include "FruitTable.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace colours {

// The order here is the order of the table's lines and decides which fruit of a pair is named
// first.
const std::vector<std::string> kFruits = {"Dau", "Dua", "Ot", "Tao", "Hanh", "Ngo"};

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface rasterise(const std::string& file) {
    Surface loaded(IMG_Load(file.c_str()));
    if (!loaded) throw std::runtime_error(file + ": cannot read the picture: " + IMG_GetError());
    // RGBA32 puts the bytes in memory as red, green, blue, alpha on either byte order, which the
    // averaging relies on when it indexes them.
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw std::runtime_error(file + ": cannot convert the picture: " + SDL_GetError());
    return rgba;
}

// Takes linear channels within 0..1, so each byte fits two digits; the buffer holds the hash sign,
// six digits and the terminator.
std::string hex(const Rgb& c) {
    auto byte = [](double l) { return static_cast<int>(std::lround(linearToSrgb(l) * 255)); };
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return out;
}

}  // namespace

FruitColour meanColourOf(const std::string& dir, const std::string& name) {
    const std::string file = dir + "/" + name + ".svg";
    Surface s = rasterise(file);
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width
        // times 4.
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + x * 4;
            double a = p[3] / 255.0;
            // Encoded values are not proportional to light, so they are decoded before adding. An
            // opaque white pixel and a black one at alpha 0.5 average to 1 / 1.5, about 0.67;
            // fully transparent pixels count for nothing.
            r += a * srgbToLinear(p[0] / 255.0);
            g += a * srgbToLinear(p[1] / 255.0);
            b += a * srgbToLinear(p[2] / 255.0);
            weight += a;
        }
    }
    // Also guards the division below, when all pixels are fully transparent.
    if (weight == 0) throw std::runtime_error(file + ": the picture is empty");
    return {name, {r / weight, g / weight, b / weight}};
}

std::vector<FruitColour> fruitColours(const std::string& dir) {
    std::vector<FruitColour> out;
    for (const auto& name : kFruits) out.push_back(meanColourOf(dir, name));
    return out;
}

ClosestPair closestPair(const std::vector<FruitColour>& fruits, Vision vision) {
    // Starting at infinity lets the first pair win. With fewer than two fruits the names stay
    // empty and the distance infinite, which meets any goal. Equal distances keep the earlier
    // pair.
    ClosestPair best{vision, "", "", INFINITY};
    for (size_t i = 0; i < fruits.size(); ++i)
        for (size_t j = i + 1; j < fruits.size(); ++j) {
            double d = ciede2000(toLab(simulate(fruits[i].mean, vision)),
                                 toLab(simulate(fruits[j].mean, vision)));
            if (d < best.distance) best = {vision, fruits[i].name, fruits[j].name, d};
        }
    return best;
}

double goalFor(Vision vision) {
    return vision == Vision::Normal ? 20 : 10;
}

std::string table(const std::vector<FruitColour>& fruits) {
    std::string out = "fruit";
    for (Vision v : kVisions) out += std::string("  ") + visionName(v);
    out += "\n";
    for (const auto& f : fruits) {
        out += f.name;
        for (Vision v : kVisions) out += "  " + hex(simulate(f.mean, v));
        out += "\n";
    }
    out += "\nclosest pair (CIEDE2000; goal)\n";
    for (Vision v : kVisions) {
        ClosestPair p = closestPair(fruits, v);
        char line[120];
        // The mark compares the unrounded distance, so 9.96 prints as 10.0 and is still marked
        // against a goal of 10.
        std::snprintf(line, sizeof line, "%-13s %-5s %-5s %6.1f  (>= %.0f)%s\n", visionName(v),
                      p.first.c_str(), p.second.c_str(), p.distance, goalFor(v),
                      p.distance >= goalFor(v) ? "" : "  TOO CLOSE");
        out += line;
    }
    return out;
}

}  // namespace colours
