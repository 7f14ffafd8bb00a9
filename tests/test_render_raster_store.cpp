#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "PaintedScreen.h"
#include "platform/sdl/RasterStore.h"

namespace fs = std::filesystem;
using engine::sdl::RasterStore;
using engine::sdl::Surface;

namespace {

// A cache folder of its own for each test.
class RasterStoreTest : public EngineFixture {
  protected:
    fs::path folder = fs::temp_directory_path() /
                      ("fc_rasters_" + std::to_string(::getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string source = "<svg width='3' height='2'/>";

    RasterStoreTest() { fs::remove_all(folder); }
    ~RasterStoreTest() override { fs::remove_all(folder); }

    // A raster whose every byte differs from its neighbours', transparent pixels included.
    static Surface pattern(int w, int h) {
        Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x)
                static_cast<unsigned char*>(s->pixels)[y * s->pitch + x] =
                    static_cast<unsigned char>(x * 7 + y * 13);
        return s;
    }
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
        return out;
    }
    // One start that keeps `width` of `source`.
    void keepOne(const std::string& src, int width) {
        RasterStore store(folder.string());
        Surface s = pattern(width, 2);
        store.keep(src, width, *s);
        store.started();
    }
};

bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const char*>(a.pixels) + y * a.pitch,
                        static_cast<const char*>(b.pixels) + y * b.pitch, a.w * 4) != 0)
            return false;
    return true;
}

}  // namespace

TEST_F(RasterStoreTest, ARasterKeptAtOneStartIsFoundPixelForPixelAtTheNext) {
    Surface kept = pattern(3, 2);
    {
        RasterStore store(folder.string());
        store.keep(source, 3, *kept);
        EXPECT_TRUE(files().empty()) << "nothing is written before the first frame is on screen";
        store.started();
    }
    RasterStore next(folder.string());
    Surface found = next.find(source, 3);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(samePixels(*kept, *found));
}

// Whatever is in the folder, a raster that is not the picture's at that width is never drawn.
TEST_F(RasterStoreTest, ARasterOfAnotherPictureWidthOrABrokenFileIsNotFound) {
    struct Case {
        const char* what;
        std::string source;
        int width;
        std::function<void(const fs::path&)> spoil;
    };
    const std::string sameLength = "<svg width='4' height='2'/>";
    const std::vector<Case> cases = {
        {"another picture of the same length", sameLength, 3, {}},
        {"another width", source, 4, {}},
        {"a file cut short", source, 3,
         [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }},
        {"a file with more bytes", source, 3,
         [](const fs::path& f) { std::ofstream(f, std::ios::app) << 'x'; }},
        {"a file of other bytes", source, 3,
         [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "not a raster at all"; }},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        keepOne(source, 3);
        ASSERT_EQ(files().size(), 1u);
        if (c.spoil) c.spoil(files()[0]);
        RasterStore store(folder.string());
        EXPECT_EQ(store.find(c.source, c.width), nullptr) << c.what;
    }
}

// Rasters of 1048 bytes (16x16 and the header) and one of 2072 (16x32), in a budget of 4400
// bytes that is trimmed to three quarters: the oldest go unless found again.
TEST_F(RasterStoreTest, TheFolderStaysWithinItsBudgetTheLeastRecentlyUsedGoingFirst) {
    Surface small = pattern(16, 16), big = pattern(16, 32);
    const auto now = fs::file_time_type::clock::now();
    const std::vector<std::pair<std::string, int>> ages = {{"a", 40}, {"b", 30}, {"c", 20}};
    for (auto& [src, age] : ages) {
        RasterStore store(folder.string(), 4400);
        store.started();
        const auto before = files();
        store.keep(src, 16, *small);
        for (auto& f : files())
            if (std::find(before.begin(), before.end(), f) == before.end())
                fs::last_write_time(f, now - std::chrono::seconds(age));
    }
    ASSERT_EQ(files().size(), 3u);
    RasterStore store(folder.string(), 4400);
    store.started();
    EXPECT_EQ(files().size(), 3u) << "within the budget at the start";
    EXPECT_NE(store.find("a", 16), nullptr);
    store.keep("d", 16, *big);  // written at once: 5216 bytes, past the budget
    RasterStore next(folder.string(), 4400);
    EXPECT_NE(next.find("a", 16), nullptr) << "found, so recently used";
    EXPECT_NE(next.find("d", 16), nullptr) << "the newest";
    EXPECT_EQ(next.find("b", 16), nullptr) << "the least recently used";
    EXPECT_EQ(next.find("c", 16), nullptr) << "the next, to three quarters of the budget";
}

TEST_F(RasterStoreTest, ARasterOfMoreThanHalfTheBudgetIsNotKept) {
    Surface half = pattern(16, 34), over = pattern(16, 35);  // 2200 and 2264 bytes with the header
    RasterStore store(folder.string(), 4448);
    store.started();
    store.keep("half", 16, *half);
    store.keep("over", 16, *over);
    EXPECT_NE(store.find("half", 16), nullptr);
    EXPECT_EQ(store.find("over", 16), nullptr);
}

// A window's picture cache reads the store before rasterising: a raster doctored in the folder
// is what it draws.
TEST_F(RasterStoreTest, APictureIsDrawnFromTheStoreWithoutRasterisingIt) {
    const engine::Sprite& dot = *engine.resources().sprite("ui/loading_dot");
    SDL_Rect src;
    {
        PaintedScreen screen{engine};
        auto& cache = screen.painter->pictures();
        cache.useRasterStore(std::make_unique<RasterStore>(folder.string()));
        ASSERT_NE(cache.get(dot, 19, src), nullptr);
        cache.rasterStore()->started();
    }
    ASSERT_EQ(files().size(), 1u);
    {
        std::fstream f(files()[0], std::ios::in | std::ios::out | std::ios::binary);
        const auto size = static_cast<std::streamoff>(fs::file_size(files()[0]));
        const std::streamoff pixels = src.w * src.h * 4;
        f.seekp(size - pixels);
        // Red, in the layout a software screen's rasters are kept in (ARGB8888: B, G, R, A).
        for (std::streamoff i = 0; i < pixels; i += 4) f.write("\x00\x00\xff\xff", 4);
    }
    PaintedScreen screen{engine};
    auto& cache = screen.painter->pictures();
    cache.useRasterStore(std::make_unique<RasterStore>(folder.string()));
    SDL_Texture* t = cache.get(dot, 19, src);
    ASSERT_NE(t, nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(screen.renderer.get(), t, &src, &src);
    SDL_RenderFlush(screen.renderer.get());
    const unsigned char* p = screen.pixels() + (src.h / 2) * screen.surface->pitch + src.w / 2 * 4;
    EXPECT_EQ(p[2], 0xff) << "red";  // ARGB8888 in memory: B, G, R, A
    EXPECT_EQ(p[1], 0x00);
    EXPECT_EQ(p[0], 0x00);
}

// A cache folder that cannot be made: the pictures are rasterised and drawn as always.
TEST_F(RasterStoreTest, AFolderThatCannotBeMadeOnlyCostsTheSaving) {
    fs::create_directories(folder);
    std::ofstream(folder / "file") << "a file where the folder would be";
    PaintedScreen screen{engine};
    auto& cache = screen.painter->pictures();
    cache.useRasterStore(std::make_unique<RasterStore>((folder / "file" / "rasters").string()));
    SDL_Rect src;
    EXPECT_NE(cache.get(*engine.resources().sprite("ui/loading_dot"), 19, src), nullptr);
    EXPECT_NO_THROW(cache.rasterStore()->started());
    EXPECT_EQ(files().size(), 1u);
}
