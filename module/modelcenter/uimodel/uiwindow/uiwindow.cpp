/*
 * Builds a tool window from its script lines, places it on the display and passes messages,
 * visibility, focus and z values down to its controls and child windows. LoadScript tokenizes the
 * script and feeds it to ApplyScript, which sets window keys directly and hands control blocks to
 * the controls it creates. Messages enter through OnMessageTree, which tries this window before
 * its children and stops at the first taker. A title drag comes back the other way: the title
 * gathers movement and raises an event, and OnControlEvent collects it and shifts the offset. The
 * window owns the raw pointers in both of its lists.
 */
#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"

#include <algorithm>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/modelcenter/systemmodel/mode.h"
#include "module/modelcenter/uimodel/uicommon/uicommand.h"
#include "module/modelcenter/uimodel/uicontrol/factory.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/util/util.h"
#include "module/tools/uimanager.h"
#include "platform/debug.h"

namespace {

constexpr std::uint32_t kTabKey = 9;

} // namespace

CUIWindow::CUIWindow() : m_pFactory(std::make_unique<ControlFactory>())
{
    // The display size stands until a window_size line or SetSize replaces it.
    m_nWidth = DisplayValue("display_width");
    m_nHeight = DisplayValue("display_height");
    // Without an ID factory m_nId stays -1, which the destructor reads as nothing to release.
    if (IIDFactory* ids = ToolIds(); ids != nullptr)
        m_nId = static_cast<std::int32_t>(ids->Generate(0, __FILE__, __LINE__));
}

CUIWindow::~CUIWindow()
{
    if (IIDFactory* ids = ToolIds(); ids != nullptr && m_nId != -1)
        ids->Release(0, static_cast<std::uint32_t>(m_nId));
    // Both lists own what they hold: controls given to AddControl and windows given to
    // AdoptChildWindow must not be deleted elsewhere while they are still listed.
    for (CUIControl* control : m_Controls)
        delete control;
    m_Controls.clear();
    for (CUIWindow* child : m_ChildWindows)
        delete child;
    m_ChildWindows.clear();
}

bool CUIWindow::OnControlEvent(const ControlEvent& event)
{
    if (event.kind != CK_WINDOWTITLE || event.argument1 != 0)
        return true;
    CUIControl* control = FindControlByName(event.name);
    if (control == nullptr || control->GetKind() != CK_WINDOWTITLE)
        return false;
    // Taking the move also resets it to zero, so the next event adds new movement and not the
    // whole drag again.
    const Point move = static_cast<CUIWindowTitle*>(control)->TakePendingMove();
    m_nOffsetX += move.first;
    m_nOffsetY += move.second;
    // The clamps write the offset as a screen coordinate, which holds for alignment 0. With height
    // 200 and y 550 the bottom would be 750, so the offset becomes 700 - 200 = 500. Bottom and
    // right are clamped before top and left, so a window larger than the area ends at 0 with its
    // top left corner in view.
    if (GetScreenPosition().second + m_nHeight >= kDragBottom)
        m_nOffsetY = kDragBottom - m_nHeight;
    if (GetScreenPosition().first + m_nWidth >= kDragWidth)
        m_nOffsetX = kDragWidth - m_nWidth;
    if (GetScreenPosition().first < 0)
        m_nOffsetX = 0;
    if (GetScreenPosition().second < 0)
        m_nOffsetY = 0;
    UpdatePositions();
    return true;
}

void CUIWindow::LoadScript()
{
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(m_strScriptFile);
    if (script == nullptr) {
        Util::FormatDebug("Tool window script missing: %s", m_strScriptFile.c_str());
    } else {
        std::vector<std::vector<std::string>> lines;
        lines.reserve(script->GetLines().size());
        for (const std::string& line : script->GetLines()) {
            lines.emplace_back();
            Util::TokenizeLine(line, lines.back());
        }
        // The script can be released here because lines holds its own copy of the tokens; nothing
        // below reads the resource.
        Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
        ApplyScript(lines);
    }
    OnScriptLoaded();
    // Comes after the script because the z is drawn from the group in m_nLayer, which a
    // window_layer line may have changed.
    RaiseTree();
}

