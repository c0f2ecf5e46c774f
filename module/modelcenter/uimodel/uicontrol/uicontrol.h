#pragma once
// The tool control base: one rectangle on screen drawn by one paper doll of the stage that carries
// the control's own id. A control keeps the full description of its paper and posts a paper
// message whenever a part of it changes; it reads its settings from a script block, holds child
// controls placed and layered relative to it, keeps focus, tab index and group, and raises its
// events to its parent control or, at the top, to its window.

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace Framework::System {
class IMessage;
}
class CUIWindow;
class CUIControl;
class IIDFactory;

// The kind number of a control; the numbers not listed make no control.
enum ControlKind : std::int32_t {
    CK_PANEL = 0,
    CK_BUTTON = 1,
    CK_EDIT = 2,
    CK_TEXT = 3,
    CK_LIST = 4,
    CK_VSCROLLBAR = 5,
    CK_SLIDEBAR = 7,
    CK_COMBOBOX = 8,
    CK_POPUPMENU = 11,
    CK_TEXTBUTTON = 12,
    CK_TABCTRL = 14,
    CK_PROGRESSBAR = 15,
    CK_SPIN = 20,
    CK_WINDOWTITLE = 21,
    CK_PROPERTYCTRL = 22,
    CK_COMBO_ITEMPANEL = 23,
    CK_LIST_ITEMPANEL = 24,
    CK_TAB_BUTTON = 26,
    CK_PANEL_DRAG = 29,
    CK_BUTTONPRESS = 30,
    CK_LISTIMAGE = 31,
    CK_COOLINGPANEL = 33,
    CK_SKILLPRESS = 34,
};

// What a control raises: its kind, its name and two integers.
struct ControlEvent {
    std::int32_t kind = 0;
    std::string name;
    std::int32_t argument1 = 0;
    std::int32_t argument2 = 0;
};

// Visits the controls of a tree; true ends the walk.
class IUICtrlVisitor {
public:
    virtual ~IUICtrlVisitor() = default;
    virtual bool Visit(CUIControl* control) = 0;
};

// The image part of a control's description: states 0 normal, 1 cursor over, 2 pressed or
// checked, 3 disabled; state k exists when its flag is set.
struct CUICtrlImageInfo {
    std::int32_t divisionKind = 0;
    std::int32_t divisionCount = 0;
    std::string texture;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t state = 0;
    std::array<std::uint8_t, 4> stateFlags{};
};

struct CUICtrlColorInfo {
    std::uint8_t on = 0;
    std::uint32_t argb = 0xffffffff;
};

// Where the paper lies and its layer.
struct CUICtrlDrawInfo {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t layer = 0;
};

struct CUICtrlTextInfo {
    std::string text;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t color = 0xffffffff;
    std::int32_t font = 4;
};

struct CUICtrlMoveInfo {
    std::array<std::int32_t, 5> values{};
};

// The id of a tool window or control: taken from the ID factory (kind 0) when it is made and given
// back when it goes; -1 for none.
using PaperId = std::int32_t;

// Everything the paper of a control shows (the CUICtrlInfo record).
struct ControlInfo {
    PaperId id = -1;
    std::int32_t ownerWindowId = -1;
    std::string name;
    std::int32_t kind = CK_PANEL;
    std::uint32_t style = 0;
    std::int32_t group = 0;
    std::int32_t tabIndex = -1;
    std::uint8_t focused = 0;
    std::uint8_t enabled = 0;
    std::uint8_t visible = 0;
    std::int32_t layerDelta = 100;
    std::int32_t hAlign = 0; // 0 left, 1 centre, 2 right, 3 absolute
    std::int32_t vAlign = 0; // 0 top, 1 centre, 2 bottom, 3 absolute
    std::pair<std::int32_t, std::int32_t> drawPoint{0, 0};
    std::pair<std::int32_t, std::int32_t> drawSize{0, 0};
    CUICtrlImageInfo image;
    CUICtrlColorInfo color;
    CUICtrlDrawInfo draw;
    CUICtrlTextInfo text;
    CUICtrlMoveInfo move;
};
using CUICtrlInfo = ControlInfo;

