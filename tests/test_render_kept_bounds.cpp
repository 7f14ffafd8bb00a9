#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "PaintedScreen.h"
#include "platform/render/DrawList.h"

namespace {

using Edit = std::function<void(std::vector<engine::DrawItem>&)>;

std::size_t firstText(const std::vector<engine::DrawItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == engine::DrawItem::Kind::Text) return i;
    return items.size();
}

class KeptBounds : public LevelWorld {
  protected:
    engine::DrawList levelFrame() {
        scoreLevel(1, 1000);
        openLevel();
        untilBoard();
        until(12);  // the popup and the countdown are over
        engine::DrawList list;
        engine::buildDrawList(engine, list);
        return list;
    }
    static bool same(const PaintedScreen& a, const PaintedScreen& b) {
        const auto n = static_cast<std::size_t>(a.surface->pitch) * a.surface->h;
        return std::memcmp(a.pixels(), b.pixels(), n) == 0;
    }
};

// Items the frame before also had keep their bounds, matched from the start or from the end
// of the list; an item changed, added or gone is measured afresh. Each edit, painted from the
// changes after the level's frame, gives the whole repaint's pixels.
TEST_F(KeptBounds, AnEditedFramePaintedFromItsChangesIsTheWholeRepaint) {
    const engine::DrawList base = levelFrame();
    const std::size_t text = firstText(base.items);
    ASSERT_LT(text, base.items.size()) << "the HUD has texts";
    const std::size_t middle = base.items.size() / 2;
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"a text grows", [&](auto& items) { items[text].text += " and a good deal more"; }},
        {"a text moves", [&](auto& items) { items[text].dst.x += 40; }},
        {"an item in the middle goes",
         [&](auto& items) { items.erase(items.begin() + static_cast<std::ptrdiff_t>(middle)); }},
        {"an item comes first", [&](auto& items) { items.insert(items.begin(), items[text]); }},
        {"an item in the middle is doubled",
         [&](auto& items) {
             items.insert(items.begin() + static_cast<std::ptrdiff_t>(middle), items[text]);
         }},
        {"the last item goes", [](auto& items) { items.pop_back(); }},
    };
    for (const auto& c : cases) {
        engine::DrawList edited = base;
        c.edit(edited.items);
        PaintedScreen changes(engine), whole(engine);
        changes.painter->paint(base);
        changes.painter->paintChanges(edited);
        whole.painter->paint(edited);
        EXPECT_TRUE(same(changes, whole)) << c.what;
        // And back again: the bounds kept from the edited frame serve the base one.
        changes.painter->paintChanges(base);
        whole.painter->paint(base);
        EXPECT_TRUE(same(changes, whole)) << c.what << ", undone";
    }
}

}  // namespace
