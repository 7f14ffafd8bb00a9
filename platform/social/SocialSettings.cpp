/*
 * Turns the social JSON file into a settings struct, with strict field checks.
 */
#include "platform/social/SocialSettings.h"

#include "platform/content/ContentError.h"
#include "platform/content/Resources.h"
#include "platform/content/SettingsFile.h"
#include "platform/core/Engine.h"

namespace engine::social {

SocialSettings SocialSettings::Load(const std::string& file) {
    SettingsFile::Section root = SettingsFile::Open(file);
    root.allowOnly({"leaderboard", "houseSocial"});
    // The three reads below overwrite every default in the struct, so a successful load holds only
    // values from the file.
    SocialSettings s;
    s.leaderboard = root.text("leaderboard");
    SettingsFile::Section house = root.section("houseSocial");
    s.houseSocial.signInLatencySeconds = house.number("signInLatencySeconds", 0, 60);
    s.houseSocial.signInSucceeds = house.boolean("signInSucceeds");
    house.checkNoOthers();
    return s;
}

const SocialSettings& SocialSettings::ForEngine(Engine& engine) {
    // The path is built on each call, even once the settings are cached; only the file read is
    // saved.
    return CachedSettings<SocialSettings>(fileIn(engine.resources().contentDir()));
}

std::string SocialSettings::fileIn(const std::string& contentDir) {
    return contentDir + "/settings/social.json";
}

}  // namespace engine::social
