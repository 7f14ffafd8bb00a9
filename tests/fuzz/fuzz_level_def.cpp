// The --level-def JSON: accepted, or refused with a message; never a throw.
#include "app/LevelDef.h"
#include "platform/core/Engine.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine e(FC_CONTENT_DIR);  // the current engine, for the fruit pictures
    std::string error;
    applyLevelDefText(fuzz::text(data, size), error);
    return 0;
}
