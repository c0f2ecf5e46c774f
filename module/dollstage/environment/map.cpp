/*
 * Runs the terrain map of the environment: messages load and drop the map, its keep-out grid and
 * its placed objects and effects, and set what is shown. For a view, IsInside finds the visible
 * zones, brings object dolls in and out around them and works out the ground bounds; Collect then
 * passes that result to the frame, so it has to run after IsInside. Effect dolls are made all at
 * once on loading and do not follow the view. While a map is loaded the class is also registered
 * for collision and answers ray, height, ground kind and movable-cell questions. A keep-out load
 * also writes its closed cells into the path grid, which keeps them after the keep-out is
 * released.
 */
#include "module/dollstage/environment/map.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "module/dollstage/doll.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/dollstage/stagesetting.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/mapside.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "share/navigator/map.h"
#include "share/packet/truncate.h"

namespace Framework::DollStage::Environment::Element {

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::Resource::Units::MapKeepout;

constexpr const char* kShowGridWord = "ds_showgrid";
constexpr const char* kShowGeometryWord = "ds_showgeometry";
constexpr const char* kShowCollisionWord = "ds_showcollision";
// The constructor registers from this list and the destructor unregisters from it, so a new word
// goes in here and gets its own branch in OnConsoleCommand.
constexpr const char* kMapConsoleWords[] = {kShowGridWord, kShowGeometryWord, kShowCollisionWord};

// The pick kind of the terrain.
constexpr std::uint32_t kTerrainPickKind = 2;
// The ground kind of a cell whose water lies above the ground.
constexpr std::uint32_t kWaterGroundKind = 3;
// The water height of a cell without water.
constexpr float kNoWater = -10000.0f;

// The path grid last walked by a keep-out load, and the corner beyond which that load closed no
// cell (the width and height of its keep-out within the grid).
struct ClosedCorner {
    // Only compared with the current grid, never followed and not owned.
    const Framework::Navigator::IMap* grid = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
// One record for the whole process and not a member, because the path grid keeps its closed cells
// when a map or its keep-out goes, and the next load has to know how far to reopen them.
ClosedCorner g_closedCorner;

// Sets the caller's pointer to null even without a repository, so a second call does nothing and
// the release methods can be called in any state.
void ReleaseResource(IResource*& resource)
{
    if (resource != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(resource);
    resource = nullptr;
}

// The object-id kind of the dolls of placed objects.
constexpr std::uint32_t kObjectDollIdKind = 2;

// Offers the message to the doll handler at once; posts it when the handler does not take it.
void OfferToDollHandler(Framework::System::IMessage* message)
{
    // Owns the message while the handler looks at it: a message that was taken is freed on return,
    // one that was not is handed on to the kernel by release().
    std::unique_ptr<Framework::System::IMessage> owned(message);
    IDoll::IHandler* handler = IDoll::IHandler::ms_pInstance;
    if (handler != nullptr && handler->OnMessage(owned.get()))
        return;
    PostMessageToKernel(owned.release());
}

// Reads the bits of an integer field as a float: 0x3F800000 gives 1.0, where a numeric conversion
// would give 1065353216.
float FloatBits(std::uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The cut of a coordinate to a whole cell, never below 0.
std::int32_t CellCut(float value) { return std::max(Packet::TruncateToInt32(value), 0); }

} // namespace

Map::Map()
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        for (const char* word : kMapConsoleWords)
            kernel->GetCommandFilter()->Register(word, 1);
}

// DestroyMap returns at once when no map is loaded, yet keep-out, objects and effects can be
// loaded without one, so each is released here again. After a full DestroyMap these calls find
// nothing left to do.
Map::~Map()
{
    DestroyMap();
    ReleaseKeepout();
    ReleaseObjects();
    DestroyAllDolls(m_ObjectDolls, true);
    ReleaseEffects();
    DestroyAllDolls(m_EffectDolls, false);
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        for (const char* word : kMapConsoleWords)
            kernel->GetCommandFilter()->Unregister(word);
}

// Returns true when the message was taken. Each static_cast relies on the type value tested by its
// case, so a case must cast to the class whose kType it names.
bool Map::OnMessage(Framework::System::IMessage* message)
{
    switch (message->GetType()) {
    case CCreateEnvironmentMapMsg::kType: {
        const auto* create = static_cast<const CCreateEnvironmentMapMsg*>(message);
        LoadMap(create->m_strName, create->m_nKind != 0);
        return true;
    }
    case CMapGridVisibilityMsg::kType: {
        const auto* grid = static_cast<const CMapGridVisibilityMsg*>(message);
        m_bGridShown = grid->m_byVisible != 0;
        m_dwGridValue = grid->m_dwValue;
        return true;
    }
    case CMapHighlightNodeMsg::kType:
        // The new list replaces the old one whole; cells are not added to those already
        // highlighted.
        m_HighlightCells = static_cast<const CMapHighlightNodeMsg*>(message)->m_Cells;
        return true;
    case CMapKeepOutNodeMsg::kType: {
        // Each index read as its unsigned value through its own bytes: the list goes over as one
        // block, where converting cell by cell would take several times as long.
        const CMapKeepOutNodeMsg::Cells& cells = static_cast<const CMapKeepOutNodeMsg*>(message)->GetCells();
        const auto* first = reinterpret_cast<const std::uint32_t*>(cells.data());
        m_KeepoutCells.assign(first, first + cells.size());
        return true;
    }
    case CMapWaterVisibilityMsg::kType:
        m_bWaterShown = static_cast<const CMapWaterVisibilityMsg*>(message)->m_byVisible != 0;
        return true;
    case CMapWaterHighlightVisibilityMsg::kType:
        m_bWaterHighlightShown = static_cast<const CMapWaterHighlightVisibilityMsg*>(message)->m_byVisible != 0;
        return true;
    case CMapGeometryVisibilityMsg::kType:
        m_bGeometryShown = static_cast<const CMapGeometryVisibilityMsg*>(message)->m_byVisible != 0;
        return true;
    case CDestroyEnvironmentMapMsg::kType:
        DestroyMap();
        return true;
    case CLoadStaticObjectMsg::kType:
        LoadObjects(static_cast<const CLoadStaticObjectMsg*>(message)->m_strName);
        return true;
    case CClearStaticObjectMsg::kType:
        ReleaseObjects();
        DestroyAllDolls(m_ObjectDolls, true);
        return true;
    case CLoadStaticEffectMsg::kType:
        LoadEffects(static_cast<const CLoadStaticEffectMsg*>(message)->m_strName);
        return true;
    case CClearStaticEffectMsg::kType:
        ReleaseEffects();
        DestroyAllDolls(m_EffectDolls, false);
        return true;
    case CSetMapKeepOutFileMsg::kType:
        LoadKeepout(static_cast<const CSetMapKeepOutFileMsg*>(message)->m_strName);
        return true;
    case CConsoleCommandMsg::kType:
        // The one handled type that can still come back as not taken: the word may belong to
        // something else, or there may be no keep-out to show.
        return OnConsoleCommand(*static_cast<const CConsoleCommandMsg*>(message));
    default:
        return false;
    }
}

// Replaces the map under the placed things: keep-out, objects, effects and the water switches stay
// as they are, unlike in DestroyMap. The grid and geometry switches are set even when the load
// fails.
void Map::LoadMap(const std::string& name, bool gridShown)
{
    // The old map leaves the collision slot and the sketch book before the new one is loaded, so a
    // failed load leaves neither of them pointing at a released map.
    if (m_pMapResource != nullptr) {
        ReleaseResource(m_pMapResource);
        m_pMap = nullptr;
        m_bGridShown = false;
        m_HighlightCells.clear();
        // Gives up the slot only when this map holds it; another registered map must not be thrown
        // out.
        if (Framework::Collision::IMap::ms_pInstance == this)
            Framework::Collision::IMap::Unregister();
        if (auto* book = Sketch::CSketchBook::ms_pInstance)
            book->ClearMapUnit(kMapId);
    }
    m_pMapResource = Framework::ResManager::LoadMap(name);
    m_pMap = dynamic_cast<Framework::ResManager::Resource::Units::Map*>(m_pMapResource);
    // A resource of the wrong type is given back at once, so m_pMapResource and m_pMap are either
    // both set or both null, and testing one is enough.
    if (m_pMap == nullptr)
        ReleaseResource(m_pMapResource);
    m_bGridShown = gridShown;
    m_bGeometryShown = true;
    m_HighlightCells.clear();
    m_KeepoutCells.clear();
    m_VisibleZones.clear();
    if (m_pMap == nullptr)
        return;
    Framework::Collision::IMap::Register(this);
    if (auto* book = Sketch::CSketchBook::ms_pInstance)
        book->SetMapUnit(kMapId, this, name);
}

// Takes down everything that stands on the map as well as the map itself. Without a map it returns
// before touching anything, so objects or effects loaded on their own stay until their clear
// messages.
void Map::DestroyMap()
{
    if (m_pMapResource == nullptr)
        return;
    m_bGridShown = m_bGeometryShown = m_bWaterShown = m_bWaterHighlightShown = false;
    ReleaseResource(m_pMapResource);
    m_pMap = nullptr;
    ReleaseKeepout();
    m_HighlightCells.clear();
    m_KeepoutCells.clear();
    m_VisibleZones.clear();
    ReleaseObjects();
    DestroyAllDolls(m_ObjectDolls, true);
    // StreamObjects makes dolls only for zones that are not in this set, so zones left in it would
    // stay empty on the next map.
    m_ObjectZones.clear();  // no zone is near a view without a map
    ReleaseEffects();
    DestroyAllDolls(m_EffectDolls, false);
    if (Framework::Collision::IMap::ms_pInstance == this)
        Framework::Collision::IMap::Unregister();
    if (auto* book = Sketch::CSketchBook::ms_pInstance)
        book->ClearMapUnit(kMapId);
}

// Drops only the keep-out itself; cells it closed in the path grid stay closed until a later load
// walks over them.
void Map::ReleaseKeepout()
{
    ReleaseResource(m_pKeepoutResource);
    m_pKeepout = nullptr;
}

// Loads the keep-out and brings the path grid into line with it. When the load fails or there is
// no path grid, it returns before any cell or the remembered corner changes.
void Map::LoadKeepout(const std::string& name)
{
    ReleaseKeepout();
    m_pKeepoutResource = Framework::ResManager::LoadMapKeepout(name);
    m_pKeepout = dynamic_cast<const MapKeepout*>(m_pKeepoutResource);
    if (m_pKeepout == nullptr) {
        ReleaseResource(m_pKeepoutResource);
        return;
    }
    Framework::Navigator::IMap* grid = Framework::Navigator::IMap::ms_pInstance;
    if (grid == nullptr)
        return;
    // Only keep-out loads close cells of the path grid: beyond the corner of the cells the last
    // load may have closed and beyond this keep-out, every cell stays movable as it is.
    const Framework::Navigator::IMap::Size size = grid->GetSize();
    // Nothing is known about the cells of a grid seen for the first time, so the corner starts at
    // its full size and every cell is compared once.
    if (g_closedCorner.grid != grid)
        g_closedCorner = {grid, size.width, size.height};  // a grid not walked yet: all of it
    const std::uint32_t width = std::min<std::uint32_t>(m_pKeepout->GetWidth(), size.width);
    const std::uint32_t height = std::min<std::uint32_t>(m_pKeepout->GetHeight(), size.height);
    // The walk covers the old and the new keep-out together. After a load of 100 x 80, one of 60 x
    // 90 walks 100 x 90 cells; those with x from 60 to 99 lie outside the new keep-out, count as
    // movable and are opened again.
    const auto walkWidth = static_cast<std::uint16_t>(std::max(width, g_closedCorner.width));
    const auto walkHeight = static_cast<std::uint16_t>(std::max(height, g_closedCorner.height));
    for (std::uint16_t z = 0; z < walkHeight; ++z) {
        for (std::uint16_t x = 0; x < walkWidth; ++x) {
            const Framework::Navigator::PathFind::MapNode node{x, z};
            Framework::Navigator::IMap::Cell cell = grid->GetCell(node);
            // Asks the keep-out just loaded, so m_pKeepout has to be set before the walk. Cells
            // outside it answer movable, which is what reopens the old ones.
            const std::uint8_t movable = IsMovableCell({x, z}) ? 1 : 0;
            if (cell.movable == movable)
                continue;  // the grid holds it already
            // Changes only the movable flag in the copy read from the grid, so the other fields of
            // the cell go back as they were.
            cell.movable = movable;
            grid->SetCell(node, cell);
        }
    }
    // Remembers this keep-out's own size, not the size walked, since everything beyond it has just
    // been opened.
    g_closedCorner.width = width;
    g_closedCorner.height = height;
}

bool Map::OnConsoleCommand(const CConsoleCommandMsg& command)
{
    // Exactly "1" switches on; any other text switches off.
    const bool on = command.GetArg(0) == "1";
    if (command.word == kShowGeometryWord) {
        m_bGeometryShown = on;
    } else if (command.word == kShowGridWord) {
        m_bGridShown = on;
    } else if (command.word == kShowCollisionWord) {
        // Uses the same list as the keep-out message, so the command replaces cells that a message
        // gave, and a later message replaces these. The list is emptied even when there is no
        // keep-out and the command is not taken.
        m_KeepoutCells.clear();
        if (m_pKeepout == nullptr)
            return false;
        if (!on)
            return true;
        const std::uint32_t width = m_pKeepout->GetWidth();
        const std::vector<std::uint8_t>& grid = m_pKeepout->GetGrid();
        for (std::uint32_t x = 0; x < width; ++x)
            for (std::uint32_t z = 0; z < m_pKeepout->GetHeight(); ++z)
                if (const std::size_t at = std::size_t{z} * width + x; at < grid.size() && grid[at] != 0)
                    m_KeepoutCells.push_back(static_cast<std::uint32_t>(at));
    } else {
        return false;
    }
    return true;
}

// More than a test: it refills the visible zones, streams the object dolls and sets the ground
// bounds for Collect. With a map it returns true even when no zone is visible, and Collect then
// adds nothing. Without a map the object zones stay untouched.
bool Map::IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& corners)
{
    m_VisibleZones.clear();
    if (m_pMap == nullptr)
        return false;
    const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance;
    const Platform::Vector3 lookAt = camera != nullptr ? camera->GetLookAt() : Platform::Vector3{};
    const float distance = camera != nullptr ? camera->GetCullDistance() : 0.0f;
    // Filled by the zone collection below and needed by ComputeGroundBounds, so that call comes
    // last; NeighbourZones likewise needs m_VisibleZones filled first.
    Math::Box bounds;
    m_pMap->CollectVisibleZones(std::span<const Platform::Plane, 6>(frustum), bounds, m_VisibleZones,
                                {lookAt.x, lookAt.z}, distance);
    StreamObjects(NeighbourZones());
    ComputeGroundBounds(corners, bounds);
    return true;
}

void Map::LoadObjects(const std::string& name)
{
    ReleaseObjects();
    m_pObjectResource = Framework::ResManager::LoadMapObject(name);
    m_pObjects = dynamic_cast<const Framework::ResManager::Resource::Units::MapObject*>(m_pObjectResource);
    if (m_pObjects == nullptr)
        ReleaseResource(m_pObjectResource);
    DestroyAllDolls(m_ObjectDolls, true);
    // The zones near the view are already in m_ObjectZones, so StreamObjects would not fill them
    // from the new list; they are filled here.
    for (const Zone& zone : m_ObjectZones)
        CreateObjectDolls(zone);
}

void Map::ReleaseObjects()
{
    ReleaseResource(m_pObjectResource);
    m_pObjects = nullptr;
}

// The visible zones with the eight around each, cut at the map's edges, so objects exist before
// their zone comes into view. The set merges the overlap of neighbouring zones. Needs a loaded
// map, which IsInside checks.
std::set<Map::Zone> Map::NeighbourZones() const
{
    std::set<Zone> zones;
    const auto kZoneCells = static_cast<std::int64_t>(Framework::ResManager::Resource::Units::Map::kZoneCells);
    // Rounds up so a partly filled zone at the edge counts: if a zone were 16 cells wide, a map of
    // 100 cells would give 115 / 16 = 7 columns, the last one 4 cells wide.
    const std::int64_t columns = (std::int64_t{m_pMap->GetMapWidth()} + kZoneCells - 1) / kZoneCells;
    const std::int64_t rows = (std::int64_t{m_pMap->GetMapHeight()} + kZoneCells - 1) / kZoneCells;
    for (std::uint32_t index : m_VisibleZones) {
        const auto* node = m_pMap->GetNode(index);
        if (node == nullptr)
            continue;
        for (std::int64_t x = node->nZoneX - 1; x <= node->nZoneX + 1; ++x)
            for (std::int64_t z = node->nZoneY - 1; z <= node->nZoneY + 1; ++z)
                if (x >= 0 && z >= 0 && x < columns && z < rows)
                    zones.insert({static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z)});
    }
    return zones;
}

