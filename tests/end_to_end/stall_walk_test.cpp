// The stall walk: in the world the tool bar's Stall button opens the player's own stall, headed
// with what to do, ready to lay wares out and open; its close box takes it down again. No line of
// the screen is a text the text table lacks.

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "module/uihandler/handler/common/pcstorewnd.h"
#include "player_backend.h"
#include "world_walk.h"

// The names stand in a namespace of their own: the folder's tests are compiled together.
namespace StallWalkSteps {

namespace {

using Framework::UIHandler::Handler::Auction::PCStoreWnd;
using Match = EndToEnd::ScreenText::Match;

// The tool bar's button (the chat's tab of the same caption stands higher up), the stall's head
// while its wares are laid out, its button that opens it, and what the screen shows for a text
// the text table lacks.
constexpr const char* kStall = "Stall";
constexpr const char* kStallHead = "Your stall: lay out your wares";
constexpr const char* kOpenStall = "Open stall";
constexpr const char* kBrokenLines[] = {"Category Error", "Type Error"};

} // namespace

class StallWalk : public EndToEnd::WorldWalk {
protected:
    // The lowest line that reads the caption: the tool bar's, at the foot of the screen.
    const EndToEnd::ShownText* Lowest(const std::string& caption)
    {
        m_Found = Screen().Find(caption);
        const EndToEnd::ShownText* lowest = nullptr;
        for (const EndToEnd::ShownText& line : m_Found) {
            if (lowest == nullptr || line.rect.top > lowest->rect.top)
                lowest = &line;
        }
        return lowest;
    }
    // No line of the screen is a broken text's.
    void ExpectNoBrokenLine(const std::string& what) const
    {
        for (const char* broken : kBrokenLines)
            EXPECT_FALSE(Screen().Shows(broken, Match::kLineStart)) << what << ": " << Screen().Describe();
    }

private:
    std::vector<EndToEnd::ShownText> m_Found;
};

TEST_F(StallWalk, TheToolBarsStallButtonOpensThePlayersOwnStall)
{
    ThenEnterTheWorld();
    Then("the tool bar's stall button", [this] { return Lowest(kStall) != nullptr; }, [this] { ClickOn(Lowest(kStall)); });
    Then("the player's stall", [this] { return Screen().Shows(kStallHead) && Screen().Shows(kOpenStall); },
         [this] {
             ExpectNoBrokenLine("the stall");
             const std::optional<EndToEnd::ShownText> close = CloseBoxOf(kStallHead);
             ASSERT_TRUE(close.has_value());
             ClickOn(&*close);
         });
    Then("the stall closed", [] { return Shown(PCStoreWnd::kId, "btn_open") == nullptr; }, [this] { ExpectNoBrokenLine("the game"); });
    LeaveAndCheck();
}

} // namespace StallWalkSteps
