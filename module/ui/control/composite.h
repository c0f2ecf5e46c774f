#pragma once
// The composite: the place of one control in a window's control tree.

#include <cstdint>
#include <string>

#include "module/ui/control.h"

namespace Framework::UI::Control::Composite {

class Provider final : public IControl::IComposite {
public:
    // A composite with the id, not created.
    explicit Provider(std::int32_t id) : m_nId(id) {}
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    std::int32_t GetId() const override { return m_nId; }
    bool Create(const ControlDesc& desc) override;
    const ControlDesc& GetDesc() const override { return m_Desc; }
    const ControlState& GetState() const override { return m_State; }
    bool Close() override;
    bool SetControl(IControl* control) override;
    IControl* GetControl() const override { return m_pControl; }
    const std::string& GetName() const override { return m_Desc.name; }
    void SetFocus() override;
    void KillFocus() override;
    bool HasFocus() const override { return m_bFocused; }

private:
    std::int32_t m_nId;
    bool m_bCreated = false;
    bool m_bFocused = false;
    ControlDesc m_Desc;
    ControlState m_State;
    IControl* m_pControl = nullptr;
};

} // namespace Framework::UI::Control::Composite