// Works on the difference only: dolls of zones in both sets keep living under their ids.
// m_ObjectZones is replaced last because both loops compare against the old set.
void Map::StreamObjects(const std::set<Zone>& zones)
{
    for (const Zone& zone : m_ObjectZones)
        if (!zones.contains(zone))
            DestroyDolls(m_ObjectDolls, zone, true);
    for (const Zone& zone : zones)
        if (!m_ObjectZones.contains(zone))
            CreateObjectDolls(zone);
    m_ObjectZones = zones;
}

// Does nothing without an object list, a kernel or records for the zone. Such a zone still counts
// as present in m_ObjectZones and gets its dolls when LoadObjects brings a list.
void Map::CreateObjectDolls(const Zone& zone)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (m_pObjects == nullptr || kernel == nullptr)
        return;
    const auto& zones = m_pObjects->GetZoneList();
    const auto records = zones.find({zone.first, zone.second});
    if (records == zones.end())
        return;
    for (const Framework::DriverKernel::Data::MapObjectRecord& record : records->second) {
        if (record.name.empty())
            continue;
        const std::uint32_t id = kernel->GetIDFactory()->Generate(kObjectDollIdKind, __FILE__, __LINE__);
        auto* create = new CCreateEditorDollMsg(id);
        create->m_fPosition[0] = record.position.x;
        create->m_fPosition[1] = record.position.y;
        create->m_Rotation = record.orientation;
        // The record keeps these two floats as raw bits in integer fields.
        create->m_fHeight = FloatBits(record.firstValue);
        create->m_fScale = FloatBits(record.secondValue);
        create->m_strObjectName = record.name;
        OfferToDollHandler(create);
        // The id is kept apart from the message, which may already be freed by now; DestroyDolls
        // needs it to remove the doll and give the id back.
        m_ObjectDolls[zone].push_back(id);
    }
}