// What receives the events of tool controls: the shared base of controls and windows.
class IUICtrlEventListener {
public:
    virtual ~IUICtrlEventListener() = default;
};

// A tool control, its operations in their fixed order; CUIControl implements every one (its
// comments there). The tree is made of the library's own classes, so the operations speak of
// CUIControl and CUIWindow.
class IUIControl : public IUICtrlEventListener {
public:
    using Point = std::pair<std::int32_t, std::int32_t>;
    using ScriptLines = std::vector<std::vector<std::string>>;

    ~IUIControl() override = default;
    virtual bool OnChildEvent(const ControlEvent& event) = 0;
    virtual void OnCreate() = 0;
    virtual void Build() = 0;
    virtual void Apply() = 0;
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    virtual bool OnOwnMessage(Framework::System::IMessage* message) = 0;
    virtual void UpdateLayer() = 0;
    virtual void UpdatePosition() = 0;
    virtual void SetShown(bool flag) = 0;
    virtual void SetActive(bool flag) = 0;
    virtual PaperId GetId() const = 0;
    virtual void SetId(PaperId id) = 0;
    virtual const std::string& GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual std::int32_t GetKind() const = 0;
    virtual std::uint32_t GetStyle() const = 0;
    virtual void AddStyle(std::uint32_t bits) = 0;
    virtual std::int32_t GetGroup() const = 0;
    virtual void SetGroup(std::int32_t group) = 0;
    virtual std::int32_t GetTabIndex() const = 0;
    virtual void SetTabIndex(std::int32_t tabIndex) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool flag) = 0;
    virtual bool IsShown() const = 0;
    virtual void SetVisible(bool flag) = 0;
    virtual void SetGroupVisible(std::int32_t group, bool flag) = 0;
    virtual bool IsFocused() const = 0;
    virtual void SetFocused(bool flag) = 0;
    virtual bool SetFocus(std::int32_t id) = 0;
    virtual void KillFocus() = 0;
    virtual std::int32_t GetLayerDelta() const = 0;
    virtual void SetLayerDelta(std::int32_t delta) = 0;
    virtual std::int32_t GetHAlign() const = 0;
    virtual std::int32_t GetVAlign() const = 0;
    virtual void SetAlignAxis(std::int32_t horizontal, std::int32_t vertical) = 0;
    virtual Point GetDrawPoint() const = 0;
    virtual Point GetAbsolutePosition() const = 0;
    virtual void SetDrawPoint(Point point) = 0;
    virtual Point GetDrawSize() const = 0;
    virtual void SetDrawSize(Point size) = 0;
    virtual void SetInfo(const ControlInfo& info) = 0;
    virtual const ControlInfo& GetInfo() const = 0;
    virtual void SetPaperLayer(std::int32_t layer) = 0;
    virtual void SetPaperPosition(std::int32_t x, std::int32_t y) = 0;
    virtual void SetPaperSize(std::int32_t width, std::int32_t height) = 0;
    virtual const CUICtrlDrawInfo& GetDrawInfo() const = 0;
    virtual void SetImage(const CUICtrlImageInfo& image) = 0;
    virtual void SetImageDivision(std::int32_t kind, std::int32_t count) = 0;
    virtual void SetImageState(std::int32_t state) = 0;
    virtual const CUICtrlImageInfo& GetImageInfo() const = 0;
    virtual void SetColor(bool on, std::uint32_t argb) = 0;
    virtual const CUICtrlColorInfo& GetColorInfo() const = 0;
    virtual void SetText(std::int32_t x, std::int32_t y, const std::string& text) = 0;
    virtual void SetTextString(const std::string& text) = 0;
    virtual void SetTextColor(std::uint32_t argb) = 0;
    virtual void SetTextFont(std::int32_t font) = 0;
    virtual void StoreText(const std::string& text) = 0;
    virtual const CUICtrlTextInfo& GetTextInfo() const = 0;
    virtual void SetCenteredText(const std::string& text) = 0;
    virtual void SetImageDirection(std::int32_t direction) = 0;
    virtual void SetOwnerWindow(CUIWindow* window) = 0;
    virtual CUIWindow* GetOwnerWindow() const = 0;
    virtual CUIControl* GetParentControl() const = 0;
    virtual void SetParentControl(CUIControl* parent) = 0;
    virtual void SetIntersectable(bool flag) = 0;
    virtual void SetMoveValue(std::int32_t value) = 0;
    virtual void AddChild(CUIControl* child) = 0;
    virtual CUIControl* FindControl(std::int32_t id) const = 0;
    virtual CUIControl* FindChildByName(const std::string& name) const = 0;
    virtual CUIControl* FindChildByTab(std::int32_t tabIndex) const = 0;
    virtual CUIControl* DetachChildById(std::int32_t id) = 0;
    virtual CUIControl* DetachChildByName(const std::string& name) = 0;
    virtual void DeleteChildByName(const std::string& name) = 0;
    virtual bool VisitChildren(IUICtrlVisitor& visitor) = 0;
    virtual void ReadScriptBlock(const ScriptLines& lines, std::size_t& cursor, int depth) = 0;
    virtual bool FocusByTab(std::int32_t tabIndex) = 0;
    virtual void ForgetChildren() = 0;
    virtual Point GetScriptPoint() const = 0;
    virtual std::int32_t GetImageDirection() const = 0;
    virtual void SetScriptPoint(Point point) = 0;
    virtual void StoreDrawPoint(Point point) = 0;
    virtual void SetInset(Point inset) = 0;
    virtual void SetInsetMoves(bool flag) = 0;
    virtual void ResetRadio(const std::string& selectedName, const std::string& groupText) = 0;
    virtual void ParseScriptLine(const std::vector<std::string>& tokens) = 0;
};

