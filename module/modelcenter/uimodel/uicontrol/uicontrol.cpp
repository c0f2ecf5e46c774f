/*
 * Runs a tree of controls built from script lines, each mirrored by a drawn paper: setters store a
 * value in m_Info and post a kernel message with the control's id. Layer, position, shown and
 * active state pass from parent to child by recursion, while events climb through the parents to
 * the owner window. ReadScriptBlock walks tokenized lines with a cursor shared by all nesting
 * levels, makes the children and gives the other lines to ParseScriptLine, which calls the
 * setters. The constructor posts the paper's making before a setter can refer to it, and the
 * destructor posts its destruction before giving the id back.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

#include <algorithm>
#include <limits>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/modelcenter/uimodel/uicommon/uicommand.h"
#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/tools/uimanager.h"
#include "platform/debug.h"

namespace {

// The messages take the id unsigned; the cast keeps the bits, so -1 becomes 0xffffffff.
std::uint32_t Paper(std::int32_t id) { return static_cast<std::uint32_t>(id); }

// The alignment of a word: the low word 0, the high word 2, "center" 1, anything else 3.
std::int32_t AlignOf(const std::string& word, const char* low, const char* high)
{
    if (word == low)
        return 0;
    if (word == high)
        return 2;
    // An unknown word is no error: GetAbsolutePosition takes 3 as a position free of the
    // container.
    return word == "center" ? 1 : 3;
}

// The tokens a control key's line needs, key included; 0 for lines that are not control keys.
std::size_t ControlKeyTokens(const std::string& key)
{
    struct Key {
        const char* word;
        // The key counts too: control_image needs 7, for itself, flags, texture, left, top, width
        // and height.
        std::size_t tokens;
    };
    static constexpr Key kKeys[] = {
        {"CtrTab", 2},          {"control_tab", 2},       {"control_group", 2},      {"control_groupvisible", 3},
        {"control_drawsize", 3}, {"control_drawpoint", 3}, {"control_drawdiv", 3},    {"control_image", 7},
        {"control_imagedivide", 2}, {"control_imagestate", 2}, {"control_color", 6},  {"control_text", 4},
        {"control_textfont", 2}, {"control_textcolor", 4}, {"control_alignaxis", 3}, {"control_enable", 2},
        {"control_visible", 2},  {"control_layerdelta", 2}, {"control_style", 2},     {"control_intersectable", 2}};
    for (const Key& entry : kKeys) {
        if (key == entry.word)
            return entry.tokens;
    }
    // No line is shorter than 0 tokens, so unlisted keys pass the length check; control_build,
    // which takes no arguments, relies on this.
    return 0;
}

// Null while there is no UI manager; callers then use a fixed number such as CK_PANEL or
// kDefaultFontType.
IUICommand* Commands() { return IUIManager::ms_pInstance != nullptr ? IUIManager::ms_pInstance->GetCommand() : nullptr; }

} // namespace

// An index past the end of the line reads as false, so callers need no length check of their own.
bool ScriptFlag(const std::vector<std::string>& tokens, std::size_t index)
{
    return index < tokens.size() && Util::IsTrue(tokens[index]);
}

std::int32_t ScriptNumber(const std::vector<std::string>& tokens, std::size_t index)
{
    return index < tokens.size() ? Util::ToInt(tokens[index]) : 0;
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
std::int32_t Saturate32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Both axes share the same numbers, which lets one switch in GetAbsolutePosition serve them.
std::int32_t HorizontalAlign(const std::string& word) { return AlignOf(word, "left", "right"); }

std::int32_t VerticalAlign(const std::string& word) { return AlignOf(word, "top", "bottom"); }

// Without a kernel or its property manager the value is 0, so a size taken from the display
// becomes 0 as well.
std::int32_t DisplayValue(const char* key)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (kernel == nullptr || kernel->GetPropertyManager() == nullptr)
        return 0;
    return Util::ToInt(kernel->GetPropertyManager()->GetValue(key));
}

IIDFactory* ToolIds()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetIDFactory() : nullptr;
}

CUIControl::CUIControl(std::int32_t ownerWindowId, const std::string& name, std::int32_t kind)
{
    m_Info.ownerWindowId = ownerWindowId;
    m_Info.name = name;
    m_Info.kind = kind;
    // The id comes first because both the registration and the paper message below carry it.
    if (IIDFactory* ids = ToolIds(); ids != nullptr)
        m_Info.id = static_cast<std::int32_t>(ids->Generate(0, __FILE__, __LINE__));
    // The derived constructor has yet to run here, so a lookup by id at this moment reaches the
    // base part alone.
    if (IUIManager::ms_pInstance != nullptr)
        IUIManager::ms_pInstance->RegisterControl(m_Info.id, this);
    // The paper starts with the current values of m_Info, so that later setters need to post just
    // what they change.
    auto* make = new CPaperMakeMsg(Paper(m_Info.id), 0);
    make->m_byIntersectable = m_byIntersectable;
    make->m_nX = m_Info.draw.x;
    make->m_nY = m_Info.draw.y;
    make->m_nWidth = m_Info.draw.width;
    make->m_nHeight = m_Info.draw.height;
    make->m_nLayer = m_Info.draw.layer;
    make->m_strImage = m_Info.image.texture;
    make->m_nImageX = m_Info.image.left;
    make->m_nImageY = m_Info.image.top;
    make->m_nImageWidth = m_Info.image.width;
    make->m_nImageHeight = m_Info.image.height;
    make->m_byVisible = m_Info.visible;
    PostMessageToKernel(make);
}

CUIControl::~CUIControl()
{
    // Unregistering comes first, so that a lookup during the teardown does not return a
    // half-destroyed control.
    if (IUIManager::ms_pInstance != nullptr)
        IUIManager::ms_pInstance->UnregisterControl(m_Info.id);
    // Children in the list are owned and go with their parent, each posting the end of its own
    // paper before this one's.
    for (CUIControl* child : m_Children)
        delete child;
    m_Children.clear();
    PostMessageToKernel(new CDestroyDollMsg(Paper(m_Info.id)));
    // The id is released after the last message that carries it has been posted; -1 means that
    // none was taken.
    if (IIDFactory* ids = ToolIds(); ids != nullptr && m_Info.id != -1)
        ids->Release(0, Paper(m_Info.id));
}

// Passes the event up unchanged. The window is asked by the topmost control, the one without a
// parent, and a chain that ends without a window gives false.
bool CUIControl::OnChildEvent(const ControlEvent& event)
{
    if (m_pParent != nullptr)
        return m_pParent->OnChildEvent(event);
    if (m_pOwnerWindow != nullptr)
        return m_pOwnerWindow->OnControlEvent(event);
    return false;
}

bool CUIControl::RaiseEvent(std::int32_t argument1, std::int32_t argument2)
{
    // The event starts at the parent, so a control does not receive its own, and it names its
    // sender by kind and name rather than by id.
    const ControlEvent event{m_Info.kind, m_Info.name, argument1, argument2};
    if (m_pParent != nullptr)
        return m_pParent->OnChildEvent(event);
    if (m_pOwnerWindow != nullptr)
        return m_pOwnerWindow->OnControlEvent(event);
    return false;
}

// The new control is not yet a child of this one; the caller adds it, as ReadScriptBlock does with
// AddChild.
CUIControl* CUIControl::CreateChildControl(std::int32_t kind, const std::string& name)
{
    return m_pOwnerWindow != nullptr ? m_pOwnerWindow->CreateControl(kind, name) : nullptr;
}

bool CUIControl::OnMessage(Framework::System::IMessage* message)
{
    // Focus messages follow the one branch that m_nFocusedChild names, while other messages are
    // offered to the children in list order until one takes them.
    if (message->IsFocus()) {
        for (CUIControl* child : m_Children) {
            if (child->GetId() == m_nFocusedChild && child->OnMessage(message))
                return true;
        }
    } else {
        for (CUIControl* child : m_Children) {
            if (child->OnMessage(message))
                return true;
        }
    }
    // The control's own turn comes last, so a child can take a message before its container sees
    // it.
    return OnOwnMessage(message);
}

bool CUIControl::OnOwnMessage(Framework::System::IMessage*) { return false; }

void CUIControl::UpdateLayer()
{
    // Layers add up along the tree: window z 10, a top control with delta 2 and its child with
    // delta 3 give 12 and 15.
    std::int32_t base = 0;
    if (m_pParent != nullptr)
        base = m_pParent->GetDrawInfo().layer;
    else if (m_pOwnerWindow != nullptr)
        base = m_pOwnerWindow->GetZ();
    // The own layer is stored before the recursion because the children read it from their
    // parent's draw info.
    SetPaperLayer(base + m_Info.layerDelta);
    for (CUIControl* child : m_Children)
        child->UpdateLayer();
}

void CUIControl::UpdatePosition()
{
    // The position is worked out anew by climbing the parents, so a move of this control must be
    // followed by an update of all below it.
    const Point position = GetAbsolutePosition();
    SetPaperPosition(position.first, position.second);
    for (CUIControl* child : m_Children)
        child->UpdatePosition();
}

void CUIControl::SetShown(bool flag)
{
    // The flag tells whether the container is shown, and m_Info.visible is the control's own
    // setting. The latter is not changed here, so a hidden child stays hidden when its parent is
    // shown again.
    const bool shown = flag && m_Info.visible != 0;
    PostMessageToKernel(new CPaperVisibleMsg(Paper(m_Info.id), shown));
    for (CUIControl* child : m_Children)
        child->SetShown(shown);
}

void CUIControl::SetActive(bool flag)
{
    // A control that its script disabled stays disabled when its container becomes active.
    const bool active = flag && m_bScriptEnabled;
    SetEnabled(active);
    // The focus is dropped in both directions; activating a control does not focus it.
    SetFocused(false);
    for (CUIControl* child : m_Children)
        child->SetActive(active);
}

void CUIControl::SetTabIndex(std::int32_t tabIndex)
{
    if (tabIndex == m_Info.tabIndex)
        return;
    if (m_pOwnerWindow != nullptr) {
        // The old entry, if there is one (-1 means no tab stop), goes before the new one is made,
        // since UnregisterTab is told just the id and could otherwise remove the new entry.
        if (m_Info.tabIndex != -1)
            m_pOwnerWindow->UnregisterTab(m_Info.id);
        if (tabIndex != -1)
            m_pOwnerWindow->RegisterTab(tabIndex, m_Info.id);
    }
    // Stored even without a window; SetOwnerWindow registers the index later.
    m_Info.tabIndex = tabIndex;
}

void CUIControl::SetEnabled(bool flag)
{
    m_Info.enabled = flag ? 1 : 0;
    // State 3 is the disabled picture. An image without it keeps its current state, and enabling
    // one that has it goes back to state 0, not to the state shown before.
    if (m_Info.image.stateFlags[3] != 0)
        SetImageState(flag ? 0 : 3);
}

// The control and all its parents must be visible, and the window at the top as well; a control
// without a container counts as shown.
bool CUIControl::IsShown() const
{
    if (m_Info.visible == 0)
        return false;
    if (m_pParent != nullptr)
        return m_pParent->IsShown();
    if (m_pOwnerWindow != nullptr)
        return m_pOwnerWindow->IsVisible();
    return true;
}

void CUIControl::SetVisible(bool flag)
{
    m_Info.visible = flag ? 1 : 0;
    // Under a hidden parent, SetVisible(true) stores 1 but posts a hidden paper; the stored flag
    // takes effect once the parent is shown.
    bool container = true;
    if (m_pParent != nullptr)
        container = m_pParent->IsShown();
    else if (m_pOwnerWindow != nullptr)
        container = m_pOwnerWindow->IsVisible();
    SetShown(container);
}

void CUIControl::SetGroupVisible(std::int32_t group, bool flag)
{
    if (m_Info.group == group)
        SetVisible(flag);
    // The search goes on below both members and non-members, so a group may be spread over several
    // levels.
    for (CUIControl* child : m_Children)
        child->SetGroupVisible(group, flag);
}

bool CUIControl::SetFocus(std::int32_t id)
{
    if (id == m_Info.id) {
        SetFocused(true);
        m_nFocusedChild = -1;
        return true;
    }
    // Marks the whole path: with 1 holding 2 and 2 holding 3, SetFocus(3) on 1 focuses all three,
    // and m_nFocusedChild becomes 2, 3 and -1 in turn. OnMessage follows this trail.
    for (CUIControl* child : m_Children) {
        if (child->SetFocus(id)) {
            SetFocused(true);
            m_nFocusedChild = child->GetId();
            return true;
        }
    }
    return false;
}

void CUIControl::KillFocus()
{
    for (CUIControl* child : m_Children) {
        if (child->GetId() == m_nFocusedChild)
            child->KillFocus();
    }
    SetFocused(false);
    // Cleared after the loop, which still needs it to find the focused branch.
    m_nFocusedChild = -1;
}

void CUIControl::SetLayerDelta(std::int32_t delta)
{
    m_Info.layerDelta = delta;
    UpdateLayer();
}

void CUIControl::SetAlignAxis(std::int32_t horizontal, std::int32_t vertical)
{
    m_Info.hAlign = horizontal;
    m_Info.vAlign = vertical;
    UpdatePosition();
}

CUIControl::Point CUIControl::GetAbsolutePosition() const
{
    Point base{0, 0};
    Point container{0, 0};
    if (m_pParent != nullptr) {
        // The recursion ends at the top control, which starts from the window's screen position.
        base = m_pParent->GetAbsolutePosition();
        container = {m_pParent->GetDrawInfo().width, m_pParent->GetDrawInfo().height};
    } else if (m_pOwnerWindow != nullptr) {
        base = m_pOwnerWindow->GetScreenPosition();
        container = m_pOwnerWindow->GetSize();
    }
    // Script numbers may be anything: the sums are formed in 64 bits and kept within 32.
    const auto place = [](std::int32_t align, std::int64_t origin, std::int64_t space, std::int64_t offset, std::int64_t size) {
        // With origin 100, space 200, offset 10 and size 50, case 0 gives 110, case 1 gives 100 +
        // 100 + 10 - 25 = 185 and case 2 gives 260. The offset thus points right or down in every
        // case, and a margin at the far edge needs a negative one.
        switch (align) {
        case 0:
            return Saturate32(origin + offset);
        case 1:
            return Saturate32(origin + space / 2 + offset - size / 2);
        case 2:
            return Saturate32(origin + space + offset - size);
        default:
            return Saturate32(offset);
        }
    };
    return {place(m_Info.hAlign, base.first, container.first, m_Info.drawPoint.first, m_Info.drawSize.first),
            place(m_Info.vAlign, base.second, container.second, m_Info.drawPoint.second, m_Info.drawSize.second)};
}

void CUIControl::SetDrawPoint(Point point)
{
    m_Info.drawPoint = point;
    UpdatePosition();
}

void CUIControl::SetDrawSize(Point size)
{
    m_Info.drawSize = size;
    // The size is stored before the position update, because centred and far alignment use it here
    // and the children align within it.
    SetPaperSize(size.first, size.second);
    UpdatePosition();
}

void CUIControl::SetPaperLayer(std::int32_t layer)
{
    m_Info.draw.layer = layer;
    PostMessageToKernel(new CPaperLayerMsg(Paper(m_Info.id), layer));
}

void CUIControl::SetPaperPosition(std::int32_t x, std::int32_t y)
{
    m_Info.draw.x = x;
    m_Info.draw.y = y;
    // The stored coordinates stay without the inset, and just the message has it: x 100 with an
    // inset of 4 moves the paper to 104.
    if (m_bInsetMoves)
        PostMessageToKernel(new CPaperMoveMsg(Paper(m_Info.id), Saturate32(std::int64_t{x} + m_Inset.first),
                                              Saturate32(std::int64_t{y} + m_Inset.second)));
    else
        PostMessageToKernel(new CPaperMoveMsg(Paper(m_Info.id), x, y));
}

void CUIControl::SetPaperSize(std::int32_t width, std::int32_t height)
{
    m_Info.draw.width = width;
    m_Info.draw.height = height;
    // The paper shrinks by the inset, so width 80 with inset 4 posts 76, while the children go on
    // aligning within the full 80.
    PostMessageToKernel(new CPaperSizeMsg(Paper(m_Info.id), Saturate32(std::int64_t{width} - m_Inset.first),
                                          Saturate32(std::int64_t{height} - m_Inset.second)));
}

CUIControl::Point CUIControl::GetImageSource() const
{
    const CUICtrlImageInfo& image = m_Info.image;
    // Script numbers may be anything: the frame's offset is formed in 64 bits and saturated.
    const auto frame = [](std::int32_t start, std::int64_t frames, std::int32_t size) {
        // The 64-bit frame count widens the product and the sum before they are clamped.
        return Saturate32(start + frames * size);
    };
    // The direction tells how the state pictures lie in the texture: in a row for 0, in a column
    // for 1, and in a row that begins with state 2 for 2. With left 0, width 32 and state 3,
    // direction 0 gives x 96 and direction 2 gives x 32.
    switch (m_nImageDirection) {
    case 0:
        return {frame(image.left, image.state, image.width), image.top};
    case 1:
        return {image.left, frame(image.top, image.state, image.height)};
    case 2:
        return {frame(image.left, std::int64_t{image.state} - 2, image.width), image.top};
    default:
        return {0, 0};
    }
}

void CUIControl::PostImage()
{
    const CUICtrlImageInfo& image = m_Info.image;
    const auto [x, y] = GetImageSource();
    auto* message = new CPaperImageMsg(Paper(m_Info.id));
    message->m_strImage = image.texture;
    // The inset trims the left and top edges alone: left 0, width 32 and inset 4 read 28 units
    // from 4, still ending at 32.
    message->m_nX = Saturate32(std::int64_t{x} + m_Inset.first);
    message->m_nY = Saturate32(std::int64_t{y} + m_Inset.second);
    message->m_nWidth = Saturate32(std::int64_t{image.width} - m_Inset.first);
    message->m_nHeight = Saturate32(std::int64_t{image.height} - m_Inset.second);
    PostMessageToKernel(message);
}

void CUIControl::SetImage(const CUICtrlImageInfo& image)
{
    // The whole record is replaced, so state, state flags and division come from the argument too.
    m_Info.image = image;
    PostImage();
}

void CUIControl::SetImageDivision(std::int32_t kind, std::int32_t count)
{
    m_Info.image.divisionKind = kind;
    m_Info.image.divisionCount = count;
    PostMessageToKernel(new CPaperDivisionMsg(Paper(m_Info.id), kind, count));
}

void CUIControl::SetImageState(std::int32_t state)
{
    // The range test must come first, as it guards the array index. A state without its flag has
    // no picture, and asking for it leaves the current one in place.
    if (state < 0 || state > 3 || m_Info.image.stateFlags[static_cast<std::size_t>(state)] == 0)
        return;
    m_Info.image.state = state;
    PostImage();
}

void CUIControl::SetColor(bool on, std::uint32_t argb)
{
    m_Info.color.on = on ? 1 : 0;
    m_Info.color.argb = argb;
    PostMessageToKernel(new CPaperColorMsg(Paper(m_Info.id), on, argb));
}

void CUIControl::PostText()
{
    // The message holds the complete text line, so the setters for text, colour and font each post
    // all of it again.
    auto* message = new Framework::DollStage::Message::Panel::Text(Paper(m_Info.id));
    PanelTextLine line;
    line.text = m_Info.text.text;
    line.x = m_Info.text.x;
    line.y = m_Info.text.y;
    line.font = m_Info.text.font;
    line.color = m_Info.text.color;
    message->Add(std::move(line));
    PostMessageToKernel(message);
}

void CUIControl::SetText(std::int32_t x, std::int32_t y, const std::string& text)
{
    m_Info.text.x = x;
    m_Info.text.y = y;
    m_Info.text.text = text;
    PostText();
}

void CUIControl::SetTextString(const std::string& text)
{
    m_Info.text.text = text;
    PostText();
}

void CUIControl::SetTextColor(std::uint32_t argb)
{
    m_Info.text.color = argb;
    PostText();
}

void CUIControl::SetTextFont(std::int32_t font)
{
    m_Info.text.font = font;
    PostText();
}

void CUIControl::SetCenteredText(const std::string& text)
{
    // Without a kernel to measure the text the width stays 0, and the text begins at the middle.
    int width = 0;
    int height = 0;
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->MeasureText(m_Info.text.font, text.c_str(), width, height);
    // Centres across the width alone and keeps y: width 200 and a text of 60 give x 100 - 30 = 70.
    // Size and font must be set beforehand, as a later change does not centre the text again.
    SetText(m_Info.drawSize.first / 2 - width / 2, m_Info.text.y, text);
}

void CUIControl::SetOwnerWindow(CUIWindow* window)
{
    // The tab stop moves along with the control: it leaves the old window while the pointer still
    // leads there and enters the new one afterwards. Null just detaches; children are not visited.
    if (m_Info.tabIndex != -1 && m_pOwnerWindow != nullptr)
        m_pOwnerWindow->UnregisterTab(m_Info.id);
    m_pOwnerWindow = window;
    if (m_Info.tabIndex != -1 && m_pOwnerWindow != nullptr)
        m_pOwnerWindow->RegisterTab(m_Info.tabIndex, m_Info.id);
}

void CUIControl::SetParentControl(CUIControl* parent)
{
    m_pParent = parent;
    // Layer and position both derive from the container, so they are worked out again once the
    // pointer has changed; without a parent the window's values apply.
    UpdateLayer();
    UpdatePosition();
}

void CUIControl::SetIntersectable(bool flag)
{
    m_byIntersectable = flag ? 1 : 0;
    PostMessageToKernel(new CPaperIntersectableMsg(Paper(m_Info.id), flag));
}

void CUIControl::AddChild(CUIControl* child)
{
    // Each parent deletes its children, so a control in two lists would be deleted twice. A
    // refused child stays with the caller.
    if (child == nullptr || child->GetParentControl() != nullptr) {
        Platform::DebugTrap("i_pChildCtrl->GetParentControl() == NULL");
        return;
    }
    child->SetParentControl(this);
    m_Children.push_back(child);
    bool container = true;
    if (m_pParent != nullptr)
        container = m_pParent->IsShown();
    else if (m_pOwnerWindow != nullptr)
        container = m_pOwnerWindow->IsVisible();
    // Called on this control, not on the child: the recursion brings the new child in line with
    // its container and posts the siblings' state again.
    SetShown(container);
}

CUIControl* CUIControl::FindControl(std::int32_t id) const
{
    // The manager is asked, so the control found need not lie below this one.
    return IUIManager::ms_pInstance != nullptr ? IUIManager::ms_pInstance->FindControl(id) : nullptr;
}

CUIControl* CUIControl::FindChildByName(const std::string& name) const
{
    return FindBelow([&name](const CUIControl* c) { return c->GetName() == name; });
}

CUIControl* CUIControl::FindChildByTab(std::int32_t tabIndex) const
{
    return FindBelow([tabIndex](const CUIControl* c) { return c->GetTabIndex() == tabIndex; });
}

CUIControl* CUIControl::DetachChildById(std::int32_t id)
{
    return DetachIf([id](const CUIControl* c) { return c->GetId() == id; });
}

CUIControl* CUIControl::DetachChildByName(const std::string& name)
{
    return DetachIf([&name](const CUIControl* c) { return c->GetName() == name; });
}

// Deleting null does nothing, so the result needs no check.
void CUIControl::DeleteChildByName(const std::string& name) { delete DetachChildByName(name); }

bool CUIControl::VisitChildren(IUICtrlVisitor& visitor)
{
    for (CUIControl* child : m_Children) {
        // Each child is visited before its own children, and the first true ends the whole walk at
        // all levels.
        if (visitor.Visit(child) || child->VisitChildren(visitor))
            return true;
    }
    return false;
}

void CUIControl::ReadScriptBlock(const std::vector<std::vector<std::string>>& lines, std::size_t& cursor, int depth)
{
    while (cursor < lines.size()) {
        // The cursor moves on before the line is handled. A nested block returns with it just past
        // its closing brace, so this loop carries on with its own next line.
        const std::vector<std::string>& tokens = lines[cursor++];
        if (tokens.empty())
            continue;
        if (tokens[0] == "}")
            return;
        if (tokens[0] != "create_control") {
            ParseScriptLine(tokens);
            continue;
        }
        if (tokens.size() < 3) {
            Util::FormatDebug("Tool control line short of its kind and name below %s", m_Info.name.c_str());
            continue;
        }
        CUIControl* child = nullptr;
        // The limit bounds the recursion; a child that would lie too deep stays null and takes the
        // same way out as one that could not be made.
        if (depth + 1 < kMaxDepth)
            child = CreateChildControl(Commands() != nullptr ? Commands()->KindIndex(tokens[1]) : CK_PANEL, tokens[2]);
        if (child == nullptr) {
            Util::FormatDebug("Tool control skipped with its block: %s", tokens[2].c_str());
            // Without the skip, the lines of the lost child would be applied to this control and
            // its closing brace would end this block early.
            CUIWindow::SkipScriptBlock(lines, cursor);
            continue;
        }
        // Added before its block is read, so that "base" sizes and alignments in the block find
        // this control as the container.
        AddChild(child);
        child->ReadScriptBlock(lines, cursor, depth + 1);
        // Repeated after the block, when the child's own visibility and its children are settled.
        child->SetShown(IsShown());
        child->Apply();
    }
}

bool CUIControl::FocusByTab(std::int32_t tabIndex)
{
    if (m_Info.tabIndex == tabIndex) {
        SetFocused(true);
        m_nFocusedChild = -1;
        return true;
    }
    bool focused = false;
    // The loop goes on after a hit, because the remaining children still have to lose their focus.
    for (CUIControl* child : m_Children) {
        if (child->GetTabIndex() == tabIndex) {
            child->SetFocused(true);
            m_nFocusedChild = child->GetId();
            focused = true;
            continue;
        }
        // Cleared before the search below. Unlike in SetFocus, a child that merely leads to the
        // match stays unfocused, and m_nFocusedChild alone records the way.
        child->SetFocused(false);
        if (child->FocusByTab(tabIndex)) {
            m_nFocusedChild = child->GetId();
            focused = true;
        }
    }
    return focused;
}

void CUIControl::ResetRadio(const std::string& selectedName, const std::string& groupText)
{
    // A group is a piece of text found anywhere in the name: for group "opt" and selection "opt2",
    // "opt1" and "opt3" are reset, while "opt2" and "title" keep their state.
    if (m_Info.name != selectedName && m_Info.name.find(groupText) != std::string::npos) {
        SetImageState(0);
        m_nChecked = 0;
    }
    for (CUIControl* child : m_Children)
        child->ResetRadio(selectedName, groupText);
}

void CUIControl::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (tokens.empty())
        return;
    const std::string& key = tokens[0];
    // One check here covers the branches below; surplus tokens are ignored.
    if (tokens.size() < ControlKeyTokens(key)) {
        Util::FormatDebug("Tool control line short of its arguments: %s", key.c_str());
        return;
    }
    IUICommand* commands = Commands();
    const auto argument = [&tokens](std::size_t index) { return index < tokens.size() ? tokens[index] : std::string(); };
    // The first matching branch takes the line, and a key that none matches changes nothing.
    if (key == "CtrTab" || key == "control_tab") {
        SetTabIndex(ScriptNumber(tokens, 1));
    } else if (key == "control_group") {
        SetGroup(ScriptNumber(tokens, 1));
    } else if (key == "control_groupvisible") {
        SetGroupVisible(ScriptNumber(tokens, 1), ScriptFlag(tokens, 2));
    } else if (key == "control_drawsize") {
        // The numbers are read first and the words replace them, each axis for itself: "base 20"
        // takes the container's width and a height of 20.
        std::int32_t width = ScriptNumber(tokens, 1);
        std::int32_t height = ScriptNumber(tokens, 2);
        if (argument(1) == "width")
            width = DisplayValue("display_width");
        else if (argument(1) == "base")
            width = m_pParent != nullptr ? m_pParent->GetDrawInfo().width : (m_pOwnerWindow != nullptr ? m_pOwnerWindow->GetSize().first : 0);
        if (argument(2) == "height")
            height = DisplayValue("display_height");
        else if (argument(2) == "base")
            height = m_pParent != nullptr ? m_pParent->GetDrawInfo().height : (m_pOwnerWindow != nullptr ? m_pOwnerWindow->GetSize().second : 0);
        SetDrawSize({width, height});
    } else if (key == "control_drawpoint") {
        // The scripted point is kept apart from m_Info.drawPoint, which later SetDrawPoint calls
        // overwrite.
        m_ScriptPoint = {ScriptNumber(tokens, 1), ScriptNumber(tokens, 2)};
        SetDrawPoint(m_ScriptPoint);
    } else if (key == "control_drawdiv") {
        SetImageDivision(commands != nullptr ? commands->DrawDivIndex(argument(1)) : 0, ScriptNumber(tokens, 2));
    } else if (key == "control_image") {
        // A fresh record drops the earlier state and flags, so a control_imagestate line takes
        // effect on this image only if it comes afterwards.
        CUICtrlImageInfo image;
        const std::string flags = argument(1);
        // An "o" marks a state that has a picture; other characters and missing positions give 0,
        // so "oxo" becomes 1, 0, 1, 0.
        for (std::size_t k = 0; k < 4; ++k)
            image.stateFlags[k] = k < flags.size() && flags[k] == 'o' ? 1 : 0;
        image.texture = argument(2);
        image.left = ScriptNumber(tokens, 3);
        image.top = ScriptNumber(tokens, 4);
        image.width = ScriptNumber(tokens, 5);
        image.height = ScriptNumber(tokens, 6);
        SetImage(image);
    } else if (key == "control_imagedivide") {
        // Other words leave the direction as it is. Nothing is posted here; the change shows with
        // the next image or state that is.
        if (argument(1) == "vertical")
            m_nImageDirection = 1;
    } else if (key == "control_imagestate") {
        SetImageState(commands != nullptr ? commands->StateIndex(argument(1)) : 0);
    } else if (key == "control_color") {
        const auto part = [&tokens](std::size_t index) { return static_cast<std::uint32_t>(ScriptNumber(tokens, index)); };
        // Alpha, red, green and blue are added up unsigned: 255, 16, 32 and 48 give 0xff102030.
        // The parts are not clamped, so a blue of 256 adds 1 to green.
        SetColor(ScriptFlag(tokens, 1), part(2) * 0x1000000u + part(3) * 0x10000u + part(4) * 0x100u + part(5));
    } else if (key == "control_text") {
        SetText(ScriptNumber(tokens, 1), ScriptNumber(tokens, 2), argument(3));
    } else if (key == "control_textfont") {
        SetTextFont(commands != nullptr ? commands->FontTypeIndex(argument(1)) : CUICommand::kDefaultFontType);
    } else if (key == "control_textcolor") {
        const auto part = [&tokens](std::size_t index) { return static_cast<std::uint32_t>(ScriptNumber(tokens, index)); };
        // Text lines carry no alpha, so it is fixed at full: 255, 128 and 0 give 0xffff8000.
        SetTextColor(0xff000000u + part(1) * 0x10000u + part(2) * 0x100u + part(3));
    } else if (key == "control_alignaxis") {
        SetAlignAxis(HorizontalAlign(argument(1)), VerticalAlign(argument(2)));
    } else if (key == "control_enable") {
        SetEnabled(ScriptFlag(tokens, 1));
        // Remembers the script's choice for SetActive, which would otherwise enable the control
        // along with its container.
        m_bScriptEnabled = ScriptFlag(tokens, 1);
    } else if (key == "control_visible") {
        SetVisible(ScriptFlag(tokens, 1));
    } else if (key == "control_build") {
        // Runs at this point of the script, so Build works with the settings read so far.
        Build();
    } else if (key == "control_layerdelta") {
        SetLayerDelta(ScriptNumber(tokens, 1));
    } else if (key == "control_style") {
        AddStyle(static_cast<std::uint32_t>(commands != nullptr ? commands->StyleIndex(argument(1)) : 0));
    } else if (key == "control_intersectable") {
        SetIntersectable(ScriptFlag(tokens, 1));
    }
}