// Sends a destroy message for each doll of the zone, then forgets the zone. With `offer` the doll
// handler gets the message at once if it takes it; otherwise the message is posted to the kernel.
// Object dolls are offered, effect dolls posted.
void Map::DestroyDolls(DollsByZone& dolls, const Zone& zone, bool offer)
{
    const auto found = dolls.find(zone);
    if (found == dolls.end())
        return;
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    for (std::uint32_t id : found->second) {
        if (offer)
            OfferToDollHandler(new CDestroyDollMsg(id));
        else
            PostMessageToKernel(new CDestroyDollMsg(id));
        // Must name the kind the id was generated with; objects and effects share one kind, so
        // both can pass through here.
        if (kernel != nullptr)
            kernel->GetIDFactory()->Release(__FILE__, __LINE__, kObjectDollIdKind, id);
    }
    // When DestroyAllDolls calls, `zone` refers to the key inside this entry and is gone after the
    // erase, so it must not be used below.
    dolls.erase(found);
}

void Map::DestroyAllDolls(DollsByZone& dolls, bool offer)
{
    // Each pass erases the first entry, so the loop ends; an iterator kept across the call would
    // be invalid.
    while (!dolls.empty())
        DestroyDolls(dolls, dolls.begin()->first, offer);
}

// Replaces all effects at once: the old dolls go, then every record of every zone gets a doll,
// wherever the view is. The zone serves only as the key under which the ids are kept.
void Map::LoadEffects(const std::string& name)
{
    ReleaseEffects();
    m_pEffectResource = Framework::ResManager::LoadMapEffect(name);
    m_pEffects = dynamic_cast<const Framework::ResManager::Resource::Units::MapEffect*>(m_pEffectResource);
    if (m_pEffects == nullptr)
        ReleaseResource(m_pEffectResource);
    DestroyAllDolls(m_EffectDolls, false);
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (m_pEffects == nullptr || kernel == nullptr)
        return;
    for (const auto& [zone, records] : m_pEffects->GetZoneList()) {
        for (const Framework::DriverKernel::Data::MapEffectRecord& record : records) {
            const std::uint32_t id = kernel->GetIDFactory()->Generate(kObjectDollIdKind, __FILE__, __LINE__);
            auto* create = new Framework::DollStage::Message::Effect::Create(id);
            // The record's position lies flat on the ground: its x and y become world x and z, and
            // the height between them comes from the bits of the first value.
            create->m_fPosition[0] = record.position.x;
            create->m_fPosition[1] = FloatBits(record.firstValue);
            create->m_fPosition[2] = record.position.y;
            create->m_Rotation = record.orientation;
            create->m_dwSecond = record.secondValue;
            create->m_dwEffect = record.values[0];
            create->m_nScene = static_cast<std::int32_t>(record.values[1]);
            create->m_nLifetime = static_cast<std::int32_t>(record.values[2]);
            create->m_nFlyTime = static_cast<std::int32_t>(record.values[3]);
            for (std::size_t axis = 0; axis < 3; ++axis)
                create->m_fOffset[axis] = FloatBits(record.lastValues[axis]);
            OfferToDollHandler(create);
            m_EffectDolls[{zone.x, zone.y}].push_back(id);
        }
    }
}

