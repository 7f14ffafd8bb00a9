/*
 * Creates the backdrop once, in Start, as child objects of its own object: one panel and then a
 * picture for each cell. Positions come from the same layout function that gives tiles their rest
 * places, so the cells line up with the tiles as long as tileSize matches the tiles' collider
 * size.
 */
#include "board/BoardBackdrop.h"

#include "board/BoardLayout.h"
#include "platform/Api.h"
#include "platform/components/SpriteRenderer.h"

namespace {
constexpr int kRows = 9, kColumns = 7;
}

void BoardBackdrop::Start() {
    float pitch = tileSize + board_layout::kSpacing;
    engine::Vec3 first = board_layout::restPosition(0, 0, tileSize, tileSize);
    engine::Vec3 last = board_layout::restPosition(kRows - 1, kColumns - 1, tileSize, tileSize);
    engine::Vec3 centre = (first + last) * 0.5f;
    // The distance between the outer centres misses half a cell on each side, hence the extra
    // pitch. With tileSize 0.2736 and spacing 0.085 the pitch is 0.3586, so the width is 6 *
    // 0.3586 + 0.3586 + 0.32 = 2.83.
    engine::Vec2 span{last.x - first.x + pitch + 2 * margin, last.y - first.y + pitch + 2 * margin};
    addPicture("BoardFrame", frame, centre, span, frameColor, -3);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            addPicture("BoardCell", cell, board_layout::restPosition(r, c, tileSize, tileSize),
                       {pitch * cellScale, pitch * cellScale}, cellColor, -2);
}

void BoardBackdrop::addPicture(const char* name, engine::SpriteRef sprite, engine::Vec3 at,
                               engine::Vec2 size, engine::Color color, int order) {
    engine::GameObject& o = engine::NewObject(name);
    o.SetParent(&gameObject());
    o.setPosition(at);
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.size = size;
    r.color = color;
    r.sortingOrder = order;
}
