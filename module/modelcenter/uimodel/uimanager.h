#pragma once
// The tool UI manager: the root of the tool control library, a system model of the model center.
// It keeps the tool windows in three layer groups (fixed, normal, top) that hand out their z
// values, the control registry, the command table and the active window, and routes the mouse and
// the keyboard to the windows.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "module/modelcenter/systemmodel/isystemmodel.h"
#include "module/modelcenter/uimodel/uicommon/uicommand.h"
#include "module/modelcenter/uimodel/uicontrol/factory.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/tools/uimanager.h"

class CUIManager final : public IUIManager, public ISystemModel {
public:
    static constexpr std::int32_t kId = 6;
    static constexpr std::int32_t kZStep = 0x10000;
    // The system information entry that names the control under the cursor.
    static constexpr const char* kUnderCursor = "Control Under Cursor";
    static constexpr const char* kNoControl = "Not Control";
    using IUIControlRegistery = ::IUIControlRegistery;

    // One layer group: its windows in insertion order (owned) and its z range.
    struct WindowLayerGroup {
        std::int32_t zCounter = 0;
        std::int32_t zLimit = 0;
        std::int32_t zBase = 0;
        std::list<CUIWindow*> windows;
    };

    // Registers the singleton; empty groups, empty command table, no active window.
    CUIManager();
    // Deletes every window (groups in layer order, windows in list order), then the registry and
    // the command table.
    ~CUIManager() override;
    CUIManager(const CUIManager&) = delete;
    CUIManager& operator=(const CUIManager&) = delete;

    // Loads the command table file (reported and left empty when missing).
    void InitCommands();

    void RemoveWindow(const std::string& name) override;
    bool RemoveWindowById(std::int32_t id) override;
    bool AddWindow(CUIWindow* window, const std::string& parentName) override;
    IUICommand* GetCommand() override { return &m_Command; }
    CUIWindow* FindWindowByName(const std::string& name) override;
    CUIWindow* FindWindowById(std::int32_t id) override;
    std::int32_t NextWindowZ(std::int32_t layer) override;
    std::int32_t ActivateWindow(CUIWindow* window) override;
    void ActivateTopWindow() override;
    bool HasNormalWindows() const override;
    void SetModalWindow(CUIWindow* window) override;
    CUIWindow* GetModalWindow() override;
    void RegisterControl(std::int32_t id, CUIControl* control) override { m_Registry.Register(id, control); }
    std::int32_t UnregisterControl(std::int32_t id) override { return m_Registry.Unregister(id); }
    CUIControl* FindControl(std::int32_t id) override { return m_Registry.Find(id); }

    std::int32_t GetId() const override { return kId; }
    // While a modal window stands, the input messages go to it alone and are taken (a mouse event
    // focuses only its controls). Otherwise the mouse event first (never ends the walk); "ui_
    // allwindowname" is taken; a focus message goes to the active window when there is one; else
    // each group's windows in order.
    bool OnMessage(Framework::System::IMessage* message) override;

    PaperId GetActiveWindowId() const { return m_nActiveWindow; }
    const WindowLayerGroup& GetGroup(std::int32_t layer) const { return m_Groups.at(layer); }

private:
    CUIControl* FindControlInWindows(std::int32_t id) const;
    void FocusControl(std::int32_t id);
    void RaiseWindowOfControl(std::int32_t id);
    void OnMouseEvent(Framework::System::IMessage* message);
    // The modal window's handling of an input message; false when the message is no input or no
    // modal window stands.
    bool OnModalInput(Framework::System::IMessage* message);
    void DestroyAllWindows();
    void DeactivateWindow();
    // Raises the window's top-level window in its group, renumbering the group when its z values
    // are used up.
    void RaiseInGroup(CUIWindow* window);
    WindowLayerGroup& GroupOf(std::int32_t layer);

    PaperId m_nActiveWindow = -1;
    std::int32_t m_nModalWindow = -1;
    CUICommand m_Command;
    std::map<std::int32_t, WindowLayerGroup> m_Groups;
    UIControl::Registry m_Registry;
};