void CUIWindow::ApplyScript(const std::vector<std::vector<std::string>>& lines)
{
    std::size_t cursor = 0;
    while (cursor < lines.size()) {
        const std::vector<std::string>& tokens = lines[cursor++];
        if (tokens.empty())
            continue;
        // The cursor steps back so that CreateScriptControl sees the create_control line itself.
        // It is passed by reference and returns past what was consumed, so the loop resumes with
        // the line after the block.
        if (tokens[0] == "create_control")
            CreateScriptControl(lines, --cursor);
        else
            ApplyWindowKey(tokens);
    }
}

void CUIWindow::SkipScriptBlock(const std::vector<std::vector<std::string>>& lines, std::size_t& cursor)
{
    // Starts at 1 because the caller has already consumed the create_control line of the block.
    // Nested create_control lines add one and lines starting with "}" take one away; "{" lines are
    // not counted. A block with one nested control runs 1, 2, 1, 0 and leaves the cursor after the
    // outer "}".
    int open = 1;
    while (cursor < lines.size() && open > 0) {
        const std::vector<std::string>& tokens = lines[cursor++];
        if (tokens.empty())
            continue;
        if (tokens[0] == "create_control")
            ++open;
        else if (tokens[0] == "}")
            --open;
    }
}

// Expects the cursor on a create_control line with the kind in token 1 and the name in token 2.
void CUIWindow::CreateScriptControl(const std::vector<std::vector<std::string>>& lines, std::size_t& cursor)
{
    const std::vector<std::string>& tokens = lines[cursor++];
    IUICommand* commands = IUIManager::ms_pInstance != nullptr ? IUIManager::ms_pInstance->GetCommand() : nullptr;
    if (tokens.size() < 3) {
        Util::FormatDebug("Tool control line short of its kind and name in %s", m_strScriptFile.c_str());
        return;
    }
    // The kind word is translated by the UI manager's command object; with no manager or no
    // command object the control becomes a panel.
    CUIControl* control = CreateControl(commands != nullptr ? commands->KindIndex(tokens[1]) : CK_PANEL, tokens[2]);
    if (control == nullptr) {
        Util::FormatDebug("Tool control skipped with its block: %s", tokens[2].c_str());
        // The block has to be passed over as a whole, or ApplyScript would read the control's
        // lines as window keys.
        SkipScriptBlock(lines, cursor);
        return;
    }
    AddControl(control);
    control->ReadScriptBlock(lines, cursor, 1);
    // A control made after the window_visible line missed the push done by SetVisible, so it takes
    // the current flag here. A window_visible line further down reaches it through PushShown.
    control->SetShown(IsVisible());
    control->Apply();
    UpdatePositions();
}

// Returns true for a known key with enough values. A key that is short of values falls through to
// false like an unknown one, and ApplyScript ignores the result, so such lines have no effect.
bool CUIWindow::ApplyWindowKey(const std::vector<std::string>& tokens)
{
    const std::string& key = tokens[0];
    if (key == "window_layer" && tokens.size() >= 2) {
        // The comparison is exact: "fixed" gives 0, "TOP" gives 2 and any other word gives the
        // normal layer.
        m_nLayer = tokens[1] == "fixed" ? kFixed : (tokens[1] == "TOP" ? kTop : kNormal);
    } else if (key == "window_visible" && tokens.size() >= 2) {
        SetVisible(ScriptFlag(tokens, 1));
    } else if (key == "window_position" && tokens.size() >= 3) {
        SetOffset(ScriptNumber(tokens, 1), ScriptNumber(tokens, 2));
    } else if (key == "window_size" && tokens.size() >= 3) {
        SetSize(ScriptNumber(tokens, 1), ScriptNumber(tokens, 2));
    } else if (key == "window_alignaxis" && tokens.size() >= 3) {
        SetAlignAxis(HorizontalAlign(tokens[1]), VerticalAlign(tokens[2]));
    } else if (key == "load_script") {
        Util::FormatDebug("Tool window script line ignored: load_script in %s", m_strScriptFile.c_str());
    } else {
        return false;
    }
    return true;
}

