// Bad packets in the game, fed as the gamescene target feeds them (the whole program on the sample
// data set, the scripted game server sending), never leave the interface without its mouse. A box
// that a packet opened (an invitation from nobody the player knows) takes every click until it is
// answered, so it stays in front of every window, also of one the player opens after it; once it
// is answered by a click, a click on a window's close box closes the window.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/input.h"
#include "platform/memory_backend.h"
#include "share/packet/catalogue.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/fuzz/harness/program.h"
#include "tests/support/player_hands.h"

namespace {

using Fuzz::Program;
using Framework::UI::IWindow;

constexpr std::int32_t kBag = Framework::UIHandler::Handler::Common::InvenWnd::kId;

// Whether the game runs with no connection command pending.
bool InTheGameAtRest()
{
    Model::Connect::Memento& connection = Program::Connection();
    return connection.GetCommand() == nullptr && connection.QueuedCount() == 0 && Program::SceneName() == "SceneGame2";
}

// A press and release of the left button over the middle of the composite, as the mouse makes them.
void ClickOn(Program& program, const Framework::UI::IControl::IComposite& composite)
{
    const Framework::UI::Rect rect = composite.GetState().rect;
    const std::int32_t x = (rect.left + rect.right) / 2;
    const std::int32_t y = (rect.top + rect.bottom) / 2;
    Platform::MemoryBackend& backend = Fuzz::Installation::Get().Backend();
    // The main window, as the program names it.
    const auto screen = static_cast<Platform::WindowHandle>(
        std::strtoull(IDriverKernel::ms_pInstance->GetPropertyManager()->GetValue("WindowHandle").c_str(), nullptr, 16));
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
    if (Program::SceneName() != "SceneGame2")
        ASSERT_TRUE(program.EnterTheGame());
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

} // namespace
