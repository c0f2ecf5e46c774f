// The connection flow of the whole program (harness/program.h) on the sample data set, from the
// start menu on: the connection model and its states, the sessions to the scripted login and game
// servers over the in-memory sockets, and the pre-game scenes and windows, driven by the input's
// records with loop passes between them; the servers answer what the program asks as well. The
// input is records:
//   kind % 8 == 0  a packet the login server (kind / 8 even) or the game server (odd) sends on
//                  its newest connection: an opcode pick byte among the flow's answers, a 16-bit
//                  little-endian size and that many bytes (as many as follow, at most the
//                  packet's room) from byte 16 on
//   kind % 8 == 1  the program's newest connection to the login (kind / 8 even) or the game server
//                  is lost
//   kind % 8 == 2  a click: a pick byte among the pre-game windows' buttons
//   kind % 8 == 3  typing: a pick byte among the edits, a length byte and the text
//   kind % 8 == 4  a key pressed and released: the next byte
//   kind % 8 == 5  1 + (kind / 8) % 8 loop passes of 50 ms
//   kind % 8 == 6  one pass after the clock leaps kind / 8 seconds
//   kind % 8 == 7  the whole road from the login window to the character selection, done right,
//                  when the window shows or the flow runs a command (it may be on its way
//                  there): the road waits a little for the window
// A pass follows each record. An input runs at most kMaxPasses passes (the road's waits among
// them); the records after them are left. Every input starts at the login window with nothing
// running, after every connection of the input before was lost (the loop starts anew when the
// flow does not come back there by itself).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/modelcenter/connect/memento.h"
#include "module/network/packet.h"
#include "module/uihandler/handler/common/channelselectwnd.h"
#include "module/uihandler/handler/common/charwnd.h"
#include "module/uihandler/handler/common/modemenuwnd.h"
#include "module/uihandler/handler/common/msgboxwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/program.h"
#include "tests/support/player_hands.h"

