/*
 * Keeps the top-level windows in per-layer lists and decides which window is raised, focused and
 * offered each message. A message passes the modal check first, then the mouse handling, then the
 * active window for focus messages, then the window trees, and last the command table. The active
 * and modal windows are stored as ids and looked up on use, so an id whose window is gone simply
 * finds nothing. Raising and focusing are separate steps: the first works on a layer's z counter,
 * the second on the active id.
 */
#include "module/modelcenter/uimodel/uimanager.h"

#include <algorithm>

#include "module/dollstage/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"
#include "module/system/console/commandmsg.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

CUIManager::CUIManager()
{
    // The values are the counter, the limit and the base. The counter starts at the base, so the
    // normal group has (0x4fff0000 - 0x41000000) / 0x10000 = 3839 steps before it reaches its
    // limit.
    m_Groups[CUIWindow::kFixed] = {0x30000000, 0x3fff0000, 0x30000000, {}};
    m_Groups[CUIWindow::kNormal] = {0x41000000, 0x4fff0000, 0x41000000, {}};
    m_Groups[CUIWindow::kTop] = {0x51000000, 0x5fff0000, 0x51000000, {}};
}

CUIManager::~CUIManager()
{
    DestroyAllWindows();
}

void CUIManager::InitCommands() { m_Command.LoadCommandTable(); }

CUIManager::WindowLayerGroup& CUIManager::GroupOf(std::int32_t layer)
{
    // An unknown layer falls back to the normal group, so callers always get a group.
    const auto found = m_Groups.find(layer);
    return found != m_Groups.end() ? found->second : m_Groups[CUIWindow::kNormal];
}

void CUIManager::DestroyAllWindows()
{
    for (auto& [layer, group] : m_Groups) {
        while (!group.windows.empty()) {
            CUIWindow* window = group.windows.front();
            // The window leaves the list before it is deleted, so a lookup during its destruction
            // cannot reach it through the list.
            group.windows.pop_front();
            delete window;
        }
    }
    m_nActiveWindow = -1;
}

void CUIManager::RemoveWindow(const std::string& name)
{
    for (auto& [layer, group] : m_Groups) {
        for (auto window = group.windows.begin(); window != group.windows.end(); ++window) {
            if ((*window)->GetName() == name) {
                CUIWindow* removed = *window;
                group.windows.erase(window);
                if (removed->GetId() == m_nActiveWindow)
                    m_nActiveWindow = -1;
                delete removed;
                // The erase ended the iterator's life, so the loop must not go on. A match among
                // child windows does not stop the search.
                return;
            }
            (*window)->RemoveChildWindowByName(name);
        }
    }
}

bool CUIManager::RemoveWindowById(std::int32_t id)
{
    for (auto& [layer, group] : m_Groups) {
        for (auto window = group.windows.begin(); window != group.windows.end(); ++window) {
            if ((*window)->GetId() == id) {
                CUIWindow* removed = *window;
                group.windows.erase(window);
                if (id == m_nActiveWindow)
                    m_nActiveWindow = -1;
                delete removed;
                break;
            }
            (*window)->RemoveChildWindowById(id);
        }
    }
    return false;
}

// Returns true when a window of the same layer adopts the new one as a child. False with a
// non-null window means it became a top-level window, which this manager owns and deletes.
bool CUIManager::AddWindow(CUIWindow* window, const std::string& parentName)
{
    if (window == nullptr) {
        Platform::DebugTrap("i_pWindow != NULL");
        return false;
    }
    window->LoadScript();
    m_nActiveWindow = window->GetId();
    FocusControl(window->GetId());
    WindowLayerGroup& group = GroupOf(window->GetLayer());
    for (CUIWindow* top : group.windows) {
        if (top->AdoptChildWindow(window, parentName))
            return true;
    }
    group.windows.push_back(window);
    return false;
}

