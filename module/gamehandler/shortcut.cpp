/*
 * Turns key presses into actions of the chat, the main toolbar, the inventory and the automatic
 * pickup. Each handler looks only at its own keys and returns false for the others, leaving them
 * to the rest of the chain. A key it knows counts as taken even when the feature behind it is
 * absent, except for the pickup key, which depends on the pickup's own answer. Only the chat
 * handler reacts to a key release and keeps state here, the bubble toggle.
 */
#include "module/gamehandler/shortcut.h"

#include <cstdint>

#include "module/controller/message/inputmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/autopickup.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/trade.h"
#include "module/ui/control.h"
#include "module/ui/uihandler.h"
#include "module/uihandler/handlers.h"

namespace Framework::GameHandler {

namespace {

constexpr std::uint32_t kEnter = 13;
constexpr std::uint32_t kAlt = 18;
constexpr std::uint32_t kTab = 9;
constexpr std::uint32_t kSpace = 32;
constexpr std::uint32_t kKeyI = 73;
constexpr std::uint32_t kKeyR = 82;
constexpr std::uint32_t kKeyV = 86;
constexpr std::uint32_t kF1 = 112;
constexpr std::uint32_t kF3 = 114;
constexpr std::int32_t kMessageBoxWindow = 5;

// The key of a key-down message, or false.
bool KeyDown(const Framework::System::IMessage* message, std::uint32_t& key)
{
    // The key is written only on success; callers start it at 0 and leave on false.
    if (message == nullptr || message->GetType() != CKeyDownMsg::kType)
        return false;
    key = static_cast<const CKeyDownMsg*>(message)->m_dwKey;
    return true;
}

// The open message box answers as its enabled "btn_yes" would; true when the box is open.
bool ConfirmMessageBox()
{
    const Framework::UI::IUIHandler::IReference* windows = Framework::UI::IUIHandler::IReference::ms_pInstance;
    if (windows == nullptr || !windows->IsShown(kMessageBoxWindow))
        return false;
    Framework::UI::IUIHandler* box = windows->Find(kMessageBoxWindow);
    Framework::UI::IWindow* window = box != nullptr ? box->GetWindow() : nullptr;
    const Framework::UI::IControl::IComposite* yes = window != nullptr ? window->FindByName("btn_yes") : nullptr;
    // A found button implies a non-null box, so the call needs no test of its own. A missing or
    // disabled button presses nothing, yet the function still returns true, so Enter does not open
    // the chat input while the box is up.
    if (yes != nullptr && yes->IsEnabled())
        box->OnEvent(Framework::UI::IControl::kButton, "btn_yes", 1, 0);
    return true;
}

} // namespace

bool Chat::Shortcut::OnMessage(Framework::System::IMessage* message)
{
    // Of the key releases only Alt matters: it ends what its key-down began, with 1, 1 posted on
    // press and 1, 0 on release.
    if (message != nullptr && message->GetType() == CKeyUpMsg::kType) {
        if (static_cast<const CKeyUpMsg*>(message)->m_dwKey != kAlt)
            return false;
        PostMessageToKernel(new Message::Chat::BubbleVisible(1, 0));
        return true;
    }
    std::uint32_t key = 0;
    if (!KeyDown(message, key))
        return false;
    switch (key) {
    case kEnter:
        if (!ConfirmMessageBox() && IChat::IUIHandler::ms_pInstance != nullptr)
            IChat::IUIHandler::ms_pInstance->EnableInput();
        return true;
    case kAlt: PostMessageToKernel(new Message::Chat::BubbleVisible(1, 1)); return true;
    case kKeyV:
        // V flips a lasting setting and posts it with a first argument of 0, which keeps it apart
        // from the held Alt, posted with 1.
        m_bBubbles = !m_bBubbles;
        PostMessageToKernel(new Message::Chat::BubbleVisible(0, m_bBubbles ? 1 : 0));
        return true;
    default: return false;
    }
}

bool MainToolBar::Shortcut::OnMessage(Framework::System::IMessage* message)
{
    std::uint32_t key = 0;
    if (!KeyDown(message, key))
        return false;
    if (key == kKeyR) {
        PostMessageToKernel(new Message::MainToolBar::PressRun());
        return true;
    }
    // This range test keeps the unsigned subtraction below within 0 to 2: F2 is 113, so it uses
    // kFirstBeltPlace + 1.
    if (key < kF1 || key > kF3)
        return false;
    if (IMainToolBar::IUIHandler::ms_pInstance != nullptr)
        IMainToolBar::IUIHandler::ms_pInstance->UseBeltItem(IMainToolBar::kFirstBeltPlace + (key - kF1));
    return true;
}

bool Inven::Shortcut::OnMessage(Framework::System::IMessage* message)
{
    std::uint32_t key = 0;
    if (!KeyDown(message, key) || (key != kTab && key != kKeyI))
        return false;
    IInven::IUIHandler* inventory = IInven::IUIHandler::ms_pInstance;
    if (inventory == nullptr)
        return true;
    if (key == kTab) {
        // Set 0 changes to 1 and any other set to 0. This comes before the trade test, so Tab also
        // works during a trade.
        inventory->CQSwap_Weapon(inventory->GetWeaponSet() == 0 ? 1 : 0);
        return true;
    }
    if (ITrade::IUIHandler::ms_pInstance != nullptr && ITrade::IUIHandler::ms_pInstance->InTrade())
        return true;
    if (inventory->IsWindowShown() != 0)
        inventory->HideWindow();
    else
        inventory->ShowWindow();
    return true;
}

bool AutoPickup::Shortcut::OnMessage(Framework::System::IMessage* message)
{
    std::uint32_t key = 0;
    if (!KeyDown(message, key) || key != kSpace)
        return false;
    // Space is taken only when Pickup returns true; otherwise it stays available to the next
    // handler.
    return IAutoPickup::IHandler::ms_pInstance != nullptr && IAutoPickup::IHandler::ms_pInstance->Pickup();
}

} // namespace Framework::GameHandler
