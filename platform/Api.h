#pragma once
// The engine as the game's behaviours see it: short static facades over the current engine.
#include <string>

#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace Time {
inline float deltaTime() {
    return Engine::current().deltaTime();
}
inline double time() {
    return Engine::current().time();
}
inline void setTimeScale(float scale) {
    Engine::current().timeScale = scale;
}
inline float timeScale() {
    return Engine::current().timeScale;
}
}  // namespace Time

namespace Input {
// The primary press (mouse button or first touch) went down in this frame.
inline bool GetMouseButtonDown() {
    return Engine::current().input().pressedThisFrame();
}
inline Vec2 mousePosition() {
    return Engine::current().input().position();
}  // screen pixels
// This frame's press landed on a button, which took it.
inline bool PressTakenByUi() {
    return Engine::current().input().pressTakenByUi();
}
// The back key (Escape, Android back) went down in this frame.
inline bool GetBackKeyDown() {
    return Engine::current().input().backThisFrame();
}
// `answer` gets the back key before every behaviour's every-frame step while `owner` is shown,
// when nothing on a higher layer takes it (BackKeyRoute).
inline void AnswerBackKey(Behaviour& owner, int layer, BackKeyRoute::Answer answer) {
    Engine::current().backKey().add(owner, layer, std::move(answer));
}
}  // namespace Input

namespace Debug {
inline void Log(const std::string& line) {
    Engine::current().log().write(line);
}
}  // namespace Debug

namespace Random {
inline int Range(int minInclusive, int maxExclusive) {
    return Engine::current().random().Range(minInclusive, maxExclusive);
}
}  // namespace Random

namespace LocalTime {
inline int hour() {
    return Engine::current().clock().hour();
}
inline int second() {
    return Engine::current().clock().second();
}
}  // namespace LocalTime

namespace SceneManager {
inline void LoadScene(const std::string& name) {
    Engine::current().LoadScene(name);
}
inline void LoadSceneAsync(const std::string& name) {
    Engine::current().LoadSceneAsync(name);
}
inline void ReloadScene() {
    Engine::current().ReloadScene();
}
inline const std::string& activeScene() {
    return Engine::current().sceneName();
}
}  // namespace SceneManager

namespace Application {
inline void Quit() {
    Engine::current().Quit();
}
// False where there is nothing to quit to (a browser page).
inline bool canQuit() {
    return Engine::current().canQuit;
}
}  // namespace Application

inline GameObject& Instantiate(const Prefab& prefab, Vec3 position) {
    return Engine::current().Instantiate(prefab, position);
}
inline void Destroy(GameObject& object, double delay = 0) {
    Engine::current().Destroy(object, delay);
}
inline void DestroyImmediate(GameObject& object) {
    Engine::current().DestroyImmediate(object);
}
inline void DontDestroyOnLoad(GameObject& object) {
    Engine::current().DontDestroyOnLoad(object);
}
inline GameObject* Find(const std::string& name) {
    return Engine::current().Find(name);
}
inline GameObject& NewObject(const std::string& name) {
    return Engine::current().CreateObject(name);
}

}  // namespace engine