void Map::ReleaseEffects()
{
    ReleaseResource(m_pEffectResource);
    m_pEffects = nullptr;
}

// Finds the cell rectangle that both the view's corner rays and the visible zones cover. The
// ground is taken as the plane y = 0, whatever the terrain's real height.
void Map::ComputeGroundBounds(const Sketch::CornerRays& corners, const Math::Box& zoneBounds)
{
    float lowX = 0.0f, lowZ = 0.0f, highX = 0.0f, highZ = 0.0f;
    bool first = true;
    for (const Math::Ray& ray : corners) {
        Platform::Vector3 point = ray.origin;
        // A ray that does not point downwards never meets the ground: its origin stands in.
        if (ray.direction.y < 0.0f) {
            // The distance at which the ray reaches y = 0: from (10, 20, 5) along (0.5, -1, 0) it
            // is 20, which gives the point (20, 0, 5).
            const float along = -ray.origin.y / ray.direction.y;
            point = {ray.origin.x + ray.direction.x * along, 0.0f, ray.origin.z + ray.direction.z * along};
        }
        lowX = first ? point.x : std::min(lowX, point.x);
        highX = first ? point.x : std::max(highX, point.x);
        lowZ = first ? point.z : std::min(lowZ, point.z);
        highZ = first ? point.z : std::max(highZ, point.z);
        first = false;
    }
    // The larger low and the smaller high leave the overlap: rays over x 12.7 to 90.2 and zones
    // over 16 to 64 give 16 to 64. Negative coordinates are cut to 0 first. Where the two do not
    // overlap, a minimum can exceed its maximum.
    m_GroundBounds.minX = std::max(CellCut(lowX), CellCut(zoneBounds.low.x));
    m_GroundBounds.minZ = std::max(CellCut(lowZ), CellCut(zoneBounds.low.z));
    m_GroundBounds.maxX = std::min(CellCut(highX), CellCut(zoneBounds.high.x));
    m_GroundBounds.maxZ = std::min(CellCut(highZ), CellCut(zoneBounds.high.z));
}

