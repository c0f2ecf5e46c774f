// The walk to the NPC: talking to it by a click, its quest taken, counted and paid, its shop's
// purchase and sale changing the money, and its teleport to the stage field.

#include <cstddef>
#include <optional>
#include <string>

#include "sampledata.h"
#include "world_walk.h"

namespace {

using EndToEnd::ShownText;
using Match = EndToEnd::ScreenText::Match;

constexpr const char* kNpcName = "Old Brannock";
constexpr const char* kGreeting = "Welcome to Greenfold, wayfarer.";  // the greeting's first words
constexpr const char* kQuestTitle = "Hogs in the fields";
constexpr const char* kAccept = "I will.";
constexpr const char* kCounted = "Bramble hogs driven off: 3 of 3.";
constexpr const char* kThanks = "Thank you.";
constexpr const char* kTrade = "Trade";
constexpr const char* kBuyQuestion = "How many to buy?";
constexpr const char* kSellQuestion = "Sell this item?";
constexpr const char* kTravel = "Travel";
constexpr const char* kDestination = "Stagefield (level 1, 100 coins)";
// The NPC's body lies this many name-plate heights below its plate.
constexpr int kNpcBodyBelowPlate = 5;
// The store window and its goods.
constexpr std::int32_t kStoreWindow = 9;
constexpr const char* kGoods = "slotitemlist";

class NpcWalk : public EndToEnd::WorldWalk {
protected:
    // Queues the click on the NPC's body that talks to it, and the wait for its menu.
    void ThenTalk(const std::string& why)
    {
        Then("the NPC's name plate (" + why + ")",
             [this] { return NamePlate().has_value() && !Screen().Shows(kGreeting, Match::kLineStart); },
             [this] {
                 const ShownText plate = *NamePlate();
                 m_pPlayer->Click(plate.MiddleX(), plate.rect.bottom + kNpcBodyBelowPlate * plate.height);
             });
        Then("its menu (" + why + ")", [this] { return Screen().Shows(kGreeting, Match::kLineStart) && Screen().Where(kTrade) != nullptr; });
    }
    // The name plate over the NPC: the lowest line that reads its name (the target window, once
    // the NPC is targeted, shows the name too, at the top of the screen).
    std::optional<ShownText> NamePlate() const
    {
        std::optional<ShownText> plate;
        for (const ShownText& line : Screen().Find(kNpcName)) {
            if (!plate || line.rect.top > plate->rect.top)
                plate = line;
        }
        return plate;
    }
    // The money as the bag writes it, its thousands apart: "1,325".
    static std::string Coins(std::uint32_t amount)
    {
        std::string digits = std::to_string(amount);
        for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<std::size_t>(at), ",");
        return digits;
    }
    std::uint32_t Money() const { return game.GetWorld().player.money; }
};

TEST_F(NpcWalk, TheNpcGivesItsQuestTradesAndTeleports)
{
    ThenEnterTheWorld();
    constexpr std::uint32_t start = Demo::kStartMoney;

    // The quest: offered in the menu, taken, counted as the hogs fall, paid when reported.
    ThenTalk("the quest");
    ThenClick(kQuestTitle);
    ThenClick(kAccept, Match::kLine, [this] { return Screen().Shows("Bramble hogs trample the fields."); });
    Then("the quest taken", [this] { return Sent(0x050F0008) && Screen().Shows("Quest taken."); },
         [this] {
             // The hogs fall (the combat's kills as the world tells them).
             for (int hog = 0; hog < SampleData::kQuestHogs; ++hog)
                 game.GetWorld().Killed(SampleData::kMonsterIndex);
         });
    Then("the hogs counted", [this] { return Screen().Shows(kCounted); });
    ThenTalk("the report");
    ThenClick(kQuestTitle);
    ThenClick(kThanks, Match::kLine, [this] { return Screen().Shows("The fields are quiet again."); });
    Then("the quest paid", [this] { return Screen().Shows("Quest done.") && Money() == start + SampleData::kQuestPay; });

    // The shop: the potions bought onto the cursor, then sold back at the shop's half.
    constexpr std::uint32_t paid = start + SampleData::kQuestPay;
    constexpr std::uint32_t potions = SampleData::kPotionPrice * 5 / SampleData::kPotionStack;
    ThenTalk("the shop");
    ThenClick(kTrade);
    Then("the shop's goods", [] { return Shown(kStoreWindow, std::string(kGoods) + "_0_0") != nullptr; },
         [this] { ClickOn(Shown(kStoreWindow, std::string(kGoods) + "_0_0")); });
    ThenClick("Buy", Match::kLine, [this] { return Screen().Shows(kBuyQuestion); });
    Then("the money after the purchase", [this] {
        return Money() == paid - potions && Screen().Shows(Coins(paid - potions));
    },
         [this] { Mark(); });
    ThenCapture("npc-shop", [this] { return MarkedFor(std::chrono::milliseconds(200)); });
    Then("the shop with the potions on the cursor", [] { return Shown(kStoreWindow, kGoods) != nullptr; },
         [this] { ClickOn(Shown(kStoreWindow, kGoods)); });
    ThenClick("Sell", Match::kLine, [this] { return Screen().Shows(kSellQuestion); });
    constexpr std::uint32_t sold = paid - potions + potions * SampleData::kShopSellRate / 1000;
    Then("the money after the sale", [this] { return Money() == sold && Screen().Shows(Coins(sold)); });
    ThenClick("Close", Match::kLine, [this] { return Screen().Shows("Shop"); });

    // The teleport to the stage field, once the bag the shop opened is closed by its box.
    Then("the bag the shop opened", [this] { return !Screen().Shows("Shop") && CloseBoxOf("Inventory").has_value(); },
         [this] {
             const ShownText box = *CloseBoxOf("Inventory");
             ClickOn(&box);
         });
    Then("the bag closed", [this] { return !Screen().Shows("Inventory"); });
    ThenTalk("the teleport");
    ThenClick(kTravel);
    ThenClick(kDestination, Match::kLine, [this] { return Screen().Shows("Where shall I take you?"); });
    Then("the stage field", [this] {
        return Sent(0x05170001) && game.GetWorld().player.map == SampleData::kStageMap && InScene("SceneGame2") &&
               Screen().Shows(SampleData::kStageMapName);
    },
         [this] { Mark(); });
    ThenCapture("npc-teleported", [this] { return MarkedFor(std::chrono::milliseconds(1500)); });
    LeaveAndCheck();
}

} // namespace
