#include <iostream>
#include <memory>

#include "app/Help.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/Simulator.h"
#include "platform/Backend.h"
#include "platform/content/ContentDir.h"
#include "platform/core/Engine.h"

namespace {

// The simulator's chart, painted offscreen by the game's own renderer.
simulator::PaintPng offscreenPainter(const std::string& contentDir) {
    return [contentDir](const engine::DrawList& list, const std::string& png, std::string& error) {
        engine::Engine e(contentDir);
        e.log().setEcho(false);
        auto display = engine::openDisplay(e, {false, 0, 0}, error);
        return display && display->paintPng(list, png, error);
    };
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::cerr << "fruitcascade: " << error << '\n' << usageText();
        return 2;
    }
    if (options.help) {
        std::cout << helpText();
        return 0;
    }
    if (options.version) {
        std::cout << "fruitcascade " FC_VERSION "\n";
        return 0;
    }
    options.contentDir = engine::findContentDir(options.contentDir,
                                                engine::executablePath(argc ? argv[0] : nullptr));
    if (options.simulate) {
        try {
            return simulator::run(options, offscreenPainter(options.contentDir));
        } catch (const std::exception& e) {
            std::cerr << "simulate: " << e.what() << '\n';
            return 1;
        }
    }
    // In a browser the page's frames go on using the runner after main returns.
    static std::unique_ptr<Runner> runner;
    runner = std::make_unique<Runner>(options);
    int code = runner->run();
    if (code != Runner::kFramesGoOn) runner.reset();  // before the game's statics go
    return code < 0 ? 0 : code;
}
