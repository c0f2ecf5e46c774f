#pragma once
// The tool window base: a named window built from its script file, with a position aligned on the
// display, a size, a layer group and a z value that its controls' paper layers stand on, top-level
// controls, child windows, a tab order and a focused control. The window itself is never drawn.
// CUIWindow::CUIWindowTitle is the title control that drags its window.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/system/message/message.h"

namespace Framework::System {
class IMessage;
}
class ControlFactory;

// Shows or hides the tool window of the name.
class CUIWndVisibleMsg final : public Framework::System::Message::Pooled<CUIWndVisibleMsg, 0x30020001> {
public:
    CUIWndVisibleMsg(std::string name, bool visible) : m_strName(std::move(name)), m_bVisible(visible) {}
    std::string m_strName;
    bool m_bVisible;
};

// The layer group of a tool window (the window_layer key of its script): 0 fixed, 1 normal, 2 top.
using WindowLayer = std::int32_t;

// A tool window, its operations in their fixed order; CUIWindow implements every one (its
// comments there).
class IUIWindow : public IUICtrlEventListener {
public:
    using Point = std::pair<std::int32_t, std::int32_t>;

    ~IUIWindow() override = default;
    virtual bool OnControlEvent(const ControlEvent& event) = 0;
    virtual void LoadScript() = 0;
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    virtual bool OnMessageTree(Framework::System::IMessage* message) = 0;
    virtual PaperId GetId() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual std::int32_t GetZ() const = 0;
    virtual Point GetScreenPosition() const = 0;
    virtual Point GetSize() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetScriptFile(const std::string& file) = 0;
    virtual void SetZ(std::int32_t z) = 0;
    virtual void SetVisible(bool flag) = 0;
    virtual void SetGroupVisible(std::int32_t group, bool flag) = 0;
    virtual void SetEnabled(bool flag) = 0;
    virtual bool SetFocus(std::int32_t controlId) = 0;
    virtual void KillFocus() = 0;
    virtual bool DeleteControl(std::int32_t controlId) = 0;
    virtual bool FocusNextTab() = 0;
    virtual void PropagateEnabled(bool flag) = 0;
    virtual void SetWindowData(std::int32_t data) = 0;
    virtual std::int32_t GetWindowData() const = 0;
    virtual bool RegisterTab(std::int32_t tabIndex, std::int32_t controlId) = 0;
    virtual bool UnregisterTab(std::int32_t controlId) = 0;
    virtual CUIControl* FindControlByName(const std::string& name) const = 0;
    virtual CUIControl* FindControlById(std::int32_t id) const = 0;
    virtual CUIControl* FindControlByTab(std::int32_t tabIndex) const = 0;
    virtual bool VisitControls(IUICtrlVisitor& visitor) = 0;
    virtual bool AdoptChildWindow(CUIWindow* child, const std::string& parentName) = 0;
    virtual bool Raise(std::int32_t zLimit) = 0;
    virtual CUIWindow* FindWindowById(std::int32_t id) = 0;
    virtual CUIWindow* FindWindowByName(const std::string& name) = 0;
    virtual CUIControl* FindControlInTree(std::int32_t id) const = 0;
    virtual bool RemoveChildWindowById(std::int32_t id) = 0;
    virtual bool RemoveChildWindowByName(const std::string& name) = 0;
    virtual void SetParentWindow(CUIWindow* parent) = 0;
    virtual CUIWindow* GetParentWindow() const = 0;
    virtual WindowLayer GetLayer() const = 0;
    virtual void RaiseTree() = 0;
    virtual std::int32_t GetWindowTag() const = 0;
    virtual void SetWindowTag(std::int32_t tag) = 0;
    virtual CUIControl* CreateControl(std::int32_t kind, const std::string& name) = 0;
    virtual void ResetRadioControls(const std::string& selectedName, const std::string& groupText) = 0;
    virtual void Reserved() = 0;
    virtual void AddControl(CUIControl* control) = 0;
    virtual void OnScriptLoaded() = 0;
};

