// The keys walk: what the player types goes where the screen says it goes. The chat's input line,
// opened by Enter, takes the letters typed; Escape clears it and closes it (no system menu opens),
// and the letters typed then are the game's shortcuts again; opened again, the line takes a line
// and Enter says it. The bag's split box stands in front of the tip that showed before it, takes
// digits only, refuses a count the stack has not with the reason, and Escape closes it; the coins'
// box refuses more than is moved at once.

#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "module/uihandler/handler/common/chatwnd.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/common/helpdialogwnd.h"
#include "module/uihandler/handlers.h"
#include "platform/input.h"
#include "player_backend.h"
#include "world_walk.h"

// The names stand in a namespace of their own: the folder's tests are compiled together.
namespace KeysWalkSteps {

namespace {

using Framework::UIHandler::Handler::Common::ChatWnd;
using Framework::UIHandler::Handler::Common::HelpDialogWnd;
using Framework::UIHandler::Handler::Common::InvenWnd;
using Match = EndToEnd::ScreenText::Match;

// The chat's input line, and what the player types into it.
constexpr const char* kInputLine = "edit_text";
constexpr const char* kDropped = "abc";
constexpr const char* kSaid = "hello there";
// The bag, its key and its grid of cells of 32 pixels; the stack of arrows in its second cell, the
// last line of their tip, the split box's question and button, and its refusal of a count above
// the stack.
constexpr int kInventoryKey = 'I';
constexpr const char* kBag = "slotbag";
constexpr int kCellSize = 32;
constexpr int kArrowsCell[2] = {1, 0};
constexpr int kArrowStack = 50;  // the arrows of every character's start bag
constexpr const char* kArrowsTip = "Shot from a bow.";
constexpr const char* kSplitQuestion = "How many to take?";
constexpr const char* kSplit = "Split";
const std::string kTooMany = "There are only " + std::to_string(kArrowStack) + " in the stack.";
// The bag's button that drops coins, its box's question, and its refusal of more than is moved at
// once.
constexpr const char* kDropButton = "Drop";
constexpr const char* kDropQuestion = "How much DIL to drop?";
constexpr const char* kTooMuch = "At most 1000000000 DIL are moved at once.";

} // namespace

class KeysWalk : public EndToEnd::WorldWalk {
protected:
    static bool InputLineShown() { return Shown(ChatWnd::kId, kInputLine) != nullptr; }
    static bool WindowShown(std::int32_t id)
    {
        const auto* registry = Framework::UI::IUIHandler::IReference::ms_pInstance;
        return registry != nullptr && registry->IsShown(id);
    }
    // The middle of the bag's cell on the screen.
    static std::pair<int, int> CellMiddle(const int cell[2])
    {
        const Framework::UI::IControl::IComposite* bag = Shown(InvenWnd::kId, kBag);
        if (bag == nullptr)
            return {-1, -1};
        const auto& rect = bag->GetState().rect;
        return {rect.left + cell[0] * kCellSize + kCellSize / 2, rect.top + cell[1] * kCellSize + kCellSize / 2};
    }
    // Queues the steps that shift-click the arrows, once their tip shows under the pointer, and wait
    // for the split box in front of it (the tip gone).
    void ThenTheSplitBox(const std::string& why)
    {
        Then("the arrows' cell (" + why + ")", [] { return CellMiddle(kArrowsCell).first >= 0; },
             [this] { m_pPlayer->Hover(CellMiddle(kArrowsCell).first, CellMiddle(kArrowsCell).second); });
        Then("the arrows' tip (" + why + ")", [this] { return Screen().Shows(kArrowsTip); },
             [this] { m_pPlayer->ShiftClick(CellMiddle(kArrowsCell).first, CellMiddle(kArrowsCell).second); });
        Then("the split box in front of the tip (" + why + ")",
             [this] { return Screen().Shows(kSplitQuestion) && Screen().Where(kSplit) != nullptr && !Screen().Shows(kArrowsTip); });
    }
    // Whether a line of the screen reads the text, whole or as its end (a chat line starts with
    // the speaker's name).
    bool ShowsEnding(const std::string& text) const
    {
        for (const EndToEnd::ShownText& line : Screen().Lines()) {
            if (line.text.size() >= text.size() && line.text.compare(line.text.size() - text.size(), text.size(), text) == 0)
                return true;
        }
        return false;
    }
};

TEST_F(KeysWalk, EscapeClearsTheChatLineAndGivesTheKeysBackToTheGame)
{
    ThenEnterTheWorld();
    Then("the game", [] { return true; }, [this] { m_pPlayer->Key(Platform::VK_RETURN); });
    Then("the chat's input line", [] { return InputLineShown(); }, [this] { m_pPlayer->Type(kDropped); });
    Then("the letters on the line", [this] { return Screen().Shows(kDropped); }, [this] { m_pPlayer->Key(Platform::VK_ESCAPE); });
    // Escape took the line away with its letters; the system menu stays shut.
    Then("the line gone", [this] { return !InputLineShown() && !Screen().Shows(kDropped); },
         [this] {
             EXPECT_FALSE(WindowShown(Framework::UI::IUIHandler::IReference::kSystemWindow)) << "Escape only left the line";
             m_pPlayer->Key('H');
         });
    // The game's keys work again: H opens the help.
    Then("the help by its key", [] { return WindowShown(HelpDialogWnd::kId); }, [this] { m_pPlayer->Key('H'); });
    Then("the help closed", [] { return !WindowShown(HelpDialogWnd::kId); }, [this] { m_pPlayer->Key(Platform::VK_RETURN); });
    // The line opened again is empty and keeps the keys: what is typed is said.
    Then("the input line again", [this] { return InputLineShown() && !Screen().Shows(kDropped); },
         [this] {
             m_pPlayer->Type(kSaid);
             m_pPlayer->Key(Platform::VK_RETURN);
         });
    Then("the line said", [this] { return !InputLineShown() && ShowsEnding(kSaid); },
         [] { EXPECT_FALSE(WindowShown(HelpDialogWnd::kId)) << "the letters went to the line, not to the shortcuts"; });
    LeaveAndCheck();
}

TEST_F(KeysWalk, TheBoxesTakeDigitsRefuseWhatCannotBeWithTheReasonAndTheSplitBoxClosesOnEscape)
{
    ThenEnterTheWorld();
    Then("the game", [] { return true; }, [this] { m_pPlayer->Key(kInventoryKey); });
    // Letters typed into the box do not stand there; more than the stack is refused with the reason.
    ThenTheSplitBox("a count with letters");
    Then("the box asks", [] { return true; }, [this] { m_pPlayer->Type("x9y9z"); });
    Then("the digits typed", [this] { return Screen().Shows("99"); }, [this] { ClickOn(Screen().Where(kSplit)); });
    Then("the refusal", [this] { return !Screen().Shows(kSplitQuestion) && Screen().Find(kTooMany, Match::kLine).size() == 1; },
         [] { EXPECT_EQ(Held(), nullptr) << "nothing taken"; });
    // Twelve nines are more than the stack as well.
    ThenTheSplitBox("twelve nines");
    Then("the box asks again", [] { return true; }, [this] { m_pPlayer->Type("999999999999"); });
    Then("the nines typed", [this] { return Screen().Shows("999999999999"); }, [this] { ClickOn(Screen().Where(kSplit)); });
    Then("the second refusal", [this] { return !Screen().Shows(kSplitQuestion) && Screen().Find(kTooMany, Match::kLine).size() == 2; },
         [] { EXPECT_EQ(Held(), nullptr) << "nothing taken"; });
    // Escape closes the box and takes nothing; no system menu opens.
    ThenTheSplitBox("Escape");
    Then("the box asks once more", [] { return true; },
         [this] {
             m_pPlayer->Type("7");
             m_pPlayer->Key(Platform::VK_ESCAPE);
         });
    Then("the box closed by Escape", [this] { return !Screen().Shows(kSplitQuestion); },
         [] {
             EXPECT_EQ(Held(), nullptr) << "nothing taken";
             EXPECT_FALSE(WindowShown(Framework::UI::IUIHandler::IReference::kSystemWindow)) << "Escape only closed the box";
         });
    // The coins' box refuses more than is moved at once, with the reason.
    Then("the bag still open", [this] { return Shown(InvenWnd::kId, kBag) != nullptr && Screen().Where(kDropButton) != nullptr; },
         [this] { ClickOn(Screen().Where(kDropButton)); });
    Then("the coins' box", [this] { return Screen().Shows(kDropQuestion); },
         [this] {
             m_pPlayer->Type("999999999999");
             m_pPlayer->Key(Platform::VK_RETURN);
         });
    Then("the coins' refusal", [this] { return !Screen().Shows(kDropQuestion) && Screen().Shows(kTooMuch); },
         [this] { m_pPlayer->Key(kInventoryKey); });
    LeaveAndCheck();
}

} // namespace KeysWalkSteps
