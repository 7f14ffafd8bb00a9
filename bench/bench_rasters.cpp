// The loading screen's pictures as a window's first frame gets them: rasterised from their SVGs
// (a first start) beside read back from the cache folder (every start after). Compare the two
// in one run.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/RasterStore.h"

namespace {

struct Picture {
    std::string svg;
    int width;
};

// The first frame's two big pictures at a 480x800 window: the backdrop and the logo.
std::vector<Picture> firstFrame() {
    std::vector<Picture> out;
    for (auto [name, width] : {std::pair{"loading_bg", 480}, std::pair{"logo", 464}}) {
        std::ifstream in(std::string(FC_CONTENT_DIR) + "/pictures/ui/" + name + ".svg");
        std::stringstream ss;
        ss << in.rdbuf();
        out.push_back({ss.str(), width});
    }
    return out;
}

engine::sdl::Surface rasterise(const Picture& p) {
    SDL_RWops* rw = SDL_RWFromConstMem(p.svg.data(), static_cast<int>(p.svg.size()));
    engine::sdl::Surface s(IMG_LoadSizedSVG_RW(rw, p.width, 0));
    SDL_RWclose(rw);
    return s;
}

void BM_FirstFrameRastersMade(benchmark::State& state) {
    const auto pictures = firstFrame();
    for (auto _ : state)
        for (const Picture& p : pictures) benchmark::DoNotOptimize(rasterise(p));
}
BENCHMARK(BM_FirstFrameRastersMade)->Unit(benchmark::kMillisecond);

void BM_FirstFrameRastersRead(benchmark::State& state) {
    const auto pictures = firstFrame();
    const std::string folder = std::filesystem::temp_directory_path().string() +
                               "/fc_bench_rasters_" + std::to_string(::getpid());
    {
        engine::sdl::RasterStore store(folder);
        store.started();
        for (const Picture& p : pictures) store.keep(p.svg, p.width, *rasterise(p));
    }
    engine::sdl::RasterStore store(folder);
    for (auto _ : state)
        for (const Picture& p : pictures) benchmark::DoNotOptimize(store.find(p.svg, p.width));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FirstFrameRastersRead)->Unit(benchmark::kMillisecond);

}  // namespace
