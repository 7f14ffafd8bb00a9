// Scene text, with the game's templates and components, built as a scene load builds (the
// behaviours wake once every reference is set): only content errors may come out.
#include "app/Register.h"
#include "platform/content/ContentError.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    registerAllComponents();
    engine::Engine e(FC_CONTENT_DIR);
    e.log().setEcho(false);
    try {
        const std::string text = fuzz::text(data, size);
        e.checkBuild(
            [&](engine::Engine& scratch) { engine::loadSceneText(scratch, text, "Fuzz"); });
    } catch (const engine::ContentError&) {
    }
    return 0;
}
