#pragma once

namespace engine {
class Fields;
class GameObject;
}  // namespace engine

// "OnClick": a click action set in the scene for the button of its object: `call` names what a
// click does ("MainMenu.GoMap", "city.button", "AdsManager.IsVideoRewardAvailable", "hide"...),
// `target` the object that carries the behaviour it reaches (or that is hidden).
void loadClickCall(engine::GameObject& object, const engine::Fields& f);
