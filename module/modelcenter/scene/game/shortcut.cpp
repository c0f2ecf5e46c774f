#include "module/gamehandler/emotimotion.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/helpdialog.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/quest.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/windowtoggle.h"
#include "module/modelcenter/scene/game/shortcut.h"

#include <map>

#include "module/controller/message/inputmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/ui/uihandler.h"
#include "module/uihandler/handlers.h"

namespace Framework::Model::Scene::Game::Shortcut {

namespace {

namespace Key {
constexpr std::uint32_t kEscape = 27;
constexpr std::uint32_t kPageUp = 33;
constexpr std::uint32_t kPageDown = 34;
constexpr std::uint32_t kLeft = 37;
constexpr std::uint32_t kUp = 38;
constexpr std::uint32_t kRight = 39;
constexpr std::uint32_t kDown = 40;
constexpr std::uint32_t kA = 'A';
constexpr std::uint32_t kC = 'C';
constexpr std::uint32_t kD = 'D';
constexpr std::uint32_t kG = 'G';
constexpr std::uint32_t kH = 'H';
constexpr std::uint32_t kK = 'K';
constexpr std::uint32_t kM = 'M';
constexpr std::uint32_t kP = 'P';
constexpr std::uint32_t kQ = 'Q';
constexpr std::uint32_t kS = 'S';
constexpr std::uint32_t kW = 'W';
constexpr std::uint32_t kF12 = 123;
} // namespace Key

// Radians of camera turn, and zoom steps, per millisecond a key is held.
constexpr float kCameraRate = 0.001f;

namespace GH = Framework::GameHandler;
using Toggle = GH::IWindowToggle;

bool IsShown(const Toggle* window) { return window != nullptr && window->IsShown(); }

void Show(Toggle* window)
{
    if (window != nullptr)
        window->Show();
}

void Hide(Toggle* window)
{
    if (window != nullptr)
        window->Hide();
}

// Hides the window when it is shown, else shows it.
void Flip(Toggle* window)
{
    if (IsShown(window))
        Hide(window);
    else
        Show(window);
}

// The character information, skill and emotion windows open one at a time: the key's own window
// opens when none of the three is shown or when one of the others alone is (which closes), and
// closes when it alone is shown. Any other combination is left as it is.
void FlipCharacterWindow(Toggle* own, Toggle* first, Toggle* second)
{
    const bool ownShown = IsShown(own);
    const bool firstShown = IsShown(first);
    const bool secondShown = IsShown(second);
    if (ownShown) {
        if (!firstShown && !secondShown)
            Hide(own);
        return;
    }
    if (firstShown && secondShown)
        return;
    if (firstShown)
        Hide(first);
    else if (secondShown)
        Hide(second);
    Show(own);
}

// Flips the big map and tells the minimap window which of its buttons to show.
void FlipBigmap()
{
    GH::IMinimap::IUIHandler* minimap = GH::IMinimap::IUIHandler::ms_pInstance;
    if (minimap != nullptr) {
        if (minimap->IsBigmapOpen())
            minimap->HideBigmap();
        else
            minimap->ShowBigmap();
    }
    const bool open = minimap != nullptr && minimap->IsBigmapOpen();
    PostMessageToKernel(new GH::Message::Minimap::BigmapButton(open ? 0 : 1));
}

// Offers Escape to the windows' handlers from the front window back (of windows with one depth
// the first registered); when none takes it, the system window opens or closes.
void Escape()
{
    if (auto* windows = Framework::UI::IWindow::IReference::ms_pInstance) {
        std::map<std::uint32_t, Framework::UI::IWindow*> byDepth;
        for (Framework::UI::IWindow* window = windows->First(); window != nullptr; window = windows->Next())
            byDepth.emplace(window->GetDepth(), window);
        for (auto it = byDepth.rbegin(); it != byDepth.rend(); ++it) {
            Framework::UI::IUIHandler* handler = it->second->GetHandler();
            if (handler != nullptr && handler->OnClose())
                return;
        }
    }
    const auto* registry = Framework::UI::IUIHandler::IReference::ms_pInstance;
    if (registry != nullptr && registry->IsShown(Framework::UI::IUIHandler::IReference::kSystemWindow))
        PostMessageToKernel(new GH::Message::SystemWnd::HideUI());
    else
        PostMessageToKernel(new GH::Message::SystemWnd::ShowUI());
}

} // namespace

bool Game::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case CKeyDownMsg::kType:
        return OnKeyDown(static_cast<const CKeyDownMsg*>(message)->m_dwKey);
    case CKeyUpMsg::kType:
        return OnKeyUp(static_cast<const CKeyUpMsg*>(message)->m_dwKey);
    case CCharEscapeMsg::kType: {
        // While a box asks, the keys stay with it and only the typed Escape arrives: it answers
        // the box as Escape does everywhere else.
        const auto* modal = GH::IModal::IReference::ms_pInstance;
        if (modal == nullptr || !modal->IsBoxOpen())
            return false;
        Escape();
        return true;
    }
    case CTimeMsg::kType:
        OnTick(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
        return false;
    default:
        return false;
    }
}