// Groups are searched in ascending layer key and windows in insertion order, so with duplicate
// names the first match in that order wins.
CUIWindow* CUIManager::FindWindowByName(const std::string& name)
{
    for (auto& [layer, group] : m_Groups) {
        for (CUIWindow* window : group.windows) {
            if (CUIWindow* found = window->FindWindowByName(name); found != nullptr)
                return found;
        }
    }
    return nullptr;
}

CUIWindow* CUIManager::FindWindowById(std::int32_t id)
{
    for (auto& [layer, group] : m_Groups) {
        for (CUIWindow* window : group.windows) {
            if (CUIWindow* found = window->FindWindowById(id); found != nullptr)
                return found;
        }
    }
    return nullptr;
}

// The first value handed out is one step above the base, 0x41010000 for the normal group. The
// counter may pass the group's limit here; RaiseInGroup then renumbers.
std::int32_t CUIManager::NextWindowZ(std::int32_t layer)
{
    WindowLayerGroup& group = GroupOf(layer);
    // The counter stops short of wrapping; the limit check of Raise refuses it anyway.
    if (group.zCounter <= 0x7fffffff - kZStep)
        group.zCounter += kZStep;
    return group.zCounter;
}

void CUIManager::RaiseInGroup(CUIWindow* window)
{
    WindowLayerGroup& group = GroupOf(window->GetLayer());
    CUIWindow* top = window;
    // A child window is raised through its outermost parent, since the group lists hold top-level
    // windows alone.
    while (top->GetParentWindow() != nullptr)
        top = top->GetParentWindow();
    if (std::find(group.windows.begin(), group.windows.end(), top) == group.windows.end())
        return;
    if (group.zLimit >= group.zCounter && top->Raise(group.zLimit))
        return;
    // The group's z range is used up, so numbering restarts at the base. The other windows are
    // raised first, in insertion order rather than their former stacking order, and the requested
    // one last so that it ends on top.
    group.zCounter = group.zBase;
    for (CUIWindow* other : group.windows) {
        if (other != top)
            other->Raise(group.zLimit);
    }
    top->Raise(group.zLimit);
}

std::int32_t CUIManager::ActivateWindow(CUIWindow* window)
{
    // Null changes nothing and just reports the current active id.
    if (window == nullptr)
        return m_nActiveWindow;
    const std::int32_t id = window->GetId();
    RaiseInGroup(window);
    FocusControl(id);
    // Set after FocusControl, which can leave -1 behind when the window refuses the focus.
    m_nActiveWindow = id;
    return id;
}

void CUIManager::ActivateTopWindow()
{
    const WindowLayerGroup& group = GroupOf(CUIWindow::kNormal);
    CUIWindow* highest = nullptr;
    for (CUIWindow* window : group.windows) {
        // Hidden windows and id 0 are passed over; on equal z the earlier window stays. The winner
        // gets the focus but is not raised.
        if (window->IsVisible() && window->GetId() != 0 && (highest == nullptr || window->GetZ() > highest->GetZ()))
            highest = window;
    }
    if (highest == nullptr)
        return;
    FocusControl(highest->GetId());
    m_nActiveWindow = highest->GetId();
}

bool CUIManager::HasNormalWindows() const { return !m_Groups.at(CUIWindow::kNormal).windows.empty(); }

CUIControl* CUIManager::FindControlInWindows(std::int32_t id) const
{
    // Walks the window trees instead of the registry, so a registered control that belongs to no
    // listed window is not found.
    for (const auto& [layer, group] : m_Groups) {
        for (CUIWindow* window : group.windows) {
            if (CUIControl* found = window->FindControlInTree(id); found != nullptr)
                return found;
        }
    }
    return nullptr;
}

void CUIManager::DeactivateWindow()
{
    if (CUIWindow* active = FindWindowById(m_nActiveWindow); active != nullptr)
        active->KillFocus();
    m_nActiveWindow = -1;
}

