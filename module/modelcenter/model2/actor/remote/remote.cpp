/*
 * Joins a remote attack's information, state and assault into one actor and routes messages
 * between them. A tick runs the assault's step, a doll report is written into the state, and a
 * doll event goes on to the assault. The assault is optional and tested before each use, while the
 * message paths use the information and state untested, so both must be given at construction.
 */
#include "module/modelcenter/model2/actor/remote/remote.h"

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/modelcenter/model2/actor/remote/assault.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "share/logicobject/creature/iremote.h"

namespace Framework::ModelCenter::Model2::Actor {

namespace Info {

Remote2::Remote2(std::uint32_t id, std::uint32_t owner, Framework::Creature::IRemote* remote)
    : m_dwId(id), m_dwOwner(owner), m_pRemote(remote)
{
}

Remote2::~Remote2()
{
    // The logic object goes back through its factory instead of being deleted; with either one
    // null there is nothing to hand back.
    if (m_pRemote != nullptr && Framework::Creature::IRemote::IFactory::ms_pInstance != nullptr)
        Framework::Creature::IRemote::IFactory::ms_pInstance->Release(1, m_pRemote);
}

Framework::ICreature* Remote2::GetLogicCreature() const { return m_pRemote; }

} // namespace Info

Remote2::Remote2(Info::Remote2* info, State::Remote2* state, const Packet::ActionRecord& record)
    : m_pInfo(info), m_pState(state), m_Record(record)
{
}

Remote2::~Remote2()
{
    // Left to themselves, members are destroyed in reverse order of declaration, which would put
    // the assault last, although it refers back to this remote.
    m_pAssault.reset();
    m_pInfo.reset();
    m_pState.reset();
}

// Deletes the assault held before, so it must not be called from inside that assault's own step.
// The new one shows nothing until RefreshDoll starts it.
void Remote2::SetAssault(Attack::IAssault2* assault) { m_pAssault.reset(assault); }

IActorState* Remote2::GetState() { return m_pState.get(); }

void Remote2::RefreshDoll()
{
    if (m_pAssault != nullptr)
        m_pAssault->Start();
}

bool Remote2::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case CTimeMsg::kType:
        if (m_pAssault != nullptr)
            m_pAssault->Update();
        return false;
    case CNotifyDollInfoMsg::kType: {
        const auto* info = static_cast<const CNotifyDollInfoMsg*>(message);
        if (info->m_dwID != m_pInfo->GetId())
            return false;
        m_pState->SetPosition(info->m_Position);
        m_pState->SetDirection(info->m_Direction);
        m_pState->SetPlacementValue(info->m_fPlacement);
        m_pState->SetHeight(info->m_fHeight);
        return true;
    }
    case CNotifyDollEventMsg::kType:
        if (static_cast<const CNotifyDollEventMsg*>(message)->m_dwID != m_pInfo->GetId())
            return false;
        if (m_pAssault != nullptr)
            m_pAssault->OnDollEvent();
        return true;
    default: return false;
    }
}

Platform::Vector2 Remote2::GetPosition() { return m_pState->GetPosition(); }

Platform::Vector2 Remote2::GetDirection() { return m_pState->GetDirection(); }

float Remote2::GetHeight() { return m_pState->GetHeight(); }

float Remote2::GetLabelHeight() { return m_pState->GetLabelHeight(); }

void Remote2::SetControlled(bool controlled)
{
    // Reaches only the assault held now; one set later keeps the flag it was built with.
    if (m_pAssault != nullptr)
        m_pAssault->SetMine(controlled);
}

} // namespace Framework::ModelCenter::Model2::Actor