class CUIControl : public IUIControl {
public:
    using Point = IUIControl::Point;

    // Takes an id from the ID factory, registers itself with the tool UI manager and makes its
    // (empty, hidden) paper. The window id is the creating window's.
    CUIControl(std::int32_t ownerWindowId, const std::string& name, std::int32_t kind);
    // Unregisters itself (while the manager lives), deletes its children, destroys its paper and
    // gives its id back.
    ~CUIControl() override;
    CUIControl(const CUIControl&) = delete;
    CUIControl& operator=(const CUIControl&) = delete;

    // Passes a child's event on to the parent control or the owner window; false without either.
    bool OnChildEvent(const ControlEvent& event) override;
    // Run by the factory after construction.
    void OnCreate() override {}
    // The "control_build" key.
    void Build() override {}
    // Run after the script block and after a compound control set up its parts.
    void Apply() override {}
    // A focus message to the focused child; others to each child in order; then OnOwnMessage.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The control's own handling; false in the base.
    bool OnOwnMessage(Framework::System::IMessage* message) override;
    // Paper layer = base (parent's paper layer, window z or 0) + layer delta; then the children.
    void UpdateLayer() override;
    // Paper position = the absolute position; then the children.
    void UpdatePosition() override;
    // Posts the paper's visibility (flag and own visible); each child likewise.
    void SetShown(bool flag) override;
    // Enabled = flag and the script's enable; focus dropped; each child likewise.
    void SetActive(bool flag) override;

