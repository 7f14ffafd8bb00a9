#include "menu/LevelRows.h"

#include <memory>
#include <string>
#include <vector>

#include "menu/LevelControll.h"
#include "platform/content/ContentError.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// Building a card costs about 3 ms on a slow phone: two a frame stay well inside one.
constexpr std::size_t kCardsPerFrame = 2;

struct CardRow {
    LevelDef def;
    Vec2 at;
};

// The cards still to build, in level order.
struct CardsAhead {
    Ref<GameObject> content;
    PrefabRef card;
    Ref<GameObject> panelShop;
    std::vector<CardRow> rows;
    std::size_t next = 0;
};

CardRow readRow(const Fields& row) {
    CardRow r{readLevelDef(row), row.vec2("at", {-1, -1})};
    if (r.at.x < 0 || r.at.y < 0) row.fail("at", "needs the card's point [x, y] on the map");
    return r;
}

void placeCard(const CardsAhead& cards, const CardRow& row) {
    GameObject& o = Engine::current().Instantiate(*cards.card, {});
    o.SetParent(cards.content.get());
    auto& level = o.AddComponent<LevelControll>();
    level.define(row.def);
    level.panelShop = cards.panelShop;
    o.name = "Level" + std::to_string(level.Level);  // findable before the map first shows
    auto& rect = rectTransformOf(o);
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.anchoredPosition = {row.at.x, -row.at.y};
}

// A few cards; true once every card is there.
bool placeSome(CardsAhead& cards) {
    for (std::size_t n = 0; n < kCardsPerFrame && cards.next < cards.rows.size(); ++n)
        placeCard(cards, cards.rows[cards.next++]);
    return cards.next == cards.rows.size();
}

}  // namespace

void loadLevelCards(GameObject& content, const Fields& f) {
    auto cards = std::make_shared<CardsAhead>();
    cards->content = content.ref();
    std::string path = f.String("card");
    cards->card = Engine::current().resources().Load(path);
    if (!cards->card) f.fail("card", "no template \"" + path + "\"");
    cards->panelShop = RefTo(f.object("panelShop"));
    auto rows = f.list("levels");
    if (rows.empty()) f.fail("levels", "the world map needs at least one level");
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string which = "levels row " + std::to_string(i + 1);
        try {
            cards->rows.push_back(readRow(rows[i]));
        } catch (const ContentError& e) {
            throw ContentError(std::string(e.what()) + " (" + which + ")");
        }
        if (rows[i].Int("Level") != static_cast<int>(i + 1))
            f.fail("levels", which + " must be Level " + std::to_string(i + 1));
    }
    // Built while the loading screen and the menu show, not before the first frame.
    Engine::current().workAhead(content, [cards] { return placeSome(*cards); });
}
