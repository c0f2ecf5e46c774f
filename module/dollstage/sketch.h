#pragma once
// The render-unit registry. Everything that contributes to a frame is a render unit, registered
// under its owner's object id and a group; once per frame the stage has the registry cull the
// units against the camera and then collect every visible one into the frame description. While a
// map unit is set, humans and static dolls are filed under the map zones they touch, so that
// culling tests only the units of visible zones.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/common/singleton.h"
#include "module/system/math/math_util.h"

struct SFrameDescription;
namespace Framework::ResManager::Resource::Units {
class Map;
}

namespace Framework::DollStage::Sketch {

// The camera's six planes (a, b, c, d), normalised, in its order: near, far, left, right, top,
// bottom.
using Frustum = std::array<Math::Plane, 6>;
// The rays through the view corners (-1, -1), (1, -1), (-1, 1), (1, 1) in normalised screen
// coordinates, in that order; each direction of unit length.
using CornerRays = std::array<Math::Ray, 4>;
// Zone node ids: the leaf indices of the map's zone tree.
using NodeList = std::vector<std::uint32_t>;

// The group a unit registers in.
enum RenderUnitGroup : std::uint32_t {
    kGroupHumans = 0,      // human dolls; culled, filed by zone while a map is set
    kGroupAlways = 1,      // camera, mouse, environment, papers, panels; never culled
    kGroupStatics = 2,     // position, editor, field and item dolls; culled, filed by zone
    kGroupEffects = 3,     // effect instances; culled, collected in registration order
    kGroupEffectDolls = 4, // effect dolls; culled, collected in registration order
};

class IRenderUnit {
public:
    virtual ~IRenderUnit() = default;
    // True when the unit is to be drawn this frame.
    virtual bool IsInside(const Frustum& frustum, const CornerRays& corners) = 0;
    // Appends the ids of the zones of the map (null: none loaded) that the unit touches, in any
    // order; units not placed on the map append nothing.
    virtual void GetNodes(const Framework::ResManager::Resource::Units::Map* map, NodeList& nodes) = 0;
    // Writes the unit's records into the frame, by appending to lists or assigning whole fields.
    virtual void Collect(std::uint32_t ownerId, SFrameDescription& frame) = 0;
    virtual void SetCulled(bool culled) = 0;
    virtual bool IsCulled() const = 0;
};

namespace Unit {

// The map's render unit.
class IRenderMapUnit : public IRenderUnit {
public:
    // The zones its last IsInside found visible, in the order to visit them.
    virtual const NodeList& GetVisibleNodes() const = 0;
};

} // namespace Unit

// The zone filing of one render-unit group while a map is set: which owner ids each zone holds.
class ISceneGraph {
public:
    virtual ~ISceneGraph() = default;
    // Adds every unit of the table.
    virtual void AddAll(const std::unordered_map<std::uint32_t, IRenderUnit*>& table) = 0;
    // Files the owner id under the zones its unit touches now; an id already filed keeps its zones.
    virtual void Add(std::uint32_t ownerId, IRenderUnit* unit) = 0;
    // Takes the owner id out of every zone; an id not filed is ignored.
    virtual void Remove(std::uint32_t ownerId) = 0;
    // The map resource held; null when none could be had.
    virtual const Framework::ResManager::Resource::Units::Map* GetMap() const = 0;
    // The owner ids filed under the zone, ascending.
    virtual const std::vector<std::uint32_t>& GetNodeObjects(std::uint32_t node) const = 0;
};

class SceneGraph;

class CSketchBook final : public ISingleton<CSketchBook> {
public:
    // The owner id every Collect is given.
    static constexpr std::uint32_t kOwnerId = 0xFFFFFFFF;

    // Becomes the registry instance; a second registry is a programming error.
    CSketchBook();
    // Clears the instance; the units stay with their owners.
    ~CSketchBook() override;

    // Enters the unit (not owned) under the owner id. Groups 0 and 1 replace an earlier unit of the
    // id, and a human registered again is refiled under the zones it touches now; group 2 keeps the
    // first unit of an id; groups 3 and 4 move the id to the end of their collect order. Any other
    // group stores nothing.
    void Register(std::uint32_t ownerId, IRenderUnit* unit, std::uint32_t group);
    // Removes the owner id from the group; an id the group does not hold and any other group are
    // ignored.
    void Unregister(std::uint32_t ownerId, std::uint32_t group);
    // Sets the map's unit (not owned) and files every human and static doll under the zones of the
    // map resource of the name. Setting a second map unit is a programming error and is refused.
    void SetMapUnit(std::uint32_t mapId, Unit::IRenderMapUnit* unit, const std::string& mapName);
    // Clears the map unit of the id and drops the zone filing; a wrong id or no map unit is a
    // programming error and is refused.
    void ClearMapUnit(std::uint32_t mapId);
    bool HasMapUnit() const { return m_pRenderMapUnit != nullptr; }

    // Sets the units of the culled groups visible or culled against the camera's view (the one of
    // the camera instance; with no camera, six zero planes and zero rays).
    void Cull();
    void Cull(const Frustum& frustum, const CornerRays& corners);
    // Clears the frame's ambient light, then has every visible unit write itself into the frame:
    // group 1 (in ascending owner id, so a panel made after its parent's draws over it among equal
    // layers), the map unit, then groups 0, 2, 3 and 4.
    void Collect(SFrameDescription& frame);

private:
    using Table = std::unordered_map<std::uint32_t, IRenderUnit*>;
    // A table with the units in registration order.
    struct OrderedTable {
        Table table;
        std::vector<IRenderUnit*> order;
    };

    static void Enter(OrderedTable& entry, std::uint32_t ownerId, IRenderUnit* unit);
    static void Remove(OrderedTable& entry, std::uint32_t ownerId);
    static void RegisterFiled(Table& table, SceneGraph* graph, std::uint32_t ownerId, IRenderUnit* unit);
    static void UnregisterFiled(Table& table, SceneGraph* graph, std::uint32_t ownerId);
    void CullVisibleZones(const Frustum& frustum, const CornerRays& corners);

    std::uint32_t m_dwOwnerID = kOwnerId;
    Table m_mapRenderUnit;  // group 2
    Table m_mapHumanUnit;   // group 0
    // Group 1 by ascending owner id; a flat list, as it is walked every frame and changes seldom.
    std::vector<std::pair<std::uint32_t, IRenderUnit*>> m_AlwaysUnits;
    OrderedTable m_EffectDolls;  // group 4
    OrderedTable m_Effects;      // group 3
    std::uint32_t m_dwMapID = 0;
    Unit::IRenderMapUnit* m_pRenderMapUnit = nullptr;
    std::unique_ptr<SceneGraph> m_pStaticGraph;  // group 2
    std::unique_ptr<SceneGraph> m_pHumanGraph;   // group 0
};

} // namespace Framework::DollStage::Sketch
