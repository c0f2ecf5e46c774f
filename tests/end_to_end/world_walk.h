#pragma once
// The fixture of the short walks in the world: the installed root, the scripted servers in this
// process on the system's sockets, and the steps that take the account's ready-made character
// from the start menu into the game scene and out again through the system menu. Each walk plays
// one feature of the world between the two and keeps its screenshots.

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "end_to_end.h"
#include "tools/demo/servers.h"

class CCharSelectScene2;
namespace Framework::Article {
class IItem;
}

namespace EndToEnd {

class WorldWalk : public PlayerTest {
protected:
    // The captions on the way into the world and out: the channel, the button that enters, the
    // system menu's button on the game bar and the exit box's answer that leaves at once.
    static constexpr const char* kChannelName = "Third";
    static constexpr const char* kEnterWorld = "Enter World";
    static constexpr const char* kSystemMenu = "Options";
    static constexpr const char* kLeaveNow = "Now";
    // The account's ready-made character, the one every walk plays.
    static constexpr const char* kCharacter = "Wayfarer";
    // The NPC and the monster who stand near the start, by the names over their heads.
    static constexpr const char* kNpcName = "Old Brannock";
    static constexpr const char* kMonsterName = "Bramble Hog";
    // The target window stands at the top of the screen; a name below this line is a name plate.
    static constexpr int kBelowTheTargetWindow = 100;

    // A copy of the installed root for the walk, with the servers listening and its lists
    // pointed at them.
    void SetUp() override;
    void TearDown() override;
    // The servers answer at every input poll.
    void Serve() override;

    // Whether the start menu shows under the logo.
    bool UnderTheLogo() const;
    // Whether the login window shows its server groups.
    bool ServerGroupsShown() const;
    // Queues the step that clicks the start menu's "Play" while the logo shows above it, which
    // ends the logo as Escape does. The logo shows for a few seconds of the program's time and
    // then leads on to the login window by itself: on a busy machine it may be gone before the
    // player looks or clicks, and the step then waits for the login window.
    void ThenPlay();
    // Queues the steps from the start menu through the login to the character selection, which
    // lists the account's ready-made character.
    void ThenLogIn();
    // Queues the steps from the character selection, with the ready-made character listed, that
    // choose it and its channel and click "Enter World".
    void ThenEnterWorld();
    // Queues the steps from the start menu to the game scene, faded in, with the ready-made
    // character, the NPC's and the monster's dolls on the stage.
    void ThenEnterTheWorld();
    // Queues the step that opens the system menu by Escape. Escape takes away what is up first (a
    // window, the target), so the step presses it again, once the last press has had its frames
    // to show, until the menu shows.
    void ThenTheSystemMenu();
    // Queues the steps from the system menu's "Quit", once the menu shows: the exit asks with its
    // box, whose yes leaves the game at once and ends the program.
    void ThenQuit();
    // Queues the steps that leave the game through the system menu's exit (the program ends at
    // its yes), runs the play and checks that no captured line tells of a broken file or a failed
    // check, and keeps the screenshots taken (under TALMIRE_SCREENSHOTS), each a picture.
    void LeaveAndCheck();
    // The same, the lines of more checked with the captured ones, where each of the expected texts
    // shows exactly once and is no fault (see ExpectNoReports); more is read once the program has
    // ended.
    void LeaveAndCheck(const std::function<std::vector<std::string>()>& more, const std::vector<std::string>& expected);

    // Moves the program's clock and the game server's on by the time at once, as a busy machine
    // that held the process up that long between two of their looks at the clock would.
    void Stall(std::chrono::milliseconds time);

    // Whether the game server had a request of the opcode.
    bool Sent(std::uint32_t opcode) const;
    // Marks the program's game time; whether it has run on by the time since the mark, over a few
    // frames at least (the program's timers count game time, but what they start takes its frames
    // to show, and a busy machine draws few a second).
    void Mark();
    bool MarkedFor(std::chrono::milliseconds time) const;

    // The amounts the screen shows as "current / maximum", with the line's text.
    struct Amount {
        long current = 0;
        long maximum = 0;
        std::string text;
    };
    static bool ReadAmount(const std::string& text, Amount& amount);
    std::vector<Amount> Amounts() const;

    // The close box on the title line of the window whose title reads the text: the nearest "X"
    // right of it on the same line; none when none shows.
    std::optional<ShownText> CloseBoxOf(const std::string& title) const;
    // The nearest line right of the label's on the same line (a value the window writes beside
    // its caption); null when none shows.
    const ShownText* Beside(const std::string& label) const;
    // The whole number beside the label; -1 when none shows there.
    long ValueBeside(const std::string& label) const;
    // Where the body below a name plate the stage draws over a figure is clicked, on the screen's
    // rows.
    static int BodyY(const ShownText& plate);
    // Whether no name plate of the others stands near the plate or the body below it, where a
    // click on the body could meet the other (the monster strolls past the NPC and the second
    // player).
    bool ClearOf(const ShownText& plate, std::initializer_list<const char*> others) const;
    // Whether the player's own figure stands idle: neither walking nor striking nor fallen.
    bool PlayerStands() const;
    // The character selection, when it stands.
    static const CCharSelectScene2* Selection();
    // The item the player holds on the cursor; null when none.
    static const Framework::Article::IItem* Held();
    // Queues a click in the middle of the bag window's cell (x, y) of the page shown.
    void ClickBagCell(int x, int y);
    // How many of the servers' log lines hold the text.
    long CountLogged(const std::string& part) const;

    std::string m_Root;
    Demo::LoginServer login;
    Demo::GameServer game{login};
    std::vector<std::string> serverLines;

private:
    std::uint32_t m_dwMark = 0;
    std::uint64_t m_nMarkFrame = 0;
    std::chrono::milliseconds m_Stalled{0};  // how far the game server's clock runs ahead
};

} // namespace EndToEnd
