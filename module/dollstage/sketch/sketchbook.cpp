/*
 * Holds the render units by group and runs the two steps of a frame: Cull sets the flags of the
 * culled groups, then Collect has the units write themselves into the frame, going by the flags
 * the last Cull left. The units are raw pointers, so each must be unregistered before it is
 * destroyed. While a map unit is set, registering and unregistering humans and static dolls also
 * updates two zone graphs, which Cull uses to test only the units of visible zones.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/sketch.h"
#include "module/dollstage/sketch/scenegraph.h"
#include "module/dollstage/stagesetting.h"
#include "platform/debug.h"

namespace Framework::DollStage::Sketch {

namespace {

void CullByOwnTest(IRenderUnit* unit, const Frustum& frustum, const CornerRays& corners)
{
    unit->SetCulled(!unit->IsInside(frustum, corners));
}

// The place of the owner id in the always-drawn list: its entry, or where it goes.
auto AlwaysAt(std::vector<std::pair<std::uint32_t, IRenderUnit*>>& units, std::uint32_t ownerId)
{
    // Needs the list ascending by id. With ids 10, 20, 30, asking for 20 gives its own entry,
    // while 25 gives the place of 30, where an insert keeps the order. The result can be the end,
    // so callers check for that and compare the id before using the entry.
    return std::lower_bound(units.begin(), units.end(), ownerId, [](const auto& entry, std::uint32_t id) { return entry.first < id; });
}

} // namespace

// Both are defined here because the header only declares SceneGraph, and the unique pointers need
// the complete type to delete it.
CSketchBook::CSketchBook() = default;

CSketchBook::~CSketchBook() = default;

void CSketchBook::Enter(OrderedTable& entry, std::uint32_t ownerId, IRenderUnit* unit)
{
    // Without this, emplace would keep the earlier unit of the id while the order list gained the
    // new one, and the two would disagree.
    Remove(entry, ownerId);
    entry.table.emplace(ownerId, unit);
    entry.order.push_back(unit);
}

void CSketchBook::Remove(OrderedTable& entry, std::uint32_t ownerId)
{
    const auto found = entry.table.find(ownerId);
    if (found == entry.table.end())
        return;
    IRenderUnit* unit = found->second;
    entry.table.erase(found);
    // The order list holds no ids, so the unit is found by its pointer in a linear pass that drops
    // each entry equal to it. A unit must therefore be entered under one id per table.
    std::erase(entry.order, unit);
}

void CSketchBook::RegisterFiled(Table& table, SceneGraph* graph, std::uint32_t ownerId, IRenderUnit* unit)
{
    // One lookup serves both cases: a new id is stored and filed, while a known id keeps its old
    // pointer here and gets the new one below. The graph is null while no map is set, and then
    // only the table changes.
    const auto [entry, added] = table.try_emplace(ownerId, unit);
    if (added) {
        if (graph != nullptr)
            graph->Add(ownerId, unit);
        return;
    }
    entry->second = unit;
    if (graph != nullptr)
        graph->Refile(ownerId, unit);
}

void CSketchBook::UnregisterFiled(Table& table, SceneGraph* graph, std::uint32_t ownerId)
{
    // The graph is touched only when the table really held the id, so the two stay in step.
    if (table.erase(ownerId) != 0 && graph != nullptr)
        graph->Remove(ownerId);
}

void CSketchBook::Register(std::uint32_t ownerId, IRenderUnit* unit, std::uint32_t group)
{
    switch (group) {
    case kGroupHumans: RegisterFiled(m_mapHumanUnit, m_pHumanGraph.get(), ownerId, unit); break;
    case kGroupAlways: {
        const auto at = AlwaysAt(m_AlwaysUnits, ownerId);
        if (at != m_AlwaysUnits.end() && at->first == ownerId)
            at->second = unit;
        else
            m_AlwaysUnits.emplace(at, ownerId, unit);
        break;
    }
    case kGroupStatics:
        // Two create messages for one static doll id: the first doll stays drawn.
        if (!m_mapRenderUnit.contains(ownerId))
            RegisterFiled(m_mapRenderUnit, m_pStaticGraph.get(), ownerId, unit);
        break;
    case kGroupEffects: Enter(m_Effects, ownerId, unit); break;
    case kGroupEffectDolls: Enter(m_EffectDolls, ownerId, unit); break;
    default: break;
    }
}

void CSketchBook::Unregister(std::uint32_t ownerId, std::uint32_t group)
{
    switch (group) {
    case kGroupHumans: UnregisterFiled(m_mapHumanUnit, m_pHumanGraph.get(), ownerId); break;
    case kGroupAlways:
        if (const auto at = AlwaysAt(m_AlwaysUnits, ownerId); at != m_AlwaysUnits.end() && at->first == ownerId)
            m_AlwaysUnits.erase(at);
        break;
    case kGroupStatics: UnregisterFiled(m_mapRenderUnit, m_pStaticGraph.get(), ownerId); break;
    case kGroupEffects: Remove(m_Effects, ownerId); break;
    case kGroupEffectDolls: Remove(m_EffectDolls, ownerId); break;
    default: break;
    }
}

void CSketchBook::SetMapUnit(std::uint32_t mapId, Unit::IRenderMapUnit* unit, const std::string& mapName)
{
    // Both tests come before the first change, so a refused call leaves the current map as it was.
    // Id 0 counts as no map here; a map set under id 0 passes this test and is caught by the next
    // one.
    if (m_dwMapID != 0) {
        Platform::DebugTrap("m_dwMapID == 0");
        return;
    }
    if (m_pRenderMapUnit != nullptr) {
        Platform::DebugTrap("m_pRenderMapUnit == NULL");
        return;
    }
    m_dwMapID = mapId;
    m_pRenderMapUnit = unit;
    m_pStaticGraph = std::make_unique<SceneGraph>(mapName);
    // Files the units registered before the map was set; later ones are filed as they register.
    m_pStaticGraph->AddAll(m_mapRenderUnit);
    m_pHumanGraph = std::make_unique<SceneGraph>(mapName);
    m_pHumanGraph->AddAll(m_mapHumanUnit);
}

void CSketchBook::ClearMapUnit(std::uint32_t mapId)
{
    if (m_dwMapID != mapId) {
        Platform::DebugTrap("m_dwMapID == i_dwOwnerID");
        return;
    }
    // With no map set the stored id is 0, so a call with id 0 passes the test above and is stopped
    // here.
    if (m_pRenderMapUnit == nullptr) {
        Platform::DebugTrap("m_pRenderMapUnit != NULL");
        return;
    }
    m_dwMapID = 0;
    m_pRenderMapUnit = nullptr;
    // The units stay in their tables, so from now on Cull tests each of them on its own.
    m_pStaticGraph.reset();
    m_pHumanGraph.reset();
}

void CSketchBook::Cull()
{
    Frustum frustum{};
    CornerRays corners{};
    if (IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance) {
        constexpr float kCorner[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
        for (std::size_t i = 0; i < corners.size(); ++i)
            corners[i] = camera->GetRay(kCorner[i][0], kCorner[i][1]);
        camera->GetFrustum(frustum);
    }
    Cull(frustum, corners);
}

void CSketchBook::Cull(const Frustum& frustum, const CornerRays& corners)
{
    // The map's test must run before CullVisibleZones, which reads the visible zones that this
    // very call found. With no map, or with the map out of view, every static doll and human is
    // tested instead.
    if (m_pRenderMapUnit != nullptr && m_pRenderMapUnit->IsInside(frustum, corners)) {
        CullVisibleZones(frustum, corners);
    } else {
        for (const auto& [ownerId, unit] : m_mapRenderUnit)
            CullByOwnTest(unit, frustum, corners);
        for (const auto& [ownerId, unit] : m_mapHumanUnit)
            CullByOwnTest(unit, frustum, corners);
    }
    for (IRenderUnit* unit : m_Effects.order)
        CullByOwnTest(unit, frustum, corners);
    for (IRenderUnit* unit : m_EffectDolls.order)
        CullByOwnTest(unit, frustum, corners);
}

void CSketchBook::CullVisibleZones(const Frustum& frustum, const CornerRays& corners)
{
    // Only units in visible zones are tested below, so all start as culled; otherwise a unit whose
    // zones left the view would keep its flag from the frame before. A unit that touches no zone
    // stays culled.
    for (const auto& [ownerId, unit] : m_mapHumanUnit)
        unit->SetCulled(true);
    for (const auto& [ownerId, unit] : m_mapRenderUnit)
        unit->SetCulled(true);
    const auto test = [&](const std::vector<std::uint32_t>& owners) {
        // The zones hold ids, so each is looked up in the tables again. A unit filed under two
        // visible zones is tested twice, and the last test sets its flag.
        for (std::uint32_t ownerId : owners) {
            if (const auto human = m_mapHumanUnit.find(ownerId); human != m_mapHumanUnit.end())
                CullByOwnTest(human->second, frustum, corners);
            else if (const auto other = m_mapRenderUnit.find(ownerId); other != m_mapRenderUnit.end())
                CullByOwnTest(other->second, frustum, corners);
        }
    };
    for (std::uint32_t node : m_pRenderMapUnit->GetVisibleNodes()) {
        test(m_pStaticGraph->GetNodeObjects(node));
        test(m_pHumanGraph->GetNodeObjects(node));
    }
}

void CSketchBook::Collect(SFrameDescription& frame)
{
    // The ambient light is reset before any unit writes, so nothing carries over from an earlier
    // frame. The other fields are left as the caller passed them.
    frame.ambient = {};
    for (const auto& [ownerId, unit] : m_AlwaysUnits)
        unit->Collect(m_dwOwnerID, frame);
    // The map unit is asked whatever its test in Cull returned, and its culled flag is not looked
    // at.
    if (m_pRenderMapUnit != nullptr)
        m_pRenderMapUnit->Collect(m_dwOwnerID, frame);
    const auto collectVisible = [&](IRenderUnit* unit) {
        if (!unit->IsCulled())
            unit->Collect(m_dwOwnerID, frame);
    };
    // Humans and static dolls come out in the unspecified order of a hash table, so nothing may
    // depend on it; the effect groups below keep their registration order.
    for (const auto& [ownerId, unit] : m_mapHumanUnit)
        collectVisible(unit);
    for (const auto& [ownerId, unit] : m_mapRenderUnit)
        collectVisible(unit);
    for (IRenderUnit* unit : m_Effects.order)
        collectVisible(unit);
    for (IRenderUnit* unit : m_EffectDolls.order)
        collectVisible(unit);
}

} // namespace Framework::DollStage::Sketch
