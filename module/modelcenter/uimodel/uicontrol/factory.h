#pragma once
// The control registry, in which every live tool control is found by its id, and the control
// factory of a tool window, which makes a control of a kind for that window.

#include <cstdint>
#include <string>
#include <unordered_map>

class CUIControl;
class CUIWindow;

namespace UIControl {

class Registry {
public:
    // Stores the control (not owned) under the id, replacing an earlier entry; null is not stored.
    void Register(std::int32_t id, CUIControl* control);
    // The number of entries removed (0 or 1).
    std::int32_t Unregister(std::int32_t id);
    CUIControl* Find(std::int32_t id) const;

private:
    std::unordered_map<std::int32_t, CUIControl*> m_Controls;
};

} // namespace UIControl

class ControlFactory {
public:
    // A control of the kind's class owned by the caller, with the window's id as its owner window
    // id, created (OnCreate) and attached to the window (SetOwnerWindow) but not yet added to it;
    // none for a kind that makes no control here.
    CUIControl* Create(CUIWindow* window, std::int32_t kind, const std::string& name);
};
