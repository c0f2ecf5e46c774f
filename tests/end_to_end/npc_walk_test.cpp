// The walks to the NPC: talking to it by a click, its quest taken, counted and paid, its shop's
// purchase and sale changing the money, and its teleport to the stage field; its storage, repair
// and upgrade.

#include <cstddef>
#include <cstdint>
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
constexpr const char* kBuyQuestion = "How many to buy?";
constexpr const char* kSellQuestion = "Sell this item?";
constexpr const char* kTravel = "Travel";
constexpr const char* kDestination = "Stagefield (level 1, 100 coins)";
constexpr const char* kStorage = "Storage";
constexpr const char* kRepair = "Repair";
constexpr const char* kUpgrade = "Upgrade";
constexpr const char* kCoinsLabel = "Coins";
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

    bool m_bTalked = false;           // whether the player clicked the NPC since its last menu
    std::uint64_t m_nTalkFrame = 0;   // the frame of that click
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

    // The teleport to the stage field: once the shop has closed, the NPC talks again, the bag the
    // shop opened still open beside it.
    Then("the shop closed, the bag it opened still open", [this] { return !Screen().Shows("Shop") && Screen().Shows("Inventory"); });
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

TEST_F(NpcServicesWalk, TheNpcKeepsItemsAndCoinsRepairsAndImproves)
{
    ThenEnterTheWorld();
    constexpr std::uint32_t start = Demo::kStartMoney;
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
    Then("the sword taken out, its fee paid",
         [this] { return Held() != nullptr && CellItem(StorageWnd::kId, kStored, 2, 0) == nullptr && ShowsCoins(start - fee); },
         [this] { ClickCell(InvenWnd::kId, kBag, 0, 0); });
    Then("the sword back in the bag", [] { return Held() == nullptr && CellItem(InvenWnd::kId, kBag, 0, 0) != nullptr; },
         [this] { ClickOn(Screen().Where("Drop")); });
    ThenAnswerMoneyBox("How many coins to store?", stored);
    Then("the coins stored", [this] { return ShowsCoins(start - fee - stored) && Screen().Where(Coins(stored)) != nullptr; },
         [this] { Mark(); });
    ThenCapture("npc-storage", [this] { return MarkedFor(std::chrono::milliseconds(200)); });
    ThenClick("Take coins");
    ThenAnswerMoneyBox("How many coins to take out?", stored);
    Then("the coins taken out", [this] { return ShowsCoins(start - fee) && Screen().Where(Coins(stored)) == nullptr; });
    ThenCloseWindow(kStorage);

    // The repair: the sword chosen in the bag is listed, then repaired; nothing in the set wears,
    // so the repair costs nothing.
    ThenTalk("the repair");
    ThenClick(kRepair);
    Then("the repair's bag", [] { return CellItem(RepairWnd::kId, kBag, 0, 0) != nullptr; },
         [this] { ClickOn(CellItem(RepairWnd::kId, kBag, 0, 0)); });
    Then("the sword listed for repair", [] { return CellItem(RepairWnd::kId, "slotRepair", 0, 0) != nullptr; },
         [this] { ClickOn(Screen().Where("Repair all")); });
    Then("the sword repaired", [this] {
        return Screen().Shows("Repaired.") && CellItem(RepairWnd::kId, "slotRepair", 0, 0) == nullptr && ShowsCoins(start - fee);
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
    Then("the upgrade worked", [this] { return Screen().Shows("The upgrade worked.") && ShowsCoins(start - fee - SampleData::kSwordUpgradeCost); });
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
