#include "services/Register.h"

#include "platform/Fields.h"
#include "services/AdsManager.h"

void registerServiceComponents() {
    // The identifiers are settings (content/settings/ads.json), so the component has no fields.
    engine::RegisterComponent("AdsManager", [](engine::GameObject& object, const engine::Fields&) {
        object.AddComponent<AdsManager>();
    });
}