void Map::Collect(std::uint32_t, SFrameDescription& frame)
{
    // Zones are listed only while a map is loaded, since LoadMap and DestroyMap clear them, so
    // m_pMap is set past this test. An empty list leaves the frame as it was.
    if (m_VisibleZones.empty())
        return;
    SMapGeometry& block = frame.mapGeometry;
    block.map = m_pMap;
    block.visiblePatches = m_VisibleZones;
    block.showGrid = m_bGridShown ? 1 : 0;
    block.gridColor = m_dwGridValue;
    block.showTerrain = m_bGeometryShown ? 1 : 0;
    block.showWater = m_bWaterShown ? 1 : 0;
    block.showMapCells = m_bWaterHighlightShown ? 1 : 0;
    block.selectedCells = m_HighlightCells;
    block.warnedCells = m_KeepoutCells;
    frame.mapBounds = m_GroundBounds;
}

// Terrain can be hit only while its geometry or its grid is shown; with both off, rays pass
// through. Pick keeps the same rule, so the two must change together.
bool Map::HitTest(const Framework::Collision::Ray& ray)
{
    return m_pMap != nullptr && (m_bGeometryShown || m_bGridShown) && m_pMap->TestRay({ray.origin, ray.direction});
}

// `hit` is written only on success.
bool Map::Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit)
{
    Platform::Vector3 point;
    if (m_pMap == nullptr || !(m_bGeometryShown || m_bGridShown) || !m_pMap->IntersectRay({ray.origin, ray.direction}, point))
        return false;
    hit = {kTerrainPickKind, kMapId, point};
    return true;
}

