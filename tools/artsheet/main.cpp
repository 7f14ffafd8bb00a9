// Rasterises every SVG under a folder through SDL2_image (the same nanosvg path the game uses)
// onto one labelled PNG contact sheet, plus a grey-scale copy for silhouette checks.
//
// fc_artsheet PICTURES_DIR OUT.png [--scale S] [--fit N] [--only TEXT] [--width W]
//             [--bg dark|light] [--font FILE.ttf] [--board CxR]
//   --scale S   draw each picture at S times its own size (default 1)
//   --fit N     draw each picture so that its longer side is N px (overrides --scale)
//   --only TEXT keep only files whose relative path contains TEXT (repeatable)
//   --board CxR lay the pictures out at random (seeded) on a C by R grid, as on the game board
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct FontClose {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontClose>;

struct Options {
    fs::path dir;
    fs::path out;
    float scale = 1.0f;
    int fit = 0;
    int width = 1600;
    int boardCols = 0;
    int boardRows = 0;
    bool light = false;
    std::vector<std::string> only;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

struct Cell {
    std::string label;
    Surface picture;
    int labelW = 0;
};

bool parseArgs(int argc, char** argv, Options& o) {
    if (argc < 3) return false;
    o.dir = argv[1];
    o.out = argv[2];
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--scale") {
            o.scale = std::stof(value);
        } else if (key == "--fit") {
            o.fit = std::stoi(value);
        } else if (key == "--only") {
            o.only.push_back(value);
        } else if (key == "--width") {
            o.width = std::stoi(value);
        } else if (key == "--bg") {
            o.light = value == "light";
        } else if (key == "--board") {
            if (std::sscanf(value.c_str(), "%dx%d", &o.boardCols, &o.boardRows) != 2) return false;
        } else if (key == "--font") {
            o.font = value;
        } else {
            std::fprintf(stderr, "fc_artsheet: unknown option %s\n", key.c_str());
            return false;
        }
    }
    return true;
}

bool wanted(const Options& o, const std::string& rel) {
    if (o.only.empty()) return true;
    return std::any_of(o.only.begin(), o.only.end(),
                       [&](const std::string& t) { return rel.find(t) != std::string::npos; });
}

std::vector<fs::path> listSvgs(const Options& o) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(o.dir)) {
        if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
        if (wanted(o, fs::relative(e.path(), o.dir).string())) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

Surface loadSvg(const fs::path& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return nullptr;
    Surface s(w > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadTyped_RW(rw, 0, "SVG"));
    SDL_RWclose(rw);
    if (!s) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The natural size comes from the document itself; the sized load then gives the wanted scale.
Surface rasterise(const Options& o, const fs::path& file) {
    Surface natural = loadSvg(file, 0, 0);
    if (!natural) return nullptr;
    float s = o.scale;
    if (o.fit > 0) s = float(o.fit) / float(std::max(natural->w, natural->h));
    const int w = std::max(1, int(std::lround(natural->w * s)));
    const int h = std::max(1, int(std::lround(natural->h * s)));
    return loadSvg(file, w, h);
}

void fillChecker(SDL_Surface* sheet, bool light) {
    const Uint32 a =
        light ? SDL_MapRGB(sheet->format, 236, 236, 240) : SDL_MapRGB(sheet->format, 52, 66, 98);
    const Uint32 b =
        light ? SDL_MapRGB(sheet->format, 214, 214, 222) : SDL_MapRGB(sheet->format, 62, 78, 114);
    const int tile = 16;
    for (int y = 0; y < sheet->h; y += tile) {
        for (int x = 0; x < sheet->w; x += tile) {
            SDL_Rect r{x, y, tile, tile};
            SDL_FillRect(sheet, &r, ((x + y) / tile) % 2 ? a : b);
        }
    }
}

void drawLabel(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int x, int y,
               bool light) {
    if (!font) return;
    const SDL_Color c = light ? SDL_Color{30, 30, 40, 255} : SDL_Color{240, 240, 250, 255};
    Surface t(TTF_RenderUTF8_Blended(font, text.c_str(), c));
    if (!t) return;
    SDL_Rect at{x, y, t->w, t->h};
    SDL_BlitSurface(t.get(), nullptr, sheet, &at);
}

struct Placed {
    int x, y;
};

// A board mock-up: every cell the size of the largest picture, picked by a fixed-seed generator.
std::vector<Placed> boardLayout(const Options& o, std::vector<Cell>& cells, int& width,
                                int& height) {
    int cell = 0;
    for (const Cell& c : cells) cell = std::max({cell, c.picture->w, c.picture->h});
    std::vector<Cell> picked;
    std::vector<Placed> at;
    unsigned seed = 12345;
    for (int r = 0; r < o.boardRows; ++r) {
        for (int c = 0; c < o.boardCols; ++c) {
            seed = seed * 1103515245u + 12345u;
            const Cell& src = cells[(seed >> 16) % cells.size()];
            picked.push_back({"", Surface(SDL_DuplicateSurface(src.picture.get()))});
            at.push_back({cell / 2 + c * cell, cell / 2 + r * cell});
        }
    }
    cells = std::move(picked);
    width = cell * (o.boardCols + 1);
    height = cell * (o.boardRows + 1);
    return at;
}

// Shelf packing: left to right, a new row when the sheet width is used up.
std::vector<Placed> layout(const std::vector<Cell>& cells, int width, int labelH, int& height) {
    const int pad = 12;
    std::vector<Placed> at;
    int x = pad, y = pad, rowH = 0;
    for (const Cell& c : cells) {
        const int w = std::max(c.picture->w, c.labelW);
        if (x + w + pad > width && x > pad) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        at.push_back({x, y});
        x += w + pad;
        rowH = std::max(rowH, c.picture->h + labelH);
    }
    height = y + rowH + pad;
    return at;
}

Surface toGrey(SDL_Surface* src) {
    Surface g(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0));
    auto* p = static_cast<Uint8*>(g->pixels);
    for (int y = 0; y < g->h; ++y) {
        Uint8* row = p + y * g->pitch;
        for (int x = 0; x < g->w; ++x) {
            Uint8* px = row + x * 4;
            const auto l = Uint8(std::lround(0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2]));
            px[0] = px[1] = px[2] = l;
        }
    }
    return g;
}

