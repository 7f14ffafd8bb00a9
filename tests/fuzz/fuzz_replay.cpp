// A replay file, as the server receives it: refused with a message or read whole; what is read
// writes back to bytes that read the same (the run's id is the hash of those bytes).
#include <cstdlib>

#include "platform/replay/Replay.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::replay::Replay r, again;
    std::string error;
    if (!engine::replay::parse(fuzz::text(data, size), r, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string bytes = engine::replay::encode(r);
    if (!engine::replay::parse(bytes, again, error) || engine::replay::encode(again) != bytes)
        std::abort();
    return 0;
}
