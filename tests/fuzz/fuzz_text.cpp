// The debug text reader, fed the text resource "New" of a content folder of its own.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "services/ReadTXT.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeScratch("content/text/New.txt", data, size);
    engine::Engine e((fuzz::scratch() / "content").string());
    e.log().setEcho(false);
    e.CreateObject("ReadTXT").AddComponent<ReadTXT>();
    e.step(1.0 / 60);
    return 0;
}
