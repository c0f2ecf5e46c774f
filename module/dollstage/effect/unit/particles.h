#pragma once
// The particles of the effect emitters and what draws them: the particle record, the pool of
// records an emitter allocates once and recycles, the emitter that spawns and moves them by its
// description, and the particle elements that turn live particles into frame records (camera
// facing sprites, meshes, or flat marks on the ground). The weather unit uses the records, the
// pool and the sprite and flat elements as they are.

#include <cstdint>
#include <memory>
#include <vector>

#include "module/dollstage/effect/unit/paint.h"
#include "module/dollstage/effect/unit/parts.h"
#include "module/dollstage/framedescription.h"
#include "module/system/math/value_animator.h"
#include "platform/math/math3d.h"

namespace Framework::ResManager::Resource::Units {
struct EffectControl;
struct EffectUnitRecord;
class Map;
}

namespace Framework::DollStage::Effect::Unit {

// The spawn and motion modes of `activestate`; other values spawn nothing.
enum ParticleMode : std::int32_t {
    kModeDirect = 1,
    kModeExplode = 2,
    kModeGather = 3,
    kModePlane = 4,
    kModeDirectPlane = 5,
    kModeExplodePlane = 6,
    kModeExplodeRange = 7,
    kModeSnow = 8,
    kModeRain = 9,
};

// The most particles one emission makes, however long the step.
inline constexpr std::uint32_t kMostPerEmission = 10;
// The largest pool an emitter allocates; a larger `maxelementcount` is cut to it.
inline constexpr std::uint32_t kMostParticles = 65536;

// One particle.
struct ParticleRecord {
    Platform::Vector3 lastPosition;
    Platform::Vector3 position;
    Platform::Vector3 keyOffset;             // the position key's offset
    Platform::Vector3 scale{1.0f, 1.0f, 1.0f};
    float rotation = 0.0f;                   // radians
    float fade = 1.0f;                       // remaining / total lifetime
    float size = 0.0f;
    std::uint32_t colour = 0xFFFFFFFFu;      // packed ARGB
    std::uint32_t frame = 0;
    ValueAnimator frames;
    Platform::Matrix gatherWorld = Platform::MatrixIdentity();
    Platform::Matrix orientation = Platform::MatrixIdentity();
    std::uint32_t total = 0;                 // lifetime, ms
    std::uint32_t remaining = 0;
    float speed = 0.0f;                      // units per second
    Platform::Vector3 direction;
    Platform::Vector3 gravity;               // the velocity gravity has added
    Platform::Vector3 gatherStart;
    bool gather = false;
};

using ParticleList = std::vector<ParticleRecord*>;

// The particle records of one emitter: one array allocated once, a free list and a live list of
// pointers into it. Spawning and dying move pointers only.
class ParticlePool {
public:
    // Allocates count records (at most kMostParticles), all free; the array never moves after.
    void Allocate(std::uint32_t count);
    // A free record moved to the live list, or null when none is free.
    ParticleRecord* Spawn();
    // Every live record back to the free list.
    void FreeAll();
    // Steps every live record in order; one the step answers false for goes back to the free list
    // (the others keep their order).
    template <typename Step>
    void StepLive(Step step)
    {
        std::size_t kept = 0;
        for (ParticleRecord* record : m_Live) {
            if (step(*record))
                m_Live[kept++] = record;
            else
                m_Free.push_back(record);
        }
        m_Live.resize(kept);
    }
    const ParticleList& GetLive() const { return m_Live; }
    std::uint32_t GetCapacity() const { return m_dwCount; }
    // The first record of the array (null before Allocate).
    const ParticleRecord* GetRecords() const { return m_pRecords.get(); }

private:
    std::unique_ptr<ParticleRecord[]> m_pRecords;
    std::uint32_t m_dwCount = 0;
    ParticleList m_Free; // the next to spawn at the back
    ParticleList m_Live;
};

// The particle's colour with its alpha replaced by the control's alpha key and its rgb by the
// colour key, each read at (key time t, elapsed e) when present.
std::uint32_t KeyedParticleColour(std::uint32_t colour, const Framework::ResManager::Resource::Units::EffectControl& control,
                                  std::int32_t t, std::int32_t e);
// The frames of a new particle drawn by an element of frameCount frames (nothing for at most one):
// with an animation time the frame animator starts in the loop mode over the frames, else a frame
// is drawn at random.
void StartParticleFrames(ParticleRecord& particle, std::uint32_t frameCount, std::int32_t animTime, std::int32_t loopMode);
// The frame after dt more ms of the animator (with more than one frame and an animation time), at
// most the last.
void StepParticleFrames(ParticleRecord& particle, std::uint32_t dt, std::uint32_t frameCount, std::int32_t animTime);

// The pool size of `maxelementcount`: below 0 counts as 0, above kMostParticles is cut (reported).
std::uint32_t PoolSizeOf(std::int32_t maxElementCount);

// Fills the sprite record of the particle drawn at the point: the texture's frame of the particle
// (the last frame, with a trace, for one beyond the texture's frames), the particle's size times
// its scale x and z, its colour, rotation and orientation matrix, the billboard and blend types.
void DrawParticle(SSpriteInstance& record, const ParticleRecord& particle, const Platform::Vector3& at,
                  const UnitTexture& texture, std::uint32_t billboard, std::uint32_t blend);

// Turns the live particles of an emitter into frame records.
class IParticleElement {
public:
    virtual ~IParticleElement() = default;
    // Appends the records of the particles (none of them null) to the frame; dt is the emitter's
    // last step.
    virtual void Collect(const ParticleList& particles, SFrameDescription& frame, std::uint32_t dt) = 0;
    // Takes the description's parameters and requests what it draws with.
    virtual void Init(const Framework::ResManager::Resource::Units::EffectUnitRecord& record) = 0;
    // The frames of a sprite element's texture pack once loaded (0 or 1 before); 0 for the others.
    virtual std::uint32_t GetFrameCount() = 0;
};

namespace ParticleElement {

// Camera-facing sprites of `texturefile` or the frames of `texturepack`; billboard type 3
// (oriented by each particle's matrix) with `followdirection`.
class Sprite final : public IParticleElement {
public:
    // One sprite record per particle in order, at its position plus key offset (a gather particle's
    // through its gather matrix); nothing while the texture has not loaded. A frame beyond the
    // pack's textures draws the last one.
    void Collect(const ParticleList& particles, SFrameDescription& frame, std::uint32_t dt) override;
    void Init(const Framework::ResManager::Resource::Units::EffectUnitRecord& record) override;
    std::uint32_t GetFrameCount() override;

