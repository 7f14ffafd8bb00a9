#include "platform/social/SocialSettings.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

namespace engine::social {

using nlohmann::json;

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& field, const std::string& what) {
    throw ContentError::at(file, "", field, what);
}

// Every key of `j` must be one of `known`: a typo is an error, not a silent default.
void onlyKnown(const std::string& file, const json& j, const std::string& prefix,
               std::initializer_list<const char*> known) {
    for (auto& [key, value] : j.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) fail(file, prefix + key, "is not a known field");
    }
}

const json& field(const std::string& file, const json& j, const std::string& prefix,
                  const std::string& key) {
    auto it = j.find(key);
    if (it == j.end()) fail(file, prefix + key, "missing");
    return *it;
}

json readFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file + ": cannot be read");
    try {
        json j = json::parse(in);
        if (!j.is_object()) throw ContentError(file + ": must hold one JSON object");
        return j;
    } catch (const json::exception& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
}

}  // namespace

SocialSettings SocialSettings::Load(const std::string& file) {
    const json root = readFile(file);
    onlyKnown(file, root, "", {"leaderboard", "houseSocial"});
    SocialSettings s;
    const json& board = field(file, root, "", "leaderboard");
    if (!board.is_string() || board.get<std::string>().empty())
        fail(file, "leaderboard", "must be a non-empty text");
    s.leaderboard = board.get<std::string>();

    const json& house = field(file, root, "", "houseSocial");
    if (!house.is_object()) fail(file, "houseSocial", "must be an object");
    onlyKnown(file, house, "houseSocial.", {"signInLatencySeconds", "signInSucceeds"});
    const json& latency = field(file, house, "houseSocial.", "signInLatencySeconds");
    if (!latency.is_number() || latency.get<double>() < 0 || latency.get<double>() > 60)
        fail(file, "houseSocial.signInLatencySeconds", "must be a number from 0 to 60");
    s.houseSocial.signInLatencySeconds = latency.get<double>();
    const json& succeeds = field(file, house, "houseSocial.", "signInSucceeds");
    if (!succeeds.is_boolean()) fail(file, "houseSocial.signInSucceeds", "must be true or false");
    s.houseSocial.signInSucceeds = succeeds.get<bool>();
    return s;
}

const SocialSettings& SocialSettings::ForEngine(Engine& engine) {
    static std::map<std::string, SocialSettings> loaded;
    const std::string file = fileIn(engine.resources().contentDir());
    auto it = loaded.find(file);
    if (it == loaded.end()) it = loaded.emplace(file, Load(file)).first;
    return it->second;
}

std::string SocialSettings::fileIn(const std::string& contentDir) {
    return contentDir + "/settings/social.json";
}

}  // namespace engine::social
