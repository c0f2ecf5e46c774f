#pragma once
// The proxy of a human doll: it tells the game model where the doll stands and what it finished.

#include <cstdint>

#include "module/dollstage/doll/human.h"

namespace Framework::DollStage::Doll::Human::Proxy {

class CHumanProxy final : public IHumanProxy {
public:
    // No owner; the last state reported is the state of a doll at the origin facing -z, at scale 1.
    CHumanProxy();

    // Takes the state as reported already, so that only a difference from it is reported.
    void Prime(const DollState& state) { m_Last = state; }
    const DollState& GetLastState() const { return m_Last; }

    void SetOwner(IHumanProxyOwner* owner) override { m_pOwner = owner; }
    void Report(const DollState& state, float bodyHeight) override;
    void NotifyEvent(std::uint32_t serial, std::uint32_t kind) override;

private:
    IHumanProxyOwner* m_pOwner = nullptr;
    DollState m_Last;
};

} // namespace Framework::DollStage::Doll::Human::Proxy
