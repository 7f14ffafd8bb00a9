/*
 * Checks that the size read from an SVG's text agrees with what the picture decoder gives. A table
 * covers root elements that can be read and ones that must be refused, then the content's own SVG
 * files are read both ways and compared.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/SvgSize.h"

namespace {

using engine::svgSize;
using engine::Vec2;

TEST(SvgSize, ReadFromTheRootElementOrSentToTheDecoder) {
    struct Case {
        const char* text;
        bool read;
        float w, h;
    };
    // Sizes round up (30.2px gives 31), and the viewBox serves when the root has neither width nor
    // height. "stroke-width" must not be taken for "width". Other units, percentages, a lone
    // width, an empty viewBox or an unclosed tag are refused.
    const Case cases[] = {
        {R"(<svg xmlns="x" width="128" height="96" viewBox="0 0 64 48">)", true, 128, 96},
        {R"(<?xml version="1.0"?><svg width='40px' height='30.2px'>)", true, 40, 31},
        {R"(<svg viewBox="0,0,480,2400"><rect width="5" height="5"/>)", true, 480, 2400},
        {R"(<svg stroke-width="3" viewBox="0 0 10 20">)", true, 10, 20},
        {R"(<svg width="10mm" height="10mm">)", false, 0, 0},
        {R"(<svg width="100%" height="100%" viewBox="0 0 8 8">)", false, 0, 0},
        {R"(<svg width="12">)", false, 0, 0},
        {R"(<svg>)", false, 0, 0},
        {R"(<svg viewBox="0 0 0 5">)", false, 0, 0},
        {"not a picture", false, 0, 0},
        {R"(<svg width="12" height="12")", false, 0, 0},
    };
    for (const Case& c : cases) {
        Vec2 size{-1, -1};
        ASSERT_EQ(svgSize(c.text, size), c.read) << c.text;
        // A refused text promises nothing about size, so it is not compared.
        if (!c.read) continue;
        EXPECT_EQ(size.x, c.w) << c.text;
        EXPECT_EQ(size.y, c.h) << c.text;
    }
}

// Pictures keep the size they had when it came from decoding them.
TEST(SvgSize, EveryContentPictureReadsAsItDecodes) {
    namespace fs = std::filesystem;
    int checked = 0;
    for (auto& e : fs::recursive_directory_iterator(std::string(FC_CONTENT_DIR) + "/pictures")) {
        if (e.path().extension() != ".svg") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        Vec2 size;
        ASSERT_TRUE(svgSize(text, size)) << e.path();
        // The stream reads from text without copying it, so text must outlive the call; the final
        // 1 makes the loader close the stream.
        SDL_Surface* s =
            IMG_Load_RW(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1);
        ASSERT_TRUE(s) << e.path();
        EXPECT_EQ(size.x, static_cast<float>(s->w)) << e.path();
        EXPECT_EQ(size.y, static_cast<float>(s->h)) << e.path();
        SDL_FreeSurface(s);
        ++checked;
    }
    // Without this count, a folder with no SVG files would pass unnoticed.
    EXPECT_GT(checked, 50);
}

}  // namespace
