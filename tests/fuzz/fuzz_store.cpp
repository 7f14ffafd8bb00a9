// Arbitrary bytes as the store's file: it opens (moving a damaged file aside), takes a write,
// saves, and reads back what it saved. A save that fails must have moved the file aside: the
// file is all there is to blame here, and left in place it would refuse every save.
#include <filesystem>
#include <string>

#include "platform/store/Store.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto folder = fuzz::scratch() / "store";
    std::filesystem::remove_all(folder);
    const std::string path = fuzz::writeScratch("store/progress.sqlite", data, size);
    bool failed = false;  // a file SQLite can open yet not write (say, "prefs" is a view)
    auto log = [&failed](const std::string& line) {
        failed |= line.find("could not save") != std::string::npos ||
                  line.find("cannot open") != std::string::npos;
    };
    bool readOnly = false;
    {
        engine::Store store(path, log);
        readOnly = store.readOnly();
        store.SetInt("Gold", 7);
        store.Save();
    }
    if (readOnly) return 0;  // a newer version's file is never written
    if (failed && !std::filesystem::exists(path + ".damaged")) __builtin_trap();
    engine::Store again(path, log);
    if (!failed && again.GetInt("Gold") != 7) __builtin_trap();  // a saved write survives
    return 0;
}
