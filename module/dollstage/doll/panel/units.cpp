/*
 * Runs the sprites, particle emitters and mesh overlays that effects play on interface panels. The
 * factory creates a unit by its type and initialises it from the description; Start then binds a
 * control and sets the clock, Update advances it, and Collect writes the present state into the
 * panel's record. Delay, clock and finished mark are shared through UnitBase, while each unit
 * keeps its own measure of the run. Sprites and particles append elements to the record, whereas a
 * mesh status alters the items already in it.
 */
#include "module/dollstage/doll/panel/units.h"

#include <string>

#include "module/dollstage/effect.h"
#include "module/dollstage/framedescription.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace Framework::DollStage::Doll::Panel {

using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitDesc;

UnitParts::RunTimes UnitBase::StartRun(const EffectControl& control, float lifetime, std::uint32_t start)
{
    // Kept as a pointer, not a copy, so the control must outlive the unit's use of it. The later
    // steps read their keys through it.
    m_pControl = &control;
    m_byFinished = 0;
    const UnitParts::RunTimes run = UnitParts::RunOf(control, lifetime);
    m_dwDelay = run.delay;
    m_dwTime = start;
    return run;
}

void UnitBase::TakeDesc(const EffectUnitDesc& desc, Effect* owner)
{
    m_pOwner = owner;
    m_fSize = desc.record.size;
    m_Offset = {desc.record.offset[0], desc.record.offset[1], desc.record.offset[2]};
}

void Sprite::Init(const EffectUnitDesc& desc, Effect* owner)
{
    const auto& record = desc.record;
    TakeDesc(desc, owner);
    m_Look.Take(record);
    m_dwFrame = 0;
    m_dwTotal = m_dwRemaining = 0;
    m_Texture.Request(record);
}

void Sprite::Start(const EffectControl& control, float lifetime, std::uint32_t start)
{
    m_dwFrame = 0;
    // The control's start position replaces the offset taken from the description in Init.
    m_Offset = {control.startPosition[0], control.startPosition[1], control.startPosition[2]};
    m_nBone = control.boneId;
    const UnitParts::RunTimes run = StartRun(control, lifetime, start);
    m_dwTotal = run.duration;
    // A start beyond zero joins the run part way, so the remaining time is worked out from the
    // clock instead of being set to the full duration.
    m_dwRemaining = UnitParts::RemainingAt(m_dwTotal, m_dwDelay, start);
    // The position has to be set before the step, which adds the keyed movement to it. The step of
    // 0 applies the first look without letting time pass.
    UpdateTransform();
    Step(0);
}

bool Sprite::Update(std::uint32_t dt)
{
    return UnitParts::UpdateRun(m_dwRemaining, m_dwTime, m_dwDelay, m_byFinished, dt, [&] {
        // Resets the position to the offset before each step, because Step adds to it. With offset
        // x 10 and a keyed x of 3 the sprite stands at 13 every time; without the reset the second
        // step would reach 16.
        UpdateTransform();
        Step(dt);
        // The tail steps last, so its copy carries the look and position just computed.
        if (m_Look.tail.count > 0)
            m_Tail.Step(m_Look.tail, dt, m_Look.Copy(m_WorldPos));
    });
}

void Sprite::Step(std::uint32_t dt)
{
    if (m_pControl == nullptr)
        return;
    const UnitParts::KeyedLook look = UnitParts::LookAt(*m_pControl, UnitParts::StepRun(m_dwRemaining, m_dwTotal, dt));
    m_Look.Apply(look, m_fSize);
    if (look.hasPosition)
        m_WorldPos += look.position;
    // A texture with fewer than two frames has nothing to run through and stays on frame 0.
    if (m_Texture.GetFrameCount() >= 2)
        m_dwFrame = m_Texture.StepFrame(dt);
}

