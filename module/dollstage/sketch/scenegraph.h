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

class SceneGraph final : public ISceneGraph {
public:
    // Holds the map resource of the name (a reference of the repository; none when it cannot be
    // had, and then every unit touches no zone).
    explicit SceneGraph(const std::string& mapName);
    // Gives the map resource back.
    ~SceneGraph() override;
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    void AddAll(const std::unordered_map<std::uint32_t, IRenderUnit*>& table) override;
    void Add(std::uint32_t ownerId, IRenderUnit* unit) override;
    void Remove(std::uint32_t ownerId) override;
    // Remove, then Add.
    void Refile(std::uint32_t ownerId, IRenderUnit* unit);
    const Framework::ResManager::Resource::Units::Map* GetMap() const override { return m_pMap; }
    const std::vector<std::uint32_t>& GetNodeObjects(std::uint32_t node) const override;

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
