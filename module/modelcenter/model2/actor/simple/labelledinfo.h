#pragma once
// The information of the simple actors (NPCs, money and items): an id, no speed, class value 1,
// and a name label over the actor that lives as long as the information.

#include <cstdint>
#include <string>

#include "module/modelcenter/model2/actor/iactorinfo.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

// The label colours (0xRRGGBB).
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFF00;

class CLabelledInfo : public IActorInfo {
public:
    // Posts the label's removal.
    ~CLabelledInfo() override;

    std::uint32_t GetId() const override { return m_dwId; }
    void SetId(std::uint32_t id) override { m_dwId = id; }
    float GetMoveSpeed(bool) const override { return 0.0f; }
    int GetClassValue() const override { return 1; }

protected:
    // Shows the label of the kind (Chat::BubbleKind) in the colour over the actor.
    CLabelledInfo(std::uint32_t id, std::uint32_t labelKind, std::uint32_t colour, const std::string& label);

private:
    std::uint32_t m_dwId;
};

} // namespace Framework::ModelCenter::Model2::Actor::Info
