#pragma once
// The control registry, in which every live tool control is found by its id, and the control
// factory of a tool window, which makes a control of a kind for that window.

#include <cstdint>
#include <string>
#include <unordered_map>

class CUIControl;
class CUIWindow;

// The control registry as the tool UI manager reaches it (CUIManager::IUIControlRegistery).
class IUIControlRegistery {
public:
    // Forgets the entries; the controls are not owned.
    virtual ~IUIControlRegistery() = default;
    // Stores the control (not owned) under the id, replacing an earlier entry; null is not stored.
    virtual void Register(std::int32_t id, CUIControl* control) = 0;
    // The number of entries removed (0 or 1).
    virtual std::int32_t Unregister(std::int32_t id) = 0;
    // The control of the id; none when absent.
    virtual CUIControl* Find(std::int32_t id) const = 0;
};

namespace UIControl {

class Registry final : public IUIControlRegistery {
public:
    void Register(std::int32_t id, CUIControl* control) override;
    std::int32_t Unregister(std::int32_t id) override;
    CUIControl* Find(std::int32_t id) const override;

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