void Sprite::Collect(SPanelInstance& record, const Platform::Matrix& transform, std::int32_t x0, std::int32_t x1,
                     std::int32_t y0, std::int32_t y1)
{
    if (m_dwTime < m_dwDelay || !m_Texture.IsReady())
        return;
    SPanelEffectElement element;
    m_Look.Fill(element, Platform::Vec3TransformCoord(m_WorldPos, transform), m_Texture.Get(m_dwFrame));
    // The tail copies keep to the head's viewport.
    element.areaLeft = x0;
    element.areaRight = x1;
    element.areaTop = y0;
    element.areaBottom = y1;
    record.sprites.push_back(element);
    if (m_Look.tail.count != 0)
        m_Tail.Draw(m_Look.tail, m_WorldPos, element, record.sprites);
}

void Sprite::Rewind()
{
    // Returns to clock 0 with the full duration ahead, even if Start had joined the run later. The
    // delay is kept and is waited out again.
    m_byFinished = 0;
    m_dwTime = 0;
    m_dwRemaining = m_dwTotal;
}

void Particle::Init(const EffectUnitDesc& desc, Effect* owner)
{
    const auto& record = desc.record;
    TakeDesc(desc, owner);
    // Following the direction overrides whatever billboard type the record names.
    m_dwBillboard = record.followDirection ? 3u : static_cast<std::uint32_t>(record.billboardType);
    m_dwBlend = static_cast<std::uint32_t>(record.blendType);
    m_Texture.Request(record);
    m_Emitter.Init(record);
}

void Particle::Start(const EffectControl& control, float lifetime, std::uint32_t start)
{
    m_Offset = {control.startPosition[0], control.startPosition[1], control.startPosition[2]};
    m_nBone = control.boneId;
    const UnitParts::RunTimes run = StartRun(control, lifetime, start);
    m_dwEnd = run.end;
    // The emitter gets the time between delay and end. End 500 with delay 200 gives 300; end 100
    // with delay 200 gives 0, where the unsigned subtraction would wrap to a huge value.
    m_Emitter.Restart(m_dwEnd > m_dwDelay ? m_dwEnd - m_dwDelay : 0u);
    UpdateTransform();
}

void Particle::UpdateTransform()
{
    m_WorldPos = m_Offset;
    // The emitter reads its place from m_Place, so this must run before Advance for a changed
    // offset to take effect.
    m_Place.worldPos = m_WorldPos;
    m_Place.gatherCentre = m_WorldPos;
}

bool Particle::Update(std::uint32_t dt)
{
    m_dwTime += dt;
    UpdateTransform();
    // The emitter is told of 0 frames until the texture has loaded; its particles are advanced
    // meanwhile, but Collect draws none of them.
    const std::uint32_t frames = m_Texture.IsReady() ? m_Texture.GetFrameCount() : 0u;
    if (m_Emitter.Advance(dt, m_dwTime, m_dwDelay, m_dwEnd, m_pControl, m_Place, frames))
        m_byFinished = 1;
    return m_byFinished == 0;
}

void Particle::Collect(SPanelInstance& record, const Platform::Matrix& transform, std::int32_t x0, std::int32_t x1,
                       std::int32_t y0, std::int32_t y1)
{
    const UnitParts::ParticleList& live = m_Emitter.GetPool().GetLive();
    if (live.empty() || !m_Texture.IsReady())
        return;
    for (const UnitParts::ParticleRecord* particle : live) {
        // A null entry breaks the pool's rule; it is reported and skipped, and the remaining
        // particles are still drawn.
        if (particle == nullptr) {
            Platform::DebugTrap("pElement != NULL");
            continue;
        }
        Platform::Vector3 at = Platform::Vec3TransformCoord(particle->position, transform);
        // The order matters: the gather matrix applies to the point already carried through the
        // panel's transform.
        if (particle->gather)
            at = Platform::Vec3TransformCoord(at, particle->gatherWorld);
        SPanelEffectElement& element = record.sprites.emplace_back();
        UnitParts::DrawParticle(element, *particle, at, m_Texture, m_dwBillboard, m_dwBlend);
        element.areaLeft = x0;
        element.areaRight = x1;
        element.areaTop = y0;
        element.areaBottom = y1;
    }
}