bool CUIWindow::OnMessage(Framework::System::IMessage* message)
{
    const std::int32_t mode = Framework::ModelCenter::IMode::ms_pInstance != nullptr
                                  ? Framework::ModelCenter::IMode::ms_pInstance->GetMode()
                                  : Framework::ModelCenter::IMode::kNormal;
    if (mode == Framework::ModelCenter::IMode::kNormal && !IsVisible())
        return false;
    if (message->IsDelivery()) {
        const auto target = static_cast<std::int32_t>(static_cast<Framework::System::Message::IDelivery*>(message)->GetTarget());
        // Only this window's own controls: a hidden window's control is not reached through another.
        CUIControl* control = FindControlById(target);
        // OnOwnMessage is called on the target alone. If it declines, the message is not offered
        // to the other controls but still reaches the checks below.
        if (control != nullptr && control->GetInfo().ownerWindowId == m_nId && control->OnOwnMessage(message))
            return true;
    } else if (message->IsFocus()) {
        if (CUIControl* control = FindControlById(m_nFocusedControl); control != nullptr && m_nFocusedControl != -1 &&
                                                                     control->OnMessage(message))
            return true;
    } else {
        for (CUIControl* control : m_Controls) {
            if (control->OnMessage(message))
                return true;
        }
    }
    // Reached when no control took the message, so a control that handles Tab itself keeps the
    // focus where it is. Returning false lets OnMessageTree carry the key on to the child windows,
    // which step their own tab order.
    if (message->GetType() == CKeyDownMsg::kType && static_cast<CKeyDownMsg*>(message)->m_dwKey == kTabKey) {
        FocusNextTab();
        return false;
    }
    if (message->GetType() == CUIWndVisibleMsg::kType) {
        const auto* visible = static_cast<CUIWndVisibleMsg*>(message);
        if (visible->m_strName == m_strName) {
            SetVisible(visible->m_bVisible);
            return true;
        }
    }
    return false;
}

// A false from a hidden window does not end the walk: its child windows are still asked and decide
// by their own visible flag.
bool CUIWindow::OnMessageTree(Framework::System::IMessage* message)
{
    if (OnMessage(message))
        return true;
    for (CUIWindow* child : m_ChildWindows) {
        if (child->OnMessageTree(message))
            return true;
    }
    return false;
}

// Alignment 0 takes the offset as the position, 1 centres and 2 aligns to the far edge, with the
// offset added in each case. On a display 1024 wide, a window of width 200 with offset 10 lands at
// x 10, 512 - 100 + 10 = 422 or 1024 - 200 + 10 = 834. The parent window plays no part, so child
// windows are placed on the display too.
CUIWindow::Point CUIWindow::GetScreenPosition() const
{
    const std::int32_t displayWidth = DisplayValue("display_width");
    const std::int32_t displayHeight = DisplayValue("display_height");
    std::int32_t x = m_nOffsetX;
    std::int32_t y = m_nOffsetY;
    if (m_nHAlign == 1)
        x = displayWidth / 2 - m_nWidth / 2 + m_nOffsetX;
    else if (m_nHAlign == 2)
        x = displayWidth - m_nWidth + m_nOffsetX;
    if (m_nVAlign == 1)
        y = displayHeight / 2 + m_nOffsetY - m_nHeight / 2;
    else if (m_nVAlign == 2)
        y = displayHeight - m_nHeight + m_nOffsetY;
    return {x, y};
}

// Child windows keep their z here; Raise and RaiseTree walk the tree and give each window its own.
void CUIWindow::SetZ(std::int32_t z)
{
    m_nZ = z;
    for (CUIControl* control : m_Controls)
        control->UpdateLayer();
}

// The shown state is the own flag combined with the parent's flag. Children receive it through
// SetVisible, which overwrites their own flag, so a child hidden separately is shown again when
// its parent is shown.
void CUIWindow::PushShown()
{
    const bool shown = m_byVisible != 0 && (m_pParent == nullptr || m_pParent->IsVisible());
    for (CUIWindow* child : m_ChildWindows)
        child->SetVisible(shown);
    for (CUIControl* control : m_Controls)
        control->SetShown(shown);
}

void CUIWindow::SetVisible(bool flag)
{
    m_byVisible = flag ? 1 : 0;
    // Child windows make their own calls to the manager inside PushShown, so this window's
    // activation below comes after theirs.
    PushShown();
    if (IUIManager::ms_pInstance == nullptr)
        return;
    if (flag)
        IUIManager::ms_pInstance->ActivateWindow(this);
    else
        IUIManager::ms_pInstance->ActivateTopWindow();
}

