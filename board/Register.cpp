#include "board/Register.h"

#include <mutex>

#include "board/BoardBackdrop.h"
#include "board/BoardSandbox.h"
#include "board/EffectFrames.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using engine::Fields;
using engine::GameObject;

namespace {

template <class T>
engine::Ref<T> optionalComponent(const Fields& f, const char* key) {
    return f.has(key) ? engine::RefTo(f.component<T>(key)) : engine::Ref<T>();
}

void loadSandbox(GameObject& o, const Fields& f) {
    auto& s = o.AddComponent<BoardSandbox>();
    s.Target = engine::RefTo(f.object("Target"));
    s.Keo1 = engine::RefTo(f.object("Keo1"));
    s.Keo2 = engine::RefTo(f.object("Keo2"));
    s.PanelGameOver = engine::RefTo(f.object("PanelGameOver"));
    s.PanelPause = engine::RefTo(f.object("PanelPause"));
    s.txtTimer = engine::RefTo(f.component<engine::Text>("txtTimer"));
    s.txtScore = engine::RefTo(f.component<engine::Text>("txtScore"));
    s.pauseButton = optionalComponent<engine::Button>(f, "pauseButton");
    s.resumeButton = optionalComponent<engine::Button>(f, "resumeButton");
    s.replayButton = optionalComponent<engine::Button>(f, "replayButton");
    s.finalScore = optionalComponent<engine::Text>(f, "finalScore");
    s.defaultTimePlay = f.Int("defaultTimePlay", s.defaultTimePlay);
    s.defaultTargetScore = f.Int("defaultTargetScore", s.defaultTargetScore);
}

void loadBackdrop(GameObject& o, const Fields& f) {
    auto& b = o.AddComponent<BoardBackdrop>();
    b.frame = f.spriteOrNull("frame");
    b.cell = f.spriteOrNull("cell");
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
    if (e.frames.empty()) f.fail("frames", "must name at least one picture");
    e.frameTime = f.Float("frameTime", e.frameTime);
}

}  // namespace

void registerBoardComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::RegisterComponent("BoardSandbox", loadSandbox);
        engine::RegisterComponent("BoardBackdrop", loadBackdrop);
        engine::RegisterComponent("EffectFrames", loadEffectFrames);
    });
}