namespace Fuzz::ConnectFlow {

namespace {

namespace Handler = Framework::UIHandler::Handler;

constexpr std::uint32_t kPassTime = 50;
// How long the road's record waits for the login window and for the character selection, in
// passes.
constexpr int kWindowPasses = 10;
constexpr int kLogInPasses = 40;
// The passes of one input's records: enough for a seed's whole road into the game.
constexpr std::uint64_t kMaxPasses = 160;

// What the servers answer in the flow, and a world packet that may come before the game.
constexpr std::uint32_t kAnswers[] = {
    0x03000001, 0x03000003, 0x03010001, 0x03010003, 0x03020001, 0x03020003, 0x02060001, 0x02040000,
    0x02040001, 0x02040002, 0x02060002, 0x02060003, 0x04000002, 0x04000003, 0x04000007, 0x04000008,
    0x050D0007, 0x05040000, 0x05050000,
};

struct Button {
    std::int32_t window;
    const char* name;
};

constexpr Button kButtons[] = {
    {Handler::Common::ModeMenuWnd::kId, "btn_game"},       {Handler::Common::ModeMenuWnd::kId, "btn_exit"},
    {Handler::Login::LoginWnd::kId, "groupbtn_1"},         {Handler::Login::LoginWnd::kId, "groupbtn_2"},
    {Handler::Login::LoginWnd::kId, "btn_login"},          {Handler::Login::LoginWnd::kId, "btn_quit"},
    {Handler::Login::LoginWnd::kId, "btn_pantheon"},       {Handler::Common::CharSelectWnd::kId, "btn_create_char"},
    {Handler::Common::CharSelectWnd::kId, "btn_logout"},   {Handler::Common::CharSelectWnd::kId, "btn_connect"},
    {Handler::Common::CharSelectWnd::kId, "btn_delete_char"}, {Handler::Common::CharSelectWnd::kId, "character_list_btn_0"},
    {Handler::Common::CharSelectWnd::kId, "character_list_btn_1"}, {Handler::Common::CharSelectWnd::kId, "character_list_btn_5"},
    {Handler::Common::CharSelectWnd::kId, "btn_list_1"},   {Handler::Common::CharSelectWnd::kId, "btn_list_4"},
    {Handler::Common::CharCreateWnd::kId, "btn_ok"},       {Handler::Common::CharCreateWnd::kId, "btn_back"},
    {Handler::Common::CharCreateWnd::kId, "btn_list_2"},   {Handler::Common::CharCreateWnd::kId, "btn_turn_left"},
    {Handler::Common::CharStartWnd::kId, "btn_briken"},    {Handler::Common::CharStartWnd::kId, "btn_loa"},
    {Handler::Common::CharStartWnd::kId, "btn_exit"},      {Handler::Common::ChannelSelectWnd::kId, "btn_channel_3"},
    {Handler::Common::ChannelSelectWnd::kId, "btn_channel_0"}, {Handler::Common::ChannelSelectWnd::kId, "btn_channel_1"},
    {Handler::Common::MsgBoxWnd::kId, "btn_yes"},          {Handler::Common::MsgBoxWnd::kId, "btn_no"},
    {Handler::Login::MessageWnd::kId, "btn_ok"},
};

constexpr Button kEdits[] = {
    {Handler::Login::LoginWnd::kId, "edt_account"},
    {Handler::Login::LoginWnd::kId, "edt_password"},
    {Handler::Common::CharCreateWnd::kId, "edit_text"},
    {Handler::Common::MsgBoxWnd::kId, "edit_text"},
};

std::uint16_t U16At(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// Whether the road may start soon: the login window shows, or the flow runs or waits for a
// command.
bool RoadOpens()
{
    const Model::Connect::Memento& flow = Program::Connection();
    return Program::ShowsLoginWindow() || flow.GetCommand() != nullptr || flow.QueuedCount() != 0;
}

std::size_t IndexOf(std::string_view window, std::string_view name, const Button* table, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (name == table[i].name && window == std::to_string(table[i].window))
            return i;
    }
    Fail("a seed names a control the table lacks");
}

} // namespace

bool Run(std::string_view input)
{
    Program& program = Program::Keep();
    program.SpaceFrames(Program::kFrameSpacing);
    if (!program.Rewind())
        Fail("the connection flow did not come back to the login window; the scene stands at \"" + Program::SceneName() + "\"");
    program.SpaceFrames(Program::kFrameSpacing);
    bool any = false;
    std::size_t at = 0;
    const std::uint64_t first = program.PassCount();
    while (at < input.size() && !program.HasQuit() && program.PassCount() - first < kMaxPasses) {
        const auto kind = static_cast<std::uint8_t>(input[at++]);
        std::uint32_t elapsed = kPassTime;
        switch (kind % 8) {
        case 0: {
            if (at + 3 > input.size())
                return any;
            const std::uint32_t opcode = kAnswers[static_cast<std::uint8_t>(input[at]) % std::size(kAnswers)];
            const std::size_t size =
                std::min<std::size_t>({U16At(input, at + 1), input.size() - at - 3, Network::kPacketSize - Network::kHeaderSize});
            const auto* body = reinterpret_cast<const std::uint8_t*>(input.data() + at + 3);
            std::unique_ptr<Network::PacketBuffer> packet(
                Network::PacketHeader::Make(opcode, static_cast<std::uint16_t>(Network::kHeaderSize + size)));
            std::copy(body, body + size, packet->bytes + Network::kHeaderSize);
            if ((kind >> 3) % 2 == 0)
                program.Login().Peer().Send(*packet);
            else
                program.Game().Peer().Send(*packet);
            at += 3 + size;
            break;
        }
        case 1: program.LoseConnection((kind >> 3) % 2 == 1); break;
        case 2:
            if (at < input.size()) {
                const Button& button = kButtons[static_cast<std::uint8_t>(input[at++]) % std::size(kButtons)];
                PlayerHands::Click(PlayerHands::OpenWindow(button.window), button.name);
            }
            break;
        case 3: {
            if (at + 2 > input.size())
                return any;
            const Button& edit = kEdits[static_cast<std::uint8_t>(input[at]) % std::size(kEdits)];
            const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(input[at + 1]), input.size() - at - 2);
            PlayerHands::Type(PlayerHands::OpenWindow(edit.window), edit.name, std::string(input.substr(at + 2, length)));
            at += 2 + length;
            break;
        }
        case 4:
            if (at < input.size())
                PlayerHands::PressKey(static_cast<std::uint8_t>(input[at++]));
            break;
        case 5:
            for (int pass = 0; pass < (kind >> 3) % 8; ++pass)
                program.Pass(kPassTime);
            break;
        case 6: elapsed += static_cast<std::uint32_t>(kind >> 3) * 1000; break;
        default:
            if (RoadOpens())
                program.LogIn(kWindowPasses, kLogInPasses);
            break;
        }
        program.Pass(elapsed);
        any = true;
    }
    return any;
}

