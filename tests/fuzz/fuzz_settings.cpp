// The ads and social settings files: read, or a content error naming file and field.
#include "platform/ads/AdSettings.h"
#include "platform/content/ContentError.h"
#include "platform/social/SocialSettings.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::writeScratch("settings.json", data, size);
    try {
        engine::ads::AdSettings::Load(file);
    } catch (const engine::ContentError&) {
    }
    try {
        engine::social::SocialSettings::Load(file);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