    // Whether the texture has loaded (remembered once true).
    bool IsReady() { return m_Texture.IsReady(); }

private:
    UnitTexture m_Texture;
    std::uint32_t m_dwBillboard = 0;
    std::uint32_t m_dwBlend = 0;
};

// A mesh per particle drawn through a paint of `mesh` and `texturepack`.
class Mesh final : public IParticleElement {
public:
    // One mesh instance per particle with the paint's part, scaled by the particle's scale and
    // turned by its orientation (following) or its rotation about (1, 1, 0); nothing without a
    // paint.
    void Collect(const ParticleList& particles, SFrameDescription& frame, std::uint32_t dt) override;
    // Builds the paint; a paint that cannot be built is dropped and the element draws nothing.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitRecord& record) override;
    std::uint32_t GetFrameCount() override { return 0; }

    const TMesh::Paint* GetPaint() const { return m_pPaint.get(); }

private:
    std::unique_ptr<TMesh::Paint> m_pPaint;
    bool m_bFollow = false;
    float m_fSize = 0.0f;
};

// Flat marks of `flattexturefile` laid on whole ground cells of the loaded map, growing and fading
// in during the last part (`flatrenderrate`) of a particle's life.
class Flat final : public IParticleElement {
public:
    // Gives the texture back.
    ~Flat() override;
    // Lay on the map the environment has loaded.
    void Collect(const ParticleList& particles, SFrameDescription& frame, std::uint32_t dt) override;
    // For each particle whose fade is below the render rate and whose cell lies on the map, one
    // sprite record laid flat 0.05 above the ground; stops once more than `flatmaxelementcount`
    // were appended. Nothing without a loaded texture or without a map.
    void Lay(const ParticleList& particles, SFrameDescription& frame,
             const Framework::ResManager::Resource::Units::Map* map);
    void Init(const Framework::ResManager::Resource::Units::EffectUnitRecord& record) override;
    std::uint32_t GetFrameCount() override { return 0; }

private:
    Framework::ResManager::IResource* m_pTexture = nullptr;
    std::uint32_t m_dwBlend = 0;
    std::int32_t m_nMost = 0;
    float m_fRenderRate = 0.0f;
    float m_fColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fScale[2] = {1.0f, 1.0f};
};

} // namespace ParticleElement

// The element of `leaftype` (0 sprite, 1 mesh), not yet initialised; null for another value.
std::unique_ptr<IParticleElement> MakeParticleElement(std::int32_t leafType);

// Where an emitter stands at a step: its matrix, the same without translation, its world
// position and, in gather mode, the gather centre and translation.
struct EmitterPlace {
    Platform::Matrix matrix = Platform::MatrixIdentity();
    Platform::Matrix rotation = Platform::MatrixIdentity();
    Platform::Vector3 worldPos;
    Platform::Vector3 gatherCentre;
    Platform::Matrix gatherTranslation = Platform::MatrixIdentity();
};

// The particle emitter of a description: spawns particles at `emitrate` from its pool by the mode
// of `activestate`, and moves, colours, scales and turns them by the control's keys.
class ParticleEmitter {
public:
    // Copies the parameters and allocates the pool of `maxelementcount` records.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitRecord& record);
    // Frees every particle; the accumulator starts full when `emitrate` > 0 (so the first step
    // emits); the run of total ms; no direction override.
    void Restart(std::uint32_t runTotal);
    // The next pass: no direction override, the run whole again.
    void Rewind();
    // One emission of dt ms from the place (see the rate rules); frameCount is the element's.
    void Emit(std::uint32_t dt, const Framework::ResManager::Resource::Units::EffectControl* control,
              const EmitterPlace& place, std::uint32_t frameCount);
    // One update of the emitter's unit whose clock reads time (dt already added): emits while the
    // clock lies after the delay and before the end, then steps every particle. True once the
    // unit is finished: past its delay with no particle live.
    bool Advance(std::uint32_t dt, std::uint32_t time, std::uint32_t delay, std::uint32_t end,
                 const Framework::ResManager::Resource::Units::EffectControl* control, const EmitterPlace& place,
                 std::uint32_t frameCount);
    // Steps every live particle by dt; the dead go back to the pool.
    void StepParticles(std::uint32_t dt, const Framework::ResManager::Resource::Units::EffectControl* control,
                       const EmitterPlace& place, std::uint32_t frameCount);

