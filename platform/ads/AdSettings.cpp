#include "platform/ads/AdSettings.h"

#include <fstream>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

namespace engine::ads {

using nlohmann::json;

namespace {

std::string decimal(double d) {
    std::ostringstream out;
    out << std::setprecision(10) << d;
    return out.str();
}

// One object of the file, read field by field; a field no one reads is an error.
class Section {
  public:
    Section(const std::string& file, const json& parent, const std::string& name)
        : file_(file), name_(name) {
        auto it = parent.find(name);
        if (it == parent.end()) fail("", "missing");
        if (!it->is_object()) fail("", "must be an object");
        j_ = &*it;
    }

    std::string text(const std::string& key) {
        const json& v = get(key);
        if (!v.is_string() || v.get<std::string>().empty()) fail(key, "must be a non-empty text");
        return v.get<std::string>();
    }
    double number(const std::string& key, double min, double max) {
        const json& v = get(key);
        if (!v.is_number()) fail(key, "must be a number");
        double d = v.get<double>();
        if (d < min || d > max) fail(key, "must be from " + decimal(min) + " to " + decimal(max));
        return d;
    }
    void checkNoOthers() const {
        for (auto& [key, value] : j_->items())
            if (!known_.count(key)) fail(key, "is not a known field");
    }

  private:
    const json& get(const std::string& key) {
        known_[key] = true;
        auto it = j_->find(key);
        if (it == j_->end()) fail(key, "missing");
        return *it;
    }
    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw ContentError::at(file_, "", key.empty() ? name_ : name_ + "." + key, what);
    }

    const std::string& file_;
    std::string name_;
    const json* j_ = nullptr;
    std::map<std::string, bool> known_;
};

json readFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file + ": cannot be read");
    try {
        json j = json::parse(in);
        if (!j.is_object()) throw ContentError(file + ": must hold one JSON object");
        for (auto& [key, value] : j.items())
            if (key != "ids" && key != "houseAds")
                throw ContentError::at(file, "", key, "is not a known field");
        return j;
    } catch (const json::exception& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
}

}  // namespace

AdSettings AdSettings::Load(const std::string& file) {
    const json root = readFile(file);
    AdSettings s;
    Section ids(file, root, "ids");
    s.ids.application = ids.text("application");
    s.ids.banner = ids.text("banner");
    s.ids.interstitial = ids.text("interstitial");
    s.ids.rewardedVideo = ids.text("rewardedVideo");
    ids.checkNoOthers();

    Section house(file, root, "houseAds");
    HouseAdsTuning& t = s.houseAds;
    t.loadLatencySeconds = house.number("loadLatencySeconds", 0, 60);
    t.fillRate = house.number("fillRate", 0, 1);
    t.videoSeconds = house.number("videoSeconds", 0.1, 60);
    t.seed = static_cast<uint32_t>(house.number("seed", 0, 4294967295.0));
    t.rewardType = house.text("rewardType");
    t.rewardAmount = house.number("rewardAmount", 0, 1e6);
    house.checkNoOthers();
    return s;
}

const AdSettings& AdSettings::ForEngine(Engine& engine) {
    static std::map<std::string, AdSettings> loaded;
    const std::string file = fileIn(engine.resources().contentDir());
    auto it = loaded.find(file);
    if (it == loaded.end()) it = loaded.emplace(file, Load(file)).first;
    return it->second;
}

std::string AdSettings::fileIn(const std::string& contentDir) {
    return contentDir + "/settings/ads.json";
}

}  // namespace engine::ads
