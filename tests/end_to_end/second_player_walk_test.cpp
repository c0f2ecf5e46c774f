// Two short walks with the second player who stands near the start: its whisper, the menu on it, a
// party with it, a trade with it and a purchase at its stall; and a guild founded for it to join.

#include <gmock/gmock.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/dollstage/doll.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/wait.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "platform/input.h"
#include "player_backend.h"
#include "sampledata.h"
#include "screen_text.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/itemrecord.h"
#include "tools/demo/features/second_player.h"
#include "tools/demo/wire.h"
#include "world_walk.h"

namespace EndToEnd {

namespace {

using Demo::SecondPlayer;
using Framework::UIHandler::Handler::Common::InvenWnd;
using Match = ScreenText::Match;

constexpr const char* kWalkGreeting = "From Rowan:";
constexpr const char* kWalkMore = "More";      // the target window's button that opens the menu on a player
constexpr const char* kWalkInvite = "Invite";  // the menu's party invitation
constexpr const char* kWalkTrade = "Trade";
constexpr const char* kWalkWhisper = "Whisper";
constexpr const char* kWalkGuild = "Guild";
constexpr const char* kWalkAgree = "Agree";
constexpr const char* kWalkPartnerReady = "Partner ready";
constexpr const char* kWalkBuy = "Buy";
constexpr const char* kWalkFound = "Found";
constexpr const char* kWalkLess = "Less";  // the target window's button that closes the menu
constexpr const char* kWalkOptions = "Options";
constexpr const char* kWalkGuildName = "Greenleaf";
constexpr const char* kWalkCoins = SampleData::kMoneyName;
constexpr const char* kWalkStallSign = "Stall: ";  // before a stall's name over its keeper's
constexpr const char* kWalkTradeAsked = "You asked for a trade.";
// A cell of the bag that the start leaves free, below the stall's window, and the name of the
// item it shows there.
constexpr int kWalkFreeCell[2] = {4, 4};
constexpr const char* kWalkFreeCellName = "slotbag_4_4";
constexpr const char* kWalkPartyTitle = "'s Party";  // after its leader's name
// How far from the target window's "Less" the menu's first action may start.
constexpr long kWalkBesideMenu = 60;
// How far under its name, in lines of the name, a figure standing a few steps away is clicked.
constexpr int kWalkBelowName = 5;

class SecondPlayerWalk : public WorldWalk {
protected:
    // The line of the text nearest to the anchor's (several windows may show the same caption).
    const ShownText* NearestTo(const std::string& text, const std::string& anchor) const
    {
        const ShownText* near = Screen().Where(anchor);
        const ShownText* nearest = nullptr;
        long best = 0;
        for (const ShownText& line : Screen().Lines()) {
            if (line.text != text || near == nullptr)
                continue;
            const long away = std::labs(line.MiddleX() - near->MiddleX()) + std::labs(line.MiddleY() - near->MiddleY());
            if (nearest == nullptr || away < best) {
                nearest = &line;
                best = away;
            }
        }
        return nearest;
    }
    // Queues the step that clicks the figure under the label the stage draws over its head, `lines`
    // lines of the label below it, until done holds; again, while it does not, once the player
    // stands after the last click (which may walk the player to the figure first) and the click
    // has had its frames to take.
    void ThenClickUnder(const std::string& what, const std::string& label, int lines, std::function<bool()> done)
    {
        auto clicked = std::make_shared<std::optional<std::uint64_t>>();  // the frame of the step's last click
        Then(what, [this, label, lines, done, clicked] {
            if (done())
                return true;
            const ShownText* over = Screen().Where(label);
            const bool again = !clicked->has_value() || (PlayerStands() && Screen().Frames() >= **clicked + kActFrames);
            if (over != nullptr && !m_pPlayer->Busy() && again) {
                *clicked = Screen().Frames();
                m_pPlayer->Click(over->MiddleX(), over->rect.bottom + lines * over->height);
            }
            return false;
        });
    }
    // A click in the middle of cell (x, y) of an item grid whose window's top left lies at the
    // label's place less its offset in the window.
    void ClickCell(const ShownText* label, int labelX, int labelY, int gridX, int gridY, int x, int y)
    {
        ASSERT_NE(label, nullptr);
        m_pPlayer->Click(label->rect.left - labelX + gridX + 32 * x + 16, label->rect.top - labelY + gridY + 32 * y + 16);
    }
    // The coins the bag shows (written with separators of thousands); -1 when none show.
    long Coins() const
    {
        const ShownText* value = Beside(kWalkCoins);
        std::string digits;
        for (const char c : value != nullptr ? value->text : std::string())
            if (c != ',')
                digits += c;
        return digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ? -1 : std::stol(digits);
    }
    // Whether the client's bag holds what the server keeps for the next entry: the same rows
    // and counts at the same places.
    bool BagAsKept() const
    {
        auto* inventory = Framework::GameHandler::IInven::IUIHandler::ms_pInstance;
        if (inventory == nullptr)
            return false;
        std::map<std::uint8_t, std::pair<std::uint16_t, std::uint8_t>> shown;
        std::map<std::uint8_t, std::pair<std::uint16_t, std::uint8_t>> kept;
        for (auto entry = inventory->FirstBagItem(); entry.pItem != nullptr; entry = inventory->NextBagItem())
            shown[Demo::BagPlace(entry.stPlace.byPage, entry.stPlace.byX, entry.stPlace.byY)] = {entry.pItem->GetIndex(),
                                                                                               entry.pItem->GetRecord()->byStackCount};
        for (const auto& [place, item] : game.GetWorld().bag)
            kept[place] = {item.wIndex, item.byStackCount};
        return shown == kept;
    }
    // Whether the menu on the player shows (its whisper is nowhere else).
    bool MenuShown() const { return Screen().Shows(kWalkWhisper); }
    // Queues the steps that open the menu on the chosen player by the target window's "More" and
    // wait for it; nothing when it shows already.
    void ThenOpenTheMenu()
    {
        Then("the menu's button", [this] { return MenuShown() || Screen().Where(kWalkMore) != nullptr; }, [this] {
            if (!MenuShown())
                ClickOn(Screen().Where(kWalkMore));
        });
        Then("the menu on the second player", [this] { return MenuShown() && Screen().Where(kWalkInvite) != nullptr; });
    }
    // Queues the step that waits for the second player on the stage, its greeting in the chat and
    // its name over it.
    void ThenTheSecondPlayer()
    {
        Then("the second player and its greeting", [this] {
            const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
            return dolls != nullptr && dolls->Find(SecondPlayer::kId) != nullptr && Screen().Shows(kWalkGreeting, Match::kLineStart) &&
                   Screen().Where(SecondPlayer::kName) != nullptr;
        });
    }
    // Queues the steps that close the other windows one by one (by Esc until the system menu
    // opens, which the way out opens again), then leave.
    void ThenCloseTheWindowsAndLeave()
    {
        Then("the windows closed", [this] {
            const bool menu = Screen().Shows(kWalkOptions);
            if (!menu && !m_pPlayer->Busy() && Screen().Frames() >= m_nPressed + kActFrames) {
                m_nPressed = Screen().Frames();
                m_pPlayer->Key(Platform::VK_ESCAPE);
            }
            return menu && Screen().Where(kWalkWhisper) == nullptr;
        }, [this] { m_pPlayer->Key(Platform::VK_ESCAPE); });
        Then("the system menu closed", [this] { return !Screen().Shows(kWalkOptions); });
        LeaveAndCheck();
    }
    // How many frames a click or a key is given to take before the next.
    static constexpr std::uint64_t kActFrames = 10;
    std::uint64_t m_nPressed = 0;  // the frame of the last Escape that closes the windows

