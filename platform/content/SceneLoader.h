#pragma once
#include <string>

#include "platform/content/Resources.h"

namespace engine {

class Engine;
class GameObject;

// Builds the scene content/scenes/NAME.json into the engine.
void loadSceneFile(Engine& engine, const std::string& name);
// Builds a scene from its text, as if it were the file of scene `name`.
void loadSceneText(Engine& engine, const std::string& text, const std::string& name);
// Builds a copy of the template's objects; returns its root.
GameObject& instantiatePrefab(Engine& engine, const Prefab& prefab);
// Parses a template file; throws ContentError for a bad file.
PrefabRef parsePrefabFile(const std::string& file, const std::string& resourcePath);
// Loads every scene and template under the content folder, so bad content stops the start
// with one clear message instead of failing during play.
void validateContent(Engine& engine);

}  // namespace engine
