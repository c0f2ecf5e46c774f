#pragma once
// The mesh status effect unit (type 11): lays a coloured, textured overlay on the owner doll's
// meshes for its run when the owner is a human doll, and lifts it at the end, at Stop and when the
// unit goes. It draws nothing itself; on any other doll it only runs its time. The doll is looked
// up in the doll registry each time, so a doll destroyed first is never touched.

#include <cstdint>
#include <memory>

#include "module/dollstage/doll/linked.h"
#include "module/dollstage/effect/unit/base.h"
#include "module/dollstage/effect/unit/parts.h"

namespace Framework::ResManager {
class IResource;
}

namespace Framework::DollStage::Effect::Unit {

class MeshStatus final : public Base {
public:
    // Lifts the status while it is laid and gives the texture back.
    ~MeshStatus() override;

    // Takes the status of `mesh_status` (id, direction, value, name), the colour of `mesh_color`,
    // the blend type, backprint, size and the optional texture.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // The shared start with a run from the delay to the control's lifetime end; one step of no
    // time; then the status is laid on the owner doll when it is human (and counts as laid on any
    // doll there is).
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Before the end: waits for the delay, else steps the keys. At the end: lifts the status and
    // finishes.
    bool Update(std::uint32_t dt) override;
    bool IsInside(const Sketch::Frustum&) override { return true; }
    void Collect(SFrameDescription&) override {}
    void UpdateTransform() override {}
    // The run again from its start; the status is laid again when it was lifted.
    void Rewind() override;
    // Lifts the status and finishes.
    void Stop() override;

    // The record laid on the doll (its colour and size change along the run).
    const Doll::Linked::MeshStatus& GetStatus() const { return *m_pStatus; }
    bool IsApplied() const { return m_byApplied != 0; }
    std::uint32_t GetTotal() const { return m_dwTotal; }

private:
    void Step(std::uint32_t dt);
    // Lays the status on the owner doll when there is one (human dolls only take it).
    void Apply();
    // Lifts the status from the owner doll when it is laid and the doll is still there.
    void Lift();

    std::shared_ptr<Doll::Linked::MeshStatus> m_pStatus = std::make_shared<Doll::Linked::MeshStatus>();
    StatusLook m_Look;
    Framework::ResManager::IResource* m_pTexture = nullptr;
    std::uint32_t m_dwTotal = 0;
    std::uint32_t m_dwRemaining = 0;
    std::uint8_t m_byApplied = 0;
};

} // namespace Framework::DollStage::Effect::Unit
