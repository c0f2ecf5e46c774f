#pragma once
// The panel units: the sprite (type 1), particle emitter (type 7) and mesh status (type 11) that
// effects on interface panels play, and the panel-unit factory that makes them.

#include <cstdint>

#include "module/dollstage/doll.h"
#include "module/dollstage/effect/unit/parts.h"
#include "module/dollstage/effect/unit/particles.h"

namespace Framework::DollStage::Doll::Panel {

// The run, look, texture and tail pieces the panel units share with the effect units.
namespace UnitParts = Framework::DollStage::Effect::Unit;

// The fields every panel unit shares.
class UnitBase : public IUnit {
public:
    bool IsEnabled() const override { return m_byEnabled != 0; }
    void SetEnabled(bool enabled) override { m_byEnabled = enabled ? 1 : 0; }
    void SetType(std::uint32_t type) override { m_dwType = type; }
    void SetOffset(float x, float y, float z) override { m_Offset = {x, y, z}; }
    std::uint32_t GetType() const override { return m_dwType; }
    void Stop() override {}
    const Platform::Vector3& GetPosition() const override { return m_WorldPos; }
    bool IsFinished() const override { return m_byFinished != 0; }

    std::uint32_t GetDelay() const { return m_dwDelay; }
    std::uint32_t GetTime() const { return m_dwTime; }

protected:
    // The owner, and the size and offset of the description.
    void TakeDesc(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Effect* owner);
    // The shared start: keeps the control, clears finished, takes the run of the control inside
    // a pass of lifetime seconds and sets the clock to start.
    UnitParts::RunTimes StartRun(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
                                    std::uint32_t start);

    Effect* m_pOwner = nullptr;
    const Framework::ResManager::Resource::Units::EffectControl* m_pControl = nullptr;
    float m_fSize = 0.0f;
    std::uint32_t m_dwType = 0;
    std::int32_t m_nBone = -1;
    std::uint32_t m_dwDelay = 0;
    std::uint32_t m_dwTime = 0;
    Platform::Vector3 m_Offset;
    Platform::Vector3 m_WorldPos;
    std::uint8_t m_byEnabled = 0;
    std::uint8_t m_byFinished = 0;
};

// A textured quad on the panel with an optional fading tail, coloured, turned, sized and moved by
// the control's keys; its frames run through a texture pack.
class Sprite final : public UnitBase {
public:
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Effect* owner) override;
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Finished once nothing remains of the run; waits for the delay; else stepped, with its tail.
    bool Update(std::uint32_t dt) override;
    // One element through the transform, then the tail copies from the newest, as they are; all
    // kept inside the viewport. Nothing before the delay or while the texture has not loaded.
    void Collect(SPanelInstance& record, const Platform::Matrix& transform, std::int32_t x0, std::int32_t x1,
                 std::int32_t y0, std::int32_t y1) override;
    void Rewind() override;
    // The offset as it is: the panel's transform places it when drawing.
    void UpdateTransform() override { m_WorldPos = m_Offset; }

    std::uint32_t GetFrame() const { return m_dwFrame; }
    std::uint32_t GetRemaining() const { return m_dwRemaining; }
    const UnitParts::UnitTail& GetTail() const { return m_Tail; }

private:
    // One step of the run by dt: the keys' look, then the frames.
    void Step(std::uint32_t dt);

    UnitParts::SpriteLook m_Look;
    std::uint32_t m_dwTotal = 0;
    std::uint32_t m_dwRemaining = 0;
    std::uint32_t m_dwFrame = 0;
    UnitParts::UnitTexture m_Texture;
    UnitParts::UnitTail m_Tail;
};

// A particle emitter on the panel: the emitter of the effect units standing at its offset with
// no turn, its particles drawn as quads of its texture.
class Particle final : public UnitBase {
public:
    // The billboard type (3 with `followdirection`), blend type and texture; the parameters and
    // the particle records.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Effect* owner) override;
    // Frees every particle; the shared start with the run up to the control's lifetime end, at
    // the control's position; the accumulator full.
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Emits inside the run and steps the particles; finished once past the delay with none live.
    bool Update(std::uint32_t dt) override;
    // One element per live particle through the transform (a gather particle then through its
    // gather translation), kept inside the viewport; nothing while the texture has not loaded.
    void Collect(SPanelInstance& record, const Platform::Matrix& transform, std::int32_t x0, std::int32_t x1,
                 std::int32_t y0, std::int32_t y1) override;
    void Rewind() override;
    // Ends emission; the living particles play out.
    void Stop() override { m_dwEnd = 0; }
    // Stands at the offset; a gather centre there.
    void UpdateTransform() override;

    const UnitParts::ParticleEmitter& GetEmitter() const { return m_Emitter; }

private:
    UnitParts::ParticleEmitter m_Emitter;
    UnitParts::EmitterPlace m_Place;
    UnitParts::UnitTexture m_Texture;
    std::uint32_t m_dwBillboard = 0;
    std::uint32_t m_dwBlend = 0;
    std::uint32_t m_dwEnd = 0;
};

// A coloured overlay laid on the panel's 3D items while it runs; the panel's own image stays.
class MeshStatus final : public UnitBase {
public:
    // Gives the texture back.
    ~MeshStatus() override;
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Effect* owner) override;
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Finished at or past the end of its run; waits for the delay; else stepped.
    bool Update(std::uint32_t dt) override;
    // Every 3D item of the record gets the overlay.
    void Collect(SPanelInstance& record, const Platform::Matrix& transform, std::int32_t x0, std::int32_t x1,
                 std::int32_t y0, std::int32_t y1) override;
    void Rewind() override;
    void UpdateTransform() override {}

    std::uint32_t GetColour() const { return m_dwColour; }
    float GetSize() const { return m_fSize; }

private:
    void Step(std::uint32_t dt);

    std::uint8_t m_byStatus = 0;
    std::uint32_t m_dwColour = 0;
    UnitParts::StatusLook m_Look;
    float m_fDirectionX = 0.0f;
    float m_fDirectionZ = 0.0f;
    float m_fValue = 0.0f;
    Framework::ResManager::IResource* m_pTexture = nullptr;
    std::uint32_t m_dwEnd = 0;
    std::uint32_t m_dwTotal = 0;
    std::uint32_t m_dwRemaining = 0;
};

// The panel-unit factory: makes panel units with new by their type and deletes them.
class Factory final : public IUnit::IFactory {
public:
    // Becomes the panel-unit factory instance.
    Factory();
    // Clears the instance.
    ~Factory() override;
    void Release(IUnit* unit) override;
    // Type 1 a sprite, 7 a particle emitter, 11 a mesh status; every other type gives none. A null
    // owner is a broken invariant ("i_pParent != NULL") and gives none.
    IUnit* Create(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Effect* owner) override;
};

} // namespace Framework::DollStage::Doll::Panel