    const ParticlePool& GetPool() const { return m_Pool; }
    bool HasLive() const { return !m_Pool.GetLive().empty(); }
    std::int32_t GetMode() const { return m_nMode; }
    bool IsGather() const { return m_nMode == kModeGather; }
    bool IsFollowing() const { return m_bFollow; }
    std::uint32_t GetAccumulated() const { return m_dwAccumulated; }
    const Platform::Vector3& GetDirectionOverride() const { return m_Override; }

private:
    void Spawn(ParticleRecord& particle, const Framework::ResManager::Resource::Units::EffectControl* control,
               const EmitterPlace& place, std::uint32_t frameCount);
    void SpawnPlace(ParticleRecord& particle, const EmitterPlace& place);
    bool Step(ParticleRecord& particle, std::uint32_t dt,
              const Framework::ResManager::Resource::Units::EffectControl* control, const EmitterPlace& place,
              std::uint32_t frameCount);

    ParticlePool m_Pool;
    std::int32_t m_nMode = 0;
    std::int32_t m_nEmitRate = 0;
    std::uint32_t m_dwAccumulated = 0;
    float m_fStartRange[2] = {0.0f, 0.0f};
    float m_fVelocity[2] = {0.0f, 0.0f};
    float m_fAcceleration = 0.0f;
    Platform::Vector3 m_Gravity;
    Platform::Vector3 m_SpawnDirection;
    float m_fDirectionScale = 1.0f;
    bool m_bAbsolute = false;
    bool m_bFollow = false;
    std::int32_t m_nLifetime[2] = {0, 0};
    float m_fParticleSize[2] = {0.0f, 0.0f};
    float m_fSize = 0.0f;
    float m_fAddRotate = 0.0f;
    float m_fColourRange = 0.0f;
    Platform::Vector3 m_EndPosition;
    std::int32_t m_nAnimTime = 0;
    std::int32_t m_nLoopMode = 0;
    std::uint32_t m_dwRunTotal = 0;
    std::uint32_t m_dwRunRemaining = 0;
    Platform::Vector3 m_Override;
};

} // namespace Framework::DollStage::Effect::Unit
