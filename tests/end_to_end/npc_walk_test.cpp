// The walks to the NPC: talking to it by a click, its quest taken, counted and paid, and its
// teleport to the stage field; its shop's purchases and sale at the prices its tips show, its
// storage, repair and upgrade.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "module/gamehandler/inven.h"
#include "module/gamehandler/upgrade.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/common/repairwnd.h"
#include "module/uihandler/handler/common/storagewnd.h"
#include "module/uihandler/handler/common/upgradewnd.h"
#include "platform/input.h"
#include "sampledata.h"
#include "tools/demo/features/npc.h"
#include "world_walk.h"

// The names stand in a namespace of their own: the folder's tests are compiled together.
namespace NpcWalkSteps {

namespace {

using EndToEnd::ShownText;
using Framework::UIHandler::Handler::Common::InvenWnd;
using Framework::UIHandler::Handler::Common::RepairWnd;
using Framework::UIHandler::Handler::Common::StorageWnd;
using Framework::UIHandler::Handler::Common::UpgradeWnd;
using Match = EndToEnd::ScreenText::Match;

constexpr const char* kGreeting = "Welcome to Greenfold, wayfarer.";  // the greeting's first words
constexpr const char* kQuestTitle = "Hogs in the fields";
constexpr const char* kAccept = "I will.";
constexpr const char* kCounted = "Bramble hogs driven off: 3 of 3.";
constexpr const char* kThanks = "Thank you.";
constexpr const char* kTrade = "Trade";
constexpr const char* kBuyQuestion = "Buy this item?";
constexpr const char* kSellQuestion = "Sell this item?";
// What an item's tip says in the shop: the shop's price for it, and what the shop pays for it.
constexpr const char* kCostsTip = "Costs ";
constexpr const char* kSellsTip = "Sells for ";
constexpr const char* kTravel = "Travel";
constexpr const char* kDestination = "Stagefield (level 1, 100 coins)";
constexpr const char* kStorage = "Storage";
constexpr const char* kRepair = "Repair";
constexpr const char* kUpgrade = "Upgrade";
constexpr const char* kCoinsLabel = "Coins";
constexpr const char* kStoredLabel = "Stored coins";
constexpr const char* kRepairCost = "Cost";
constexpr const char* kRepairChosen = "Repair chosen";
// The bag's grid and the storage's, of cells of 32 pixels.
constexpr const char* kBag = "slotbag";
constexpr const char* kStored = "slotitem";
constexpr int kCellSize = 32;
// How many frames a click on the NPC is given to bring its menu before the next.
constexpr std::uint64_t kTalkFrames = 60;
// The screen the walks play on.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// The store window and its goods.
constexpr std::int32_t kStoreWindow = 9;
constexpr const char* kGoods = "slotitemlist";

class NpcWalk : public EndToEnd::WorldWalk {
protected:
    // Queues the click on the NPC's body that talks to it, and the wait for its menu. The click
    // waits while the monster, who strolls past the NPC, stands near its body (a click that met
    // the monster would take it as the target, and bring no menu); when no menu has come a while
    // after a click, the player standing again, the player clicks again.
    void ThenTalk(const std::string& why)
    {
        Then("the NPC's name plate (" + why + ")",
             [this] { return NamePlate().has_value() && !Screen().Shows(kGreeting, Match::kLineStart); },
             [this] { m_bTalked = false; });
        Then("its menu (" + why + ")", [this] {
            if (Screen().Shows(kGreeting, Match::kLineStart) && Screen().Where(kTrade) != nullptr)
                return true;
            const std::optional<ShownText> plate = NamePlate();
            const bool again = !m_bTalked || (PlayerStands() && Screen().Frames() - m_nTalkFrame >= kTalkFrames);
            if (plate.has_value() && again && !m_pPlayer->Busy() && ClearOf(*plate, {kMonsterName})) {
                m_bTalked = true;
                m_nTalkFrame = Screen().Frames();
                m_pPlayer->Click(plate->MiddleX(), BodyY(*plate));
            }
            return false;
        });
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
    // The bag's money as the window shows it beside its caption.
    bool ShowsCoins(std::uint32_t amount) const { return Beside(kCoinsLabel) != nullptr && Beside(kCoinsLabel)->text == Coins(amount); }
    // Queues a click on the cell of the window's grid.
    void ClickCell(std::int32_t window, const std::string& grid, int x, int y)
    {
        const Framework::UI::IControl::IComposite* cells = Shown(window, grid);
        ASSERT_NE(cells, nullptr) << grid;
        const auto& rect = cells->GetState().rect;
        m_pPlayer->Click(rect.left + x * kCellSize + kCellSize / 2, rect.top + y * kCellSize + kCellSize / 2);
    }
    // The item of the cell of the window's grid, when the grid shows one there.
    static const Framework::UI::IControl::IComposite* CellItem(std::int32_t window, const std::string& grid, int x, int y)
    {
        return Shown(window, grid + "_" + std::to_string(x) + "_" + std::to_string(y));
    }
    // Queues the click on the close box of the window whose title reads the text, and the wait for
    // the window to go.
    void ThenCloseWindow(const std::string& title)
    {
        Then("the close box of " + title, [this, title] { return CloseBoxOf(title).has_value(); },
             [this, title] {
                 const ShownText box = *CloseBoxOf(title);
                 ClickOn(&box);
             });
        Then(title + " closed", [this, title] { return !Screen().Shows(title); });
    }
    // Queues the typing of the amount into the money box that asks the question, and its answer.
    void ThenAnswerMoneyBox(const std::string& question, std::uint32_t amount)
    {
        Then("the box: " + question, [this, question] { return Screen().Shows(question); },
             [this, amount] {
                 m_pPlayer->Type(std::to_string(amount));
                 m_pPlayer->Key(Platform::VK_RETURN);
             });
    }
    // Whether the character's own name plate shows over it, in the middle of the screen (the
    // status bar at the bottom writes the name too).
    bool OwnPlate() const
    {
        for (const ShownText& line : Screen().Find(kCharacter)) {
            if (line.rect.top > kScreenHeight / 4 && line.rect.bottom < kScreenHeight * 3 / 4 && line.rect.left > kScreenWidth / 4 &&
                line.rect.right < kScreenWidth * 3 / 4)
                return true;
        }
        return false;
    }
    // The amount a line of a tip that starts with the words names ("Costs 5 coins"); -1 when no
    // such line shows.
    long TipAmount(const std::string& words) const
    {
        const ShownText* line = Screen().Where(words, Match::kLineStart);
        return line != nullptr ? std::strtol(line->text.c_str() + words.size(), nullptr, 10) : -1;
    }
    // Queues the pointer's rest on the control, for its tip.
    void HoverOn(const Framework::UI::IControl::IComposite* composite)
    {
        ASSERT_NE(composite, nullptr);
        const auto& cell = composite->GetState().clip;
        m_pPlayer->Hover((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    // Whether the text shows as a line inside the control (the count an item cell writes).
    bool ShowsIn(const Framework::UI::IControl::IComposite* composite, const std::string& text) const
    {
        if (composite == nullptr)
            return false;
        const auto& area = composite->GetState().clip;
        for (const ShownText& line : Screen().Find(text)) {
            if (line.rect.left >= area.left && line.rect.right <= area.right && line.rect.top >= area.top && line.rect.bottom <= area.bottom)
                return true;
        }
        return false;
    }

    bool m_bTalked = false;           // whether the player clicked the NPC since its last menu
    std::uint64_t m_nTalkFrame = 0;   // the frame of that click
};

TEST_F(NpcWalk, TheNpcGivesItsQuestAndTeleports)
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

    // The teleport to the stage field.
    ThenTalk("the teleport");
    ThenClick(kTravel);
    ThenClick(kDestination, Match::kLine, [this] { return Screen().Shows("Where shall I take you?"); });
    // The camera stands back from the character there as on the start map: its name plate shows
    // above it in the middle of the screen.
    Then("the stage field", [this] {
        return Sent(0x05170001) && game.GetWorld().player.map == SampleData::kStageMap && InScene("SceneGame2") &&
               Screen().Shows(SampleData::kStageMapName) && OwnPlate();
    },
         [this] { Mark(); });
    ThenCapture("npc-teleported", [this] { return MarkedFor(std::chrono::milliseconds(1500)); });
    LeaveAndCheck();
}

// The NPC's other services, each opened from its menu with the bag the service opens beside it.
class NpcServicesWalk : public NpcWalk {};

// The item on the cursor; null when none.
const Framework::Article::IItem* Held()
{
    auto* inventory = Framework::GameHandler::IInven::IUIHandler::ms_pInstance;
    return inventory != nullptr ? inventory->GetCursorItem() : nullptr;
}

TEST_F(NpcServicesWalk, TheNpcSellsKeepsItemsAndCoinsRepairsAndImproves)
{
    ThenEnterTheWorld();

    // The shop: a potion bought twice for the price its tip shows, each joining the bag's three;
    // the five sold for what the bag's tip says the shop pays.
    constexpr std::uint32_t start = Demo::kStartMoney;
    const std::uint32_t cost = Demo::BuyPrice(SampleData::kItemPotion, 1);
    const std::uint32_t pays = Demo::SellPrice(SampleData::kItemPotion, 5);
    const std::string goods = std::string(kGoods) + "_0_0";
    ThenTalk("the shop");
    ThenClick(kTrade);
    Then("the shop's potion", [goods] { return Shown(kStoreWindow, goods) != nullptr && CellItem(InvenWnd::kId, kBag, 9, 0) != nullptr; },
         [this, goods] { HoverOn(Shown(kStoreWindow, goods)); });
    Then("the potion's price in its tip", [this, cost] { return TipAmount(kCostsTip) == static_cast<long>(cost); },
         [this, goods] { ClickOn(Shown(kStoreWindow, goods)); });
    for (const std::uint32_t bought : {1u, 2u}) {
        ThenClick("Buy", Match::kLine, [this] { return Screen().Shows(kBuyQuestion); });
        const std::string count = std::to_string(3 + bought);
        Then(count + " potions in the bag, " + std::to_string(bought) + " paid for", [this, count, bought, cost] {
            return !Screen().Shows(kBuyQuestion) && Held() == nullptr && ShowsIn(CellItem(InvenWnd::kId, kBag, 9, 0), count) &&
                   Money() == start - bought * cost && ShowsCoins(start - bought * cost);
        },
             [this, bought, goods] {
                 if (bought == 1)
                     ClickOn(Shown(kStoreWindow, goods));
                 else
                     Mark();
             });
    }
    ThenCapture("npc-shop", [this] { return MarkedFor(std::chrono::milliseconds(200)); });
    Then("the picture taken", [] { return true; }, [this] { HoverOn(CellItem(InvenWnd::kId, kBag, 9, 0)); });
    Then("what the shop pays for the five in their tip", [this, pays] { return TipAmount(kSellsTip) == static_cast<long>(pays); },
         [this] { ClickOn(CellItem(InvenWnd::kId, kBag, 9, 0)); });
    Then("the five held", [] { return Held() != nullptr && Held()->GetRecord()->byStackCount == 5; },
         [this] { ClickOn(Shown(kStoreWindow, kGoods)); });
    ThenClick("Sell", Match::kLine, [this] { return Screen().Shows(kSellQuestion); });
    const std::uint32_t afterShop = start - 2 * cost + pays;
    Then("the five sold", [this, afterShop] {
        return Held() == nullptr && CellItem(InvenWnd::kId, kBag, 9, 0) == nullptr && Money() == afterShop && ShowsCoins(afterShop);
    });
    ThenClick("Close", Match::kLine, [this] { return Screen().Shows("Shop"); });
    Then("the shop closed", [this] { return !Screen().Shows("Shop"); });

    // The sword lies in the bag's first cells, three cells high; the temper stone on its second page.
    constexpr std::uint32_t fee = SampleData::kStorageCostPerUnit * SampleData::kSwordCellsAcross * SampleData::kSwordCellsDown;
    constexpr std::uint32_t stored = 200;

    // The storage: the sword put in and taken out again (its fee paid), coins put in and taken out.
    ThenTalk("the storage");
    ThenClick(kStorage);
    Then("the storage and the bag", [] { return Shown(StorageWnd::kId, kStored) != nullptr && CellItem(InvenWnd::kId, kBag, 0, 0) != nullptr; },
         [this] { ClickCell(InvenWnd::kId, kBag, 0, 0); });
    Then("the sword held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemSword; },
         [this] { ClickCell(StorageWnd::kId, kStored, 2, 0); });
    Then("the sword in the storage", [] { return Held() == nullptr && CellItem(StorageWnd::kId, kStored, 2, 0) != nullptr; },
         [this] { ClickOn(CellItem(StorageWnd::kId, kStored, 2, 0)); });
    // The chat names the fee the coins went for.
    const std::string feeLine = "Paid the fee of " + std::to_string(SampleData::kStorageCostPerUnit) + " coins";
    Then("the sword taken out, its fee paid and named",
         [this, afterShop, feeLine] {
             return Held() != nullptr && CellItem(StorageWnd::kId, kStored, 2, 0) == nullptr && ShowsCoins(afterShop - fee) &&
                    Screen().Shows(feeLine, Match::kLineStart);
         },
         [this] { ClickCell(InvenWnd::kId, kBag, 0, 0); });
    Then("the sword back in the bag", [] { return Held() == nullptr && CellItem(InvenWnd::kId, kBag, 0, 0) != nullptr; },
         [this] { ClickOn(Screen().Where("Drop")); });
    ThenAnswerMoneyBox("How many coins to store?", stored);
    Then("the coins stored", [this, afterShop] { return ShowsCoins(afterShop - fee - stored) && ValueBeside(kStoredLabel) == stored; },
         [this] { Mark(); });
    ThenCapture("npc-storage", [this] { return MarkedFor(std::chrono::milliseconds(200)); });
    ThenClick("Take coins");
    ThenAnswerMoneyBox("How many coins to take out?", stored);
    Then("the coins taken out, back to the coin", [this, afterShop] { return ShowsCoins(afterShop - fee) && ValueBeside(kStoredLabel) == 0; });
    ThenCloseWindow(kStorage);

    // The repair: the sword chosen in the bag is listed with its cost, then repaired; nothing in
    // the set wears, so the repair costs nothing.
    ThenTalk("the repair");
    ThenClick(kRepair);
    Then("the repair's bag", [] { return CellItem(RepairWnd::kId, kBag, 0, 0) != nullptr; },
         [this] { ClickOn(CellItem(RepairWnd::kId, kBag, 0, 0)); });
    Then("the sword listed for repair with its cost",
         [this] { return CellItem(RepairWnd::kId, "slotRepair", 0, 0) != nullptr && ValueBeside(kRepairCost) == 0; },
         [this] { ClickOn(Screen().Where(kRepairChosen)); });
    Then("the sword repaired for its cost", [this, afterShop] {
        return Screen().Shows("Repaired.") && CellItem(RepairWnd::kId, "slotRepair", 0, 0) == nullptr && ValueBeside(kRepairCost) == 0 &&
               ShowsCoins(afterShop - fee);
    });
    ThenCloseWindow(kRepair);

    // The upgrade: the sword and the temper stone of the bag's second page chosen, the upgrade paid
    // for, and the sword is the fine one: its tip names it.
    ThenTalk("the upgrade");
    ThenClick(kUpgrade);
    Then("the upgrade's bag", [] { return CellItem(UpgradeWnd::kId, kBag, 0, 0) != nullptr; },
         [this] { ClickOn(CellItem(UpgradeWnd::kId, kBag, 0, 0)); });
    ThenClick("Page 2", Match::kLine, [] {
        const auto* upgrade = Framework::GameHandler::IUpgrade::IUIHandler::ms_pInstance;
        return upgrade != nullptr && upgrade->GetUpgradeItem() != nullptr;
    });
    // The second page: its five potions where the first page has the sword, the stone beside them.
    Then("the bag's second page", [this] { return Screen().Where("5") != nullptr && CellItem(UpgradeWnd::kId, kBag, 1, 0) != nullptr; },
         [this] { ClickOn(CellItem(UpgradeWnd::kId, kBag, 1, 0)); });
    // The window's title reads as its button: the button by its name.
    Then("the stone chosen", [] {
        const auto* upgrade = Framework::GameHandler::IUpgrade::IUIHandler::ms_pInstance;
        return upgrade != nullptr && upgrade->CanUpgrade();
    },
         [this] { ClickOn(Shown(UpgradeWnd::kId, "btn_strength")); });
    Then("the upgrade worked",
         [this, afterShop] { return Screen().Shows("The upgrade worked.") && ShowsCoins(afterShop - fee - SampleData::kSwordUpgradeCost); });
    ThenClick("Page 1");
    Then("the bag's first page", [] { return CellItem(UpgradeWnd::kId, kBag, 0, 0) != nullptr && CellItem(UpgradeWnd::kId, kBag, 1, 0) != nullptr; },
         [this] {
             const auto& cell = CellItem(UpgradeWnd::kId, kBag, 0, 0)->GetState().clip;
             m_pPlayer->Hover((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
         });
    Then("the sword's tip", [this] { return Screen().Shows("Fine Sword"); }, [this] { Mark(); });
    ThenCapture("npc-services", [this] { return MarkedFor(std::chrono::milliseconds(200)); });
    Then("the picture taken", [] { return true; }, [this] { ClickOn(Shown(UpgradeWnd::kId, "btn_exit")); });
    Then("the upgrade closed", [] { return Shown(UpgradeWnd::kId, "btn_exit") == nullptr; });
    LeaveAndCheck();
}

} // namespace

} // namespace NpcWalkSteps
