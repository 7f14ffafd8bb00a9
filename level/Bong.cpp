/*
 * Sets its object's destruction for one second ahead and lowers the sprite's alpha by elapsed time
 * meanwhile.
 */
#include "level/Bong.h"

#include "platform/Api.h"
#include "platform/components/SpriteRenderer.h"

void Bong::Start() {
    engine::Destroy(gameObject(), 1.0);
    spriteRenderer = engine::RefTo(gameObject().GetComponent<engine::SpriteRenderer>());
}

void Bong::Update() {
    if (spriteRenderer) spriteRenderer->color.a -= engine::Time::deltaTime();
}
