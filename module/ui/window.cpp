/*
 * Routes interface messages and keeps the windows' front-to-back order. Handler is the entry: it
 * sends focus messages to the composite holding the keyboard focus and other messages to the
 * registry, then offers what was not taken to the shortcuts. Reference lists the registered
 * windows without owning them and hands out rising layers from one counter, so the window raised
 * last gets the highest. Factory makes windows with fresh ids and builds them from layout scripts.
 * The focus is remembered as an id and looked up again at each use, so a composite that has gone
 * is simply not found.
 */
#include "module/ui/window.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/ui/control/composite.h"
#include "module/ui/message.h"
#include "module/ui/uihandler.h"
#include "module/ui/window/provider.h"
#include "platform/debug.h"

namespace Framework::UI {

bool IWindow::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    // Without a handler the answer is false, so the event counts as not taken and can be offered
    // further.
    IUIHandler* handler = GetHandler();
    return handler != nullptr && handler->OnEvent(type, name, subtype, parameter);
}

bool IWindow::OnControlEvent(IControl::IEvent* event)
{
    IUIHandler* handler = GetHandler();
    return handler != nullptr && handler->OnControlEvent(event);
}

} // namespace Framework::UI

namespace Framework::UI::Window {

namespace {

// True for a press of any button.
bool IsPress(const CMouseEventMsg& mouse) { return mouse.m_dwKind == 1 || mouse.m_dwKind == 3 || mouse.m_dwKind == 5; }

} // namespace

bool Reference::Register(IWindow* window)
{
    m_Windows.push_back(window);
    // A cursor at the list's size makes Next answer null, which is how a walk in progress ends.
    m_nCursor = m_Windows.size();
    return true;
}

bool Reference::Unregister(IWindow* window)
{
    const auto it = std::find(m_Windows.begin(), m_Windows.end(), window);
    const bool found = it != m_Windows.end();
    if (found)
        m_Windows.erase(it);
    // The cursor is reset even when the window was not found, so a failed call ends a walk too.
    m_nCursor = m_Windows.size();
    return found;
}

bool Reference::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CMouseEventMsg::kType) {
        // Publishing comes before the modal check, so the names under the cursor are updated even
        // over windows that a modal window keeps from getting the message.
        const auto target = static_cast<std::int32_t>(static_cast<const CMouseEventMsg*>(message)->GetTarget());
        if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
            PublishUnderCursor(*kernel, target);
    }
    // The modal window's answer is final here: even when it is false, no other window is offered
    // the message.
    if (IWindow* modal = GetModal())
        return modal->OnMessage(message);
    // A taker may open or close windows: the walk re-reads the list at each step.
    for (std::size_t i = 0; i < m_Windows.size(); ++i) {
        if (m_Windows[i]->OnMessage(message))
            return true;
    }
    return false;
}

void Reference::PublishUnderCursor(IDriverKernel& kernel, std::int32_t compositeId) const
{
    // The composite is below a window's root when its line of parents ends at that root: found
    // from the id and its parents, without walking every window's tree on every mouse move.
    const IControl::IComposite* composite = Control::Composite::FindLive(compositeId);
    const IControl::IComposite* root = composite;
    while (root != nullptr && root->GetParent() != nullptr)
        root = root->GetParent();
    // Equality covers two cases: no composite was found, so both are null, or the composite is
    // itself a root and so not below one.
    if (root == composite)
        return;
    for (IWindow* window : m_Windows) {
        if (window->GetComposite() == root) {
            kernel.SetSystemInfo("window_under_cursor", window->GetDesc().name);
            kernel.SetSystemInfo("control_under_cursor", composite->GetName());
        }
    }
}

void Reference::TakeLayer(IWindow* window)
{
    // Starts from the current state and changes only the layer, so that SetState does not put back
    // an old position or visibility.
    WindowState state = window->GetState();
    state.layer = m_nLayer;
    window->SetState(state);
    m_nLayer += kLayerStep;
}

void Reference::BringToFront(std::int32_t windowId)
{
    IWindow* window = FindById(windowId);
    if (window == nullptr)
        return;
    Raise(window);
    // The modal window takes every click until it is answered: a window opened or raised while it
    // waits goes behind it, so that it is never hidden.
    IWindow* modal = GetModal();
    // Raising the modal second gives it the higher layer: with the counter at 0x10010000 the
    // window gets that value and the modal 0x10020000. It also leaves the modal's id as the front
    // id.
    if (modal != nullptr && modal != window)
        Raise(modal);
}

void Reference::Raise(IWindow* window)
{
    const std::int32_t windowId = window->GetId();
    // Counting from kBaseLayer, 3840 layers can be handed out before the counter passes kMaxLayer.
    // The limit keeps the layers' span below the 0x10000000 between two layer types.
    if (m_nLayer <= kMaxLayer)
        TakeLayer(window);
    else
        ReLayer(windowId);
    m_nFrontId = windowId;
}

void Reference::ReLayer(std::int32_t windowId)
{
    IWindow* raised = FindById(windowId);
    if (raised == nullptr)
        return;
    // With windows A, B and C registered and A raised, B gets 0x10010000, C 0x10020000 and A
    // 0x10030000. The others end up in registration order, whatever their earlier depth.
    m_nLayer = kBaseLayer;
    for (IWindow* window : m_Windows) {
        if (window == nullptr) {
            Platform::DebugTrap("pWindow");
            continue;
        }
        if (window != raised)
            TakeLayer(window);
    }
    TakeLayer(raised);
}