    static const Framework::GameHandler::IParty::IUIHandler* Party() { return Framework::GameHandler::IParty::IUIHandler::ms_pInstance; }
};

TEST_F(SecondPlayerWalk, WhisperPartyTradeAndStall)
{
    ThenEnterTheWorld();
    ThenTheSecondPlayer();
    ThenCapture("second-player-greeting", [] { return true; });

    // The menu on it: chosen as the target, then "More"; the menu opens beside the target's window
    // (right of its "Less", which stands for "More" now, level with it), and a click elsewhere (on the greeting in the chat)
    // closes it.
    ThenClickUnder("the second player chosen", SecondPlayer::kName, kWalkBelowName, [this] { return Screen().Where(kWalkMore) != nullptr; });
    ThenOpenTheMenu();
    Then("the menu beside the target's window", [this] {
        const ShownText* less = Screen().Where(kWalkLess);
        const ShownText* first = NearestTo(kWalkTrade, kWalkWhisper);
        return less != nullptr && first != nullptr && first->rect.left > less->rect.right &&
               first->rect.left - less->rect.right < kWalkBesideMenu && std::labs(first->MiddleY() - less->MiddleY()) < kWalkBesideMenu;
    });
    ThenCapture("second-player-menu", [] { return true; });
    Then("the greeting in the chat", [this] { return Screen().Shows(kWalkGreeting, Match::kLineStart); },
         [this] { ClickOn(&Screen().Find(kWalkGreeting, Match::kLineStart).front()); });
    Then("the menu closed by a click elsewhere", [this] { return !MenuShown() && Screen().Where(kWalkMore) != nullptr; });

    // The party: invited, it joins (the menu closes on the choice); the party window, titled after
    // its leader, and the party's state window show both.
    ThenOpenTheMenu();
    ThenClick(kWalkInvite);
    Then("the party with the second player", [this] {
        const auto* party = Party();
        return party != nullptr && party->GetState() == 1 && party->IsShown() && party->GetFilledCount() == 2 &&
               Screen().Find(SecondPlayer::kName).size() >= 3 && Sent(0x05100003) && !MenuShown();
    });
    Then("the party window's title", [this] {
        return Screen().Shows(std::string(kCharacter) + kWalkPartyTitle) && !Screen().Shows("NoName");
    });
    ThenCapture("second-player-party", [] { return true; });

    // The trade: asked from the menu, it consents and offers; the player agrees and the trade is
    // done: the player has its money, and its tonics lie in the bag where the server keeps them.
    // The chat tells of the request once.
    ThenOpenTheMenu();
    Then("the menu's trade", [this] { return NearestTo(kWalkTrade, kWalkWhisper) != nullptr; },
         [this] { ClickOn(NearestTo(kWalkTrade, kWalkWhisper)); });
    Then("the trade window with its offer", [this] {
        const ShownText* money = Screen().Where(std::to_string(SecondPlayer::kOfferedMoney));
        return Screen().Where(kWalkAgree) != nullptr && Screen().Where(kWalkPartnerReady) != nullptr && money != nullptr &&
               Screen().Shows(kWalkTradeAsked) && !MenuShown();
    });
    Then("the request told once", [this] { return Screen().Find(kWalkTradeAsked).size() == 1; });
    ThenCapture("second-player-trade", [] { return true; });
    ThenClick(kWalkAgree);
    Then("the trade done", [this] { return Sent(0x050e000c) && Screen().Where(kWalkAgree) == nullptr; });
    Then("the bag as the server keeps it", [this] { return BagAsKept(); });
    ThenClick("Bag", Match::kLine);
    Then("the money of the trade in the bag",
         [this] { return Coins() == static_cast<long>(Demo::kStartMoney + SecondPlayer::kOfferedMoney); },
         [this] {
             const std::optional<ShownText> close = CloseBoxOf("Inventory");
             ClickOn(close.has_value() ? &*close : nullptr);
         });

    // Its stall opens; the player visits it and buys its first ware.
    const SecondPlayer::Ware ware = SecondPlayer::StallWares().front();
    const std::string sign = std::string(kWalkStallSign) + SecondPlayer::kStallName;
    Then("the second player's stall", [this, sign] { return Screen().Where(sign) != nullptr && Screen().Where("Inventory") == nullptr; });
    ThenClickUnder("the stall visited", sign, kWalkBelowName + 1, [this] { return Sent(0x051A0000); });
    Then("the stall's window", [this] { return Screen().Where(SecondPlayer::kStallName) != nullptr; },
         [this, ware] {
             ClickCell(Screen().Where(SecondPlayer::kStallName), 12, 6, 10, 52, ware.x, ware.y);
         });
    // Bought with nothing held, the ware comes onto the cursor; a click on a free cell of the bag
    // lays it there, and the bag's money is the server's.
    ThenClick(kWalkBuy);
    Then("the ware bought and held",
         [this, ware] { return Sent(0x051A000C) && Held() != nullptr && Held()->GetIndex() == ware.item.wIndex; },
         [this] { ClickBagCell(kWalkFreeCell[0], kWalkFreeCell[1]); });
    Then("the ware laid in the bag", [this, ware] {
        return Held() == nullptr && Shown(InvenWnd::kId, kWalkFreeCellName) != nullptr &&
               Coins() == static_cast<long>(Demo::kStartMoney + SecondPlayer::kOfferedMoney - ware.price) &&
               Coins() == static_cast<long>(game.GetWorld().player.money) && BagAsKept();
    });
    ThenCapture("second-player-stall", [] { return true; });
    ThenCloseTheWindowsAndLeave();
}

// The guild, apart from the walk above (each walk enters the world anew, and together they take
// long on a busy machine): whispered to, the second player opens the founding window; the founded
// guild takes it in.
class SecondPlayerGuildWalk : public SecondPlayerWalk {};

TEST_F(SecondPlayerGuildWalk, FoundedAtItsWhisperTheGuildTakesItIn)
{
    ThenEnterTheWorld();
    ThenTheSecondPlayer();
    ThenClickUnder("the second player chosen", SecondPlayer::kName, kWalkBelowName,
                   [this] { return Screen().Where(kWalkMore) != nullptr || MenuShown(); });
    ThenOpenTheMenu();
    Then("the menu's whisper", [this] { return NearestTo(kWalkWhisper, kWalkInvite) != nullptr; },
         [this] { ClickOn(NearestTo(kWalkWhisper, kWalkInvite)); });
    Then("the whisper typed", [] { return true; }, [this] {
        m_pPlayer->Type(SecondPlayer::kGuildWord);
        m_pPlayer->Key(Platform::VK_RETURN);
    });
    Then("the founding window", [this] { return Screen().Where(kWalkFound) != nullptr; }, [this] {
        m_pPlayer->Type(kWalkGuildName);
        ClickOn(Screen().Where(kWalkFound));
    });
    // Founded: the window closed, and the server answered its closing (which holds the guild's
    // requests until then) before it answered the client's question about the members.
    Then("the guild founded", [this] {
        const auto* guild = Framework::GameHandler::IGuild::IUIHandler::ms_pInstance;
        return guild != nullptr && guild->IsJoined() && Screen().Where(kWalkFound) == nullptr && Sent(0x11030004);
    });
    // The invitation goes out once the player's own member record, with his grade's rights, has
    // come and no guild request waits for its answer.
    Then("the right to invite", [] {
        const auto* guild = Framework::GameHandler::IGuild::IUIHandler::ms_pInstance;
        return guild != nullptr && guild->HasRight(Framework::GameHandler::IGuild::kInvite) &&
               !Framework::GameHandler::IsWaiting(Framework::GameHandler::E_TYPE::GUILD);
    });
    ThenOpenTheMenu();
    Then("the menu's guild invitation", [this] { return NearestTo(kWalkGuild, kWalkInvite) != nullptr; },
         [this] { ClickOn(NearestTo(kWalkGuild, kWalkInvite)); });
    Then("the second player in the guild", [] {
        const auto* guild = Framework::GameHandler::IGuild::IUIHandler::ms_pInstance;
        return guild != nullptr && guild->MemberCount() == 2;
    });
    Then("its thanks in the chat", [this] { return Screen().Shows(std::string("From Rowan:Glad to join ") + kWalkGuildName + "!"); });
    ThenCapture("second-player-guild", [] { return true; });
    // The menu once more, closed by its target's button, before the other windows.
    ThenOpenTheMenu();
    ThenClick(kWalkLess);
    ThenCloseTheWindowsAndLeave();
}

} // namespace

} // namespace EndToEnd
