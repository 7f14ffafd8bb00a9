#include "platform/sdl/RasterStore.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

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
    std::error_code ec;
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    return s;
}

void RasterStore::keep(const std::string& source, int width, SDL_Surface& raster) {
    // A backdrop of a very large screen would push out everything else, and take a frame's
    // time to write.
    const std::uintmax_t bytes =
        sizeof(Header) + static_cast<std::uintmax_t>(raster.w) * raster.h * 4;
    if (SDL_BYTESPERPIXEL(raster.format->format) != 4 || bytes > budget_ / 2) return;
    if (started_) return write(path(source, width), source.size(), raster);
    Surface copy(SDL_DuplicateSurface(&raster));
    if (copy) pending_.push_back({path(source, width), source.size(), std::move(copy)});
}

void RasterStore::write(const std::string& file, std::size_t sourceBytes,
                        const SDL_Surface& raster) {
    Header h;
    h.format = raster.format->format;
    h.width = raster.w;
    h.height = raster.h;
    h.sourceBytes = sourceBytes;
    // Two games may share the folder: each writes a file of its own, renamed into place.
    const std::string part = file + "." + std::to_string(getpid()) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        for (int y = 0; y < raster.h; ++y)
            out.write(static_cast<const char*>(raster.pixels) + y * raster.pitch,
                      static_cast<std::streamsize>(raster.w) * 4);
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);  // a reader never sees half a file
    bytes_ += sizeof h + static_cast<std::uintmax_t>(raster.w) * raster.h * 4;
    if (bytes_ > budget_) trim();
}

// Least recently used first, down to three quarters of the budget, so that it runs seldom.
void RasterStore::trim() {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    bytes_ = 0;
    for (auto& e : std::filesystem::directory_iterator(folder_, ec)) {
        files.emplace_back(e.last_write_time(ec), e.path());
        bytes_ += e.file_size(ec);
    }
    std::sort(files.begin(), files.end());
    for (auto& [time, file] : files) {
        if (bytes_ <= budget_ / 4 * 3) break;
        bytes_ -= std::filesystem::file_size(file, ec);
        std::filesystem::remove(file, ec);
    }
}

void RasterStore::started() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    started_ = true;
    for (const Kept& kept : pending_) write(kept.file, kept.sourceBytes, *kept.raster);
    pending_.clear();
    bytes_ = budget_ + 1;  // counted afresh
    trim();
}

}  // namespace engine::sdl
