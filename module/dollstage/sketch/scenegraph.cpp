/*
 * Keeps two tables that mirror each other: from a zone to the owner ids filed under it, and from
 * an owner id to its zones. A unit is asked for its zones only when it is added or refiled, so one
 * that moves stays under its old zones until the next refile. The lists on both sides stay
 * ascending and free of duplicates, which the binary searches rely on.
 */
#include "module/dollstage/sketch/scenegraph.h"

#include <algorithm>

#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/map.h"

namespace Framework::DollStage::Sketch {

namespace {

const std::vector<std::uint32_t> kNoObjects;

void InsertSorted(std::vector<std::uint32_t>& values, std::uint32_t value)
{
    const auto at = std::lower_bound(values.begin(), values.end(), value);
    if (at == values.end() || *at != value)
        values.insert(at, value);
}

void EraseSorted(std::vector<std::uint32_t>& values, std::uint32_t value)
{
    const auto at = std::lower_bound(values.begin(), values.end(), value);
    if (at != values.end() && *at == value)
        values.erase(at);
}

} // namespace

SceneGraph::SceneGraph(const std::string& mapName)
    : m_pResource(Framework::ResManager::LoadMap(mapName)),
      m_pMap(dynamic_cast<const Framework::ResManager::Resource::Units::Map*>(m_pResource))
{
}

SceneGraph::~SceneGraph()
{
    using Framework::ResManager::IResource;
    // With the repository instance already gone, the reference is simply dropped.
    if (m_pResource != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(m_pResource);
}

void SceneGraph::AddAll(const std::unordered_map<std::uint32_t, IRenderUnit*>& table)
{
    for (const auto& [ownerId, unit] : table)
        Add(ownerId, unit);
}

void SceneGraph::AskNodes(IRenderUnit* unit)
{
    // GetNodes appends, so the buffer has to be emptied first. An answer of 7, 3, 7 ends up as 3,
    // 7.
    m_Scratch.clear();
    unit->GetNodes(m_pMap, m_Scratch);
    std::sort(m_Scratch.begin(), m_Scratch.end());
    m_Scratch.erase(std::unique(m_Scratch.begin(), m_Scratch.end()), m_Scratch.end());
}

void SceneGraph::Add(std::uint32_t ownerId, IRenderUnit* unit)
{
    // An id already filed returns before its unit is asked, so its zones change only through
    // Refile or Remove.
    if (m_ObjectNodes.contains(ownerId))
        return;
    AskNodes(unit);
    m_ObjectNodes.emplace(ownerId, m_Scratch);
    for (std::uint32_t node : m_Scratch)
        InsertSorted(m_NodeObjects[node], ownerId);
}

void SceneGraph::Remove(std::uint32_t ownerId)
{
    const auto entry = m_ObjectNodes.find(ownerId);
    if (entry == m_ObjectNodes.end())
        return;
    for (std::uint32_t node : entry->second) {
        if (const auto objects = m_NodeObjects.find(node); objects != m_NodeObjects.end())
            EraseSorted(objects->second, ownerId);
    }
    m_ObjectNodes.erase(entry);
}

void SceneGraph::Refile(std::uint32_t ownerId, IRenderUnit* unit)
{
    const auto entry = m_ObjectNodes.find(ownerId);
    if (entry == m_ObjectNodes.end()) {
        Add(ownerId, unit);
        return;
    }
    // In place of Remove and Add: the entry and the zones' lists keep their storage.
    AskNodes(unit);
    // Going from zones 2, 5 to 5, 8, the first loop takes the id out of 2, the second files it
    // under 8, and 5 is not touched. The old zones must stay in the entry until both loops have
    // compared against them.
    NodeList& nodes = entry->second;
    for (std::uint32_t node : nodes) {
        if (!std::binary_search(m_Scratch.begin(), m_Scratch.end(), node)) {
            if (const auto objects = m_NodeObjects.find(node); objects != m_NodeObjects.end())
                EraseSorted(objects->second, ownerId);
        }
    }
    for (std::uint32_t node : m_Scratch) {
        if (!std::binary_search(nodes.begin(), nodes.end(), node))
            InsertSorted(m_NodeObjects[node], ownerId);
    }
    nodes.assign(m_Scratch.begin(), m_Scratch.end());
}

const std::vector<std::uint32_t>& SceneGraph::GetNodeObjects(std::uint32_t node) const
{
    // Looks up without operator[], so asking for a zone with no units adds no entry.
    const auto objects = m_NodeObjects.find(node);
    return objects != m_NodeObjects.end() ? objects->second : kNoObjects;
}

} // namespace Framework::DollStage::Sketch
