#pragma once
// The information of an NPC: kind 2, its logic object from the NPC pool, and its name in yellow
// over it.

#include <cstdint>
#include <string>

#include "module/modelcenter/model2/actor/simple/labelledinfo.h"

namespace Framework::Creature {
class INPC;
namespace NPC {
class IFlyweight;
}
} // namespace Framework::Creature

namespace Framework::ModelCenter::Model2::Actor::Info {

class CNPCInfo final : public CLabelledInfo {
public:
    // The label of an NPC whose number has no table row.
    static constexpr const char* kNoName = "No Name";

    // Takes the logic object (given back to the NPC pool by the destructor) and shows the name of
    // its table row, or kNoName.
    CNPCInfo(std::uint32_t id, Framework::Creature::INPC* npc);
    ~CNPCInfo() override;
    CNPCInfo(const CNPCInfo&) = delete;
    CNPCInfo& operator=(const CNPCInfo&) = delete;

    int GetKind() const override;
    Framework::ICreature* GetLogicCreature() const override;
    // The row's name; empty without a row.
    void GetName(std::string& name) const override;
    // The table row of the logic object's NPC number, or null.
    const Framework::Creature::NPC::IFlyweight* GetRow() const;

private:
    Framework::Creature::INPC* m_pNPC;
};

} // namespace Framework::ModelCenter::Model2::Actor::Info