namespace {

std::string Click(std::int32_t window, std::string_view name)
{
    return std::string{'\x02', static_cast<char>(IndexOf(std::to_string(window), name, kButtons, std::size(kButtons)))};
}

std::string Type(std::int32_t window, std::string_view name, const std::string& text)
{
    return std::string{'\x03', static_cast<char>(IndexOf(std::to_string(window), name, kEdits, std::size(kEdits))),
                       static_cast<char>(text.size())} +
           text;
}

// Passes: 1 + n of them (n below 8).
std::string Passes(int n) { return std::string(1, static_cast<char>(5 + 8 * n)); }

// A packet the server sends: the answer's pick and the bytes from 16 on.
std::string Sent(bool game, std::uint32_t opcode, const std::vector<std::uint8_t>& body)
{
    const auto pick = static_cast<char>(std::find(std::begin(kAnswers), std::end(kAnswers), opcode) - std::begin(kAnswers));
    const auto size = static_cast<std::uint16_t>(body.size());
    return std::string{static_cast<char>(game ? 8 : 0), pick, static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)} +
           std::string(body.begin(), body.end());
}

std::string LoseLogin() { return std::string(1, '\x01'); }
std::string LoseGame() { return std::string(1, '\x09'); }

} // namespace

Seeds MakeSeeds()
{
    using Handler::Common::ChannelSelectWnd;
    using Handler::Common::CharCreateWnd;
    using Handler::Common::CharSelectWnd;
    using Handler::Common::CharStartWnd;
    using Handler::Login::LoginWnd;
    const std::string wait = Passes(7) + Passes(7) + Passes(7) + Passes(7);
    const std::string login = Click(LoginWnd::kId, "groupbtn_1") + Type(LoginWnd::kId, "edt_account", "walker") +
                              Type(LoginWnd::kId, "edt_password", "secret") + Click(LoginWnd::kId, "btn_login") + wait;
    const std::string toGame = Click(ChannelSelectWnd::kId, "btn_channel_3") + Passes(2) + Click(CharSelectWnd::kId, "btn_connect") + wait +
                               wait;
    return {
        // The whole road into the game.
        login + toGame + wait,
        // Logged in, a character made, then the login server is lost on the selection.
        login + Click(CharSelectWnd::kId, "btn_create_char") + Passes(3) + Click(CharCreateWnd::kId, "btn_list_2") +
            Type(CharCreateWnd::kId, "edit_text", "Maker") + Click(CharCreateWnd::kId, "btn_ok") + Passes(2) +
            Click(CharStartWnd::kId, "btn_loa") + wait + LoseLogin() + wait,
        // Answers out of their order: a lock answer and an entry at the login, the login's answer
        // twice; the game connection lost while the lock waits; the logout.
        login + Sent(false, 0x04000002, {0, 0, 0, 0}) + Sent(false, 0x050D0007, {}) +
            Sent(false, 0x03000001, std::vector<std::uint8_t>(28, 0x31)) + Passes(3) +
            Click(ChannelSelectWnd::kId, "btn_channel_3") + Click(CharSelectWnd::kId, "btn_connect") + Passes(4) + LoseGame() + wait +
            Click(CharSelectWnd::kId, "btn_logout") + wait,
        // The road by its short record, then the exit of the selection's window.
        std::string(1, '\x07') + Click(CharSelectWnd::kId, "btn_delete_char") + Passes(3) + std::string(1, static_cast<char>(6 + 8 * 30)) +
            Click(ChannelSelectWnd::kId, "btn_channel_3") + Click(CharSelectWnd::kId, "btn_connect") + Passes(1) +
            Sent(true, 0x04000008, {7, 0}) + wait + Sent(true, 0x04000007, {}) + wait,
    };
}

} // namespace Fuzz::ConnectFlow
