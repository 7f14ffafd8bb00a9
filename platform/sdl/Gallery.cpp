#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/sdl/VideoImpl.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 6;

std::vector<std::string> pictureNames(const std::string& contentDir) {
    std::vector<std::string> names;
    fs::path root = fs::path(contentDir) / "pictures";
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(root, ec)) {
        auto ext = e.path().extension();
        if (ext == ".svg" || ext == ".png")
            names.push_back(fs::relative(e.path(), root).replace_extension("").generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One cell: a backdrop, the picture at its own size times `scale` (fitted when larger), its name.
void addCell(DrawList& list, sdl::PictureCache& pictures, const SpriteRef& sprite, Rect cell,
             float scale) {
    DrawItem back;
    back.dst = {cell.x + 2, cell.y + 2, cell.w - 4, cell.h - 4};
    back.color = {0.23f, 0.25f, 0.29f, 1};
    list.items.push_back(back);
    float label = 20 * scale, box = cell.w - 16 * scale;
    Vec2 n = pictures.naturalSize(*sprite);
    float k = std::min({scale, n.x > 0 ? box / n.x : 1, n.y > 0 ? (box - label) / n.y : 1});
    DrawItem pic;
    pic.sprite = sprite;
    pic.dst = {cell.x + (cell.w - n.x * k) / 2, cell.y + (cell.h - label - n.y * k) / 2, n.x * k,
               n.y * k};
    list.items.push_back(pic);
    DrawItem name;
    name.kind = DrawItem::Kind::Text;
    name.text = sprite->name;
    name.color = {0.93f, 0.93f, 0.9f, 1};
    name.style.fontSize = 12 * scale;
    name.style.align = HAlign::Center;
    name.dst = {cell.x + 4, cell.y + cell.h - label - 4 * scale, cell.w - 8, label};
    list.items.push_back(name);
}

}  // namespace

namespace {

// Paints what `build` lists on a fresh software surface of w x h and saves it as a PNG.
bool paintSheet(Video::Impl& m, int w, int h,
                const std::function<void(sdl::Painter&, DrawList&)>& build, const std::string& png,
                std::string& error) {
    sdl::Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    sdl::Renderer r(sheet ? SDL_CreateSoftwareRenderer(sheet.get()) : nullptr);
    if (!r) {
        error = std::string("cannot make a surface for ") + png + ": " + SDL_GetError();
        return false;
    }
    sdl::Painter painter(r.get(), m.engine.log(), m.fontFile);
    DrawList list;
    list.screenWidth = w;
    list.screenHeight = h;
    list.canvasArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    build(painter, list);
    painter.paint(list);
    if (IMG_SavePNG(sheet.get(), png.c_str()) != 0) {
        error = "cannot write " + png + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace

bool Video::gallery(const std::string& png, float scale, std::string& error) {
    Impl& m = *impl_;
    scale = scale > 0 ? scale : 1;
    std::vector<std::string> names = pictureNames(m.engine.resources().contentDir());
    int cell = static_cast<int>(160 * scale);
    int rows = std::max(1, static_cast<int>((names.size() + kColumns - 1) / kColumns));
    auto build = [&](sdl::Painter& painter, DrawList& list) {
        list.background = {0.14f, 0.15f, 0.18f, 1};
        for (size_t i = 0; i < names.size(); ++i) {
            SpriteRef s = m.engine.resources().sprite(names[i]);
            const size_t row = i / kColumns, column = i % kColumns;
            Rect c{static_cast<float>(column * cell), static_cast<float>(row * cell),
                   static_cast<float>(cell), static_cast<float>(cell)};
            if (s) addCell(list, painter.pictures(), s, c, scale);
        }
    };
    return paintSheet(m, cell * kColumns, cell * rows, build, png, error);
}

bool Video::paintPng(const DrawList& list, const std::string& png, std::string& error) {
    return paintSheet(
        *impl_, list.screenWidth, list.screenHeight,
        [&list](sdl::Painter&, DrawList& out) { out = list; }, png, error);
}

}  // namespace engine