void CUIWindow::SetGroupVisible(std::int32_t group, bool flag)
{
    for (CUIControl* control : m_Controls)
        control->SetGroupVisible(group, flag);
    // Passes the window's shown state to the controls again once their group flag has changed. The
    // child windows get their visibility here, before they receive the group in the loop below.
    PushShown();
    for (CUIWindow* child : m_ChildWindows)
        child->SetGroupVisible(group, flag);
}

// Stops at this window's controls; PropagateEnabled is the one that reaches child windows.
void CUIWindow::SetEnabled(bool flag)
{
    m_byEnabled = flag ? 1 : 0;
    for (CUIControl* control : m_Controls)
        control->SetActive(flag);
}

bool CUIWindow::SetFocus(std::int32_t controlId)
{
    // The tab position follows the id even if no control accepts the focus, so the next Tab
    // continues from there.
    for (const auto& [tab, id] : m_TabMap) {
        if (id == controlId)
            m_nTabIndex = tab;
    }
    for (CUIControl* control : m_Controls) {
        if (control->SetFocus(controlId)) {
            // Stores the id of the top-level control, even when the focus went to a control below
            // it. KillFocus relies on this, as it compares the id with top-level controls.
            m_nFocusedControl = control->GetId();
            return true;
        }
    }
    // Child windows are tried as well, but their answer is dropped: false here does not mean that
    // the focus was refused everywhere.
    for (CUIWindow* child : m_ChildWindows)
        child->SetFocus(controlId);
    return false;
}

void CUIWindow::KillFocus()
{
    for (CUIControl* control : m_Controls) {
        if (control->GetId() == m_nFocusedControl)
            control->KillFocus();
    }
    m_nFocusedControl = -1;
}

bool CUIWindow::DeleteControl(std::int32_t controlId)
{
    const auto found = std::find_if(m_Controls.begin(), m_Controls.end(), [controlId](CUIControl* c) { return c->GetId() == controlId; });
    if (found == m_Controls.end())
        return false;
    CUIControl* control = *found;
    // Leaves the list before it is deleted, so a walk over m_Controls during its destruction does
    // not meet it.
    m_Controls.erase(found);
    delete control;
    return true;
}

bool CUIWindow::FocusNextTab()
{
    if (m_TabMap.empty())
        return false;
    // With tabs 1, 3 and 7, index 3 goes to 7 and 7 wraps to 1. An index that is not registered,
    // such as the initial -1 or a removed 2, restarts at 1 instead of taking the next higher one.
    auto next = m_TabMap.upper_bound(m_nTabIndex);
    if (m_TabMap.find(m_nTabIndex) == m_TabMap.end() || next == m_TabMap.end())
        next = m_TabMap.begin();
    const std::int32_t controlId = next->second;
    // The old focus must go first: KillFocus sets m_nFocusedControl to -1 and would otherwise wipe
    // the id that SetFocus stores.
    KillFocus();
    SetFocus(controlId);
    return false;
}

// The own flag limits what is passed on but is not changed. After SetEnabled(false), a
// PropagateEnabled(true) still leaves the controls inactive and hands false to the child windows.
void CUIWindow::PropagateEnabled(bool flag)
{
    const bool enabled = flag && m_byEnabled != 0;
    for (CUIControl* control : m_Controls)
        control->SetActive(enabled);
    for (CUIWindow* child : m_ChildWindows)
        child->PropagateEnabled(enabled);
}

bool CUIWindow::RegisterTab(std::int32_t tabIndex, std::int32_t controlId)
{
    // emplace leaves an existing entry untouched, so the first control registered for an index
    // keeps it.
    if (!m_TabMap.emplace(tabIndex, controlId).second) {
        Util::FormatDebug("Already Registered Tab Index");
        return false;
    }
    return true;
}

// Removes one entry per call, the lowest index if the control was registered under several.
bool CUIWindow::UnregisterTab(std::int32_t controlId)
{
    for (auto entry = m_TabMap.begin(); entry != m_TabMap.end(); ++entry) {
        if (entry->second == controlId) {
            m_TabMap.erase(entry);
            return true;
        }
    }
    return false;
}

// Searches each top-level control with everything below it before the next, so the earliest match
// wins when names repeat. Child windows are not searched.
CUIControl* CUIWindow::FindControlByName(const std::string& name) const
{
    for (CUIControl* control : m_Controls) {
        if (CUIControl* found = control->FindSelfOrBelow([&name](const CUIControl* c) { return c->GetName() == name; }))
            return found;
    }
    return nullptr;
}

