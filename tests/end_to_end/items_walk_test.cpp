// The items walks: the character's bag in the world.
// The items walk: the sword is put on and taken off (the character's look holds it while worn, and
// the figure shows it), the coat is put on, a stack of arrows is split, the split arrows and a few
// coins are dropped and picked up again with the automatic pick-up.
// The sword walk: the bag shows its places by name and all its cells inside its frame; the sword,
// refused by the coat's place with a line that says so, is worn in the hand: the player walks with
// it and strikes the monster until it falls; taken off, a click on the bag's background keeps it
// held and a click on a cell lays it in the bag, whose use of it the server refuses. Potions drunk
// from the bag and from the belt give back health the bar shows.

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/maintoolbar/provider.h"
#include "platform/input.h"
#include "player_backend.h"
#include "road_driver.h"
#include "sampledata.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/packet/catalogue.h"
#include "fight_walk.h"
#include "tools/demo/features/combat.h"
#include "tools/demo/features/items.h"

// The names stand in a namespace of their own: the folder's tests are compiled together.
namespace ItemsWalkSteps {

namespace {

using Match = EndToEnd::ScreenText::Match;
using Framework::UIHandler::Handler::Common::InvenWnd;
using Framework::UIHandler::Handler::MainToolBar::Provider;

constexpr const char* kBagTitle = "Inventory";
constexpr int kInventoryKey = 'I';
constexpr const char* kBag = "slotbag";
constexpr int kCellSize = 32;
constexpr const char* kHand = "suititem_4";
constexpr const char* kCoatPlace = "suititem_9";
constexpr int kCoatWord = 3;
constexpr const char* kFirstBelt = "item0";
// The ids of what the walk drops: the first and the second thing on the ground.
constexpr std::uint32_t kArrowsOnGround = Demo::kFirstGroundId;
constexpr std::uint32_t kCoinsOnGround = Demo::kFirstGroundId + 1;
constexpr const char* kSplitQuestion = "How many to take?";
constexpr const char* kSplit = "Split";
// The servers' log line of a click on the bag.
constexpr const char* kBagClick = "bag click";
constexpr const char* kDropButton = "Drop";
constexpr const char* kMoneyQuestion = "How much DIL to drop?";
constexpr const char* kCoins = SampleData::kMoneyName;
// The health the walk starts from once hurt.
constexpr long kHurt = 10;
// A point of open ground above the character, clear of the windows.
constexpr int kGround[2] = {300, 180};
// The character's figure and what it holds beside it: the camera keeps it in the middle of the
// screen, below its name.
constexpr EndToEnd::Area kFigure{440, 320, 560, 500};
// How far the figure's pictures lie apart when its look changes.
constexpr double kChanged = 2.0;
// The sword's steel: grey texels (every channel at least kSteel, no two further apart than
// kSteelSpread); its share of the figure's area when the sword shows, and at most without it.
constexpr std::uint8_t kSteel = 100;
constexpr std::uint8_t kSteelSpread = 40;
constexpr double kSteelShown = 0.002;
constexpr double kNoSteel = 0.0005;
// How far the figure's pictures lie apart when the coat of another colour is put on.
constexpr double kCoatChanged = 10.0;
// How long a look takes to be drawn once worn (its meshes load first).
constexpr std::chrono::milliseconds kDressed{800};

// The character's worn look as the game model keeps it: the item of one of its places (words: 0
// and 1 the left and the right hand, 2 to 6 the helmet, the coat, the trousers, the gloves and
// the boots); 0 for none.
std::uint16_t WornAt(std::uint32_t id, int word)
{
    using Framework::ModelCenter::Model2::IActor;
    IActor* actor = IActor::IRepository::ms_pInstance != nullptr ? IActor::IRepository::ms_pInstance->Find(id) : nullptr;
    Framework::ICreature* creature = actor != nullptr && actor->GetInfo() != nullptr ? actor->GetInfo()->GetLogicCreature() : nullptr;
    if (creature == nullptr || creature->GetCreatureKind() != Framework::CreatureKind::MINIPC)
        return 0;
    const auto* record = static_cast<Framework::Creature::IMiniPC*>(creature)->GetRecord(0);
    if (record == nullptr)
        return 0;
    const std::uint8_t* shape = record->stLook.byShape;
    return static_cast<std::uint16_t>(shape[2 * word] | shape[2 * word + 1] << 8);
}

// The item in the character's weapon hand.
std::uint16_t WeaponShown(std::uint32_t id) { return WornAt(id, 1) != 0 ? WornAt(id, 1) : WornAt(id, 0); }

// Whether the actor of the id is in the player's view.
bool InView(std::uint32_t id)
{
    using Framework::ModelCenter::Model2::IActor;
    return IActor::IRepository::ms_pInstance != nullptr && IActor::IRepository::ms_pInstance->Find(id) != nullptr;
}

} // namespace

class ItemsWalk : public EndToEnd::FightWalk {
protected:
    // Queues a click on the bag's cell of the page shown.
    void ClickCell(int x, int y, bool shift = false)
    {
        const Framework::UI::IControl::IComposite* bag = Shown(InvenWnd::kId, kBag);
        ASSERT_NE(bag, nullptr);
        const auto& rect = bag->GetState().rect;
        const int px = rect.left + x * kCellSize + kCellSize / 2;
        const int py = rect.top + y * kCellSize + kCellSize / 2;
        if (shift)
            m_pPlayer->ShiftClick(px, py);
        else
            m_pPlayer->Click(px, py);
    }
    void RightClickCell(int x, int y)
    {
        const Framework::UI::IControl::IComposite* bag = Shown(InvenWnd::kId, kBag);
        ASSERT_NE(bag, nullptr);
        const auto& rect = bag->GetState().rect;
        m_pPlayer->RightClick(rect.left + x * kCellSize + kCellSize / 2, rect.top + y * kCellSize + kCellSize / 2);
    }
    // The health the bar shows; -1 before it shows.
    long Health() const
    {
        const std::vector<Amount> amounts = Amounts();
        return amounts.empty() ? -1 : amounts.front().current;
    }
    // Moves the mouse off the bag (no item's tip stands over the figure) and marks the time, so
    // that a look just put on has been drawn by MarkedFor(kDressed).
    void LookAtTheFigure()
    {
        m_pPlayer->Hover(kGround[0], kGround[1]);
        Mark();
    }
    // Clicks, remembering how many of the request's lines the server had logged.
    void ClickFor(const char* request, const std::function<void()>& click)
    {
        m_nRequestsBefore = CountLogged(request);
        m_nFrameClicked = m_pPlayer->Screen().Frames();
        click();
    }
    // A step's poll after ClickFor: when a while has passed and no such request reached the server
    // (the click met a busy frame and was lost), clicks again, as a player would.
    void AgainIfLost(const char* request, const std::function<void()>& click)
    {
        if (m_pPlayer->Busy() || CountLogged(request) > m_nRequestsBefore || m_pPlayer->Screen().Frames() - m_nFrameClicked < kFramesAClick)
            return;
        ClickFor(request, click);
    }
    // Whether the bag shows the count as a line of its own.
    bool ShowsCount(const std::string& count) const { return Screen().Where(count) != nullptr; }

