#pragma once
// The tool windows' manager as the rest of the program reaches it: a process-wide singleton made
// by the model center (CUIManager, module/modelcenter/uimodel/uimanager.h). It keeps the tool
// windows in three layer groups, hands out their z values, finds windows and controls, and
// routes the mouse and keyboard to them.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"

class CUIWindow;
class CUIControl;
class IUICommand;

// Checked: a second manager while one lives, or the last one's end without an instance, reports
// "ms_pInstance == NULL" or "ms_pInstance".
class IUIManager : public ISingleton<IUIManager> {
public:
    ~IUIManager() override = default;
    // Removes the tool window of the name (top-level or nested) and deletes it; nothing when none.
    virtual void RemoveWindow(const std::string& name) = 0;
    // The same by window id; false always.
    virtual bool RemoveWindowById(std::int32_t id) { (void)id; return false; }
    // Takes ownership of the window (not null), loads its script and places it below the window of
    // the parent name in its layer group, or as a top-level window of the group; true when it
    // became a child.
    virtual bool AddWindow(CUIWindow* window, const std::string& parentName) { (void)window; (void)parentName; return false; }
    // The command table; null where there is none.
    virtual IUICommand* GetCommand() { return nullptr; }
    // Searches every group's windows and their descendants; none when absent.
    virtual CUIWindow* FindWindowByName(const std::string& name) { (void)name; return nullptr; }
    virtual CUIWindow* FindWindowById(std::int32_t id) { (void)id; return nullptr; }
    // The layer group's next z value (0x10000 above the last).
    virtual std::int32_t NextWindowZ(std::int32_t layer) { (void)layer; return 0; }
    // Raises the window in its group and makes it the active window; its id.
    virtual std::int32_t ActivateWindow(CUIWindow* window) { (void)window; return -1; }
    // The highest visible window of the normal group becomes the active one.
    virtual void ActivateTopWindow() {}
    virtual bool HasNormalWindows() const { return false; }
    // Makes the window the modal one (null: none). While it is, the mouse, drag, wheel, key,
    // character and composition messages go to it alone and are taken.
    virtual void SetModalWindow(CUIWindow* window) { (void)window; }
    // The modal window; none when absent or gone.
    virtual CUIWindow* GetModalWindow() { return nullptr; }
    // The control registry: every live tool control by its id (not owned).
    virtual void RegisterControl(std::int32_t id, CUIControl* control) { (void)id; (void)control; }
    virtual std::int32_t UnregisterControl(std::int32_t id) { (void)id; return 0; }
    virtual CUIControl* FindControl(std::int32_t id) { (void)id; return nullptr; }
};
