/*
 * Breaks a text into lines at a font size and looks for the largest size at which those lines fit
 * a box. bestFit tries sizes from large to small through setText, which splits at newlines, wraps
 * each paragraph when asked and then measures the result. Text is measured through the caller's
 * function, and no state is kept between calls.
 */
#include "platform/render/TextFit.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {

std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at)) parts.push_back(part);
    // std::getline gives no part after a final separator, so it is added here: "a\n" becomes "a"
    // and an empty line.
    if (text.empty() || text.back() == at) parts.push_back("");
    return parts;
}

// Greedy word wrap: as many words a line as fit; a word wider than the box has a line of its own.
void wrapParagraph(const std::string& paragraph, int size, float width, const MeasureLine& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    for (const std::string& word : split(paragraph, ' ')) {
        if (word.empty()) continue;
        std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && measure(longer, size).x > width) {
            lines.push_back(line);
            longer = word;
        }
        line = longer;
    }
    // Pushed even when empty, so a blank paragraph keeps its line height.
    lines.push_back(line);
}

}  // namespace

std::string TextFit::joined() const {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

TextFit setText(const std::string& text, int size, bool wrap, Vec2 box,
                const MeasureLine& measure) {
    TextFit fit;
    fit.size = size;
    for (const std::string& paragraph : split(text, '\n')) {
        if (wrap)
            wrapParagraph(paragraph, size, box.x, measure, fit.lines);
        else
            fit.lines.push_back(paragraph);
    }
    float lineHeight = measure("", size).y;
    fit.fits = fit.lines.size() * lineHeight <= box.y + 0.5f &&
               std::all_of(fit.lines.begin(), fit.lines.end(), [&](const std::string& l) {
                   return measure(l, size).x <= box.x + 0.5f;
               });
    return fit;
}

TextFit bestFit(const std::string& text, int minSize, int maxSize, bool wrap, Vec2 box,
                const MeasureLine& measure) {
    minSize = std::max(1, minSize);
    // minSize is left out of the loop because its setting is returned below whether it fits or
    // not.
    for (int size = std::max(minSize, maxSize); size > minSize; --size) {
        TextFit fit = setText(text, size, wrap, box, measure);
        if (fit.fits) return fit;
    }
    return setText(text, minSize, wrap, box, measure);
}

}  // namespace engine