    PaperId GetId() const override { return m_Info.id; }
    void SetId(PaperId id) override { m_Info.id = id; }
    const std::string& GetName() const override { return m_Info.name; }
    void SetName(const std::string& name) override { m_Info.name = name; }
    std::int32_t GetKind() const override { return m_Info.kind; }
    std::uint32_t GetStyle() const override { return m_Info.style; }
    void AddStyle(std::uint32_t bits) override { m_Info.style |= bits; }
    std::int32_t GetGroup() const override { return m_Info.group; }
    void SetGroup(std::int32_t group) override { m_Info.group = group; }
    std::int32_t GetTabIndex() const override { return m_Info.tabIndex; }
    // Moves the tab registration at the owner window; no change when equal.
    void SetTabIndex(std::int32_t tabIndex) override;
    bool IsEnabled() const override { return m_Info.enabled != 0; }
    // Stored; shows state 0 or 3 when the image offers state 3.
    void SetEnabled(bool flag) override;
    // Own visible and the parent's shown state (or the window's visibility, or true).
    bool IsShown() const override;
    void SetVisible(bool flag) override;
    void SetGroupVisible(std::int32_t group, bool flag) override;
    bool IsFocused() const override { return m_Info.focused != 0; }
    void SetFocused(bool flag) override { m_Info.focused = flag ? 1 : 0; }
    // Focuses the control of the id here or below; true when found.
    bool SetFocus(std::int32_t id) override;
    void KillFocus() override;
    std::int32_t GetLayerDelta() const override { return m_Info.layerDelta; }
    void SetLayerDelta(std::int32_t delta) override;
    std::int32_t GetHAlign() const override { return m_Info.hAlign; }
    std::int32_t GetVAlign() const override { return m_Info.vAlign; }
    void SetAlignAxis(std::int32_t horizontal, std::int32_t vertical) override;
    Point GetDrawPoint() const override { return m_Info.drawPoint; }
    // The screen position from the alignment, the draw point and the container.
    Point GetAbsolutePosition() const override;
    void SetDrawPoint(Point point) override;
    Point GetDrawSize() const override { return m_Info.drawSize; }
    void SetDrawSize(Point size) override;
    void SetInfo(const ControlInfo& info) override { m_Info = info; }
    const ControlInfo& GetInfo() const override { return m_Info; }
    void SetPaperLayer(std::int32_t layer) override;
    void SetPaperPosition(std::int32_t x, std::int32_t y) override;
    void SetPaperSize(std::int32_t width, std::int32_t height) override;
    const CUICtrlDrawInfo& GetDrawInfo() const override { return m_Info.draw; }
    void SetImage(const CUICtrlImageInfo& image) override;
    void SetImageDivision(std::int32_t kind, std::int32_t count) override;
    // Only a state whose flag is set is shown.
    void SetImageState(std::int32_t state) override;
    const CUICtrlImageInfo& GetImageInfo() const override { return m_Info.image; }
    // Where the current state's frame starts in the texture, by the image direction.
    Point GetImageSource() const;
    void SetColor(bool on, std::uint32_t argb) override;
    const CUICtrlColorInfo& GetColorInfo() const override { return m_Info.color; }
    void SetText(std::int32_t x, std::int32_t y, const std::string& text) override;
    void SetTextString(const std::string& text) override;
    void SetTextColor(std::uint32_t argb) override;
    void SetTextFont(std::int32_t font) override;
    void StoreText(const std::string& text) override { m_Info.text.text = text; }
    const CUICtrlTextInfo& GetTextInfo() const override { return m_Info.text; }
    // The text centred on the draw width, measured with the control's font.
    void SetCenteredText(const std::string& text) override;
    void SetImageDirection(std::int32_t direction) override { m_nImageDirection = direction; }
    std::int32_t GetImageDirection() const override { return m_nImageDirection; }
    // Moves the tab registration from the old window to the new one.
    void SetOwnerWindow(CUIWindow* window) override;
    CUIWindow* GetOwnerWindow() const override { return m_pOwnerWindow; }
    CUIControl* GetParentControl() const override { return m_pParent; }
    void SetParentControl(CUIControl* parent) override;
    void SetIntersectable(bool flag) override;
    void SetMoveValue(std::int32_t value) override { m_Info.move.values[0] = value; }
    // Takes ownership of a child without a parent and gives it this control's shown state.
    void AddChild(CUIControl* child) override;
    // The registered control of the id, wherever it lives.
    CUIControl* FindControl(std::int32_t id) const override;
    // Depth first below this control.
    CUIControl* FindChildByName(const std::string& name) const override;
    CUIControl* FindChildByTab(std::int32_t tabIndex) const override;
    // A direct child leaves the list (not deleted) without a parent.
    CUIControl* DetachChildById(std::int32_t id) override;
    CUIControl* DetachChildByName(const std::string& name) override;
    void DeleteChildByName(const std::string& name) override;
    bool VisitChildren(IUICtrlVisitor& visitor) override;
    // Reads the control's block from the lines at the cursor up to its "}" (Part of the window's
    // script reader); the cursor ends after the block.
    void ReadScriptBlock(const std::vector<std::vector<std::string>>& lines, std::size_t& cursor, int depth) override;
    bool FocusByTab(std::int32_t tabIndex) override;
    void ForgetChildren() override { m_Children.clear(); }
    Point GetScriptPoint() const override { return m_ScriptPoint; }
    void SetScriptPoint(Point point) override { m_ScriptPoint = point; }
    void StoreDrawPoint(Point point) override { m_Info.drawPoint = point; }
    void SetInset(Point inset) override { m_Inset = inset; }
    void SetInsetMoves(bool flag) override { m_bInsetMoves = flag; }
    // Clears the state of the controls whose names hold the group text and are not the selected.
    void ResetRadio(const std::string& selectedName, const std::string& groupText) override;
    // The control keys; a line no key matches is ignored.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    std::int32_t GetChecked() const { return m_nChecked; }
    void SetChecked(std::int32_t checked) { m_nChecked = checked; }
    const std::list<CUIControl*>& GetChildren() const { return m_Children; }

