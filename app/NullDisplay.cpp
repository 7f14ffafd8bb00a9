#include "app/Display.h"

std::unique_ptr<Display> openDisplay(engine::Engine&, const Options&, std::string&) {
    return std::make_unique<Display>();
}