void CUIManager::FocusControl(std::int32_t id)
{
    CUIControl* control = FindControlInWindows(id);
    // An unknown id leaves before the old window is deactivated, so the present focus survives.
    if (control == nullptr)
        return;
    // The old focus has to go first: when both controls share a window, KillFocus after SetFocus
    // would hit the new focus. If SetFocus fails, no window is active.
    DeactivateWindow();
    CUIWindow* window = FindWindowById(control->GetInfo().ownerWindowId);
    if (window != nullptr && window->SetFocus(id))
        m_nActiveWindow = window->GetId();
}

void CUIManager::RaiseWindowOfControl(std::int32_t id)
{
    CUIControl* control = FindControlInWindows(id);
    CUIWindow* window = control != nullptr ? FindWindowById(control->GetInfo().ownerWindowId) : nullptr;
    if (window == nullptr) {
        Util::NullLog("Cannot Find UIWindow!!");
        return;
    }
    RaiseInGroup(window);
}

void CUIManager::OnMouseEvent(Framework::System::IMessage* message)
{
    // The cast relies on the callers having checked the message type.
    const auto* mouse = static_cast<const CMouseEventMsg*>(message);
    const auto target = static_cast<std::int32_t>(mouse->GetTarget());
    CUIControl* control = FindControlInWindows(target);
    std::string under = kNoControl;
    if (mouse->m_Mouse.pickKind == MouseRecord::kPanel && control != nullptr)
        under = control->GetName();
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->SetSystemInfo(kUnderCursor, under);
    const std::uint32_t action = mouse->m_dwKind;
    // The cursor entry is updated for each event that gets here, but other kinds neither raise nor
    // focus anything.
    if (action != 1 && action != 3 && action != 5)
        return;
    // Controls with "panel_slot" anywhere in their name leave the window order and the focus
    // untouched.
    if (control == nullptr || control->GetName().find("panel_slot") != std::string::npos ||
        FindWindowById(control->GetInfo().ownerWindowId) == nullptr)
        return;
    RaiseWindowOfControl(target);
    FocusControl(target);
}

void CUIManager::SetModalWindow(CUIWindow* window) { m_nModalWindow = window != nullptr ? window->GetId() : -1; }

CUIWindow* CUIManager::GetModalWindow() { return m_nModalWindow != -1 ? FindWindowById(m_nModalWindow) : nullptr; }

bool CUIManager::OnModalInput(Framework::System::IMessage* message)
{
    const std::uint32_t type = message->GetType();
    const bool input = message->IsFocus() || type == CMouseEventMsg::kType || type == CDragNDropMsg::kType ||
                       type == CMouseWheelMsg::kType;
    // The modal window is looked up for input messages alone; others take the normal route even
    // while it stands.
    CUIWindow* modal = input ? GetModalWindow() : nullptr;
    if (modal == nullptr)
        return false;
    if (type == CMouseEventMsg::kType) {
        const auto target = static_cast<std::int32_t>(static_cast<const CMouseEventMsg*>(message)->GetTarget());
        // A target outside the modal tree skips the raise and focus, and the cursor entry keeps
        // its old value. The modal window still receives the message below.
        if (modal->FindControlInTree(target) != nullptr)
            OnMouseEvent(message);
    }
    modal->OnMessageTree(message);
    // Taken whatever the modal window answered, so input never reaches the windows behind it.
    return true;
}

bool CUIManager::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (OnModalInput(message))
        return true;
    if (message->GetType() == CMouseEventMsg::kType)
        OnMouseEvent(message);
    if (message->GetType() == CConsoleCommandMsg::kType) {
        const auto* command = static_cast<const CConsoleCommandMsg*>(message);
        if (command->word == "ui_" && command->GetArg(0) == "allwindowname")
            return true;
    }
    if (message->IsFocus()) {
        if (CUIWindow* active = FindWindowById(m_nActiveWindow); active != nullptr)
            return active->OnMessage(message);
    }
    for (auto& [layer, group] : m_Groups) {
        for (CUIWindow* window : group.windows) {
            if (window->OnMessageTree(message))
                return true;
        }
    }
    // The command table sees just what no window has taken.
    return m_Command.OnMessage(message);
}
