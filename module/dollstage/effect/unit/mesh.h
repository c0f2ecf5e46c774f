#pragma once
// The mesh effect unit (type 3): a skinned or static mesh drawn through a paint, run by its own
// skeleton animation, coloured, scaled and turned by the control's keys, optionally trailing a
// tail of fading copies drawn as one mesh trace.

#include <cstdint>
#include <memory>

#include "module/dollstage/effect/unit/base.h"
#include "module/dollstage/effect/unit/paint.h"
#include "module/dollstage/effect/unit/parts.h"

namespace Framework::ResManager {
class IResource;
}

namespace Framework::DollStage::Effect::Unit {

class Mesh final : public Base {
public:
    // Deletes the paint and gives the mesh and the texture pack back.
    ~Mesh() override;

    // Takes the parameters; builds the paint of {1, `mesh`, `texturepack`, `skeleton`,
    // `animation`} (one that cannot be built is dropped and the unit never draws); requests the
    // mesh and the texture pack.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // The shared start with a run of the control's length shortened by what the start time has
    // passed. With the control's `animtime` the animation runs that many times over the rest of
    // the run (its length changes for later starts too); without it the run is one animation
    // length. The tail is emptied; placed, and one step of no time.
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Finished once nothing remains of the run; waits for the delay; else placed, stepped and
    // its tail stepped.
    bool Update(std::uint32_t dt) override;
    // The zones under the square of side 2 around the unit.
    void GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes) override;
    // One mesh instance with the paint's part, then one mesh trace of the tail copies from the
    // newest; nothing before the delay, without a paint or before the mesh and pack have loaded.
    void Collect(SFrameDescription& frame) override;
    void Rewind() override;
    // Places the offset through the owner's transform (and the ridden bone); the base matrix is
    // that transform without its translation.
    void UpdateTransform() override;

    std::uint32_t GetTotal() const { return m_dwTotal; }
    std::uint32_t GetRemainingRun() const { return m_dwRemaining; }
    std::uint32_t GetAnimLength() const { return m_dwAnimLength; }
    float GetAnimPosition() const { return m_fAnimPosition; }
    std::uint32_t GetColour() const { return m_dwColour; }
    float GetRotation() const { return m_fRotation; }
    const Platform::Vector3& GetScale() const { return m_Scale; }
    const Platform::Matrix& GetUnitMatrix() const { return m_UnitMatrix; }
    const TMesh::Paint* GetPaint() const { return m_pPaint.get(); }
    const UnitTail& GetTail() const { return m_Tail; }

private:
    // One step of the run by dt: the keys' look, the unit matrix and the animation position.
    void Step(std::uint32_t dt);
    // Whether the mesh and the texture pack have loaded (remembered once true).
    bool IsLoaded();

    std::uint32_t m_dwTotal = 0;
    std::uint32_t m_dwRemaining = 0;
    std::uint32_t m_dwColour = 0xFFFFFFFFu;
    float m_fRotation = 0.0f;
    Platform::Vector3 m_Scale{1.0f, 1.0f, 1.0f};
    float m_fAnimPosition = 0.0f;
    bool m_bPlayOnce = false;
    std::uint32_t m_dwAnimLength = 0;
    std::unique_ptr<TMesh::Paint> m_pPaint;
    Framework::ResManager::IResource* m_pMesh = nullptr;
    Framework::ResManager::IResource* m_pPack = nullptr;
    bool m_bLoaded = false;
    Platform::Matrix m_BaseMatrix = Platform::MatrixIdentity();
    Platform::Matrix m_UnitMatrix = Platform::MatrixIdentity();
    Platform::Vector3 m_FollowPosition;
    BoneRide m_Ride;
    TailSettings m_TailSettings;
    UnitTail m_Tail;
};

} // namespace Framework::DollStage::Effect::Unit