CUIControl* CUIWindow::FindControlById(std::int32_t id) const
{
    // The first control answers: itself, or the registered control of the id wherever it lives.
    if (m_Controls.empty())
        return nullptr;
    CUIControl* first = m_Controls.front();
    return first->GetId() == id ? first : first->FindControl(id);
}

CUIControl* CUIWindow::FindControlByTab(std::int32_t tabIndex) const
{
    for (CUIControl* control : m_Controls) {
        if (CUIControl* found = control->FindSelfOrBelow([tabIndex](const CUIControl* c) { return c->GetTabIndex() == tabIndex; }))
            return found;
    }
    return nullptr;
}

// A control is visited before its children, and the first true from the visitor ends the walk.
bool CUIWindow::VisitControls(IUICtrlVisitor& visitor)
{
    for (CUIControl* control : m_Controls) {
        if (visitor.Visit(control) || control->VisitChildren(visitor))
            return true;
    }
    return false;
}

// On true the adopting window owns the child and will delete it; on false nobody took it and it
// stays with the caller. The child's visibility and z are left as they were.
bool CUIWindow::AdoptChildWindow(CUIWindow* child, const std::string& parentName)
{
    if (m_strName == parentName) {
        child->SetParentWindow(this);
        m_ChildWindows.push_back(child);
        return true;
    }
    for (CUIWindow* window : m_ChildWindows) {
        if (window->AdoptChildWindow(child, parentName))
            return true;
    }
    return false;
}

bool CUIWindow::Raise(std::int32_t zLimit)
{
    if (IUIManager::ms_pInstance == nullptr)
        return false;
    const std::int32_t z = IUIManager::ms_pInstance->NextWindowZ(m_nLayer);
    if (z >= zLimit)
        return false;
    // The parent takes its z before its children ask for theirs. Failure is not rolled back: with
    // a limit of 50 and values 48, 49 and 50 handed out, the parent and first child keep 48 and 49
    // while the second child returns false.
    SetZ(z);
    for (CUIWindow* child : m_ChildWindows) {
        if (!child->Raise(zLimit))
            return false;
    }
    return true;
}

CUIWindow* CUIWindow::FindWindowById(std::int32_t id)
{
    if (m_nId == id)
        return this;
    for (CUIWindow* child : m_ChildWindows) {
        if (CUIWindow* found = child->FindWindowById(id); found != nullptr)
            return found;
    }
    return nullptr;
}

CUIWindow* CUIWindow::FindWindowByName(const std::string& name)
{
    if (m_strName == name)
        return this;
    for (CUIWindow* child : m_ChildWindows) {
        if (CUIWindow* found = child->FindWindowByName(name); found != nullptr)
            return found;
    }
    return nullptr;
}

CUIControl* CUIWindow::FindControlInTree(std::int32_t id) const
{
    if (CUIControl* found = FindControlById(id); found != nullptr)
        return found;
    for (CUIWindow* child : m_ChildWindows) {
        if (CUIControl* found = child->FindControlInTree(id); found != nullptr)
            return found;
    }
    return nullptr;
}

// In a tree A, B, C, removing C makes C answer true to B, which unlinks and deletes it and answers
// false to A, so A does not delete B as well. False therefore covers both removed and not found.
// Called on the matching window itself, it returns true and deletes nothing, leaving that to the
// caller.
bool CUIWindow::RemoveChildWindowById(std::int32_t id)
{
    if (m_nId == id)
        return true;
    for (auto child = m_ChildWindows.begin(); child != m_ChildWindows.end(); ++child) {
        if ((*child)->RemoveChildWindowById(id)) {
            CUIWindow* removed = *child;
            m_ChildWindows.erase(child);
            delete removed;
            return false;
        }
    }
    return false;
}

bool CUIWindow::RemoveChildWindowByName(const std::string& name)
{
    if (m_strName == name)
        return true;
    for (auto child = m_ChildWindows.begin(); child != m_ChildWindows.end(); ++child) {
        if ((*child)->RemoveChildWindowByName(name)) {
            CUIWindow* removed = *child;
            m_ChildWindows.erase(child);
            delete removed;
            // Returns at once because the erase has invalidated the iterator.
            return false;
        }
    }
    return false;
}

