#pragma once
// The control registry: every live control in registration order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "module/ui/control.h"

namespace Framework::UI::Control {

class Reference final : public IControl::IReference {
public:
    // Registers its instance while it lives (the registry's own Register and Unregister hide
    // those of the singleton base); the destructor deletes every registered control, then clears
    // the instance.
    Reference() { Framework::Common::Singleton<IControl::IReference>::Register(this); }
    ~Reference() override;
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    void Register(IControl* control) override;
    void Unregister(IControl* control) override;
    void DeleteAll() override;
    IControl* FindByComposite(std::int32_t compositeId) const override;
    // A control may register or unregister controls (its own or others) while it is told: each is
    // told at most once, and one unregistered before its turn is not told.
    void BroadcastFocus(std::int32_t compositeId) override;

private:
    // Removes the entry at the index.
    void RemoveAt(std::size_t index);

    std::vector<IControl*> m_Controls;
    // The next entry of each broadcast in progress, kept right as entries are removed.
    std::vector<std::size_t*> m_Walks;
};

} // namespace Framework::UI::Control
