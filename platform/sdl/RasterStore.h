#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace engine::sdl {

// SVG rasters a window made, kept in a cache folder from one start to the next: the next start
// paints its first frame without rasterising (the loading screen's SVGs took 35 ms of its 90 ms
// of CPU), and its first explosions too. A file is named by its picture's bytes and width and
// checked on reading; one that does not match, or cannot be read, is rasterised again. Before
// the first frame is on screen nothing is written; after it, a raster is written as it is made.
// The folder stays within a budget, the least recently used going first; a raster of more than
// half of it is not kept.
class RasterStore {
  public:
    static constexpr std::uintmax_t kBudget = 64u << 20;
    explicit RasterStore(std::string folder, std::uintmax_t budget = kBudget)
        : folder_(std::move(folder)), budget_(budget) {}

    // The raster of the picture `source` `width` pixels wide, or null.
    Surface find(const std::string& source, int width);
    // Keeps `raster` for the next starts (a copy until started()).
    void keep(const std::string& source, int width, SDL_Surface& raster);
    // The first frame is on screen: writes what was kept and trims the folder to the budget.
    void started();

  private:
    struct Kept {
        std::string file;
        std::size_t sourceBytes;
        Surface raster;
    };
    std::string path(const std::string& source, int width) const;
    void write(const std::string& file, std::size_t sourceBytes, const SDL_Surface& raster);
    void trim();

    std::string folder_;
    std::uintmax_t budget_;
    std::uintmax_t bytes_ = 0;  // in the folder, since started()
    bool started_ = false;
    std::vector<Kept> pending_;
};

}  // namespace engine::sdl