    static constexpr std::uint64_t kFramesAClick = 90;
    long m_nHealth = 0;
    long m_nRequestsBefore = 0;
    std::uint64_t m_nFrameClicked = 0;
};

TEST_F(ItemsWalk, TheBagEquipsSplitsDropsAndPicksUp)
{
    ThenEnterTheWorld();
    Then("the bar's health", [this] { return Health() > 0; }, [this] { m_pPlayer->Key(kInventoryKey); });

    // The coat taken from the bag and put on: the figure wears it for the rest of the walk.
    Then("the bag", [this] { return Screen().Shows(kBagTitle) && Shown(InvenWnd::kId, kBag) != nullptr; }, [this] { LookAtTheFigure(); });
    ThenCapture("items-bare", [this] { return MarkedFor(kDressed); }, [this] { return PlayerStands(); });
    Then("the bare figure", [] { return true; }, [this] { ClickCell(7, 3); });
    Then("the coat held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemCoat; },
         [this] { ClickOn(Shown(InvenWnd::kId, kCoatPlace)); });
    Then("the coat worn", [this] { return Held() == nullptr && WornAt(game.objectId, kCoatWord) == SampleData::kItemCoat; },
         [this] { LookAtTheFigure(); });
    ThenCapture("items-coat", [this] { return MarkedFor(kDressed); }, [this] { return PlayerStands(); });

    // The sword taken from the bag and put into the hand: the character's look holds it; taken off
    // and laid back, the hand is empty again.
    Then("the coated figure", [] { return true; }, [this] { ClickCell(0, 0); });
    Then("the sword held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemSword; },
         [this] { ClickOn(Shown(InvenWnd::kId, kHand)); });
    Then("the sword worn and shown", [this] { return Held() == nullptr && WeaponShown(game.objectId) == SampleData::kItemSword; },
         [this] { LookAtTheFigure(); });
    ThenCapture("items-sword", [this] { return MarkedFor(kDressed); }, [this] { return PlayerStands(); });
    Then("the hand", [] { return true; }, [this] { ClickOn(Shown(InvenWnd::kId, kHand)); });
    Then("the sword taken off", [this] { return Held() != nullptr && WeaponShown(game.objectId) == 0; },
         [this] { ClickFor(kBagClick, [this] { ClickCell(0, 0); }); });
    Then("the sword laid back",
         [this] {
             if (Held() == nullptr)
                 return true;
             AgainIfLost(kBagClick, [this] { ClickCell(0, 0); });
             return false;
         },
         [this] { LookAtTheFigure(); });
    ThenCapture("items-taken-off", [this] { return MarkedFor(kDressed); }, [this] { return PlayerStands(); });

    // Shift and a click on the arrows ask how many to take; ten of the fifty are laid in a cell of
    // their own.
    Then("the figure without the sword", [] { return true; }, [this] { ClickCell(1, 0, true); });
    Then("the split's question", [this] { return Screen().Shows(kSplitQuestion) && Screen().Where(kSplit) != nullptr; },
         [this] {
             m_pPlayer->Type("10");
             ClickOn(Screen().Where(kSplit));
         });
    Then("ten arrows held", [] { return Held() != nullptr && Held()->GetRecord()->byStackCount == 10; }, [this] { ClickCell(3, 0); });
    Then("forty and ten", [this] { return Held() == nullptr && ShowsCount("40") && ShowsCount("10"); }, [this] { ClickCell(3, 0); });

    // The ten dropped on the ground lie there under their name; a hundred coins dropped beside them.
    Then("the ten held again", [] { return Held() != nullptr; }, [this] { m_pPlayer->Click(kGround[0], kGround[1]); });
    Then("the arrows on the ground", [this] { return Held() == nullptr && InView(kArrowsOnGround) && Screen().Where(kDropButton) != nullptr; },
         [this] { ClickOn(Screen().Where(kDropButton)); });
    Then("the coins' question", [this] { return Screen().Shows(kMoneyQuestion); },
         [this] {
             m_pPlayer->Type("100");
             m_pPlayer->Key(Platform::VK_RETURN);
         });
    Then("the coins on the ground", [this] { return InView(kCoinsOnGround) && Beside(kCoins) != nullptr && Beside(kCoins)->text == "1,100"; },
         [this] { m_pPlayer->Key(kInventoryKey); });
    // With the bag closed, Space picks up what lies nearest, into the bag: once for each.
    Then("the bag closed", [this] { return !Screen().Shows(kBagTitle); }, [this] { m_pPlayer->Key(Platform::VK_SPACE); });
    Then("the first picked up", [] { return !InView(kArrowsOnGround) || !InView(kCoinsOnGround); },
         [this] { m_pPlayer->Key(Platform::VK_SPACE); });
    Then("both picked up", [] { return !InView(kArrowsOnGround) && !InView(kCoinsOnGround); },
         [this] { m_pPlayer->Key(kInventoryKey); });
    Then("the fifty and the coins back in the bag",
         [this] { return ShowsCount("50") && Beside(kCoins) != nullptr && Beside(kCoins)->text == "1,200"; },
         [this] { m_pPlayer->Key(kInventoryKey); });
    ThenCapture("items", [this] { return !Screen().Shows(kBagTitle); });
    LeaveAndCheck();

    // The coat changes the figure's colour; the figure shows the sword's steel while it is worn,
    // and none once it is taken off.
    std::map<std::string, EndToEnd::Picture> shots = CapturedPictures(m_Root);
    EXPECT_GT(EndToEnd::Difference(shots["items-bare"], shots["items-coat"], kFigure), kCoatChanged) << "the coat worn";
    const auto steel = [&shots](const char* shot) { return EndToEnd::GreyShare(shots[shot], kFigure, kSteel, kSteelSpread); };
    EXPECT_LT(steel("items-coat"), kNoSteel) << "the figure without the sword";
    EXPECT_GT(steel("items-sword"), kSteelShown) << "the sword drawn on the figure";
    EXPECT_LT(steel("items-taken-off"), kNoSteel) << "the figure without the sword again";
    EXPECT_GT(EndToEnd::Difference(shots["items-coat"], shots["items-sword"], kFigure), kChanged) << "the figure's look changed";
    EXPECT_GT(EndToEnd::Difference(shots["items-sword"], shots["items-taken-off"], kFigure), kChanged) << "and changed back";
}

// The sword walk's own steps.
class SwordWalk : public ItemsWalk {
protected:
    // The window's frame is this wide, inside its rectangle.
    static constexpr int kWindowRim = 2;

