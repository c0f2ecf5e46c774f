/*
 * Lays a status record on the owner's doll and changes its colour and size while the run lasts.
 * The record is shared with the doll's holder, so Step writes into it in place and no second add
 * is needed. Start steps once and then applies; the end of the run, Stop and the destructor go
 * through Lift, which the applied flag keeps from removing twice.
 */
#include "module/dollstage/effect/unit/meshstatus.h"

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/human.h"
#include "module/dollstage/effect/provider.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/helper/subresource.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

// The owner's doll as a holder of mesh statuses: null when it is gone or not a human doll.
Doll::Human::IMeshStatusHolder* StatusHolderOf(IDoll* doll)
{
    // The class test comes before the cast, so dolls of other classes are turned away even if they
    // had the interface.
    if (doll == nullptr || doll->GetClass() != DollClass::Human)
        return nullptr;
    return dynamic_cast<Doll::Human::IMeshStatusHolder*>(doll);
}

// The owner instance's doll, looked up in the doll registry; null when it is gone.
IDoll* OwnerDollOf(const Provider* owner)
{
    IDoll::IReference* dolls = IDoll::IReference::ms_pInstance;
    return owner != nullptr && dolls != nullptr ? dolls->Find(owner->GetDollId()) : nullptr;
}

} // namespace

MeshStatus::~MeshStatus()
{
    // The record carries the texture pointer, so it leaves the doll before the texture is given
    // back.
    Lift();
    Framework::ResManager::Resource::Units::Helper::GiveBack(m_pTexture);
}

void MeshStatus::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    const auto& record = desc.record;
    m_pOwner = owner;
    m_fSize = record.size;
    m_Look.Take(record);
    m_pTexture = RequestTexture(record.textureFile);
    Doll::Linked::MeshStatus& status = *m_pStatus;
    status.id = record.meshStatus1;
    status.blend = static_cast<std::uint32_t>(record.blendType);
    status.backprint = record.backPrint ? 1 : 0;
    status.color = m_Look.Packed();
    status.size = record.size;
    status.directionX = record.meshStatusDirection[0];
    status.directionZ = record.meshStatusDirection[1];
    status.value = record.meshStatus3;
    status.texture = m_pTexture;
    status.part = record.meshStatusName;
}

void MeshStatus::Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
                       std::uint32_t start)
{
    StartClock(control, lifetime, start);
    // The run is the control's, from its lifetime start before any random start.
    m_dwTotal = m_dwRemaining = GetDuration();
    m_byApplied = 0;
    // Stepping before Apply gives the record its first key's colour and size by the time the doll
    // receives it.
    Step(0);
    Apply();
}

void MeshStatus::Step(std::uint32_t dt)
{
    if (m_pControl != nullptr)
        m_Look.Apply(*m_pControl, StepRun(m_dwRemaining, m_dwTotal, dt), m_pStatus->color, m_pStatus->size);
}

bool MeshStatus::Update(std::uint32_t dt)
{
    // The end is tested before dt is added, so the update that crosses it still steps: with an end
    // of 1000, a time of 990 and a dt of 20, the lift comes on the next call.
    if (m_dwTime < m_dwEnd) {
        m_dwTime += dt;
        if (IsWaiting())
            return true;
        Step(dt);
        return m_byFinished == 0;
    }
    Lift();
    m_byFinished = 1;
    return false;
}

void MeshStatus::Rewind()
{
    m_dwRemaining = m_dwTotal;
    m_byFinished = 0;
    m_dwTime = 0;
    // A status still laid is not added again; only the clock and run restart.
    if (m_byApplied == 0)
        Apply();
}

void MeshStatus::Stop()
{
    Lift();
    m_byFinished = 1;
}

void MeshStatus::Apply()
{
    IDoll* doll = OwnerDollOf(m_pOwner);
    if (doll == nullptr)
        return;
    if (Doll::Human::IMeshStatusHolder* holder = StatusHolderOf(doll))
        holder->AddMeshStatus(m_pStatus->id, m_pStatus);
    // The flag is set for any doll found, human or not; with no doll it stays 0, so a later Rewind
    // tries again.
    m_byApplied = 1;
}

void MeshStatus::Lift()
{
    if (m_byApplied == 0)
        return;
    // Clearing the flag first makes a later Lift, such as the destructor's after Stop, do nothing.
    m_byApplied = 0;
    if (Doll::Human::IMeshStatusHolder* holder = StatusHolderOf(OwnerDollOf(m_pOwner)))
        holder->RemoveMeshStatus(m_pStatus->id);
}

} // namespace Framework::DollStage::Effect::Unit
