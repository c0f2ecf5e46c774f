// The keys walk: what the player types goes where the screen says it goes. The chat's input line,
// opened by Enter, takes the letters typed; Escape clears it and closes it (no system menu opens),
// and the letters typed then are the game's shortcuts again; opened again, the line takes a line
// and Enter says it.

#include <gmock/gmock.h>

#include <string>

#include "module/uihandler/handler/common/chatwnd.h"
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

// The chat's input line, and what the player types into it.
constexpr const char* kInputLine = "edit_text";
constexpr const char* kDropped = "abc";
constexpr const char* kSaid = "hello there";

} // namespace

class KeysWalk : public EndToEnd::WorldWalk {
protected:
    static bool InputLineShown() { return Shown(ChatWnd::kId, kInputLine) != nullptr; }
    static bool WindowShown(std::int32_t id)
    {
        const auto* registry = Framework::UIHandler::IRegistry::ms_pInstance;
        return registry != nullptr && registry->IsShown(id);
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
             EXPECT_FALSE(WindowShown(Framework::UIHandler::IRegistry::kSystemWindow)) << "Escape only left the line";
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

} // namespace KeysWalkSteps
