/*
 * Owns one container for placed objects and one for effects and passes the editor's commands to
 * them. The manager is itself the command: its fields, such as the pack choice, are set first,
 * then Execute stores the operation and hands the manager to each container, which decides whether
 * the command concerns it. Imports go directly to the container of their kind. Init must run
 * first, since without containers Execute does nothing and imports fail.
 */
#include <limits>

#include "module/modelcenter/toolmodel/toolmodel_implement/toolobject/toolobject.h"
#include "module/system/util/util.h"

namespace {

// The importmap window of object files.
constexpr float kWholeWindowCorner = -512.0f;
// From the corner at -512 the window reaches 19968 on both axes.
constexpr float kWholeWindowSide = 20480.0f;

// The callers pass fixed numbers that tell the four imports apart in the debug output.
void ReportMissingContainer(int line)
{
    Util::FormatDebug("Error!! - .\\ToolModel\\ToolModel_Implement\\ToolObject\\ToolObjectMgr.cpp(%d)\n", line);
}

} // namespace

CToolObjectMgr::CToolObjectMgr() = default;

CToolObjectMgr::~CToolObjectMgr() = default;

void CToolObjectMgr::Init()
{
    // Destroying old containers deletes their dolls and entries, so Init can be repeated.
    m_Containers.clear();
    m_Containers.push_back(std::make_unique<CToolObjectSingleContainer>());
    m_Containers.push_back(std::make_unique<CToolObjectEffectContainer>());
    for (const auto& container : m_Containers)
        container->Init();
    // Assigning through the base reference resets just the command fields and leaves the
    // containers created above in place.
    static_cast<ToolObjectCommand&>(*this) = ToolObjectCommand{};
}

// The containers' destructors destroy the dolls and return the ids, so the kernel and its ID
// factory should still exist here.
void CToolObjectMgr::Release() { m_Containers.clear(); }

void CToolObjectMgr::Execute(std::int32_t operation)
{
    // Set before the loop because the containers read the operation from the manager itself. Their
    // results are not used.
    m_nOperation = operation;
    m_nLastOperation = operation;
    for (const auto& container : m_Containers)
        container->Execute(*this);
}

// The manager keeps ownership; the pointer is valid until the next Init or Release.
CToolObjectContainer* CToolObjectMgr::FindContainer(std::int32_t kind) const
{
    for (const auto& container : m_Containers) {
        if (container->GetKind() == kind)
            return container.get();
    }
    return nullptr;
}

bool CToolObjectMgr::Contains(std::uint32_t dollId) const
{
    for (const auto& container : m_Containers) {
        if (container->Contains(dollId))
            return true;
    }
    return false;
}

void CToolObjectMgr::SetSnap(bool snap)
{
    m_bSnap = snap;
    for (const auto& container : m_Containers)
        container->SetSnap(snap);
}

// Stores the choice for a later kCreate, where the kind "Object" or "Effect" picks the container
// that acts.
void CToolObjectMgr::SelectPackEntry(const std::string& kind, const std::string& folder, const std::string& file)
{
    m_strPackKind = kind;
    m_strPackFolder = folder;
    m_strPackFile = file;
}

void CToolObjectMgr::ReverseHeight(const Framework::ResManager::Resource::Units::Map& map)
{
    for (const std::int32_t kind : {CToolObjectContainer::kObjects, CToolObjectContainer::kEffects}) {
        if (CToolObjectContainer* container = FindContainer(kind))
            container->ReverseHeight(map);
    }
}

// The map's y is the world's z: (256, 128) moves an object from (10, 5, 20) to (266, 5, 148).
bool CToolObjectMgr::ImportObjects(std::int32_t x, std::int32_t y, const std::string& file)
{
    CToolObjectContainer* container = FindContainer(CToolObjectContainer::kObjects);
    if (container == nullptr) {
        ReportMissingContainer(134);
        return false;
    }
    // The whole window, each object moved by (x, y) as the terrain is.
    return container->Import(static_cast<float>(x), static_cast<float>(y), file, kWholeWindowCorner,
                             kWholeWindowCorner, kWholeWindowSide, kWholeWindowSide);
}

bool CToolObjectMgr::ImportObjectsRect(std::int32_t dx, std::int32_t dy, const std::string& file, std::int32_t sx,
                                       std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    CToolObjectContainer* container = FindContainer(CToolObjectContainer::kObjects);
    if (container == nullptr) {
        ReportMissingContainer(149);
        return false;
    }
    // The offset takes the source corner to the target corner. With sx 100 and dx 300 it is 200,
    // so an object at x 150 lands at 350. The subtraction uses 64 bits because the difference of
    // two 32-bit values may not fit in 32.
    return container->Import(static_cast<float>(std::int64_t{dx} - sx), static_cast<float>(std::int64_t{dy} - sy), file,
                             static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sw),
                             static_cast<float>(sh));
}

bool CToolObjectMgr::ImportEffects(std::int32_t, std::int32_t, const std::string&)
{
    if (FindContainer(CToolObjectContainer::kEffects) == nullptr) {
        ReportMissingContainer(165);
        return false;
    }
    // An effect file is not imported whole.
    return true;
}

bool CToolObjectMgr::ImportEffectsRect(std::int32_t dx, std::int32_t dy, const std::string& file, std::int32_t sx,
                                       std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    CToolObjectContainer* container = FindContainer(CToolObjectContainer::kEffects);
    if (container == nullptr) {
        ReportMissingContainer(182);
        return false;
    }
    // Same mapping as for objects: the window is measured in the file's coordinates, and its
    // corner lands on (dx, dy).
    return container->Import(static_cast<float>(std::int64_t{dx} - sx), static_cast<float>(std::int64_t{dy} - sy), file,
                             static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sw),
                             static_cast<float>(sh));
}