// The near edges belong to the map, the far ones do not: on a map 256 wide, x 255.9 is on it and
// 256 is off. It also tests for a map, so callers may use m_pMap once it returns true.
bool Map::OnMap(float x, float z) const
{
    return m_pMap != nullptr && x >= 0.0f && z >= 0.0f && x < static_cast<float>(m_pMap->GetMapWidth()) &&
           z < static_cast<float>(m_pMap->GetMapHeight());
}

// The position's y is the world's z. Off the map `height` is left as it was.
bool Map::GetHeight(const Framework::Collision::GroundPosition& position, float& height)
{
    if (!OnMap(position.x, position.y))
        return false;
    height = m_pMap->GetHeight(position.x, position.y);
    return true;
}

bool Map::GetGroundKind(const Framework::Collision::GroundPosition& position, std::uint32_t& kind)
{
    if (!OnMap(position.x, position.y))
        return false;
    // OnMap has ruled out negative coordinates, which makes the casts to unsigned valid; they cut
    // to the cell, as water has one height per cell.
    const float water = m_pMap->GetWaterHeight(static_cast<std::uint32_t>(position.x), static_cast<std::uint32_t>(position.y));
    // The ground height is taken at the exact point, so one cell on a slope can be water at its
    // low side and ground at its high side. With water at 5, ground at 3.5 gives the water kind
    // and ground at 6 the cell's own property.
    if (water != kNoWater && water > m_pMap->GetHeight(position.x, position.y))
        kind = kWaterGroundKind;
    else
        kind = m_pMap->GetCellProperty(position.x, position.y);
    return true;
}

// Open unless the keep-out says otherwise: without a keep-out, at negative coordinates or beyond
// its size the cell is movable, and inside it only the value 1 closes a cell. LoadKeepout depends
// on the answer for cells outside.
bool Map::IsMovableCell(const Framework::Collision::Cell& cell)
{
    if (m_pKeepout == nullptr || cell.x < 0 || cell.y < 0)
        return true;
    const auto x = static_cast<std::uint32_t>(cell.x), z = static_cast<std::uint32_t>(cell.y);
    if (x >= m_pKeepout->GetWidth() || z >= m_pKeepout->GetHeight())
        return true;
    return m_pKeepout->GetCell(x, z) != 1;
}

} // namespace Framework::DollStage::Environment::Element
