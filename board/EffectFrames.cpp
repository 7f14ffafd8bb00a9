/*
 * Advances a clock each frame and shows the picture that belongs to the elapsed time, starting
 * with the first.
 */
#include "board/EffectFrames.h"

#include <algorithm>

#include "platform/Api.h"
#include "platform/components/SpriteRenderer.h"

void EffectFrames::Start() {
    showFrameAt(0);
}

void EffectFrames::Update() {
    elapsed_ += engine::Time::deltaTime();
    showFrameAt(elapsed_);
}

void EffectFrames::showFrameAt(float seconds) {
    auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!renderer || frames.empty() || frameTime <= 0) return;
    // The division truncates: 0.12 s at 0.05 s each gives index 2. Later times stay on the last
    // picture.
    size_t i = std::min(frames.size() - 1, static_cast<size_t>(seconds / frameTime));
    if (renderer->sprite != frames[i]) renderer->sprite = frames[i];
}