void Particle::Rewind()
{
    m_byFinished = 0;
    m_dwTime = 0;
    m_Emitter.Rewind();
}

MeshStatus::~MeshStatus() { Framework::ResManager::Resource::Units::Helper::GiveBack(m_pTexture); }

void MeshStatus::Init(const EffectUnitDesc& desc, Effect* owner)
{
    const auto& record = desc.record;
    m_pOwner = owner;
    m_Look.Take(record);
    // Packs the look's starting colour, so m_dwColour holds a value before the first step.
    m_dwColour = m_Look.Packed();
    m_fSize = record.size;
    m_fDirectionX = record.meshStatusDirection[0];
    m_fDirectionZ = record.meshStatusDirection[1];
    m_fValue = record.meshStatus3;
    m_byStatus = record.meshStatus1;
    m_pTexture = UnitParts::RequestTexture(record.textureFile);
}

void MeshStatus::Start(const EffectControl& control, float lifetime, std::uint32_t start)
{
    const UnitParts::RunTimes run = StartRun(control, lifetime, start);
    m_dwEnd = run.end;
    m_dwTotal = run.duration;
    m_dwRemaining = m_dwTotal;
    Step(0);
}

bool MeshStatus::Update(std::uint32_t dt)
{
    // The end is tested before the clock moves, so the finish shows one update late. With end 100,
    // time 90 and dt 20 the clock goes to 110 and the unit still steps; the next call reports it
    // finished.
    if (m_dwTime >= m_dwEnd) {
        m_byFinished = 1;
        return false;
    }
    m_dwTime += dt;
    if (m_dwTime < m_dwDelay)
        return true;
    Step(dt);
    return m_byFinished == 0;
}

void MeshStatus::Step(std::uint32_t dt)
{
    if (m_pControl != nullptr)
        m_Look.Apply(*m_pControl, UnitParts::StepRun(m_dwRemaining, m_dwTotal, dt), m_dwColour, m_fSize);
}

void MeshStatus::Collect(SPanelInstance& record, const Platform::Matrix&, std::int32_t, std::int32_t, std::int32_t,
                         std::int32_t)
{
    // Only items already in the record are reached, so they must be added before this runs. The
    // fields are overwritten, so of two overlays on one record the later one stays.
    for (SPanelItemInstance& item : record.items) {
        item.edge = 1;
        item.edgeColor = m_dwColour;
        item.edgeWidth = m_fSize;
        item.edgeTexture = m_pTexture;
        item.edgeDirectionX = m_fDirectionX;
        item.edgeDirectionZ = m_fDirectionZ;
        item.edgeValue = m_fValue;
    }
}

void MeshStatus::Rewind()
{
    m_byFinished = 0;
    m_dwTime = 0;
    m_dwRemaining = m_dwTotal;
}

Factory::Factory() { Register(this); }

Factory::~Factory() { Unregister(); }

// Pairs with the new in Create; units made there belong to the caller until they are handed back
// here.
void Factory::Release(IUnit* unit) { delete unit; }

IUnit* Factory::Create(const EffectUnitDesc& desc, Effect* owner)
{
    if (owner == nullptr) {
        Platform::DebugTrap("i_pParent != NULL");
        return nullptr;
    }
    IUnit* unit = nullptr;
    switch (desc.record.unitType) {
    case Framework::DollStage::Effect::kUnitSprite: unit = new Sprite(); break;
    case Framework::DollStage::Effect::kUnitParticle: unit = new Particle(); break;
    case Framework::DollStage::Effect::kUnitMeshStatus: unit = new MeshStatus(); break;
    default:
        // An unknown type is logged with its number and name and gives null, so callers must check
        // the result.
        Util::NullLog("Panel effect unit type without a class : " + std::to_string(desc.record.unitType) + " " + desc.name);
        return nullptr;
    }
    // The caller receives the unit typed and initialised but not running: Start has yet to give it
    // a control.
    unit->SetType(static_cast<std::uint32_t>(desc.record.unitType));
    unit->Init(desc, owner);
    return unit;
}

} // namespace Framework::DollStage::Doll::Panel
