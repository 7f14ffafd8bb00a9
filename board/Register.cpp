/*
 * Ties component names to loaders that add the component to an object and fill its members from
 * the given fields. registerBoardComponents hands the loaders to the engine, which can then build
 * these components by name.
 */
#include "board/Register.h"

#include <mutex>

#include "board/AutoDestroy.h"
#include "board/BoardBackdrop.h"
#include "board/EffectFrames.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"

using engine::Fields;
using engine::GameObject;

namespace {

void loadBackdrop(GameObject& o, const Fields& f) {
    auto& b = o.AddComponent<BoardBackdrop>();
    b.frame = f.spriteOrNull("frame");
    b.cell = f.spriteOrNull("cell");
    // The member's own initial value goes in as the fallback, so the defaults are kept in the
    // component class alone.
    b.tileSize = f.Float("tileSize", b.tileSize);
    b.cellScale = f.Float("cellScale", b.cellScale);
    b.margin = f.Float("margin", b.margin);
    b.frameColor = f.color("frameColor", b.frameColor);
    b.cellColor = f.color("cellColor", b.cellColor);
}

void loadEffectFrames(GameObject& o, const Fields& f) {
    auto& e = o.AddComponent<EffectFrames>();
    for (const std::string& name : f.strings("frames")) {
        engine::SpriteRef s = engine::Engine::current().resources().sprite(name);
        if (!s) f.fail("frames", "no picture named \"" + name + "\"");
        e.frames.push_back(std::move(s));
    }
    // An empty list never enters the loop above, so it needs its own report.
    if (e.frames.empty()) f.fail("frames", "must name at least one picture");
    e.frameTime = f.Float("frameTime", e.frameTime);
}

}  // namespace

void registerBoardComponents() {
    static std::once_flag once;
    // Later calls register nothing, and a call made at the same time from another thread waits
    // until the first has finished.
    std::call_once(once, [] {
        engine::RegisterComponent("AutoDestroy", [](GameObject& o, const Fields& f) {
            o.AddComponent<AutoDestroy>().timeDes = f.Float("timeDes", 0);
        });
        engine::RegisterComponent("BoardBackdrop", loadBackdrop);
        engine::RegisterComponent("EffectFrames", loadEffectFrames);
    });
}
