#pragma once
// The environment's map element: the loaded terrain's render unit, with the map tool's display
// switches and cell lists, and the collision face of the map while one is loaded (ground height
// and kind, terrain picks and the keep-out grid's walkable cells). It streams the placed objects of
// the zones around the visible ones in and out as field dolls, makes the effect dolls of the placed
// effects, loads the keep-out file into the
// path grid and serves the console words "ds_showgrid", "ds_showgeometry" and
// "ds_showcollision".

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/sketch.h"
#include "share/collision/map.h"

class CConsoleCommandMsg;

namespace Framework::ResManager {
class IResource;
}
namespace Framework::ResManager::Resource::Units {
class MapKeepout;
class MapEffect;
class MapObject;
}
namespace Framework::System {
class IMessage;
}

namespace Framework::DollStage::Environment::Element {

class Map final : public Sketch::Unit::IRenderMapUnit, public Framework::Collision::IMap {
public:
    // The map id under which the map unit is set in the registry.
    static constexpr std::uint32_t kMapId = 2;

    // Registers the console words; every switch off, no map.
    Map();
    // Drops the map as CDestroyEnvironmentMapMsg does and unregisters the console words.
    ~Map() override;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Takes the map, keep-out and display messages of the map tool and its console words; false
    // for any other message (and for "ds_showcollision" without a keep-out grid).
    bool OnMessage(Framework::System::IMessage* message);

    // The loaded map and keep-out grid; null while none is loaded.
    const Framework::ResManager::Resource::Units::Map* GetMapResource() const { return m_pMap; }
    const Framework::ResManager::Resource::Units::MapKeepout* GetKeepout() const { return m_pKeepout; }
    const std::vector<std::uint32_t>& GetHighlightCells() const { return m_HighlightCells; }
    const std::vector<std::uint32_t>& GetKeepoutCells() const { return m_KeepoutCells; }
    bool IsGeometryShown() const { return m_bGeometryShown; }
    bool IsGridShown() const { return m_bGridShown; }
    // The ids of the dolls made for the placed objects and effects, by zone (x, z).
    using DollsByZone = std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint32_t>>;
    const DollsByZone& GetObjectDolls() const { return m_ObjectDolls; }
    const DollsByZone& GetEffectDolls() const { return m_EffectDolls; }

    // The render unit: without a map false; else finds the zones the camera sees within its cull
    // distance of the look-at point, destroys the object dolls of the zones no longer next to a
    // visible one and creates those of the zones that came next to one, finds the ground rectangle
    // under the view corners, and answers true.
    bool IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& corners) override;
    void GetNodes(const Framework::ResManager::Resource::Units::Map*, Sketch::NodeList&) override {}
    // With visible zones, writes the map block and the ground rectangle into the frame.
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;
    void SetCulled(bool) override {}
    bool IsCulled() const override { return false; }
    const Sketch::NodeList& GetVisibleNodes() const override { return m_VisibleZones; }

    // The collision face.
    bool HitTest(const Framework::Collision::Ray& ray) override;
    bool Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit) override;
    bool GetHeight(const Framework::Collision::GroundPosition& position, float& height) override;
    bool GetGroundKind(const Framework::Collision::GroundPosition& position, std::uint32_t& kind) override;
    bool IsMovableCell(const Framework::Collision::Cell& cell) override;

private:
    void LoadMap(const std::string& name, bool gridShown);
    void DestroyMap();
    void LoadKeepout(const std::string& name);
    void ReleaseKeepout();
    bool OnConsoleCommand(const CConsoleCommandMsg& command);
    // True when the position lies on the loaded map.
    bool OnMap(float x, float z) const;
    using Zone = std::pair<std::uint32_t, std::uint32_t>;
    void LoadObjects(const std::string& name);
    void ReleaseObjects();
    // The zones of the 3 x 3 neighbourhoods of the visible zones, within the map.
    std::set<Zone> NeighbourZones() const;
    void StreamObjects(const std::set<Zone>& zones);
    void CreateObjectDolls(const Zone& zone);
    void LoadEffects(const std::string& name);
    void ReleaseEffects();
    // Destroys the dolls of the zone (offered to the doll handler at once when `offer`, else
    // posted) and gives their ids back.
    static void DestroyDolls(DollsByZone& dolls, const Zone& zone, bool offer);
    static void DestroyAllDolls(DollsByZone& dolls, bool offer);
    void ComputeGroundBounds(const Sketch::CornerRays& corners, const Math::Box& zoneBounds);

    bool m_bGridShown = false;
    std::uint32_t m_dwGridValue = 0;
    bool m_bGeometryShown = false;
    bool m_bWaterShown = false;
    bool m_bWaterHighlightShown = false;
    Framework::ResManager::IResource* m_pMapResource = nullptr;
    Framework::ResManager::Resource::Units::Map* m_pMap = nullptr;
    Framework::ResManager::IResource* m_pKeepoutResource = nullptr;
    const Framework::ResManager::Resource::Units::MapKeepout* m_pKeepout = nullptr;
    std::vector<std::uint32_t> m_HighlightCells;
    std::vector<std::uint32_t> m_KeepoutCells;
    Framework::ResManager::IResource* m_pObjectResource = nullptr;
    const Framework::ResManager::Resource::Units::MapObject* m_pObjects = nullptr;
    std::set<Zone> m_ObjectZones;
    DollsByZone m_ObjectDolls;
    Framework::ResManager::IResource* m_pEffectResource = nullptr;
    const Framework::ResManager::Resource::Units::MapEffect* m_pEffects = nullptr;
    DollsByZone m_EffectDolls;
    SMapBounds m_GroundBounds;
    Sketch::NodeList m_VisibleZones;
};

} // namespace Framework::DollStage::Environment::Element
