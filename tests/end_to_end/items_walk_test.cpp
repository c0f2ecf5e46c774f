// The items walk: the character's bag in the world. The sword is put on and taken off (the
// character's look holds it while worn, and the figure shows it), the coat is put on, a stack of
// arrows is split, the split arrows and a few
// coins are dropped and picked up again with the automatic pick-up, and potions, drunk from the bag
// and from the belt, give back health the bar shows.

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "module/gamehandler/inven.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/maintoolbar/provider.h"
#include "platform/input.h"
#include "player_backend.h"
#include "sampledata.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/packet/catalogue.h"
#include "tools/demo/features/items.h"
#include "world_walk.h"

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

const Framework::Article::IItem* Held()
{
    auto* inventory = Framework::GameHandler::IInven::IUIHandler::ms_pInstance;
    return inventory != nullptr ? inventory->GetCursorItem() : nullptr;
}

} // namespace

class ItemsWalk : public EndToEnd::WorldWalk {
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

TEST_F(ItemsWalk, TheBagEquipsSplitsDropsPicksUpAndThePotionsHeal)
{
    ThenEnterTheWorld();
    Then("the bar's health", [this] { return Health() > 0; }, [this] { m_pPlayer->Key(kInventoryKey); });

    // The coat taken from the bag and put on: the figure wears it for the rest of the walk.
    Then("the bag", [this] { return Screen().Shows(kBagTitle) && Shown(InvenWnd::kId, kBag) != nullptr; }, [this] { LookAtTheFigure(); });
    ThenCapture("items-bare", [this] { return MarkedFor(kDressed); });
    Then("the bare figure", [] { return true; }, [this] { ClickCell(7, 3); });
    Then("the coat held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemCoat; },
         [this] { ClickOn(Shown(InvenWnd::kId, kCoatPlace)); });
    Then("the coat worn", [this] { return Held() == nullptr && WornAt(game.objectId, kCoatWord) == SampleData::kItemCoat; },
         [this] { LookAtTheFigure(); });
    ThenCapture("items-coat", [this] { return MarkedFor(kDressed); });

    // The sword taken from the bag and put into the hand: the character's look holds it; taken off
    // and laid back, the hand is empty again.
    Then("the coated figure", [] { return true; }, [this] { ClickCell(0, 0); });
    Then("the sword held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemSword; },
         [this] { ClickOn(Shown(InvenWnd::kId, kHand)); });
    Then("the sword worn and shown", [this] { return Held() == nullptr && WeaponShown(game.objectId) == SampleData::kItemSword; },
         [this] { LookAtTheFigure(); });
    ThenCapture("items-sword", [this] { return MarkedFor(kDressed); });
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
    ThenCapture("items-taken-off", [this] { return MarkedFor(kDressed); });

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
    Then("the arrows on the ground", [] { return Held() == nullptr && InView(kArrowsOnGround); },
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
    // The three potions of the first page: one drunk (a right click) gives health back; the other
    // two put on the belt, where F1 drinks one more.
    Then("the fifty and the coins back in the bag",
         [this] { return ShowsCount("50") && Beside(kCoins) != nullptr && Beside(kCoins)->text == "1,200"; },
         [this] {
             // The character is hurt first (the server lowers its health), so that the potions show.
             game.GetWorld().player.hp = kHurt;
             game.GetWorld().SendPoints();
         });
    Then("the health lowered", [this] { return Health() >= 0 && Health() < kHurt + 3; },
         [this] {
             m_nHealth = Health();
             RightClickCell(9, 0);
         });
    Then("a potion drunk", [this] { return ShowsCount("2") && Health() >= m_nHealth + 20; },
         [this] {
             m_nHealth = Health();
             ClickCell(9, 0);
         });
    Then("the two held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemPotion; },
         [this] { ClickOn(Shown(Provider::kId, kFirstBelt)); });
    // F1 drinks from the belt's first place, with the bag closed: the health the server tells
    // rises.
    Then("the two on the belt", [] { return Held() == nullptr; }, [this] { m_pPlayer->Key(kInventoryKey); });
    Then("the bag closed again", [this] { return !Screen().Shows(kBagTitle); },
         [this] {
             m_nHealth = game.GetWorld().player.hp;
             m_pPlayer->Key(Platform::VK_F1);
         });
    Then("one drunk from the belt", [this] { return Sent(BELTPACKETS::CQ_Use) && game.GetWorld().player.hp > m_nHealth; });
    ThenCapture("items", [] { return true; });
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

} // namespace ItemsWalkSteps
