// The walks to the NPC: talking to it by a click, its quest taken, counted and paid, and its
// teleport to the stage field; its shop's purchases and sale at the prices its tips show, its
// storage, repair and upgrade; and its quest played through: the hogs felled in the fight, the
// quest read in the quest window, handed in, and its experience on the bar.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "module/gamehandler/inven.h"
#include "module/gamehandler/upgrade.h"
#include "fight_walk.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/common/questwnd.h"
#include "module/uihandler/handler/common/repairwnd.h"
#include "module/uihandler/handler/common/storagewnd.h"
#include "module/uihandler/handler/common/upgradewnd.h"
#include "platform/input.h"
#include "player_backend.h"
#include "sampledata.h"
#include "tools/demo/features/combat.h"
#include "tools/demo/features/npc.h"
#include "world_walk.h"

// The names stand in a namespace of their own: the folder's tests are compiled together.
namespace NpcWalkSteps {

namespace {

using EndToEnd::ShownText;
using Framework::UIHandler::Handler::Common::InvenWnd;
using Framework::UIHandler::Handler::Common::QuestWnd;
using Framework::UIHandler::Handler::Common::RepairWnd;
using Framework::UIHandler::Handler::Common::StorageWnd;
using Framework::UIHandler::Handler::Common::UpgradeWnd;
using Match = EndToEnd::ScreenText::Match;

constexpr const char* kGreeting = "Welcome to Greenfold, wayfarer.";  // the greeting's first words
constexpr const char* kQuestTitle = "Hogs in the fields";
constexpr const char* kAccept = "I will.";
// The quest's count line once every hog it asks for is driven off.
const std::string kHogs = std::to_string(SampleData::kQuestHogs);
const std::string kCounted = "Bramble hogs driven off: " + kHogs + " of " + kHogs + ".";
constexpr const char* kThanks = "Thank you.";
constexpr const char* kTrade = "Trade";
constexpr const char* kBuyQuestion = "Buy this item?";
constexpr const char* kSellQuestion = "Sell this item?";
// What an item's tip says in the shop: the shop's price for it, and what the shop pays for it.
constexpr const char* kCostsTip = "Costs ";
constexpr const char* kSellsTip = "Sells for ";
constexpr const char* kTravel = "Travel";
const std::string kDestination = std::string("Stagefield (level 1, 100 ") + SampleData::kMoneyName + ")";
const std::string kWayBack = std::string("Greenfold (level 1, 100 ") + SampleData::kMoneyName + ")";
constexpr const char* kStorage = "Storage";
constexpr const char* kRepair = "Repair";
constexpr const char* kUpgrade = "Upgrade";
constexpr const char* kCoinsLabel = SampleData::kMoneyName;
const std::string kStoredLabel = std::string("Stored ") + SampleData::kMoneyName;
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
// The bag's cell of the coat, two cells by two.
constexpr int kCoat[2] = {7, 3};
// The store window and its goods.
constexpr std::int32_t kStoreWindow = 9;
constexpr const char* kGoods = "slotitemlist";

class NpcWalk : public EndToEnd::FightWalk {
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

TEST_F(NpcWalk, TheNpcGivesItsQuestTeleportsAndBringsThePlayerBack)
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

