#include "platform/sdl/RasterStore.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace engine::sdl {

namespace {

// A file: this header, then the rows of pixels without padding.
struct Header {
    char magic[4] = {'F', 'C', 'R', '1'};
    std::uint32_t format = 0;
    std::int32_t width = 0, height = 0;
    std::uint64_t sourceBytes = 0;
};

constexpr const char* kSuffix = ".raster";

bool sameHeader(const Header& a, const Header& b) {
    return std::memcmp(a.magic, b.magic, sizeof a.magic) == 0 && a.format == b.format &&
           a.width == b.width && a.height == b.height && a.sourceBytes == b.sourceBytes;
}

}  // namespace

std::string RasterStore::path(const std::string& source, int width) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016zx-%zu-%d%s", std::hash<std::string>{}(source),
                  source.size(), width, kSuffix);
    return folder_ + "/" + name;
}

Surface RasterStore::find(const std::string& source, int width) {
    const std::string file = path(source, width);
    std::ifstream in(file, std::ios::binary);
    Header h;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    Header want;
    want.format = h.format;
    want.width = width;
    want.height = h.height;
    want.sourceBytes = source.size();
    if (!sameHeader(h, want) || h.height <= 0 || SDL_BYTESPERPIXEL(h.format) != 4) return nullptr;
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, h.format));
    if (!s) return nullptr;
    const std::streamsize row = static_cast<std::streamsize>(h.width) * 4;
    for (int y = 0; y < h.height; ++y)
        if (!in.read(static_cast<char*>(s->pixels) + y * s->pitch, row)) return nullptr;
    if (in.peek() != std::ifstream::traits_type::eof()) return nullptr;  // written by another
    used_.insert(file);
    return s;
}

void RasterStore::keep(const std::string& source, int width, SDL_Surface& raster) {
    if (SDL_BYTESPERPIXEL(raster.format->format) != 4) return;
    const std::string file = path(source, width);
    used_.insert(file);
    Surface copy(SDL_DuplicateSurface(&raster));
    if (copy) pending_.push_back({file, source.size(), std::move(copy)});
}

void RasterStore::write(const Kept& kept) {
    const SDL_Surface& raster = *kept.raster;
    Header h;
    h.format = raster.format->format;
    h.width = raster.w;
    h.height = raster.h;
    h.sourceBytes = kept.sourceBytes;
    const std::string part = kept.file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        for (int y = 0; y < raster.h; ++y)
            out.write(static_cast<const char*>(raster.pixels) + y * raster.pitch,
                      static_cast<std::streamsize>(raster.w) * 4);
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(part, kept.file, ec);  // a reader never sees half a file
}

void RasterStore::removeUnused() const {
    std::error_code ec;
    std::vector<std::filesystem::path> unused;
    for (auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (!used_.count(e.path().string())) unused.push_back(e.path());
    for (auto& file : unused) std::filesystem::remove(file, ec);
}

void RasterStore::flush() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    for (const Kept& kept : pending_) write(kept);
    pending_.clear();
    removeUnused();
}

}  // namespace engine::sdl
