/*
 * Ties an NPC's logic object to its table row and its name label. RowOf does the lookup both for
 * the label text made during construction and for GetRow and GetName later, so they all go by the
 * same record index. The object goes back to its pool when the information is destroyed.
 */
#include "module/modelcenter/model2/actor/simple/npcinfo.h"

#include "module/gamehandler/message.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "share/logicobject/creature/inpc.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

namespace {

const Framework::Creature::NPC::IFlyweight* RowOf(const Framework::Creature::INPC* npc)
{
    const Framework::Creature::INPC::NPCRecord* record = npc != nullptr ? npc->GetRecord() : nullptr;
    Framework::Creature::NPC::IFlyweight::IContainer* table = Framework::Creature::NPC::IFlyweight::IContainer::ms_pInstance;
    return record != nullptr && table != nullptr ? table->Find(record->wIndex) : nullptr;
}

std::string LabelOf(const Framework::Creature::INPC* npc)
{
    const Framework::Creature::NPC::IFlyweight* row = RowOf(npc);
    return row != nullptr ? std::string(row->Get()->szName.c_str()) : std::string(CNPCInfo::kNoName);
}

} // namespace

// The base makes the label before m_pNPC is set, so LabelOf works on the parameter and not on the
// member.
CNPCInfo::CNPCInfo(std::uint32_t id, Framework::Creature::INPC* npc)
    : CLabelledInfo(id, Framework::GameHandler::Message::Chat::BUBBLE_NPC, kYellow, LabelOf(npc)), m_pNPC(npc)
{
}

CNPCInfo::~CNPCInfo()
{
    if (m_pNPC != nullptr && Framework::Creature::INPC::IFactory::ms_pInstance != nullptr)
        Framework::Creature::INPC::IFactory::ms_pInstance->Release(1, m_pNPC);
}

int CNPCInfo::GetKind() const { return AT_NPC; }

Framework::ICreature* CNPCInfo::GetLogicCreature() const { return m_pNPC; }

void CNPCInfo::GetName(std::string& name) const
{
    const Framework::Creature::NPC::IFlyweight* row = GetRow();
    // Overwrites the caller's string in both cases. Without a row it is empty, while the label
    // shows kNoName.
    name = row != nullptr ? row->Get()->szName.c_str() : "";
}

const Framework::Creature::NPC::IFlyweight* CNPCInfo::GetRow() const { return RowOf(m_pNPC); }

} // namespace Framework::ModelCenter::Model2::Actor::Info