    // Fires the control's own event into its parent or window; false without either.
    bool RaiseEvent(std::int32_t argument1, std::int32_t argument2);
    // A control made by the owner window's factory; none without an owner window.
    CUIControl* CreateChildControl(std::int32_t kind, const std::string& name);

    // The deepest block nesting a script may use.
    static constexpr int kMaxDepth = 64;

    // This control when it matches, else the first match below it (children in order, depth
    // first); none when nothing matches.
    template <typename Match>
    CUIControl* FindSelfOrBelow(const Match& match)
    {
        return match(this) ? this : FindBelow(match);
    }

private:
    template <typename Match>
    CUIControl* FindBelow(const Match& match) const
    {
        for (CUIControl* child : m_Children) {
            if (CUIControl* found = child->FindSelfOrBelow(match); found != nullptr)
                return found;
        }
        return nullptr;
    }
    // The first direct child that matches leaves the list without a parent; none when none.
    template <typename Match>
    CUIControl* DetachIf(const Match& match)
    {
        for (auto child = m_Children.begin(); child != m_Children.end(); ++child) {
            if (match(*child)) {
                CUIControl* detached = *child;
                m_Children.erase(child);
                detached->m_pParent = nullptr;
                return detached;
            }
        }
        return nullptr;
    }

    void PostImage();
    void PostText();

    std::uint8_t m_byIntersectable = 1;
    std::int32_t m_nFocusedChild = -1;
    CUIWindow* m_pOwnerWindow = nullptr;
    CUIControl* m_pParent = nullptr;
    std::int32_t m_nImageDirection = 0;
    bool m_bScriptEnabled = true;
    bool m_bInsetMoves = false;
    Point m_ScriptPoint{0, 0};
    Point m_Inset{0, 0};
    std::int32_t m_nChecked = 0;
    ControlInfo m_Info;
    std::list<CUIControl*> m_Children;
};

// A "true" or "false" flag of a script line; only "true" is true.
bool ScriptFlag(const std::vector<std::string>& tokens, std::size_t index);
// A number of a script line; missing or not a number reads as 0.
std::int32_t ScriptNumber(const std::vector<std::string>& tokens, std::size_t index);
// The value kept within the 32-bit range (sums and products of script numbers are formed in 64
// bits and saturated).
std::int32_t Saturate32(std::int64_t value);
// The horizontal and vertical alignment words of "alignaxis" keys.
std::int32_t HorizontalAlign(const std::string& word);
std::int32_t VerticalAlign(const std::string& word);
// The property value of the key as an integer, read now ("display_width", "display_height"); 0
// without a kernel.
std::int32_t DisplayValue(const char* key);
// The kernel's ID factory; null without a kernel.
IIDFactory* ToolIds();