void CUIWindow::RaiseTree()
{
    if (IUIManager::ms_pInstance != nullptr)
        SetZ(IUIManager::ms_pInstance->NextWindowZ(m_nLayer));
    for (CUIWindow* child : m_ChildWindows)
        child->RaiseTree();
}

CUIControl* CUIWindow::CreateControl(std::int32_t kind, const std::string& name) { return m_pFactory->Create(this, kind, name); }

void CUIWindow::ResetRadioControls(const std::string& selectedName, const std::string& groupText)
{
    for (CUIControl* control : m_Controls)
        control->ResetRadio(selectedName, groupText);
}

// Accepts top-level controls only. A refused control is not owned by the window and stays with the
// caller, who gets no result to tell.
void CUIWindow::AddControl(CUIControl* control)
{
    if (control == nullptr || control->GetParentControl() != nullptr) {
        Platform::DebugTrap("pControl->GetParentControl() == NULL");
        return;
    }
    m_Controls.push_back(control);
}

void CUIWindow::SetOffset(std::int32_t x, std::int32_t y)
{
    m_nOffsetX = x;
    m_nOffsetY = y;
    UpdatePositions();
}

// Size changes move controls too, since centred and far-edge alignment compute the window position
// from it.
void CUIWindow::SetSize(std::int32_t width, std::int32_t height)
{
    m_nWidth = width;
    m_nHeight = height;
    UpdatePositions();
}

void CUIWindow::SetAlignAxis(std::int32_t horizontal, std::int32_t vertical)
{
    m_nHAlign = horizontal;
    m_nVAlign = vertical;
    UpdatePositions();
}

// Looks among the top-level controls first, then asks the parent control of a nested one to let it
// go. A control found by id that has no parent and is not in this list gives null. The caller owns
// what is returned.
CUIControl* CUIWindow::DetachControl(std::int32_t controlId)
{
    const auto found = std::find_if(m_Controls.begin(), m_Controls.end(), [controlId](CUIControl* c) { return c->GetId() == controlId; });
    if (found != m_Controls.end()) {
        CUIControl* control = *found;
        m_Controls.erase(found);
        return control;
    }
    CUIControl* control = FindControlById(controlId);
    if (control == nullptr || control->GetParentControl() == nullptr)
        return nullptr;
    return control->GetParentControl()->DetachChildById(controlId);
}

void CUIWindow::UpdatePositions()
{
    for (CUIControl* control : m_Controls)
        control->UpdatePosition();
    for (CUIWindow* child : m_ChildWindows)
        child->UpdatePositions();
}

// Gathers a left drag aimed at this title. The first message before the drop starts the drag and
// stores its movement without an event; later ones add theirs and raise one. Steps of (3, 1) and
// then (5, 0) give a single event with (8, 1) pending, which the window collects through
// TakePendingMove.
bool CUIWindow::CUIWindowTitle::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled() || message->GetType() != CDragNDropMsg::kType)
        return false;
    const auto* drag = static_cast<const CDragNDropMsg*>(message);
    if (drag->GetTarget() != static_cast<std::uint32_t>(GetId()) || drag->m_Press.button != PressRecord::kLeft)
        return false;
    const Point current{drag->m_Mouse.x, drag->m_Mouse.y};
    const Point start{drag->m_Mouse.previousX, drag->m_Mouse.previousY};
    if (drag->m_dwDropped == 0) {
        if (m_byDragging != 0) {
            m_PendingMove.first += current.first - start.first;
            m_PendingMove.second += current.second - start.second;
            m_LastPoint = current;
            RaiseEvent(0, 0);
            return true;
        }
        m_byDragging = 1;
        m_PendingMove = {current.first - start.first, current.second - start.second};
        m_LastPoint = current;
        return true;
    }
    // A drop without a drag begun on this title is left for others.
    if (m_byDragging == 0)
        return false;
    m_byDragging = 0;
    // Measures from the last point handled here, not from the message's own previous point, so the
    // final step joins on to what was already gathered.
    m_PendingMove.first += current.first - m_LastPoint.first;
    m_PendingMove.second += current.second - m_LastPoint.second;
    RaiseEvent(0, 0);
    return true;
}

CUIWindow::Point CUIWindow::CUIWindowTitle::TakePendingMove()
{
    const Point move = m_PendingMove;
    m_PendingMove = {0, 0};
    return move;
}
