/*
 * Builds, runs and draws the units of one effect scene for a panel. A scene has to be set first:
 * that rebuilds the unit map and borrows the scene's model table, without which Play returns at
 * once. Play looks up one model in that table, starts the units its controls name and resets the
 * clocks. Time messages then step the units until the passes are spent, and Collect draws from the
 * same map.
 */
#include "module/dollstage/doll/panel/effect.h"

#include <string>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/effect.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace Framework::DollStage::Doll::Panel {

Effect::Effect() = default;

Effect::~Effect() { ReleaseUnits(); }

void Effect::ReleaseUnits()
{
    // Units go back to the factory while it exists, with plain delete as the fallback. Clearing
    // the map afterwards keeps a second call from releasing a unit twice.
    IUnit::IFactory* factory = IUnit::IFactory::ms_pInstance;
    for (const auto& [key, unit] : m_Units) {
        if (factory != nullptr)
            factory->Release(unit);
        else
            delete unit;
    }
    m_Units.clear();
}

void Effect::SetScene(std::uint32_t scene)
{
    m_dwScene = scene;
    m_Placements.clear();
    BuildUnits();
}

void Effect::SetSceneWithPlacements(std::uint32_t scene, const Framework::ResManager::Resource::Units::DummyPart& source)
{
    m_dwScene = scene;
    // The points are copied, so the source is not needed after this call. They must be in place
    // before BuildUnits, which takes the number of units per entry from them.
    m_Placements = source.Points();
    BuildUnits();
}

void Effect::BuildUnits()
{
    using Framework::DriverKernel::Table::IEffectScene;
    using Framework::DriverKernel::Table::IEffectUnit;
    // The units and the model table of an earlier scene (or of earlier placements) go.
    ReleaseUnits();
    // Stays null when a table or the scene is missing, which turns a later Play into a no-op.
    m_pModels = nullptr;
    IEffectScene* scenes = IEffectScene::ms_pInstance;
    IEffectUnit* descs = IEffectUnit::ms_pInstance;
    IUnit::IFactory* factory = IUnit::IFactory::ms_pInstance;
    const auto* effect = scenes != nullptr ? scenes->Find(m_dwScene) : nullptr;
    if (effect == nullptr || descs == nullptr || factory == nullptr)
        return;
    const auto count = static_cast<std::uint32_t>(m_Placements.size());
    for (const auto& [number, name] : effect->resources) {
        const auto* desc = descs->Find(name);
        if (desc == nullptr)
            continue;
        const std::uint32_t base = static_cast<std::uint32_t>(number) << 16;
        // Index 0 means no placement, 1..n are the placements. Unit number 3 gets the key 0x30000
        // without placements, and 0x30001 and 0x30002 with two.
        for (std::uint32_t i = count == 0 ? 0 : 1; i <= count; ++i) {
            // A unit number the scene lists twice keeps its first unit.
            if (m_Units.count(base | i) != 0)
                continue;
            if (IUnit* unit = factory->Create(*desc, this))
                m_Units.emplace(base | i, unit);
        }
    }
    m_pModels = &effect->mapScenes;
}

IUnit* Effect::FindUnit(std::uint32_t key) const
{
    const auto found = m_Units.find(key);
    return found != m_Units.end() ? found->second : nullptr;
}

void Effect::Play(std::uint32_t loop, std::uint32_t start, std::uint32_t modelKey, std::uint32_t duration)
{
    if (m_pModels == nullptr)
        return;
    m_bPlaying = true;
    m_dwSince = m_dwTotal = 0;
    // Starting from false keeps the first tick from ending the effect before any unit has been
    // stepped.
    m_bAllFinished = false;
    m_dwLoop = loop;
    m_dwStart = start;
    m_dwDuration = duration;
    const float seconds = static_cast<float>(duration) * 0.001f;
    const auto model = m_pModels->find(modelKey);
    if (model == m_pModels->end() || model->second == nullptr) {
        Util::NullLog("Scene - " + std::to_string(modelKey) + "  Effect Play Fail !!");
        return;
    }
    const auto count = static_cast<std::uint32_t>(m_Placements.size());
    for (const auto& control : model->second->controls) {
        if (control == nullptr) {
            Platform::DebugTrap("pControl");
            continue;
        }
        const std::uint32_t base = static_cast<std::uint32_t>(control->unitId) << 16;
        for (std::uint32_t i = count == 0 ? 0 : 1; i <= count; ++i) {
            IUnit* unit = FindUnit(base | i);
            if (unit == nullptr) {
                Util::NullLog("Unit - " + std::to_string(base | i) + "  Effect Play Fail !!");
                continue;
            }
            unit->SetEnabled(control->active);
            if (!unit->IsEnabled())
                continue;
            unit->Start(*control, seconds, start);
            if (i != 0) {
                // Key index i belongs to placement i - 1, because index 0 is kept for the unit
                // without a placement.
                const Platform::Vector3& place = m_Placements[i - 1];
                unit->SetOffset(place.x, place.y, place.z);
            }
        }
    }
    m_Transform = Platform::MatrixIdentity();
}

bool Effect::OnMessage(Framework::System::IMessage* message)
{
    if (m_bPlaying && message != nullptr && message->GetType() == CTimeMsg::kType)
        OnTick(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
    return false;
}

// The ending test needs total / duration above the loop count: for 2 loops of 1000 ms it first
// holds at a total of 3000 ms, and only if the tick before left no unit running. Loop 0 never ends
// here.
void Effect::OnTick(std::uint32_t dt)
{
    // A duration of 0 counts every pass as over.
    if (m_dwLoop != 0 && (m_dwDuration == 0 || m_dwLoop < m_dwTotal / m_dwDuration) && m_bAllFinished) {
        m_bPlaying = false;
        return;
    }
    m_bAllFinished = true;
    for (const auto& [key, unit] : m_Units) {
        if (unit->IsEnabled() && !unit->IsFinished() && unit->Update(dt))
            m_bAllFinished = false;
    }
    // For 2 loops of 1000 ms this rewinds once, just past 1000 ms; past 2000 ms the product no
    // longer exceeds the total. It is taken in 64 bits because two 32-bit factors can overflow.
    if (m_dwSince > m_dwDuration &&
        (m_dwLoop == 0 || static_cast<std::uint64_t>(m_dwDuration) * m_dwLoop > m_dwTotal)) {
        for (const auto& [key, unit] : m_Units)
            unit->Rewind();
        m_dwSince = 0;
    }
    m_dwSince += dt;
    m_dwTotal += dt;
}

void Effect::Restart(bool flag)
{
    for (const auto& [key, unit] : m_Units) {
        if (flag)
            unit->Rewind();
        else
            unit->Stop();
        // Particle units keep their enabled state, so after a stop they can still be drawn until
        // they report being finished.
        if (unit->GetType() != Framework::DollStage::Effect::kUnitParticle)
            unit->SetEnabled(flag);
    }
}

void Effect::Collect(SPanelInstance& record, const Platform::Matrix& transform, std::int32_t x0, std::int32_t x1,
                     std::int32_t y0, std::int32_t y1)
{
    for (const auto& [key, unit] : m_Units) {
        if (unit->IsEnabled() && !unit->IsFinished())
            unit->Collect(record, transform, x0, x1, y0, y1);
    }
}

} // namespace Framework::DollStage::Doll::Panel
