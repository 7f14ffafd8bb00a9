#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace engine::sdl {

// Rasters of the pictures a window's first frame draws (and of its icon), kept in a cache folder
// from one start to the next: the next start shows its first frame without rasterising them (the
// loading screen's SVGs took 35 ms of its 90 ms of CPU). A file is named by its picture's bytes and
// width and checked on reading; one that does not match, or cannot be read, is rasterised
// again. Only the rasters found or kept since this store was made stay in the folder.
class RasterStore {
  public:
    explicit RasterStore(std::string folder) : folder_(std::move(folder)) {}

    // The raster of the picture `source` `width` pixels wide, or null.
    Surface find(const std::string& source, int width);
    // Keeps a copy of `raster` to write in flush(), away from the frame being made.
    void keep(const std::string& source, int width, SDL_Surface& raster);
    // Writes what was kept and removes the files neither found nor kept.
    void flush();

  private:
    struct Kept {
        std::string file;
        std::size_t sourceBytes;
        Surface raster;
    };
    std::string path(const std::string& source, int width) const;
    static void write(const Kept& kept);
    void removeUnused() const;

    std::string folder_;
    std::set<std::string> used_;
    std::vector<Kept> pending_;
};

}  // namespace engine::sdl
