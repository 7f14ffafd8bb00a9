#include "platform/render/SvgSize.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// The value of `name="..."` (or single quotes) inside the tag, or empty.
std::string attribute(const std::string& tag, const std::string& name) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t eq = tag.find_first_not_of(" \t\r\n", at + name.size());
        if (!starts || eq == std::string::npos || tag[eq] != '=') continue;
        std::size_t open = tag.find_first_not_of(" \t\r\n", eq + 1);
        if (open == std::string::npos || (tag[open] != '"' && tag[open] != '\'')) return {};
        std::size_t close = tag.find(tag[open], open + 1);
        if (close == std::string::npos) return {};
        return tag.substr(open + 1, close - open - 1);
    }
    return {};
}

// A length in pixels: a number, optionally followed by "px". Anything else is not read.
bool pixels(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    std::string unit(end);
    return end != text.c_str() && (unit.empty() || unit == "px") && out > 0;
}

}  // namespace

bool svgSize(const std::string& text, Vec2& size) {
    std::size_t start = text.find("<svg");
    std::size_t end = start == std::string::npos ? start : text.find('>', start);
    if (end == std::string::npos) return false;
    const std::string tag = text.substr(start, end - start);
    float w = 0, h = 0;
    const std::string width = attribute(tag, "width"), height = attribute(tag, "height");
    if (width.empty() && height.empty()) {
        std::string numbers = attribute(tag, "viewBox");
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream box(numbers);
        float x = 0, y = 0;
        if (!(box >> x >> y >> w >> h) || w <= 0 || h <= 0) return false;
    } else if (!pixels(width, w) || !pixels(height, h)) {
        return false;
    }
    size = {std::ceil(w), std::ceil(h)};
    return true;
}

}  // namespace engine