fs::path greyName(const fs::path& out) {
    fs::path g = out;
    g.replace_filename(out.stem().string() + "-grey" + out.extension().string());
    return g;
}

std::vector<Cell> rasteriseAll(const Options& o) {
    std::vector<Cell> cells;
    for (const fs::path& f : listSvgs(o)) {
        Surface s = rasterise(o, f);
        if (!s) {
            std::fprintf(stderr, "fc_artsheet: %s: cannot rasterise: %s\n", f.string().c_str(),
                         IMG_GetError());
            continue;
        }
        std::printf("%-40s %dx%d\n", fs::relative(f, o.dir).string().c_str(), s->w, s->h);
        cells.push_back({fs::relative(f, o.dir).replace_extension().string(), std::move(s)});
    }
    return cells;
}

int writeSheet(const Options& o, std::vector<Cell>& cells, TTF_Font* font) {
    const int labelH = font ? TTF_FontHeight(font) + 2 : 0;
    for (Cell& c : cells) {
        if (font) TTF_SizeUTF8(font, c.label.c_str(), &c.labelW, nullptr);
    }
    int width = o.width, height = 0;
    const std::vector<Placed> at = o.boardCols > 0 ? boardLayout(o, cells, width, height)
                                                   : layout(cells, o.width, labelH, height);
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    fillChecker(sheet.get(), o.light);
    for (size_t i = 0; i < cells.size(); ++i) {
        SDL_Rect dst{at[i].x, at[i].y, cells[i].picture->w, cells[i].picture->h};
        SDL_SetSurfaceBlendMode(cells[i].picture.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(cells[i].picture.get(), nullptr, sheet.get(), &dst);
        drawLabel(sheet.get(), font, cells[i].label, at[i].x, at[i].y + dst.h + 1, o.light);
    }
    Surface grey = toGrey(sheet.get());
    if (IMG_SavePNG(sheet.get(), o.out.string().c_str()) != 0 ||
        IMG_SavePNG(grey.get(), greyName(o.out).string().c_str()) != 0) {
        std::fprintf(stderr, "fc_artsheet: %s: cannot write: %s\n", o.out.string().c_str(),
                     IMG_GetError());
        return 1;
    }
    std::printf("%zu pictures -> %s (%dx%d) and %s\n", cells.size(), o.out.string().c_str(), width,
                height, greyName(o.out).string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: fc_artsheet PICTURES_DIR OUT.png [--scale S] [--fit N] "
            "[--only TEXT] [--width W] [--bg dark|light] [--font FILE.ttf] [--board CxR]\n");
        return 2;
    }
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "fc_artsheet: SDL start failed: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<Cell> cells = rasteriseAll(o);
    Font font(fs::exists(o.font) ? TTF_OpenFont(o.font.c_str(), 12) : nullptr);
    const int rc = cells.empty() ? 1 : writeSheet(o, cells, font.get());
    font.reset();
    cells.clear();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}
