#include "menu/LevelRows.h"

#include <string>

#include "menu/LevelControll.h"
#include "platform/content/ContentError.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

void placeCard(GameObject& content, const Fields& row, const PrefabRef& card,
               GameObject* panelShop) {
    GameObject& o = Engine::current().Instantiate(*card, {});
    o.SetParent(&content);
    auto& level = o.AddComponent<LevelControll>();
    level.define(readLevelDef(row));
    level.panelShop = RefTo(panelShop);
    o.name = "Level" + std::to_string(level.Level);  // findable before the map first shows
    Vec2 at = row.vec2("at", {-1, -1});
    if (at.x < 0 || at.y < 0) row.fail("at", "needs the card's point [x, y] on the map");
    auto& rect = rectTransformOf(o);
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.anchoredPosition = {at.x, -at.y};
}

}  // namespace

void loadLevelCards(GameObject& content, const Fields& f) {
    std::string path = f.String("card");
    PrefabRef card = Engine::current().resources().Load(path);
    if (!card) f.fail("card", "no template \"" + path + "\"");
    GameObject* panelShop = f.object("panelShop");
    auto rows = f.list("levels");
    if (rows.empty()) f.fail("levels", "the world map needs at least one level");
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string which = "levels row " + std::to_string(i + 1);
        try {
            placeCard(content, rows[i], card, panelShop);
        } catch (const ContentError& e) {
            throw ContentError(std::string(e.what()) + " (" + which + ")");
        }
        if (rows[i].Int("Level") != static_cast<int>(i + 1))
            f.fail("levels", which + " must be Level " + std::to_string(i + 1));
    }
}