bool Game::OnKeyDown(std::uint32_t key)
{
    switch (key) {
    case Key::kEscape:
        Escape();
        return true;
    case Key::kPageUp:
        m_nZoom = kZoomIn;
        return false;
    case Key::kPageDown:
        m_nZoom = kZoomOut;
        return false;
    case Key::kLeft:
        m_nHorizontal = kLeft;
        return false;
    case Key::kUp:
        m_nVertical = kUp;
        return false;
    case Key::kRight:
        m_nHorizontal = kRight;
        return false;
    case Key::kDown:
        m_nVertical = kDown;
        return false;
    case Key::kA:
        Steer(m_nStrafe, kFirst);
        return true;
    case Key::kD:
        Steer(m_nStrafe, kSecond);
        return true;
    case Key::kW:
        Steer(m_nForward, kFirst);
        return true;
    case Key::kS:
        Steer(m_nForward, kSecond);
        return true;
    case Key::kC:
        FlipCharacterWindow(GH::IPCInfo::IUIHandler::ms_pInstance, GH::ISkill::IUIHandler::ms_pInstance,
                            GH::IEmotiMotion::IUIHandler::ms_pInstance);
        return true;
    case Key::kK:
        FlipCharacterWindow(GH::ISkill::IUIHandler::ms_pInstance, GH::IPCInfo::IUIHandler::ms_pInstance,
                            GH::IEmotiMotion::IUIHandler::ms_pInstance);
        return true;
    case Key::kG:
        Flip(GH::IGuild::IUIHandler::ms_pInstance);
        return true;
    case Key::kP:
        Flip(GH::IParty::IUIHandler::ms_pInstance);
        return true;
    case Key::kQ:
        Flip(GH::IQuest::IUIHandler::ms_pInstance);
        return true;
    case Key::kH:
        Flip(GH::IHelpDialog::IUIHandler::ms_pInstance);
        return true;
    case Key::kM:
        FlipBigmap();
        return true;
    case Key::kF12:
        if (IDriverKernel::ms_pInstance != nullptr)
            IDriverKernel::ms_pInstance->ExecuteConsole("rc_capture");
        return true;
    default:
        return false;
    }
}

bool Game::OnKeyUp(std::uint32_t key)
{
    // Releasing a key clears its state only while that key is the one in force.
    const auto release = [](std::int32_t& state, std::int32_t held, std::int32_t cleared) {
        if (state == held)
            state = cleared;
    };
    switch (key) {
    case Key::kPageUp:
        release(m_nZoom, kZoomIn, kNoZoom);
        return false;
    case Key::kPageDown:
        release(m_nZoom, kZoomOut, kNoZoom);
        return false;
    case Key::kLeft:
        release(m_nHorizontal, kLeft, kNoHorizontal);
        return false;
    case Key::kRight:
        release(m_nHorizontal, kRight, kNoHorizontal);
        return false;
    case Key::kUp:
        release(m_nVertical, kUp, kNoVertical);
        return false;
    case Key::kDown:
        release(m_nVertical, kDown, kNoVertical);
        return false;
    case Key::kA:
        if (m_nStrafe == kFirst)
            Steer(m_nStrafe, kNone);
        return true;
    case Key::kD:
        if (m_nStrafe == kSecond)
            Steer(m_nStrafe, kNone);
        return true;
    case Key::kW:
        if (m_nForward == kFirst)
            Steer(m_nForward, kNone);
        return true;
    case Key::kS:
        if (m_nForward == kSecond)
            Steer(m_nForward, kNone);
        return true;
    default:
        return false;
    }
}

void Game::OnTick(std::uint32_t elapsed) const
{
    C3DCamera* camera = EnvironmentCamera();
    if (camera == nullptr)
        return;
    const float amount = static_cast<float>(elapsed) * kCameraRate;
    // State 1 turns, tilts or zooms one way, state 2 the other.
    const auto signedAmount = [amount](std::int32_t state) { return state == 1 ? -amount : amount; };
    if (m_nHorizontal != kNoHorizontal)
        camera->RotateHorizontal(signedAmount(m_nHorizontal));
    if (m_nVertical != kNoVertical)
        camera->RotateVertical(signedAmount(m_nVertical));
    if (m_nZoom != kNoZoom)
        camera->Zoom(-signedAmount(m_nZoom));
}

void Game::Steer(std::int32_t& axis, std::int32_t state)
{
    axis = state;
    PostMessageToKernel(new ::Model::Message::User::Move(m_nForward * 3 + m_nStrafe));
}

} // namespace Framework::Model::Scene::Game::Shortcut
