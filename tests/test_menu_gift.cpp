#include <gtest/gtest.h>

#include "MapWorld.h"
#include "menu/DailyGift.h"
#include "platform/store/Store.h"
#include "state/GameData.h"

namespace {

const char* const kGift = "Canvas/Menu/FreeGold";

class MenuGift : public MapWorld {
  protected:
    DailyGift& gift() { return *at(kGift).GetComponent<DailyGift>(); }
};

// The free gold is a gift a day: once per calendar day, with its day in the gold's commit.
TEST_F(MenuGift, FreeGoldComesOncePerCalendarDayAndSaysWhenTheNextComes) {
    setClock(22, 30);
    openMenu();
    const int gold = GameData::Gold();
    EXPECT_EQ(textAt(kGift + std::string("/Label")), "Free gold");
    tap(kGift);
    EXPECT_EQ(GameData::Gold(), gold + 1);
    EXPECT_EQ(engine.store().GetInt("Gold"), gold + 1);
    const int today = engine.clock().day();
    EXPECT_EQ(engine.store().GetInt("GIFT_DAY"), today);
    tap(kGift);
    EXPECT_EQ(GameData::Gold(), gold + 1) << "once a day";
    EXPECT_FALSE(interactable(kGift));
    EXPECT_EQ(textAt(kGift + std::string("/Label")), "Next gift in 1 h 29 m");
    until(engine.unscaledTime() + 90 * 60);  // past midnight
    EXPECT_TRUE(interactable(kGift));
    EXPECT_EQ(textAt(kGift + std::string("/Label")), "Free gold");
    tap(kGift);
    EXPECT_EQ(GameData::Gold(), gold + 2);
    EXPECT_EQ(engine.store().GetInt("GIFT_DAY"), today + 1);
}

TEST_F(MenuGift, TheControlPopsWhenTheGiftIsTaken) {
    openMenu();
    tap(kGift);
    frames(static_cast<int>(DailyGift::kPopSeconds * 60 / 2));
    EXPECT_GT(at(kGift).localScale.x, 1.1f);
    frames(static_cast<int>(DailyGift::kPopSeconds * 60));
    EXPECT_FLOAT_EQ(at(kGift).localScale.x, 1.0f);
}

}  // namespace
