/*
 * Finds prefabs, texts, pictures and sounds by name under the content folder. Prefabs, pictures
 * and clips are looked up in their map first, then by file, and a find is stored so that later
 * callers share one object. Absent names are not remembered, so they are searched for again on the
 * next request.
 */
#include "platform/content/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipQueue.h"
#include "platform/audio/Wav.h"
#include "platform/content/ContentError.h"
#include "platform/content/SceneLoader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

bool Resources::safeName(const std::string& name) {
    // Two dots are refused anywhere in the name, so "a..b" is turned down as well as "../a".
    return !name.empty() && name.find("..") == std::string::npos && name[0] != '/';
}

Resources::Resources(std::string contentDir) : dir_(std::move(contentDir)) {}
Resources::~Resources() = default;

std::string Resources::scenePath(const std::string& scene) const {
    return dir_ + "/scenes/" + scene + ".json";
}

PrefabRef Resources::Load(const std::string& path) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
    if (!safeName(path)) return nullptr;
    fs::path file = fs::path(dir_) / "prefabs" / (path + ".json");
    if (!fs::exists(file)) return nullptr;
    PrefabRef p = parsePrefabFile(file.string(), path);
    prefabs_[path] = p;
    return p;
}

std::vector<PrefabRef> Resources::LoadAll(const std::string& folder) {
    std::vector<PrefabRef> all;
    if (!safeName(folder)) return all;
    fs::path dir = fs::path(dir_) / "prefabs" / folder;
    if (!fs::is_directory(dir)) return all;
    std::vector<std::string> names;
    // Subfolders are not entered, and the iterator's order is unspecified, hence the sort below.
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    for (auto& n : names)
        if (auto p = Load(folder + "/" + n)) all.push_back(p);
    return all;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    if (!safeName(name)) return std::nullopt;
    fs::path file = fs::path(dir_) / "text" / (name + ".txt");
    if (!fs::exists(file)) return std::nullopt;
    // Texts are read anew on each call, unlike the other kinds.
    return readFile(file);
}

SpriteRef Resources::sprite(const std::string& name) {
    // Looking here before the name check lets a runtime sprite be found under whatever name it was
    // added with.
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    if (!safeName(name)) return nullptr;
    // The order decides: with both files present, the SVG is used.
    for (const char* ext : {".svg", ".png"}) {
        fs::path file = fs::path(dir_) / "pictures" / (name + ext);
        if (!fs::exists(file)) continue;
        auto s = std::make_shared<Sprite>();
        s->name = name;
        // Only the path is recorded; the picture itself is not opened here.
        s->file = file.string();
        sprites_[name] = s;
        return s;
    }
    return nullptr;
}

namespace {

ClipRef loadClipFile(const fs::path& base) {
    // The endings are appended as text, since replacing an extension would turn "hit.1" into
    // "hit.wav" instead of "hit.1.wav".
    fs::path score = base.string() + ".score", wav = base.string() + ".wav";
    if (fs::exists(score)) {
        std::string error;
        ClipRef clip = clip_queue::score(score.string(), error);
        // A score that fails to load is an error even when a WAV of the same name exists; the WAV
        // is tried only when there is no score file.
        if (!clip) throw ContentError(error);
        return clip;
    }
    if (!fs::exists(wav)) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    WavResult r = readWav(wav.string(), *clip);
    if (!r.ok) throw ContentError(r.error);
    return clip;
}

}  // namespace

ClipRef Resources::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (!safeName(name)) return nullptr;
    ClipRef clip = loadClipFile(fs::path(dir_) / "audio" / name);
    // A null clip is not stored, so a name in the map stands for a loaded clip.
    if (clip) clips_[name] = clip;
    return clip;
}

}  // namespace engine