std::int32_t Reference::NextLayer()
{
    // Advances before answering, while TakeLayer hands out the value first: from 0x10010000 this
    // answers 0x10020000.
    m_nLayer += kLayerStep;
    return m_nLayer;
}

IWindow* Reference::FindById(std::int32_t windowId) const
{
    for (IWindow* window : m_Windows) {
        if (window->GetId() == windowId)
            return window;
    }
    return nullptr;
}

IWindow* Reference::GetModal() const
{
    for (IWindow* window : m_Windows) {
        if (window->IsModal())
            return window;
    }
    return nullptr;
}

IControl::IComposite* Reference::FindComposite(std::int32_t compositeId) const
{
    for (IWindow* window : m_Windows) {
        if (IControl::IComposite* composite = window->FindById(compositeId))
            return composite;
    }
    return nullptr;
}

IWindow* Reference::First()
{
    m_nCursor = 0;
    return m_Windows.empty() ? nullptr : m_Windows.front();
}

IWindow* Reference::Next()
{
    // The first test keeps the cursor from moving past the list's size, so repeated calls at the
    // end go on answering null.
    if (m_nCursor >= m_Windows.size() || ++m_nCursor >= m_Windows.size())
        return nullptr;
    return m_Windows[m_nCursor];
}

void Handler::AddShortcut(IShortcut* shortcut) { m_Shortcuts.push_back(shortcut); }

void Handler::RemoveShortcut(IShortcut* shortcut)
{
    const auto it = std::find(m_Shortcuts.begin(), m_Shortcuts.end(), shortcut);
    if (it != m_Shortcuts.end())
        m_Shortcuts.erase(it);
}

bool Handler::OfferShortcuts(Framework::System::IMessage* message)
{
    // A shortcut may add or remove shortcuts: the walk re-reads the list at each step.
    for (std::size_t i = 0; i < m_Shortcuts.size(); ++i) {
        if (m_Shortcuts[i]->OnMessage(message))
            return true;
    }
    return false;
}

void Handler::MoveFocus(std::int32_t compositeId, IControl::IComposite* target)
{
    IWindow::IReference* windows = IWindow::IReference::ms_pInstance;
    // The old focus is killed before the new one is set. Moving the focus to the composite that
    // already has it therefore runs KillFocus and then SetFocus on it.
    if (windows != nullptr && m_nFocusId != -1) {
        if (IControl::IComposite* previous = windows->FindComposite(m_nFocusId))
            previous->KillFocus();
    }
    // Stored before SetFocus, so GetFocusId already answers the new id while the target reacts.
    m_nFocusId = compositeId;
    if (target != nullptr)
        target->SetFocus();
}

bool Handler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    IWindow::IReference* windows = IWindow::IReference::ms_pInstance;
    if (message->IsFocus()) {
        // Looked up for each message; when the focused composite no longer exists, the keys go
        // straight to the shortcuts.
        IControl::IComposite* focused =
            windows != nullptr && m_nFocusId != -1 ? windows->FindComposite(m_nFocusId) : nullptr;
        if (focused != nullptr) {
            IWindow* owner = focused->GetOwner();
            IWindow::IFocusReceiver* receiver = owner != nullptr ? owner->GetFocusReceiver() : nullptr;
            if (receiver != nullptr && receiver->OnMessage(message))
                return true;
            if (focused->OnMessage(message))
                return true;
        }
        // Focus messages end here and never reach the registry, so unfocused windows do not see
        // them through it.
        return OfferShortcuts(message);
    }
    const std::uint32_t type = message->GetType();
    if (type == Message::Focus::Force::kType) {
        const std::int32_t id = static_cast<const Message::Focus::Force*>(message)->m_nCompositeId;
        // An id of -1 stores "no focus", and the previous composite still gets its KillFocus.
        MoveFocus(id, windows != nullptr ? windows->FindComposite(id) : nullptr);
        return true;
    }
    if (type == CMouseEventMsg::kType && windows != nullptr) {
        const auto* mouse = static_cast<const CMouseEventMsg*>(message);
        if (IsPress(*mouse)) {
            const auto target = static_cast<std::int32_t>(mouse->GetTarget());
            IWindow* modal = windows->GetModal();
            // While a modal window is up only its own composites can gain the focus. A press
            // elsewhere finds nothing and leaves the focus where it was.
            IControl::IComposite* found = modal != nullptr ? modal->FindById(target) : windows->FindComposite(target);
            if (found != nullptr)
                MoveFocus(target, found);
        }
    }
    // A press is still passed on after moving the focus, so the window handles it with the focus
    // already in place.
    if (windows != nullptr && windows->OnMessage(message))
        return true;
    return OfferShortcuts(message);
}

// The id is used before it is advanced, so the first window gets kFirstWindowId.
IWindow* Factory::CreateWindow() { return new Provider(m_nNextId++); }

bool Factory::DestroyWindow(IWindow* window)
{
    delete window;
    return true;
}

IWindow* Factory::Build(const std::string& layout)
{
    IWindow::IBuilder* builder = IWindow::IBuilder::ms_pInstance;
    // Checked before the script is loaded, so this early return has nothing to release.
    if (builder == nullptr)
        return nullptr;
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(layout);
    if (script == nullptr)
        return nullptr;
    IWindow* window = builder->Build(script->GetLines());
    // The script is needed only while the builder reads its lines. It is released whether or not a
    // window came out, and a null result is passed on to the caller.
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
    return window;
}

void Factory::Destroy(IWindow* window)
{
    if (IWindow::IFactory* windows = IWindow::IFactory::ms_pInstance)
        windows->DestroyWindow(window);
    else
        delete window;
}

} // namespace Framework::UI::Window
