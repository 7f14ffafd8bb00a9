#pragma once

namespace engine {

// SpriteRenderer, Animator, BoxCollider2D, CircleCollider2D, Camera, AudioSource.
void registerWorldComponents();

}  // namespace engine
