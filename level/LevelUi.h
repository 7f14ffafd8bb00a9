#pragma once
// Small helpers the level screens share for their HUD objects.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sound/SoundController.h"

namespace level_ui {

inline void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The text element on the object itself.
inline void setText(const engine::Ref<engine::GameObject>& object, const std::string& text) {
    if (!object) return;
    if (auto* t = object->GetComponent<engine::Text>()) t->text = text;
}

// The text element of the first child that has one (a fruit display's counter).
inline void setChildText(const engine::Ref<engine::GameObject>& object, const std::string& text) {
    if (!object) return;
    for (auto* child : object->children())
        if (auto* t = child->GetComponentInChildren<engine::Text>()) {
            t->text = text;
            return;
        }
}

// The picture of the object's own image (a fruit display's fruit).
inline void setPicture(const engine::Ref<engine::GameObject>& object, engine::SpriteRef sprite) {
    if (!object) return;
    if (auto* image = object->GetComponent<engine::Image>()) image->sprite = std::move(sprite);
}

// "12/20": collected, a slash, required.
inline std::string progress(int collected, int required) {
    return std::to_string(collected) + "/" + std::to_string(required);
}

// Sounds asked for before the sound controller exists are dropped.
inline void play(SoundController::CLIP clip) {
    if (auto* sound = SoundController::Intance().get()) sound->Play(clip);
}

}  // namespace level_ui
