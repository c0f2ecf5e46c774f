#pragma once
// The control factory: makes composites with their ids and controls by type id.

#include <cstdint>

#include "module/ui/control.h"

namespace Framework::UI::Control {

class Factory final : public IControl::IFactory {
public:
    // Registers its instance while it lives; the first composite gets kFirstCompositeId.
    Factory() { Register(this); }
    ~Factory() override { Unregister(); }
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    IControl::IComposite* CreateComposite() override;
    // A type id outside the type table is a programming error: it is reported and none is made.
    IControl* CreateControl(std::int32_t type) override;
    bool DestroyComposite(IControl::IComposite* composite) override;
    bool DestroyControl(IControl* control) override;

private:
    std::int32_t m_nNextCompositeId = kFirstCompositeId;
};

// Unregisters the control from the control registry when one exists and deletes it; nothing for
// null. What DestroyControl does, for the owners of controls when no factory exists.
void ReleaseControl(IControl* control);

} // namespace Framework::UI::Control
