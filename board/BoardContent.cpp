/*
 * Validates the board's prefabs inside a build check, using a scratch engine in which each tile
 * template is instantiated and inspected. The first problem found ends the check with a
 * ContentError, so later templates and the effects are not looked at until it is cured. The rules
 * mirror what GameControll reads from a tile when it creates, taps and removes it.
 */
#include "board/BoardContent.h"

#include <algorithm>
#include <string>

#include "platform/components/Animator.h"
#include "platform/components/Collider2D.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/content/ContentError.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "state/FruitKinds.h"

using engine::ContentError;

namespace {

const char* const kEffects[] = {"EF/explosionRed", "EF/explosionGreen", "EF/explosionPink",
                                "EF/explosionYellow"};

// Turns a resource path into the file named in errors: "EF/explosionRed" gives
// "prefabs/EF/explosionRed.json".
std::string fileOf(const std::string& resourcePath) {
    return "prefabs/" + resourcePath + ".json";
}

// Looks only at the first Animator found on the object or below it; no Animator counts as no
// state.
bool hasScaleState(const engine::GameObject& o) {
    auto* animator = o.GetComponentInChildren<engine::Animator>();
    if (!animator) return false;
    return std::any_of(animator->states.begin(), animator->states.end(),
                       [](const engine::AnimState& s) { return s.name == "Scale"; });
}

void checkTile(engine::Engine& scratch, const engine::Prefab& tile) {
    const std::string file = fileOf(tile.path());
    const std::string& name = tile.name();
    // Always throws, so the lines after a failed test can rely on what it tested, such as a
    // renderer that is not null.
    auto fail = [&](const char* field, const std::string& what) {
        throw ContentError::at(file, name, field, what);
    };
    if (!fruit_kinds::byPicture(name))
        fail("name", "a tile is named after its kind: one of " + fruit_kinds::pictures(", "));
    engine::GameObject& o = scratch.Instantiate(tile, {});
    // Must be on the tile itself: the board measures the tile through its own collider, and a tap
    // checks the tag of the object that owns the collider hit.
    if (!o.GetComponent<engine::Collider2D>())
        fail("components", "a tile needs a BoxCollider2D or CircleCollider2D on itself");
    auto* renderer = o.GetComponentInChildren<engine::SpriteRenderer>();
    if (!renderer) fail("components", "a tile needs a SpriteRenderer");
    // The board takes a tile's type from this sprite name and groups tiles by it, so the picture
    // decides what matches.
    if (renderer->spriteName() != name)
        fail("sprite", "the tile's first SpriteRenderer must show the picture \"" + name + "\"");
    // A combo raises its tiles to order 2 and the tapped one to 3.
    if (renderer->sortingOrder >= 2)
        fail("sortingOrder", "must be below 2, so a combo's tiles draw above the others");
    if (!hasScaleState(o)) fail("components", "a tile needs an Animator with a \"Scale\" state");
}

}  // namespace

void checkBoardContent(engine::Engine& engine) {
    engine.checkBuild([](engine::Engine& scratch) {
        auto tiles = scratch.resources().LoadAll("Prefabs/KEO");
        if (tiles.empty())
            throw ContentError::at("prefabs/Prefabs/KEO", "", "",
                                   "no tile templates in the folder");
        for (auto& tile : tiles) checkTile(scratch, *tile);
        for (const char* path : kEffects)
            if (!scratch.resources().Load(path))
                throw ContentError::at(fileOf(path), "", "", "the effect template is missing");
    });
}
