// Bad packets in the game, fed as the gamescene target feeds them (the whole program on the sample
// data set, the scripted game server sending), never leave the interface without its mouse. A box
// that a packet opened (an invitation from nobody the player knows) takes every click until it is
// answered, so it stays in front of every window, also of one the player opens after it; once it
// is answered by a click, a click on a window's close box closes the window. After a flood of every
// game packet, the keys, the close boxes and the tool bar's buttons still work.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/sketch.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/network/packet.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/common/questwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "module/uihandler/handler/maintoolbar/provider.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/input.h"
#include "platform/memory_backend.h"
#include "sampledata.h"
#include "share/packet/actionrecord.h"
#include "share/packet/catalogue.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/fuzz/harness/packets.h"
#include "tests/fuzz/harness/program.h"
#include "tests/support/player_hands.h"

namespace {

using Fuzz::Program;
using Framework::UI::IWindow;

constexpr std::int32_t kBag = Framework::UIHandler::Handler::Common::InvenWnd::kId;
constexpr std::int32_t kQuest = Framework::UIHandler::Handler::Common::QuestWnd::kId;
constexpr std::int32_t kToolBar = Framework::UIHandler::Handler::MainToolBar::Provider::kId;

// Whether the game runs with no connection command pending.
bool InTheGameAtRest()
{
    Model::Connect::Memento& connection = Program::Connection();
    return connection.GetCommand() == nullptr && connection.QueuedCount() == 0 && Program::SceneName() == "SceneGame2";
}

// The main window, as the program names it.
Platform::WindowHandle Screen()
{
    return static_cast<Platform::WindowHandle>(
        std::strtoull(IDriverKernel::ms_pInstance->GetPropertyManager()->GetValue("WindowHandle").c_str(), nullptr, 16));
}

// A press and release of the left button over the middle of the composite, as the mouse makes them.
void ClickOn(Program& program, const Framework::UI::IControl::IComposite& composite)
{
    const Framework::UI::Rect rect = composite.GetState().rect;
    const std::int32_t x = (rect.left + rect.right) / 2;
    const std::int32_t y = (rect.top + rect.bottom) / 2;
    Platform::MemoryBackend& backend = Fuzz::Installation::Get().Backend();
    const Platform::WindowHandle screen = Screen();
    backend.QueueInput(screen, Platform::WM_MOUSEMOVE, 0, Platform::MakeLParam(x, y));
    program.Pass();
    backend.QueueInput(screen, Platform::WM_LBUTTONDOWN, Platform::MK_LBUTTON, Platform::MakeLParam(x, y));
    program.Pass();
    backend.QueueInput(screen, Platform::WM_LBUTTONUP, 0, Platform::MakeLParam(x, y));
    program.Pass();
}

// Whether the window is drawn over every other shown window.
bool InFront(IWindow& front)
{
    IWindow::IReference& windows = *IWindow::IReference::ms_pInstance;
    for (IWindow* window = windows.First(); window != nullptr; window = windows.Next()) {
        if (window != &front && window->GetComposite() != nullptr && window->GetComposite()->GetState().visible &&
            window->GetDepth() > front.GetDepth())
            return false;
    }
    return true;
}

TEST(PacketFloodTest, ABoxABadPacketOpensStaysInFrontOfWindowsOpenedAfterItAndClicksGoOn)
{
    Program& program = Program::Keep();
    if (Program::SceneName() != "SceneGame2") {
        ASSERT_TRUE(program.EnterTheGame());
    }
    ASSERT_TRUE(program.RunUntil(InTheGameAtRest, 400));

    // Invitations from nobody the player knows, with names of noise: each opens a box.
    struct Case {
        const char* what;
        std::uint32_t opcode;
        std::vector<std::uint8_t> body;
    };
    const Case cases[] = {
        {"a trade invitation", TRADEPACKETS::SN_Invite, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0xE2, 0x9C, 0x93, 0x7F, 0x01}},
        {"a party invitation", PARTYSETUPPACKETS::SN_Invite, {3, 2, 1, 0, 'a', 'b', 'c', 0xC3, 0xA9, 'x'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (PlayerHands::OpenWindow(kBag) != nullptr)
            PlayerHands::PressKey('I');
        ASSERT_TRUE(program.RunUntil([] { return PlayerHands::OpenWindow(kBag) == nullptr; }, 50));
        // Noise of the same kind before and after the one that is read whole.
        for (int round = 0; round < 3; ++round) {
            program.Game().Send(c.opcode, round == 1 ? c.body : std::vector<std::uint8_t>(c.body.begin(), c.body.begin() + round));
            program.Pass();
        }
        ASSERT_TRUE(program.RunUntil([] { return IWindow::IReference::ms_pInstance->GetModal() != nullptr; }, 50));
        IWindow& box = *IWindow::IReference::ms_pInstance->GetModal();

        // The player opens the bag while the box waits: the box stays in sight.
        PlayerHands::PressKey('I');
        ASSERT_TRUE(program.RunUntil([] { return PlayerHands::OpenWindow(kBag) != nullptr; }, 50));
        EXPECT_TRUE(InFront(box)) << "the box is hidden behind the bag";

        // The box is answered by a click on its last button (the refusal where it has two), then
        // the bag's close box closes the bag.
        ASSERT_NE(box.GetHandler(), nullptr);
        const Framework::UI::IControl::IComposite* answer = Framework::UIHandler::Handler::FindComposite(*box.GetHandler(), "btn_no");
        if (answer == nullptr)
            answer = Framework::UIHandler::Handler::FindComposite(*box.GetHandler(), "btn_yes");
        ASSERT_NE(answer, nullptr);
        ClickOn(program, *answer);
        ASSERT_TRUE(program.RunUntil([] { return IWindow::IReference::ms_pInstance->GetModal() == nullptr; }, 50))
            << "a click on the box's button did not answer it";
        Framework::UI::IUIHandler* bag = PlayerHands::OpenWindow(kBag);
        ASSERT_NE(bag, nullptr);
        const Framework::UI::IControl::IComposite* close = Framework::UIHandler::Handler::FindComposite(*bag, "btn_exit");
        ASSERT_NE(close, nullptr);
        ClickOn(program, *close);
        EXPECT_TRUE(program.RunUntil([] { return PlayerHands::OpenWindow(kBag) == nullptr; }, 50))
            << "a click on the bag's close box did not close it";
    }
    Program::Release();
}

// A press and release of the key on the main window, as the keyboard makes them.
void PressKeyOnScreen(Program& program, std::uint32_t key)
{
    Platform::MemoryBackend& backend = Fuzz::Installation::Get().Backend();
    backend.QueueInput(Screen(), Platform::WM_KEYDOWN, key, 1);
    program.Pass();
    backend.QueueInput(Screen(), Platform::WM_KEYUP, key, 1 | 3u << 30);
    program.Pass();
}

// A click on the named button of the open window of the id, with the mouse; false when the window
// or its button is not there.
bool ClickButton(Program& program, std::int32_t windowId, const std::string& button)
{
    Framework::UI::IUIHandler* window = PlayerHands::OpenWindow(windowId);
    const Framework::UI::IControl::IComposite* composite =
        window != nullptr ? Framework::UIHandler::Handler::FindComposite(*window, button) : nullptr;
    if (composite == nullptr)
        return false;
    ClickOn(program, *composite);
    return true;
}

// A game server's packet of the opcode with the payload.
struct Sent {
    std::uint32_t opcode;
    std::vector<std::uint8_t> body;
};

void PutU16(std::vector<std::uint8_t>& body, std::size_t at, std::uint16_t value)
{
    body[at] = static_cast<std::uint8_t>(value);
    body[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& body, std::size_t at, std::uint32_t value)
{
    PutU16(body, at, static_cast<std::uint16_t>(value));
    PutU16(body, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// Packets that are read whole but carry values the game does not hold: the player respawns or is
// sent to maps the map list lacks (and, as the game does, to the start map), dies, and gets a
// fortune of money and level after level.
// Offsets are of the payload (packet offset - 16).
std::vector<Sent> WellFormedOddities(std::uint32_t self)
{
    std::vector<Sent> packets;
    for (const std::uint16_t map : {std::uint16_t{0}, std::uint16_t{0x7A7A}, SampleData::kStartMap}) {
        std::vector<std::uint8_t> respawn(24, 0);
        PutU32(respawn, 8, 5000);
        PutU32(respawn, 12, 5000);
        PutU16(respawn, 16, map);
        PutU16(respawn, 18, 0x4321);
        PutU16(respawn, 20, 0x8765);
        packets.push_back({CHARACTERPACKETS::SA_Respawn, respawn});
        std::vector<std::uint8_t> change(12, 0);
        PutU16(change, 4, map);
        PutU16(change, 6, 0x1234);
        PutU16(change, 8, 0xFEDC);
        packets.push_back({MAPPACKETS::SN_MapChange, change});
        packets.push_back({TELEPORTPACKETS::SA_Select, change});
    }
    // The player killed by a monster.
    std::vector<std::uint8_t> death(36, 0);
    PutU32(death, 0, 0x03000777);
    PutU32(death, 8, self);
    PutU32(death, 12, 100000);
    Packet::ActionRecord dead;
    Packet::ActionRecord::InitDead(dead, 0, 0);
    std::copy(dead.byData, dead.byData + dead.GetLength(), death.begin() + 17);
    packets.push_back({0x06000005, death});
    // A billion of money, and levels.
    std::vector<std::uint8_t> money(5, 0);
    PutU32(money, 0, 1000000000);
    packets.push_back({MONEYPACKETS::SA_Drop, money});
    for (int level = 0; level < 9; ++level) {
        std::vector<std::uint8_t> up(16, 0);
        PutU32(up, 0, self);
        packets.push_back({POINTPACKETS::SN_LevelUp, up});
    }
    return packets;
}

// In the game, with the bag, the quest, party, help, system and character windows open, every game
// packet the catalogue names arrives with bodies of noise of several lengths and with whole bodies
// of random values (some naming the player where an actor's id stands: a trade opened with nobody
// in view, among others), mixed with packets that are read whole but send the player to maps that
// do not exist (and to the start map, which leaves the game scene and enters it again), kill him
// and give money and levels. Then the player answers what asks an answer, and the bag key opens
// the bag, its close box closes it, a tool-bar button opens its window and its close box closes it.
TEST(PacketFloodTest, AFloodOfEveryGamePacketInTheGameLeavesTheKeysAndTheMouseWorking)
{
    Program& program = Program::Keep();
    program.SpaceFrames(Program::kFrameSpacing);
    if (Program::SceneName() != "SceneGame2") {
        ASSERT_TRUE(program.EnterTheGame());
    }
    ASSERT_TRUE(program.RunUntil(InTheGameAtRest, 400));
    ASSERT_TRUE(program.RunUntil([] { return PlayerHands::OpenWindow(kToolBar) != nullptr; }, 50));
    for (const char* button : {"btn_inv", "btn_quest", "btn_party", "btn_help", "btn_system", "btn_char"}) {
        EXPECT_TRUE(PlayerHands::Click(PlayerHands::OpenWindow(kToolBar), button)) << button;
        program.Pass();
    }

    const std::uint32_t self = program.Game().objectId;
    std::vector<Sent> flood;
    std::uint32_t noise = 20261217;
    const auto Noise = [&noise](std::size_t size) {
        std::vector<std::uint8_t> body(size);
        for (std::uint8_t& byte : body) {
            noise = noise * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(noise >> 16);
        }
        return body;
    };
    constexpr std::size_t kRoom = Network::kPacketSize - Network::kHeaderSize;
    for (const std::uint32_t opcode : Fuzz::CatalogueOpcodes()) {
        for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{11}, std::size_t{40}})
            flood.push_back({opcode, Noise(size)});
        for (const std::size_t idAt : {std::size_t{0}, std::size_t{4}, std::size_t{8}, kRoom}) {
            std::vector<std::uint8_t> body = Noise(kRoom);
            if (idAt < kRoom)
                PutU32(body, idAt, self);
            flood.push_back({opcode, body});
        }
    }
    const std::vector<Sent> oddities = WellFormedOddities(self);
    for (std::size_t at = 0; at < oddities.size(); ++at)
        flood.insert(flood.begin() + static_cast<std::ptrdiff_t>((at + 1) * flood.size() / (oddities.size() + 1)), oddities[at]);
    for (const Sent& packet : flood) {
        program.Game().Send(packet.opcode, packet.body);
        program.Pass();
    }
    // The oddities once more, last: nothing the flood did after them makes up for them.
    for (const Sent& packet : oddities) {
        program.Game().Send(packet.opcode, packet.body);
        program.Pass();
    }
    ASSERT_TRUE(program.RunUntil(InTheGameAtRest, 400)) << "the game did not come to rest; the scene is \"" << Program::SceneName() << "\"";

    // The player answers every box that waits for an answer, with its last button.
    IWindow::IReference& windows = *IWindow::IReference::ms_pInstance;
    for (int box = 0; box < 20 && windows.GetModal() != nullptr; ++box) {
        IWindow& modal = *windows.GetModal();
        ASSERT_NE(modal.GetHandler(), nullptr);
        const Framework::UI::IControl::IComposite* answer = Framework::UIHandler::Handler::FindComposite(*modal.GetHandler(), "btn_no");
        if (answer == nullptr)
            answer = Framework::UIHandler::Handler::FindComposite(*modal.GetHandler(), "btn_yes");
        ASSERT_NE(answer, nullptr);
        ClickOn(program, *answer);
        program.RunUntil([&] { return windows.GetModal() != &modal; }, 20);
    }
    ASSERT_EQ(windows.GetModal(), nullptr) << "a box keeps waiting after its answers";

    // The bag key closes and opens the bag, its close box closes it.
    if (PlayerHands::OpenWindow(kBag) != nullptr)
        PressKeyOnScreen(program, 'I');
    EXPECT_TRUE(program.RunUntil([] { return PlayerHands::OpenWindow(kBag) == nullptr; }, 20)) << "the bag key did not close the bag";
    PressKeyOnScreen(program, 'I');
    ASSERT_TRUE(program.RunUntil([] { return PlayerHands::OpenWindow(kBag) != nullptr; }, 20)) << "the bag key did not open the bag";
    ASSERT_TRUE(ClickButton(program, kBag, "btn_exit"));
    EXPECT_TRUE(program.RunUntil([] { return PlayerHands::OpenWindow(kBag) == nullptr; }, 20))
        << "a click on the bag's close box did not close it";

    // The tool bar's quest button opens the quests (closed by their close box when they are open),
    // and their close box closes them.
    const auto closeQuests = [&] {
        ASSERT_TRUE(ClickButton(program, kQuest, "btn_exit"));
        EXPECT_TRUE(program.RunUntil([] { return PlayerHands::OpenWindow(kQuest) == nullptr; }, 20))
            << "a click on the quests' close box did not close them";
    };
    if (PlayerHands::OpenWindow(kQuest) != nullptr)
        closeQuests();
    ASSERT_TRUE(ClickButton(program, kToolBar, "btn_quest"));
    ASSERT_TRUE(program.RunUntil([] { return PlayerHands::OpenWindow(kQuest) != nullptr; }, 20))
        << "a click on the tool bar's quest button did not open the quests";
    closeQuests();
    Program::Release();
}

// The environment parts of the frame the stage would draw now.
struct Backdrop {
    std::uint32_t sky = 0;
    bool map = false;
    float fogStart = 0.0f, fogEnd = 0.0f;
    std::uint8_t bloom = 0, lensFlare = 0;
    std::size_t meshes = 0, sprites = 0;

    bool operator==(const Backdrop&) const = default;
};

Backdrop DrawnBackdrop()
{
    SFrameDescription frame;
    Framework::DollStage::Sketch::CSketchBook::ms_pInstance->Collect(frame);
    return {frame.skyType, frame.mapGeometry.map != nullptr, frame.fog.start, frame.fog.end, frame.bloom.enabled, frame.lensFlare,
            frame.meshes.size(), frame.sprites.size()};
}

std::string Describe(const Backdrop& b)
{
    return "sky " + std::to_string(b.sky) + ", map " + std::to_string(b.map) + ", fog " + std::to_string(b.fogStart) + " to " +
           std::to_string(b.fogEnd) + ", bloom " + std::to_string(b.bloom) + ", lens flare " + std::to_string(b.lensFlare) +
           ", meshes " + std::to_string(b.meshes) + ", sprites " + std::to_string(b.sprites);
}

// The login window while the login scene is current; null otherwise.
Framework::UIHandler::Handler::Login::LoginWnd* LoginWindow()
{
    const auto* scene = dynamic_cast<const CLoginScene*>(Program::Connection().GetScene());
    return scene != nullptr ? scene->GetLoginWnd() : nullptr;
}

// The player logs in from the login window and the program waits until the login server holds
// its connection (or the login scene is left); whether the login scene has the connection.
bool ConnectFromTheLoginWindow(Program& program)
{
    auto* login = LoginWindow();
    if (login == nullptr)
        return false;
    PlayerHands::Click(login, "groupbtn_" + std::to_string(SampleData::kGroup));
    PlayerHands::Type(login, "edt_account", "flood");
    PlayerHands::Type(login, "edt_password", "flood-word");
    PlayerHands::Click(login, "btn_login");
    program.RunUntil([&] { return program.Login().Peer().ConnectionCount() > 0 || LoginWindow() == nullptr; }, 100);
    return LoginWindow() != nullptr && program.Login().Peer().ConnectionCount() > 0;
}

// The login scene shows its own black backdrop: the game's world, map, weather and time-of-day
// packets that reach it on the login connection draw no sky, fog, map or weather into it.
// One part of the opcodes below (those whose place in the list is the part, counting by parts),
// so that the parts run side by side as entries of their own.
void FloodTheLogin(std::size_t part, std::size_t parts)
{
    Program& program = Program::Keep();
    ASSERT_TRUE(program.Rewind());
    const Backdrop black = DrawnBackdrop();
    EXPECT_EQ(black.sky, 0u);
    EXPECT_FALSE(black.map);

    // Every game packet the catalogue names, and the answers of the login flow, with 40 bytes of
    // noise for a body: each sent on the login connection while the login scene is current. The
    // login server's answer that ends the login is left out, so that the scene stays; a connection
    // that ends is opened again from the login window.
    std::vector<std::uint32_t> opcodes = Fuzz::CatalogueOpcodes();
    for (const std::uint32_t flow : {0x03000003u, 0x03010001u, 0x03010003u, 0x03020001u, 0x03020003u, 0x02040000u, 0x02040001u,
                                     0x02040002u, 0x02060001u, 0x02060002u, 0x02060003u, 0x04000002u, 0x04000003u, 0x04000007u,
                                     0x04000008u})
        opcodes.push_back(flow);
    std::uint32_t noise = 7;
    std::size_t delivered = 0;
    constexpr std::size_t size = 40;
    std::vector<std::uint32_t> mine;
    for (std::size_t at = part; at < opcodes.size(); at += parts)
        mine.push_back(opcodes[at]);
    for (const std::uint32_t opcode : mine) {
        if (LoginWindow() == nullptr) {
            ASSERT_TRUE(program.Rewind());
        }
        for (int attempt = 0; attempt < 3 && program.Login().Peer().ConnectionCount() == 0; ++attempt) {
            if (LoginWindow() == nullptr) {
                ASSERT_TRUE(program.Rewind());
            }
            ConnectFromTheLoginWindow(program);
        }
        std::unique_ptr<Network::PacketBuffer> packet(
            Network::PacketHeader::Make(opcode, static_cast<std::uint16_t>(Network::kHeaderSize + size)));
        for (std::size_t at = 0; at < size; ++at) {
            noise = noise * 1103515245u + 12345u;
            packet->bytes[Network::kHeaderSize + at] = static_cast<std::uint8_t>(noise >> 16);
        }
        if (program.Login().Peer().Send(*packet))
            ++delivered;
        program.Pass();
        if (LoginWindow() == nullptr)
            continue;
        const Backdrop now = DrawnBackdrop();
        ASSERT_EQ(now, black) << "after the packet 0x" << std::hex << opcode << " the login scene draws " << Describe(now);
    }
    EXPECT_GT(delivered, mine.size() / 2) << "the packets did not reach the login scene";
    Program::Release();
}

TEST(LoginFloodFirstPart, GamePacketsAtTheLoginDrawNoEnvironmentIntoTheLoginScene) { FloodTheLogin(0, 3); }
TEST(LoginFloodSecondPart, GamePacketsAtTheLoginDrawNoEnvironmentIntoTheLoginScene) { FloodTheLogin(1, 3); }
TEST(LoginFloodThirdPart, GamePacketsAtTheLoginDrawNoEnvironmentIntoTheLoginScene) { FloodTheLogin(2, 3); }

} // namespace
