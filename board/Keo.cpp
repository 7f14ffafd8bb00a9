#include "board/Keo.h"

#include "board/AutoDestroy.h"
#include "board/BoardLayout.h"
#include "board/GameControll.h"
#include "platform/Api.h"
#include "platform/components/Animator.h"
#include "platform/components/Collider2D.h"
#include "sound/SoundController.h"

using engine::Vec3;

void Keo::Update() {
    engine::GameObject& o = gameObject();
    float dt = engine::Time::deltaTime();
    if (big) {
        // The board flags a tile during its own step, which comes before its tiles': growth
        // starts in the next frame, so a 0.15 s removal grows for nine frames at 60 fps.
        if (growing_) o.localScale = o.localScale + o.localScale * (2 * dt);
        growing_ = true;
        return;
    }
    o.setPosition(Vec3::MoveTowards(o.position(), target(), GameControll::speedCandyFall * dt));
}

Vec3 Keo::target() {
    if (isCombo) {
        engine::GameObject* tapped = GameData::TargetCombo().get();
        return tapped ? tapped->position() : gameObject().position();
    }
    if (reset) return GameData::vecReset();
    if (scale) {
        scale = false;
        if (auto* animator = gameObject().GetComponentInChildren<engine::Animator>())
            animator->Play("Scale");
    }
    return restPosition();
}

Vec3 Keo::restPosition() const {
    auto* collider = gameObject().GetComponent<engine::Collider2D>();
    engine::Rect b = collider ? collider->bounds() : engine::Rect{};
    return board_layout::restPosition(Row, Column, b.w, b.h);
}

void Keo::OnDestroy() {
    // A scene that ends destroys the board before its tiles: they then leave nothing behind.
    if (!big || !board_) return;
    if (auto* sound = SoundController::Intance().get())
        sound->Play(isCombo ? SoundController::COMBO : SoundController::EAT);
    leaveEffect();
}

void Keo::leaveEffect() {
    engine::PrefabRef effect = GameData::loadEF(type);
    if (!effect) return;  // logged by loadEF; start-up validation rules it out
    engine::GameObject& e = engine::Instantiate(*effect, gameObject().position());
    e.localRotation = 0;
    e.localScale = gameObject().localScale;
    e.AddComponent<AutoDestroy>();
}
