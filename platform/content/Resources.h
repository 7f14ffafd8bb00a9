#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct AudioClip;
struct PrefabData;

// A picture, by name. Pictures are content files (SVG or PNG) rasterised by the backend;
// a runtime picture (a screen capture) names a texture made at run time instead.
struct Sprite {
    std::string name;
    std::string file;  // picture file; empty for a runtime texture
    int texture = 0;   // runtime texture id, 0 for a file picture
    Rect rect;         // part of the texture in pixels; empty means all of it
    Vec2 pivot{0.5f, 0.5f};
};
using SpriteRef = std::shared_ptr<const Sprite>;
using ClipRef = std::shared_ptr<const AudioClip>;

// A template object stored under a resource path, cloned with Engine::Instantiate.
class Prefab {
  public:
    Prefab(std::string name, std::string path, std::shared_ptr<const PrefabData> data)
        : name_(std::move(name)), path_(std::move(path)), data_(std::move(data)) {}
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const PrefabData& data() const { return *data_; }

  private:
    std::string name_, path_;
    std::shared_ptr<const PrefabData> data_;
};
using PrefabRef = std::shared_ptr<const Prefab>;

// Loads content by path. Parsed files are kept, so loading "by path when needed" stays cheap.
class Resources {
  public:
    explicit Resources(std::string contentDir);
    ~Resources();
    const std::string& contentDir() const { return dir_; }
    // Names come from content, scripts and the command line: only those that stay inside the
    // content folder are looked up.
    static bool safeName(const std::string& name);

    PrefabRef Load(const std::string& path);                    // null when absent
    std::vector<PrefabRef> LoadAll(const std::string& folder);  // sorted by name
    std::optional<std::string> LoadText(const std::string& name);
    SpriteRef sprite(const std::string& name);  // null when no such picture
    ClipRef clip(const std::string& name);      // null when no such clip
    std::string scenePath(const std::string& scene) const;
    void addRuntimeSprite(SpriteRef sprite) { sprites_[sprite->name] = std::move(sprite); }

  private:
    std::string dir_;
    std::map<std::string, PrefabRef> prefabs_;
    std::map<std::string, SpriteRef> sprites_;
    std::map<std::string, ClipRef> clips_;
};

}  // namespace engine