class CUIWindow : public IUIWindow {
public:
    using Point = IUIWindow::Point;
    // The window layers (groups of the manager).
    static constexpr WindowLayer kFixed = 0;
    static constexpr WindowLayer kNormal = 1;
    static constexpr WindowLayer kTop = 2;
    // The fixed screen a title drag keeps the window on, and the strip kept free at its bottom.
    static constexpr std::int32_t kDragWidth = 1024;
    static constexpr std::int32_t kDragBottom = 700;

    // Takes an id from the ID factory; the size is the display's.
    CUIWindow();
    // Gives the id back; deletes the controls in order, then the child windows.
    ~CUIWindow() override;
    CUIWindow(const CUIWindow&) = delete;
    CUIWindow& operator=(const CUIWindow&) = delete;

    // Where the controls' events end: the base moves the window for its title (false when the
    // title is missing) and answers true for every other event.
    bool OnControlEvent(const ControlEvent& event) override;
    // Reads the script file: window keys and control blocks; then OnScriptLoaded and RaiseTree. A
    // missing file leaves the window empty and is reported with its name.
    void LoadScript() override;
    // The window's own handling: hidden windows see nothing while the game mode is 0; a targeted
    // message goes to its control, a focus message to the focused control, others to each control;
    // then Tab moves the focus (not taken) and the window-visible message of its name is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // OnMessage, then each child window's tree; the first taker ends.
    bool OnMessageTree(Framework::System::IMessage* message) override;
    // Applies the lines of a script (already tokenized) to this window.
    void ApplyScript(const std::vector<std::vector<std::string>>& lines);
    // Moves the cursor past a control block that is not read: to after its "}" (nested blocks
    // counted), or to the end.
    static void SkipScriptBlock(const std::vector<std::vector<std::string>>& lines, std::size_t& cursor);

    PaperId GetId() const override { return m_nId; }
    const std::string& GetName() const override { return m_strName; }
    std::int32_t GetZ() const override { return m_nZ; }
    // From the alignment, offset, size and the display size read now.
    Point GetScreenPosition() const override;
    Point GetSize() const override { return {m_nWidth, m_nHeight}; }
    bool IsVisible() const override { return m_byVisible != 0; }
    void SetName(const std::string& name) override { m_strName = name; }
    void SetScriptFile(const std::string& file) override { m_strScriptFile = file; }
    // Stores z; every control's layer follows.
    void SetZ(std::int32_t z) override;
    // Own flag; child windows and controls take the shown state; the manager activates the window
    // when shown, else its topmost visible normal window.
    void SetVisible(bool flag) override;
    void SetGroupVisible(std::int32_t group, bool flag) override;
    void SetEnabled(bool flag) override;
    // Focuses the control of the id; true when a top-level control (or one below it) took it.
    bool SetFocus(std::int32_t controlId) override;
    void KillFocus() override;
    // Deletes the top-level control of the id; false when absent.
    bool DeleteControl(std::int32_t controlId) override;
    // The focus goes to the next tab index (wrapping); false always.
    bool FocusNextTab() override;
    void PropagateEnabled(bool flag) override;
    void SetWindowData(std::int32_t data) override { m_nWindowData = data; }
    std::int32_t GetWindowData() const override { return m_nWindowData; }
    // False (and reported) when the tab index is taken.
    bool RegisterTab(std::int32_t tabIndex, std::int32_t controlId) override;
    bool UnregisterTab(std::int32_t controlId) override;
    CUIControl* FindControlByName(const std::string& name) const override;
    CUIControl* FindControlById(std::int32_t id) const override;
    CUIControl* FindControlByTab(std::int32_t tabIndex) const override;
    bool VisitControls(IUICtrlVisitor& visitor) override;
    // Takes the child below the window of the parent name in this tree; true when adopted.
    bool AdoptChildWindow(CUIWindow* child, const std::string& parentName) override;
    // Takes the group's next z unless it reaches the limit; the child windows follow.
    bool Raise(std::int32_t zLimit) override;
    CUIWindow* FindWindowById(std::int32_t id) override;
    CUIWindow* FindWindowByName(const std::string& name) override;
    CUIControl* FindControlInTree(std::int32_t id) const override;
    // True when this window has the id (its caller removes it); a matching descendant is removed
    // and deleted here (false then).
    bool RemoveChildWindowById(std::int32_t id) override;
    bool RemoveChildWindowByName(const std::string& name) override;
    void SetParentWindow(CUIWindow* parent) override { m_pParent = parent; }
    CUIWindow* GetParentWindow() const override { return m_pParent; }
    WindowLayer GetLayer() const override { return m_nLayer; }
    // A fresh z for this window and its child windows, without a limit check.
    void RaiseTree() override;
    std::int32_t GetWindowTag() const override { return m_nWindowTag; }
    void SetWindowTag(std::int32_t tag) override { m_nWindowTag = tag; }
    // A control of the kind made by the window's factory, not yet added; none for kinds without a
    // control.
    CUIControl* CreateControl(std::int32_t kind, const std::string& name) override;
    void ResetRadioControls(const std::string& selectedName, const std::string& groupText) override;
    // Kept in the window's operation order for derived windows; does nothing in the base and the
    // library never calls it.
    void Reserved() override {}
    // Takes ownership of a control without a parent control.
    void AddControl(CUIControl* control) override;
    // Run after the script; nothing in the base.
    void OnScriptLoaded() override {}

