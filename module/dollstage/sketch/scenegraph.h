#pragma once
// The zone filing of one render-unit group while a map is set: which units each zone holds and
// which zones each unit touches, as the units answered when they were added.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "module/dollstage/sketch.h"

namespace Framework::ResManager {
class IResource;
}

namespace Framework::DollStage::Sketch {

class SceneGraph {
public:
    // Holds the map resource of the name (a reference of the repository; none when it cannot be
    // had, and then every unit touches no zone).
    explicit SceneGraph(const std::string& mapName);
    // Gives the map resource back.
    ~SceneGraph();
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    // Adds every unit of the table.
    void AddAll(const std::unordered_map<std::uint32_t, IRenderUnit*>& table);
    // Files the owner id under the zones its unit touches now; an id already filed keeps its zones.
    void Add(std::uint32_t ownerId, IRenderUnit* unit);
    // Takes the owner id out of every zone; an id not filed is ignored.
    void Remove(std::uint32_t ownerId);
    // Remove, then Add.
    void Refile(std::uint32_t ownerId, IRenderUnit* unit);
    // The map resource held; null when none could be had.
    const Framework::ResManager::Resource::Units::Map* GetMap() const { return m_pMap; }
    // The owner ids filed under the zone, ascending.
    const std::vector<std::uint32_t>& GetNodeObjects(std::uint32_t node) const;

private:
    // The unit's zones, ascending and each once, into m_Scratch.
    void AskNodes(IRenderUnit* unit);

    Framework::ResManager::IResource* m_pResource = nullptr;
    const Framework::ResManager::Resource::Units::Map* m_pMap = nullptr;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> m_NodeObjects;  // zone -> owner ids
    std::unordered_map<std::uint32_t, NodeList> m_ObjectNodes;                    // owner id -> zones
    NodeList m_Scratch;
};

} // namespace Framework::DollStage::Sketch