    // Whether the bag shows whole: the window on the screen, every worn place and every cell of the
    // page inside its frame, and the places' names on the screen.
    bool BagWhole() const
    {
        const Framework::UI::IUIHandler* bag = Road::Driver::OpenWindow(InvenWnd::kId);
        if (bag == nullptr || bag->GetWindow() == nullptr || !Screen().Shows(kBagTitle))
            return false;
        const Framework::UI::Rect window = bag->GetWindow()->GetComposite()->GetState().rect;
        const auto* options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance;
        if (options == nullptr || window.left < 0 || window.top < 0 || window.right > options->GetCurrent().width ||
            window.bottom > options->GetCurrent().height)
            return false;
        const auto inside = [&window](const Framework::UI::IControl::IComposite* part) {
            if (part == nullptr)
                return false;
            const Framework::UI::Rect& rect = part->GetState().rect;
            return rect.left >= window.left + kWindowRim && rect.top >= window.top + kWindowRim && rect.right <= window.right - kWindowRim &&
                   rect.bottom <= window.bottom - kWindowRim;
        };
        for (const int place : kShownPlaces) {
            if (!inside(Shown(InvenWnd::kId, "suititem_" + std::to_string(place))))
                return false;
        }
        for (int row = 0; row < kBagRows; ++row)
            for (int column = 0; column < kBagColumns; ++column) {
                if (!inside(Shown(InvenWnd::kId, std::string(kBag) + "_frame_" + std::to_string(column) + "_" + std::to_string(row))))
                    return false;
            }
        const Framework::UI::IControl::IComposite* cells = Shown(InvenWnd::kId, kBag);
        return inside(cells) && cells->GetState().rect.bottom - cells->GetState().rect.top == kBagRows * kCellSize &&
               std::all_of(std::begin(kPlaceNames), std::end(kPlaceNames), [this](const char* name) { return Screen().Shows(name); });
    }
    // Whether the character is on the move, as the game model plays it.
    static bool Walking()
    {
        using Framework::ModelCenter::Model2::IGameUser;
        auto* actor = IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetActor() : nullptr;
        return actor != nullptr && actor->GetActionType() == kMoveAction;
    }
    // Lowers the character's health on the server, which tells the client, before a potion.
    void Hurt()
    {
        m_nBeforeHurt = Health();
        game.GetWorld().player.hp = kHurt;
        game.GetWorld().SendPoints();
    }
    // Whether the bar shows the health lowered: fallen since Hurt, with room below the maximum for
    // a draught to show (health recovers as time passes, so the bar may never show the very value
    // sent).
    bool Lowered() const
    {
        const std::vector<Amount> amounts = Amounts();
        return !amounts.empty() && amounts.front().current < m_nBeforeHurt &&
               amounts.front().current + Demo::kPotionHeal <= amounts.front().maximum;
    }
    // Whether the bar shows the health a draught gives on top of the health read before it (no
    // more than the maximum; the character also recovers health as time passes).
    bool Healed() const
    {
        const std::vector<Amount> amounts = Amounts();
        return !amounts.empty() && amounts.front().current >= std::min(m_nHealth + Demo::kPotionHeal, amounts.front().maximum);
    }
    // A step's poll: clicks the point now and then, when the clicks before have been handed on.
    void ClickAgainAndAgain(const int (&point)[2])
    {
        if (m_pPlayer->Busy() || m_pPlayer->Screen().Frames() - m_nFrameClicked < kFramesAClick)
            return;
        m_nFrameClicked = m_pPlayer->Screen().Frames();
        m_pPlayer->Click(point[0], point[1]);
    }
    // Whether the character stands beyond the monster's reach from where it rises.
    bool FarFromTheMonstersRise()
    {
        const Demo::World::Player& player = game.GetWorld().player;
        return std::hypot(player.x - Demo::GameServer::kMonsterX, player.y - Demo::GameServer::kMonsterY) > Demo::Fight::kMonsterLeash + 1.0f;
    }
    // Whether the character is on the move; when he stands, sends him on to the other of two
    // points of open ground (a busy machine may see a short walk only once it has ended).
    bool KeepWalking()
    {
        if (Walking())
            return true;
        if (m_pPlayer->Busy() || m_pPlayer->Screen().Frames() - m_nFrameClicked < kFramesAClick)
            return false;
        m_bBack = !m_bBack;
        ClickAgainAndAgain(m_bBack ? kBackGround : kFarGround);
        return false;
    }
    // Queues a right click on the belt's first place.
    void RightClickTheBelt()
    {
        const Framework::UI::IControl::IComposite* belt = Shown(Provider::kId, kFirstBelt);
        ASSERT_NE(belt, nullptr);
        const auto& rect = belt->GetState().rect;
        m_pPlayer->RightClick((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // Queues a click on the bag's background just below its cells.
    void ClickBelowTheCells()
    {
        const Framework::UI::IControl::IComposite* cells = Shown(InvenWnd::kId, kBag);
        ASSERT_NE(cells, nullptr);
        const auto& rect = cells->GetState().rect;
        m_pPlayer->Click((rect.left + rect.right) / 2, rect.bottom + kBelowTheCells);
    }

    // The places the bag shows (6 and 7 take nothing) and the names over them.
    static constexpr int kShownPlaces[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12};
    static constexpr const char* kPlaceNames[] = {"Hand", "Head", "Coat", "Pants", "Gloves", "Boots", "Ring"};
    static constexpr int kBagColumns = 10;
    static constexpr int kBagRows = 5;
    // How far below the cells the background click lands.
    static constexpr int kBelowTheCells = 5;
    static constexpr int kMoveAction = 2;
    // A text of the item lines that no equipment answer writes, and the server's log line of an
    // equipment click.
    static constexpr const char* kNotWornThere = "It cannot be worn there.";
    static constexpr const char* kSuitClickLine = "equipment click at place";
    // The servers' log lines of the character's moves, of a drop on the ground and of the uses of
    // bag items and of the belt.
    static constexpr const char* kMoveLine = "action of type 2";
    static constexpr const char* kDropLine = "drop of item";
    static constexpr const char* kUseLine = "use of page";
    static constexpr const char* kBeltLine = "belt use of place 15";
    // Far open ground to walk to, and ground below the character to walk back by, clear of the
    // windows.
    static constexpr int kFarGround[2] = {200, 200};
    static constexpr int kBackGround[2] = {512, 600};
    // The cell clicked to lay the sword back, its middle under the pointer: it lies from the cell
    // above down; and the server's refusal of its use there.
    static constexpr int kSwordBack[2] = {5, 1};
    static constexpr const char* kSwordUseRefused = "use of page 0 (5, 0): refused";

    long m_nBefore = 0;
    std::uint64_t m_nAnswerFrame = 0;  // the last frame presented when the server's answer was taken
    bool m_bBack = false;
    long m_nBeforeHurt = 0;
};

TEST_F(SwordWalk, TheSwordWornWalksAndFellsTheMonsterAndComesBackIntoTheBag)
{
    ThenEnterTheWorld();
    Then("the bar's health", [this] { return Health() > 0; }, [this] { m_pPlayer->Key(kInventoryKey); });
    // The bag shows whole, its places named; the sword taken up and offered to the coat's place is
    // refused (the server's answer taken, the sword still held, no line written), and put into the
    // hand.
    Then("the bag, whole, its places named", [this] { return BagWhole(); }, [this] { ClickCell(0, 0); });
    Then("the sword held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemSword; },
         [this] {
             m_nBefore = CountLogged(kSuitClickLine);
             ClickOn(Shown(InvenWnd::kId, kCoatPlace));
         });
    Then("the coat's place refuses it",
         [this] {
             return CountLogged(kSuitClickLine) > m_nBefore && !Framework::GameHandler::IsWaiting(Framework::GameHandler::E_TYPE::ITEM) &&
                    Held() != nullptr && Held()->GetIndex() == SampleData::kItemSword;
         },
         [this] { m_nAnswerFrame = Screen().Frames(); });
    // The screen is read on a frame drawn after the answer was taken, which would show a line it
    // wrote.
    Then("a frame drawn after the refusal", [this] { return Screen().Frames() > m_nAnswerFrame; },
         [this] {
             EXPECT_FALSE(Screen().Shows(kNotWornThere)) << "a refused equipment click writes no line";
             ClickOn(Shown(InvenWnd::kId, kHand));
         });
    Then("the sword worn", [this] { return Held() == nullptr && WeaponShown(game.objectId) == SampleData::kItemSword; },
         [this] { m_pPlayer->Key(kInventoryKey); });

    // A click on open ground walks the character there with the sword in hand: the server hears the
    // move.
    Then("the bag closed", [this] { return !Screen().Shows(kBagTitle); },
         [this] {
             m_nBefore = CountLogged(kMoveLine);
             m_pPlayer->Click(kFarGround[0], kFarGround[1]);
         });
    Then("the character walks with the sword", [this] { return CountLogged(kMoveLine) > m_nBefore && KeepWalking(); });
    ThenCapture("world-sword-walking", [this] { return KeepWalking(); }, [] { return Walking(); });

    // He walks back toward the start until the monster shows again, and strikes it until it falls.
    Then("the monster in sight again", [this] {
        if (Plate() != nullptr)
            return true;
        ClickAgainAndAgain(kBackGround);
        return false;
    });
    Then("the monster targeted", [this] { return TargetTheMonster(); }, [this] { ClickTheMonster(); });
    Then("the monster hurt", [this] {
        if (MonsterHurt() || Logged(kMonsterDies))
            return true;
        KeepAtTheMonster();
        return false;
    });
    Then("the monster dead", [this] {
        if (Logged(kMonsterDies))
            return true;
        KeepAtTheMonster();
        return false;
    });
    // He walks away from where it will rise again (it goes for the one who felled it while he
    // stands near), then opens the bag.
    Then("away from where the monster rises",
         [this] {
             // Once far enough he is left to end his walk where the last click sent him.
             if (FarFromTheMonstersRise())
                 return !Walking();
             ClickAgainAndAgain(kFarGround);
             return false;
         },
         [this] { m_pPlayer->Key(kInventoryKey); });

    // Taken off, the sword stays held through a click on the bag's background below its cells, and
    // a click on a cell lays it there; the bag's use of it (a right click) the server refuses, and
    // it stays in the bag.
    Then("the bag again", [this] { return Screen().Shows(kBagTitle) && Shown(InvenWnd::kId, kBag) != nullptr; },
         [this] { ClickFor(kSuitClickLine, [this] { ClickOn(Shown(InvenWnd::kId, kHand)); }); });
    // A click that met a busy frame is given again, on the bag opened again should it have gone.
    Then("the sword taken off",
         [this] {
             if (Held() != nullptr && WeaponShown(game.objectId) == 0)
                 return true;
             AgainIfLost(kSuitClickLine, [this] {
                 if (const auto* hand = Shown(InvenWnd::kId, kHand))
                     ClickOn(hand);
                 else if (!Screen().Shows(kBagTitle))
                     m_pPlayer->Key(kInventoryKey);
             });
             return false;
         },
         [this] { ClickBelowTheCells(); });
    // The server takes the requests in turn: once it has the click on the cell, it would have had
    // a drop sent for the click before.
    Then("the bag's background clicked", [] { return Held() != nullptr; },
         [this] { ClickFor(kBagClick, [this] { ClickCell(kSwordBack[0], kSwordBack[1]); }); });
    Then("the sword in the bag, not on the ground",
         [this] {
             if (Held() == nullptr && CountLogged(kBagClick) > m_nRequestsBefore)
                 return CountLogged(kDropLine) == 0;
             AgainIfLost(kBagClick, [this] { ClickCell(kSwordBack[0], kSwordBack[1]); });
             return false;
         },
         [this] { ClickFor(kUseLine, [this] { RightClickCell(kSwordBack[0], kSwordBack[1]); }); });
    Then("its use refused",
         [this] {
             if (CountLogged(kUseLine) > m_nRequestsBefore)
                 return Logged(kSwordUseRefused) && Held() == nullptr;
             AgainIfLost(kUseLine, [this] { RightClickCell(kSwordBack[0], kSwordBack[1]); });
             return false;
         },
         [this] { Hurt(); });

    // The three potions of the first page: one drunk from the bag (a right click), the other two put
    // on the belt, where F1 drinks one and a right click the last; each time the bar shows the
    // health given back.
    Then("the health lowered", [this] { return Lowered(); },
         [this] {
             m_nHealth = Health();
             ClickFor(kUseLine, [this] { RightClickCell(9, 0); });
         });
    Then("a potion drunk from the bag",
         [this] {
             if (CountLogged(kUseLine) > m_nRequestsBefore)
                 return ShowsCount("2") && Healed();
             AgainIfLost(kUseLine, [this] { RightClickCell(9, 0); });
             return false;
         },
         [this] { ClickCell(9, 0); });
    Then("the two held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemPotion; },
         [this] { ClickOn(Shown(Provider::kId, kFirstBelt)); });
    Then("the two on the belt", [] { return Held() == nullptr; }, [this] { m_pPlayer->Key(kInventoryKey); });
    Then("the bag closed again", [this] { return !Screen().Shows(kBagTitle); }, [this] { Hurt(); });
    Then("the health lowered again", [this] { return Lowered(); },
         [this] {
             m_nHealth = Health();
             ClickFor(kBeltLine, [this] { m_pPlayer->Key(Platform::VK_F1); });
         });
    Then("one drunk from the belt by its key",
         [this] {
             if (CountLogged(kBeltLine) > m_nRequestsBefore)
                 return Healed();
             AgainIfLost(kBeltLine, [this] { m_pPlayer->Key(Platform::VK_F1); });
             return false;
         },
         [this] { Hurt(); });
    Then("the health lowered once more", [this] { return Lowered(); },
         [this] {
             m_nHealth = Health();
             ClickFor(kBeltLine, [this] { RightClickTheBelt(); });
         });
    Then("the last drunk from the belt by a right click", [this] {
        if (CountLogged(kBeltLine) > m_nRequestsBefore)
            return Healed();
        AgainIfLost(kBeltLine, [this] { RightClickTheBelt(); });
        return false;
    });
    LeaveAndCheck();

    // The figure shows the sword's steel as it walks.
    std::map<std::string, EndToEnd::Picture> shots = CapturedPictures(m_Root);
    EXPECT_GT(EndToEnd::GreyShare(shots["world-sword-walking"], kFigure, kSteel, kSteelSpread), kSteelShown) << "the sword drawn as he walks";
    ExpectAnswered();
}

// The progress walk: the character wears the sword and passes two levels; back at the character
// selection the list shows its level, and entered again it wears the sword still.
class ProgressWalk : public ItemsWalk {
protected:
    static constexpr const char* kCharacters = "Characters";
};

TEST_F(ProgressWalk, WhatTheCharacterGainedStaysThroughTheCharacterSelection)
{
    ThenEnterTheWorld();
    Then("the bar's health", [this] { return Health() > 0; }, [this] { m_pPlayer->Key(kInventoryKey); });
    Then("the bag", [this] { return Screen().Shows(kBagTitle) && Shown(InvenWnd::kId, kBag) != nullptr; }, [this] { ClickCell(0, 0); });
    Then("the sword held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemSword; },
         [this] { ClickOn(Shown(InvenWnd::kId, kHand)); });
    Then("the sword worn",
         [this] { return Held() == nullptr && WeaponShown(game.objectId) == SampleData::kItemSword && game.GetWorld().worn[4].has_value(); },
         [this] {
             // The hogs' experience (as the world gives it for the kills) passes two levels.
             game.GetWorld().GainExp(SampleData::LevelExp(1) + SampleData::LevelExp(2));
         });
    Then("level 3", [this] { return game.GetWorld().player.level == 3; });

    // Back to the character selection through the system menu, whose list shows the level.
    ThenTheSystemMenu();
    ThenClick(kCharacters);
    ThenClick(kLeaveNow);
    Then("the character's level in the list", [this] {
        return InScene("SceneCharSelect") && Selection() != nullptr && Screen().Where("LV 3", Match::kLineStart) != nullptr;
    });
    ThenClick(kChannelName, Match::kLine, [] { return Selection() != nullptr; });
    ThenClick(kEnterWorld, Match::kLine, [] { return Selection() != nullptr && Selection()->GetChannel() == SampleData::kChannel; });
    Then("the game again, the sword worn", [this] {
        return InScene("SceneGame2") && WeaponShown(game.objectId) == SampleData::kItemSword && game.GetWorld().player.level == 3;
    });
    LeaveAndCheck();
}

} // namespace ItemsWalkSteps