    void SetOffset(std::int32_t x, std::int32_t y);
    void SetSize(std::int32_t width, std::int32_t height);
    void SetAlignAxis(std::int32_t horizontal, std::int32_t vertical);
    // The control leaves its list or its parent control; not deleted.
    CUIControl* DetachControl(std::int32_t controlId);
    const std::list<CUIControl*>& GetControls() const { return m_Controls; }
    const std::list<CUIWindow*>& GetChildWindows() const { return m_ChildWindows; }
    // Every control of this window and its child windows recomputes its position.
    void UpdatePositions();

    // The title control (kind 21): a left drag that began on it moves its window.
    class CUIWindowTitle final : public CUIControl {
    public:
        CUIWindowTitle(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_WINDOWTITLE) {}
        bool OnOwnMessage(Framework::System::IMessage* message) override;
        // The move gathered since the last call; then (0, 0).
        Point TakePendingMove();

    private:
        std::uint8_t m_byDragging = 0;
        Point m_PendingMove{0, 0};
        Point m_LastPoint{0, 0};
    };

private:
    bool ApplyWindowKey(const std::vector<std::string>& tokens);
    void CreateScriptControl(const std::vector<std::vector<std::string>>& lines, std::size_t& cursor);
    void PushShown();

    std::int32_t m_nWindowData = 0;
    CUIWindow* m_pParent = nullptr;
    std::unique_ptr<ControlFactory> m_pFactory;
    std::string m_strName;
    std::string m_strScriptFile;
    std::int32_t m_nHAlign = 0;
    std::int32_t m_nVAlign = 0;
    std::int32_t m_nOffsetX = 0;
    std::int32_t m_nOffsetY = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    PaperId m_nId = -1;
    std::int32_t m_nZ = 0;
    std::int32_t m_nFocusedControl = -1;
    WindowLayer m_nLayer = kNormal;
    std::int32_t m_nWindowTag = 0;
    std::uint8_t m_byVisible = 0;
    std::uint8_t m_byEnabled = 1;
    std::int32_t m_nTabIndex = -1;
    std::map<std::int32_t, std::int32_t> m_TabMap;
    std::list<CUIWindow*> m_ChildWindows;
    std::list<CUIControl*> m_Controls;
};