    // The NPC stands by there, and its journey takes the player back to the start, where the
    // monster stands again.
    ThenTalk("the way back");
    ThenClick(kTravel);
    ThenClick(kWayBack, Match::kLine, [this] { return Screen().Shows("Where shall I take you?"); });
    Then("back at the start", [this] {
        return game.GetWorld().player.map == SampleData::kStartMap && InScene("SceneGame2") &&
               Screen().Shows(SampleData::kStartMapName) && OwnPlate() && MonsterStands();
    });
    LeaveAndCheck();
}

// The NPC's other services, each opened from its menu with the bag the service opens beside it.
class NpcServicesWalk : public NpcWalk {};

TEST_F(NpcServicesWalk, TheNpcSellsKeepsItemsAndCoinsRepairsAndImproves)
{
    ThenEnterTheWorld();

    // The shop: its potions bought for the price their tip shows, the price the bag's potions read
    // in their tips too; the bag's three sold for what their tip says the shop pays.
    constexpr std::uint32_t start = Demo::kStartMoney;
    const std::uint32_t cost = Demo::BuyPrice(SampleData::kItemPotion, SampleData::kShopGoods[0].stack);
    const std::uint32_t pays = Demo::SellPrice(SampleData::kItemPotion, 3);
    const std::string goods = std::string(kGoods) + "_0_0";
    ThenTalk("the shop");
    ThenClick(kTrade);
    Then("the shop's potions", [goods] { return Shown(kStoreWindow, goods) != nullptr && CellItem(InvenWnd::kId, kBag, 9, 0) != nullptr; },
         [this, goods] { HoverOn(Shown(kStoreWindow, goods)); });
    Then("the potions' price in their tip", [this, cost] { return TipAmount(kCostsTip) == static_cast<long>(cost); },
         [this] { HoverOn(CellItem(InvenWnd::kId, kBag, 9, 0)); });
    Then("the bag's three in their tip: the same price, and what the shop pays for them",
         [this, cost, pays] { return TipAmount(kCostsTip) == static_cast<long>(cost) && TipAmount(kSellsTip) == static_cast<long>(pays); },
         [this, goods] { ClickOn(Shown(kStoreWindow, goods)); });
    ThenClick("Buy", Match::kLine, [this] { return Screen().Shows(kBuyQuestion); });
    Then("the potions bought for it", [this, cost] {
        return !Screen().Shows(kBuyQuestion) && Held() == nullptr && Money() == start - cost && ShowsCoins(start - cost);
    },
         [this] { Mark(); });
    ThenCapture("npc-shop", [this] { return MarkedFor(std::chrono::milliseconds(200)); });
    Then("the picture taken", [] { return true; }, [this] { ClickOn(CellItem(InvenWnd::kId, kBag, 9, 0)); });
    Then("the three held", [] { return Held() != nullptr && Held()->GetRecord()->byStackCount == 3; },
         [this] { ClickOn(Shown(kStoreWindow, kGoods)); });
    ThenClick("Sell", Match::kLine, [this] { return Screen().Shows(kSellQuestion); });
    const std::uint32_t afterShop = start - cost + pays;
    Then("the three sold", [this, afterShop] {
        return Held() == nullptr && CellItem(InvenWnd::kId, kBag, 9, 0) == nullptr && Money() == afterShop && ShowsCoins(afterShop);
    });
    ThenClick("Close", Match::kLine, [this] { return Screen().Shows("Shop"); });
    Then("the shop closed", [this] { return !Screen().Shows("Shop"); });

    // The sword lies in the bag's first cells, three cells high; the temper stone on its second
    // page; the coat, two cells by two, a little below and to the right.
    constexpr std::uint32_t fee = SampleData::kStorageCostPerUnit * SampleData::kCoatCellsAcross * SampleData::kCoatCellsDown;
    constexpr std::uint32_t stored = 200;

    // The storage: the coat put in and taken out again, its fee paid (the bag's coins are the
    // server's), coins put in and taken out.
    ThenTalk("the storage");
    ThenClick(kStorage);
    Then("the storage and the bag",
         [] { return Shown(StorageWnd::kId, kStored) != nullptr && CellItem(InvenWnd::kId, kBag, kCoat[0], kCoat[1]) != nullptr; },
         [this] { ClickCell(InvenWnd::kId, kBag, kCoat[0], kCoat[1]); });
    Then("the coat held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemCoat; },
         [this] { ClickCell(StorageWnd::kId, kStored, 2, 0); });
    Then("the coat in the storage", [] { return Held() == nullptr && CellItem(StorageWnd::kId, kStored, 2, 0) != nullptr; },
         [this] { ClickOn(CellItem(StorageWnd::kId, kStored, 2, 0)); });
    // The chat names the fee the coins went for.
    const std::string feeLine = "Paid the fee of " + std::to_string(SampleData::kStorageCostPerUnit) + " " + SampleData::kMoneyName;
    Then("the coat taken out, its fee paid and named",
         [this, afterShop, feeLine] {
             return Held() != nullptr && CellItem(StorageWnd::kId, kStored, 2, 0) == nullptr && ShowsCoins(afterShop - fee) &&
                    Money() == afterShop - fee && Screen().Shows(feeLine, Match::kLineStart);
         },
         [this] { ClickCell(InvenWnd::kId, kBag, kCoat[0], kCoat[1]); });
    Then("the coat back in the bag",
         [this] {
             return Held() == nullptr && CellItem(InvenWnd::kId, kBag, kCoat[0], kCoat[1]) != nullptr && Screen().Where("Drop") != nullptr;
         },
         [this] { ClickOn(Screen().Where("Drop")); });
    ThenAnswerMoneyBox("How much DIL to store?", stored);
    Then("the coins stored",
         [this, afterShop] {
             return ShowsCoins(afterShop - fee - stored) && Money() == afterShop - fee - stored && ValueBeside(kStoredLabel) == stored;
         },
         [this] { Mark(); });
    ThenCapture("npc-storage", [this] { return MarkedFor(std::chrono::milliseconds(200)); });
    ThenClick(std::string("Take ") + SampleData::kMoneyName);
    ThenAnswerMoneyBox("How much DIL to take out?", stored);
    Then("the coins taken out, back to the coin", [this, afterShop] { return ShowsCoins(afterShop - fee) && ValueBeside(kStoredLabel) == 0; });
    ThenCloseWindow(kStorage);

    // The repair: the sword chosen in the bag is listed with its cost, then repaired; nothing in
    // the set wears, so the repair costs nothing.
    ThenTalk("the repair");
    ThenClick(kRepair);
    Then("the repair's bag", [] { return CellItem(RepairWnd::kId, kBag, 0, 0) != nullptr; },
         [this] { ClickOn(CellItem(RepairWnd::kId, kBag, 0, 0)); });
    Then("the sword listed for repair with its cost",
         [this] {
             return CellItem(RepairWnd::kId, "slotRepair", 0, 0) != nullptr && ValueBeside(kRepairCost) == 0 &&
                    Screen().Where(kRepairChosen) != nullptr;
         },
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
    Then("the upgrade worked", [this, afterShop] {
        return Screen().Shows("The upgrade worked.") && ShowsCoins(afterShop - fee - SampleData::kSwordUpgradeCost) &&
               Money() == afterShop - fee - SampleData::kSwordUpgradeCost;
    });
    ThenClick("Page 1");
    Then("the bag's first page", [] { return CellItem(UpgradeWnd::kId, kBag, 0, 0) != nullptr && CellItem(UpgradeWnd::kId, kBag, 1, 0) != nullptr; },
         [this] {
             const auto& cell = CellItem(UpgradeWnd::kId, kBag, 0, 0)->GetState().clip;
             m_pPlayer->Hover((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
         });
    Then("the sword's tip", [this] { return Screen().Shows("Fine Sword"); }, [this] { Mark(); });
    ThenCapture("npc-services", [this] { return MarkedFor(std::chrono::milliseconds(200)); },
                [this] { return Screen().Shows("Fine Sword"); });
    Then("the picture taken", [] { return true; }, [this] { ClickOn(Shown(UpgradeWnd::kId, "btn_exit")); });
    Then("the upgrade closed", [] { return Shown(UpgradeWnd::kId, "btn_exit") == nullptr; });
    LeaveAndCheck();
}

// The quest as a person plays it: taken at the NPC, which opens the quest window with it; its
// hogs felled in the fight, each counted in the chat and on the experience bar; the quest read in
// the quest window, its step done and its journal counting the hogs; handed in at the NPC, whose
// pay takes the player past the first level. The monster rises a while after each fall and goes
// for the player who felled it, who may fall and rise again: the steps after the first fight
// rise again when the player has fallen and do what is left to do.
class QuestWalk : public NpcWalk {
protected:
    static constexpr const char* kGroupTitle = "Greenfold's troubles";
    static constexpr const char* kStepDone = "Hogs in the fields (report back)";
    static inline const std::string kJournalCount = "Hogs felled: " + kHogs + " of " + kHogs + ".";
    static constexpr const char* kJournalStart = "Old Brannock of Greenfold asks you to";
    static constexpr const char* kQuestButton = "Quest";  // the game bar's
    static constexpr const char* kViewButton = "View";    // the game bar's camera button
    static constexpr const char* kMonsterRises = "the monster rises again";
    static constexpr const char* kQuestFinished = "the quest finished";  // the server's line at the hand-in
    // How many frames a step that acts on its own gives an act to show before the next. Counted
    // in frames, not polls: the program polls its input once for every message it handles, and
    // an act at every few polls floods it with input faster than it draws the frames that would
    // show the acts done.
    static constexpr std::uint64_t kFramesAnAct = 3;

    // The bar's experience ("EXP <percent>%") and level ("Lv.<level>").
    bool BarShows(std::uint32_t percent, int level) const
    {
        return Screen().Shows("EXP " + std::to_string(percent) + "%") && Screen().Shows("Lv." + std::to_string(level));
    }
    // The bar's percentage of the experience toward the next level at the level.
    static constexpr std::uint32_t Percent(std::uint32_t exp, std::uint16_t level) { return exp * 100 / SampleData::LevelExp(level); }
    // Whether the monster has felled the player: the death window shows, and its button is
    // clicked (now and then, while it shows).
    bool Fallen()
    {
        const ShownText* rise = Screen().Where(kRiseAgain);
        if (rise == nullptr)
            return false;
        m_bViewSet = false;
        if (Pace())
            ClickOn(rise);
        return true;
    }
    // Whether a step that acts on its own acts at this poll: no input waits, and the last act has
    // had its frames to show.
    bool Pace()
    {
        const std::uint64_t frame = Screen().Frames();
        if (m_pPlayer->Busy() || (m_bActed && frame - m_nActFrame < kFramesAnAct))
            return false;
        m_bActed = true;
        m_nActFrame = frame;
        return true;
    }
    // A step's wait until the player has felled the monster the times: once it has risen from
    // its last fall, it is struck (clicked now and then as it may walk); a fallen player rises.
    bool Felled(long times)
    {
        if (CountLogged(kMonsterDies) >= times)
            return true;
        if (!Fallen() && CountLogged(kMonsterRises) >= times - 1)
            KeepAtTheMonster();
        return false;
    }
    // Notes the quest's count lines the chat shows now: the fight goes on between two polls of a
    // busy machine (the player strikes the risen monster again on its own), so that a line may
    // have scrolled on by the time its hog's step looks.
    void NoteTheCounts()
    {
        for (int hog = 1; hog <= SampleData::kQuestHogs; ++hog) {
            if (Screen().Shows(Counted(hog)))
                m_Counted.insert(hog);
        }
    }
    static std::string Counted(long hog)
    {
        return "Bramble hogs driven off: " + std::to_string(hog) + " of " + std::to_string(SampleData::kQuestHogs) + ".";
    }
    // A step's wait until the player has felled the monster the times, the chat has counted that
    // many hogs, and the bar shows the experience of every kill so far.
    bool HogCounted(long hog)
    {
        NoteTheCounts();
        if (!Felled(hog) || m_Counted.count(static_cast<int>(hog)) == 0)
            return false;
        const auto kills = static_cast<std::uint32_t>(CountLogged(kMonsterDies));
        return BarShows(Percent(kills * Demo::Fight::kMonsterExp, 1), 1);
    }
    // Whether the line shows whole within the quest window's text box.
    bool InTheJournal(const std::string& text) const
    {
        const ShownText* line = Screen().Where(text);
        const auto* box = Shown(QuestWnd::kId, "textbox");
        return line != nullptr && box != nullptr && !line->Cut() && line->rect.left >= box->GetState().clip.left &&
               line->rect.right <= box->GetState().clip.right;
    }
    // Whether the quest window shows the quest with its step done and its journal, no death window
    // over it.
    bool QuestRead() const
    {
        const ShownText* step = Screen().Where(kStepDone);
        return Screen().Where(kRiseAgain) == nullptr && Shown(QuestWnd::kId, "quest_tree") != nullptr && step != nullptr &&
               !step->Cut() && Screen().Shows(kGroupTitle) && InTheJournal(kJournalStart) && InTheJournal(kJournalCount);
    }
    // A step's wait until the quest window shows the quest with its step done and its journal:
    // the bar's button opens the window and the step is chosen.
    bool ReadTheQuest()
    {
        if (Fallen())
            return false;
        if (QuestRead())
            return true;
        const bool open = Shown(QuestWnd::kId, "quest_tree") != nullptr;
        const ShownText* step = Screen().Where(kStepDone);
        // The bar and its button are gone while the game scene loads again after a fall: the
        // step clicks only what shows.
        const ShownText* button = Screen().Where(kQuestButton);
        if (!Pace())
            return false;
        if (!open && button != nullptr)
            ClickOn(button);
        else if (open && step != nullptr)
            ClickOn(step);
        return false;
    }
    // A step's wait until the quest is handed in: the quest window closed, the NPC talked to, the
    // quest chosen in its menu and its report answered.
    bool HandIn()
    {
        if (Fallen())
            return false;
        if (Screen().Shows("Quest done."))
            return true;
        // Handed in: the chat tells of it once a frame shows the answer, which a busy machine draws
        // many polls later; the walk waits for it rather than talk to the NPC again.
        if (Logged(kQuestFinished))
            return false;
        if (!Pace())
            return false;
        if (const auto* close = Shown(QuestWnd::kId, "btn_exit"))
            ClickOn(close);
        else if (const ShownText* thanks = Screen().Where(kThanks); thanks != nullptr && Screen().Shows("The fields are quiet again."))
            ClickOn(thanks);
        else if (Screen().Shows(kGreeting, Match::kLineStart) && Screen().Where(kQuestTitle) != nullptr)
            ClickOn(Screen().Where(kQuestTitle));
        else if (const std::optional<ShownText> plate = NamePlate();
                 plate.has_value() && ClearOf(*plate, {kMonsterName}) && m_nIdleClicks < kIdleClicks) {
            // A click that left the player standing met no NPC: its body lay under a window (the
            // chat's, when the camera turned in the fight and shows the NPC low on the left).
            m_nIdleClicks = PlayerStands() ? m_nIdleClicks + 1 : 0;
            m_pPlayer->Click(plate->MiddleX(), BodyY(*plate));
        } else if (PlayerStands()) {
            // The NPC stands out of sight (the player rose at the start, the camera turned), the
            // risen monster, which goes for the player, stands before it on the screen, or the
            // clicks on it met a window: the bar's camera button looks along the row the NPC
            // stands on, and the player walks toward it, down and to the right of the figure, past
            // the monster, which gives him up once he is far enough from where it rose. The camera
            // is set back before every step of the way, as the view may have turned with the
            // player since the last.
            if (!m_bViewSet) {
                if (const ShownText* view = Screen().Where(kViewButton)) {
                    ClickOn(view);
                    m_bViewSet = true;
                }
            } else {
                m_pPlayer->Click(kScreenWidth / 2 + kScreenWidth / 4, kScreenHeight / 2 + kScreenHeight / 6);
                m_bViewSet = false;
                m_nIdleClicks = 0;
            }
        }
        return false;
    }

private:
    // Clicks on the NPC in a row that left the player standing, and how many the hand-in gives
    // before the player walks on instead.
    static constexpr int kIdleClicks = 2;
    int m_nIdleClicks = 0;
    std::uint64_t m_nActFrame = 0;  // the frame of the last act
    bool m_bActed = false;         // whether there was one
    std::set<int> m_Counted;  // the hogs whose count line the chat has shown
    bool m_bViewSet = false;  // whether the camera was set back since the player last rose
};

TEST_F(QuestWalk, TheQuestIsTakenItsHogsFelledReadInItsWindowHandedInAndItsExperienceShows)
{
    ThenEnterTheWorld();
    Then("the bar's experience and level", [this] { return BarShows(0, 1); });

    // Taken: the quest window opens with the quest, its title and its step under way.
    ThenTalk("the quest");
    ThenClick(kQuestTitle);
    ThenClick(kAccept, Match::kLine, [this] { return Screen().Shows("Bramble hogs trample the fields."); });
    Then("the quest in the quest window",
         [this] {
             return Sent(0x050F0008) && Screen().Shows("Quest taken.") && Shown(QuestWnd::kId, "quest_tree") != nullptr &&
                    Screen().Shows(kGroupTitle) && Screen().Shows(kQuestTitle);
         },
         [this] { ClickOn(Shown(QuestWnd::kId, "btn_exit")); });
    Then("the quest window closed", [] { return Shown(QuestWnd::kId, "quest_tree") == nullptr; });

    // The hogs: each one felled counts in the chat, and its experience moves the bar.
    for (long hog = 1; hog <= SampleData::kQuestHogs; ++hog)
        Then("hog " + std::to_string(hog) + " felled and counted", [this, hog] { return HogCounted(hog); });

    // The quest window: the step done, its journal counting every hog.
    Then("the quest read in its window", [this] { return ReadTheQuest(); }, [this] { Mark(); });
    ThenCapture("world-quest", [this] { return MarkedFor(std::chrono::milliseconds(200)) && ReadTheQuest(); },
                [this] { return QuestRead(); });

    // Handed in: the pay's experience passes the first level. The player may have felled the
    // monster more than three times (it goes on striking a monster that rises beside it), each
    // kill's experience counted.
    Then("the quest handed in", [this] { return HandIn(); });
    constexpr std::uint32_t least = SampleData::kQuestHogs * Demo::Fight::kMonsterExp + SampleData::kQuestExp;
    static_assert(least >= SampleData::LevelExp(1) && least - SampleData::LevelExp(1) < SampleData::LevelExp(2),
                  "the quest's pay passes one level");
    Then("the experience and the new level", [this] {
        const std::uint32_t earned =
            static_cast<std::uint32_t>(CountLogged(kMonsterDies)) * Demo::Fight::kMonsterExp + SampleData::kQuestExp;
        return !Fallen() && Screen().Shows("[You gain " + std::to_string(SampleData::kQuestExp) + " Exp]") &&
               Screen().Shows("You have reached a new level!") && game.GetWorld().player.level == 2 &&
               BarShows(Percent(earned - SampleData::LevelExp(1), 2), 2);
    });
    LeaveAndCheck();
    ExpectAnswered();
}

// A quest given up as a person gives it up: taken at the NPC, it stands in the quest window with
// its give-up offered only once there is a quest to give up. Its step chosen, the give-up stands
// aside; its title chosen, the give-up asks first, and the yes gives it up: the list is empty and
// offers no give-up any more.
// Apart from the long walk, so that the two run side by side.
class QuestGiveUpWalk : public QuestWalk {};

TEST_F(QuestGiveUpWalk, TheGiveUpAsksFirstAndGivesUpTheChosenQuest)
{
    static constexpr const char* kGiveUp = "Give up";
    static constexpr const char* kQuestion = "Give up this quest?";
    static constexpr const char* kYes = "Yes";
    static constexpr const char* kGivenUp = "Quest given up.";
    static constexpr std::uint32_t kCancelRequest = 0x050F0000;
    // The line of the text in the quest window's tree, as the screen shows it; null when none.
    const auto inTree = [this](const std::string& text) -> const ShownText* {
        const Framework::UI::IControl::IComposite* tree = Shown(QuestWnd::kId, "quest_tree");
        if (tree == nullptr)
            return nullptr;
        const auto& clip = tree->GetState().clip;
        for (const ShownText& line : Screen().Lines()) {
            if (line.text == text && line.rect.left >= clip.left && line.rect.right <= clip.right && line.rect.top >= clip.top &&
                line.rect.bottom <= clip.bottom)
                return &line;
        }
        return nullptr;
    };
    const auto giveUp = [] { return Shown(QuestWnd::kId, "btn_cancel"); };
    const auto offered = [giveUp] { return giveUp() != nullptr && giveUp()->IsEnabled(); };

    ThenEnterTheWorld();
    ThenTalk("the quest");
    ThenClick(kQuestTitle);
    ThenClick(kAccept, Match::kLine, [this] { return Screen().Shows("Bramble hogs trample the fields."); });
    Then("the quest in the quest window",
         [this, inTree] { return Sent(0x050F0008) && inTree(kGroupTitle) != nullptr && inTree(kQuestTitle) != nullptr; },
         [this, inTree, offered] {
             EXPECT_FALSE(offered()) << "nothing chosen to give up";
             ClickOn(inTree(kQuestTitle));
         });
    Then("the step chosen", [giveUp] { return giveUp() == nullptr; }, [this, inTree] { ClickOn(inTree(kGroupTitle)); });
    Then("the title chosen", [this, offered] { return offered() && Screen().Where(kGiveUp) != nullptr; },
         [this] { ClickOn(Screen().Where(kGiveUp)); });
    Then("the question", [this] { return Screen().Shows(kQuestion) && Screen().Where(kYes) != nullptr; },
         [this] {
             EXPECT_FALSE(Sent(kCancelRequest)) << "nothing given up before the answer";
             ClickOn(Screen().Where(kYes));
         });
    Then("the quest given up",
         [this, inTree] { return Sent(kCancelRequest) && Screen().Shows(kGivenUp) && inTree(kGroupTitle) == nullptr; },
         [this, offered] {
             EXPECT_FALSE(offered()) << "an empty list offers no give-up";
             ClickOn(Shown(QuestWnd::kId, "btn_exit"));
         });
    Then("the quest window closed", [] { return Shown(QuestWnd::kId, "quest_tree") == nullptr; });
    LeaveAndCheck();
}

} // namespace
} // namespace NpcWalkSteps
