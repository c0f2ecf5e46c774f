/*
 * Owns the map editor's one reference to a map unit and passes edits on to it. Creating, loading
 * and saving first check the name, then obtain a unit with its own reference and hand it to Hold,
 * which gives back the previous one; a failure before that point leaves the held map in place. The
 * stage learns of a new or dropped map by posted messages. The accessors share one guard, Reaches,
 * or test the pointer themselves, so without a map they return defaults and ignore writes. Size,
 * name and doll id outlive the map, so only the pointer tells whether one is held.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolresmessenger.h"

#include "module/dollstage/message/mapmsg.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/message/producermsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolmsg.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;
using MapUnit = Framework::ResManager::Resource::Units::Map;

IResource::IRepository* MapRepository() { return IResource::IRepository::ms_pInstance; }

// The map unit of the name, loaded now with one reference for the caller; null when none loads.
MapUnit* LoadMapUnit(const std::string& name)
{
    if (MapRepository() == nullptr)
        return nullptr;
    IResource* unit = MapRepository()->Load({name, ResourceType::Map});
    auto* map = dynamic_cast<MapUnit*>(unit);
    // A unit of another type still carries the reference counted by the load; it is given back
    // here, as the caller only sees null.
    if (map == nullptr && unit != nullptr)
        MapRepository()->Release(unit);
    return map;
}

void PostTileWindowUpdates()
{
    PostMessageToKernel(new CMapTileWndUpdateMsg());
    PostMessageToKernel(new CMapCustomTileWndUpdateMsg());
}

} // namespace

// The result says whether the message was recognised, not whether the work succeeded: a create,
// load or save that fails still returns true. The type tag is what makes each static_cast valid.
bool CMaptoolResMessenger::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case CPDCreateMapMsg::kType: {
        const auto* create = static_cast<const CPDCreateMapMsg*>(message);
        CreateMap(create->m_strName, create->m_nWidth, create->m_nHeight);
        return true;
    }
    case CPDLoadMapMsg::kType:
        LoadMap(static_cast<const CPDLoadMapMsg*>(message)->m_strName);
        return true;
    case CPDSaveMapMsg::kType:
        // Saves without the success box, so a save by message finishes silently.
        SaveMap(static_cast<const CPDSaveMapMsg*>(message)->m_strName, false);
        return true;
    default:
        return false;
    }
}

bool CMaptoolResMessenger::CreateMap(const std::string& name, std::int32_t width, std::int32_t height)
{
    if (!MaptoolFile::IsAccepted(name))
        return false;
    MapUnit* map = nullptr;
    // The sides must be positive before the casts: -1 would turn into 4294967295.
    if (MapRepository() != nullptr && width > 0 && height > 0) {
        MapRepository()->CreateMap(name, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0);
        // Success is judged by whether a unit now loads under the name, followed by the size
        // comparison below.
        map = LoadMapUnit(name);
    }
    // The repository makes only maps whose sides are 16 times a power of two; a unit already
    // pooled under the name may have another size.
    if (map != nullptr && (map->GetMapWidth() != static_cast<std::uint32_t>(width) ||
                           map->GetMapHeight() != static_cast<std::uint32_t>(height))) {
        // Gives back the reference from LoadMapUnit. For example, a request for 100 x 100 makes no
        // map, and a 64 x 64 unit pooled under the name must not pass for it.
        MapRepository()->Release(map);
        map = nullptr;
    }
    // Both failures, no unit and a wrong size, meet here; the held map, size and name have not
    // been touched yet.
    if (map == nullptr) {
        if (IDriverKernel::ms_pInstance != nullptr)
            IDriverKernel::ms_pInstance->PrintConsole(
                Util::Format("The map %s of %d x %d cells cannot be made", name.c_str(), width, height));
        return false;
    }
    // Hold takes over the reference, so the unit must not be released here afterwards.
    Hold(map);
    m_nWidth = width;
    m_nHeight = height;
    m_strMapName = name;
    PostMessageToKernel(new CCreateEnvironmentMapMsg(name));
    // The middle in cell units: a 64 x 32 map gives (32, 0, 16). A character that already exists
    // stays where it is.
    Tool()->GetToolPlayer().Spawn(static_cast<float>(width) * 0.5f, 0.0f, static_cast<float>(height) * 0.5f);
    return true;
}

bool CMaptoolResMessenger::LoadMap(const std::string& name)
{
    if (!MaptoolFile::IsAccepted(name))
        return false;
    // Loaded before the old map is given up, so a missing or unreadable file leaves the current
    // map open.
    MapUnit* map = LoadMapUnit(name);
    if (map == nullptr) {
        Platform::MessageBox(Util::Format("The map file %s is missing or cannot be read: it was not opened.", name.c_str()).c_str(),
                             "File open");
        return false;
    }
    Hold(map);
    PostMessageToKernel(new CCreateEnvironmentMapMsg(name));
    // The file decides the size, so it is read from the unit; InMap and the brushes clip against
    // these two values.
    m_nWidth = static_cast<std::int32_t>(map->GetMapWidth());
    m_nHeight = static_cast<std::int32_t>(map->GetMapHeight());
    m_strMapName = name;
    PostTileWindowUpdates();
    return true;
}

bool CMaptoolResMessenger::SaveMap(const std::string& name, bool box)
{
    // The doll id alone is not enough: it stays set after DestroyMap, when the pointer is null.
    if (m_nTerrainDoll == kNoDoll || m_pMap == nullptr)
        return false;
    if (!name.empty()) {
        if (!MaptoolFile::IsAccepted(name))
            return false;
        // Becomes the current name before the write, so a later save with an empty name goes to
        // the same file.
        m_strMapName = name;
    }
    const bool saved = m_pMap->Save(m_strMapName);
    // When no unit loads under the name, the one held before stays.
    if (MapUnit* written = LoadMapUnit(m_strMapName); written != nullptr)
        Hold(written);
    if (saved && box)
        Platform::MessageBox(Util::Format("%s File Save Success.", m_strMapName.c_str()).c_str(), "Save Success",
                             Platform::BoxKind::Information);
    return saved;
}

void CMaptoolResMessenger::DestroyMap()
{
    // Makes repeated calls harmless: Release after DestroyMap posts no second destroy message.
    if (m_pMap == nullptr)
        return;
    PostMessageToKernel(new CDestroyEnvironmentMapMsg());
    ReleaseMap();
}

bool CMaptoolResMessenger::ImportMap(std::int32_t dx, std::int32_t dy, const std::string& file, std::int32_t sx,
                                     std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    // The target needs its map data as well as the unit, since the copy works on the data
    // directly.
    if (m_pMap == nullptr || m_pMap->GetMapData() == nullptr || !MaptoolFile::IsAccepted(file))
        return false;
    MapUnit* source = LoadMapUnit(file);
    if (source == nullptr)
        return false;
    bool copied = false;
    // The braces carry the target corner first, then the source corner and the size of the source
    // rectangle.
    if (const Framework::DriverKernel::Data::Map* data = source->GetMapData(); data != nullptr)
        copied = Framework::DriverKernel::Data::Helper::ImportArea(*m_pMap->GetMapData(), *data,
                                                                   {dx, dy, sx, sy, sw, sh});
    // The source is needed only for the copy. The repository cannot be null here, because
    // LoadMapUnit returned a unit.
    MapRepository()->Release(source);
    // Runs whether or not the area was copied; the result reports only the copy.
    m_pMap->Rebuild();
    return copied;
}

// Without a '.', find returns npos and substr keeps the whole name. The first dot counts, so
// "a.b.map" gives "a", and a dot in a folder name cuts there too.
std::string CMaptoolResMessenger::BaseName() const { return m_strMapName.substr(0, m_strMapName.find('.')); }

void CMaptoolResMessenger::ReleaseMap()
{
    if (m_pMap != nullptr && MapRepository() != nullptr)
        MapRepository()->Release(m_pMap);
    // Cleared even when the repository is gone, so the pointer is not used or released again.
    m_pMap = nullptr;
}

void CMaptoolResMessenger::Hold(MapUnit* map)
{
    // The same unit comes back when its key is loaded again: the old reference goes after the new
    // one is counted.
    ReleaseMap();
    m_pMap = map;
    // Set by the first map and kept from then on, also across DestroyMap.
    if (m_nTerrainDoll == kNoDoll)
        m_nTerrainDoll = kTerrainDoll;
}

float CMaptoolResMessenger::GetVertexHeight(std::int32_t col, std::int32_t row) const
{
    if (!Reaches(col, row) || m_pMap->GetMapData() == nullptr)
        return 0.0f;
    const auto& stock = m_pMap->GetMapData()->GetStock();
    // Heights lie row by row with W + 1 vertices each: with W = 64, column 3 of row 2 is 2 * 65 +
    // 3 = 133. Using W as the stride would shift every row after the first.
    const std::size_t index = static_cast<std::size_t>(row) * (stock.dwWidth + 1) + static_cast<std::size_t>(col);
    // Guards against a height list shorter than the size promises; such a vertex reads 0.
    return index < stock.vecHeight.size() ? stock.vecHeight[index] : 0.0f;
}

void CMaptoolResMessenger::SetVertexHeight(std::int32_t col, std::int32_t row, float height)
{
    if (Reaches(col, row))
        m_pMap->SetVertexHeight(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), height);
}

std::uint32_t CMaptoolResMessenger::GetVertexColor(std::int32_t col, std::int32_t row) const
{
    // Reaches has ruled out negative values before the casts to unsigned, here and in the
    // accessors built the same way. Opaque white stands for a vertex out of reach.
    return Reaches(col, row) ? m_pMap->GetVertexColor(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row))
                             : 0xFFFFFFFFu;
}

void CMaptoolResMessenger::SetVertexColor(std::int32_t col, std::int32_t row, std::uint32_t color)
{
    if (Reaches(col, row))
        m_pMap->SetVertexColor(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), color);
}

std::uint32_t CMaptoolResMessenger::GetVertexLayer(std::int32_t col, std::int32_t row) const
{
    return Reaches(col, row) ? m_pMap->GetVertexLayer(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row))
                             : 0u;
}

void CMaptoolResMessenger::SetVertexLayer(std::int32_t col, std::int32_t row, std::uint32_t layer)
{
    if (Reaches(col, row))
        m_pMap->SetVertexLayer(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), layer);
}

void CMaptoolResMessenger::RotateCell(std::int32_t col, std::int32_t row)
{
    if (Reaches(col, row))
        m_pMap->CyclePattern(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
}

void CMaptoolResMessenger::SetWaterCell(std::int32_t col, std::int32_t row, float height, const std::string& name)
{
    // The map unit takes the name before the height, the reverse of this method's order.
    if (Reaches(col, row))
        m_pMap->SetWaterCell(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), name, height);
}

void CMaptoolResMessenger::RemoveWaterCell(std::int32_t col, std::int32_t row)
{
    if (Reaches(col, row))
        m_pMap->RemoveWaterCell(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
}

void CMaptoolResMessenger::PlaceCustomTile(std::int32_t col, std::int32_t row, std::int32_t attribute,
                                           const std::string& name)
{
    // Negative values are stopped here because the unsigned casts would turn them into huge
    // columns and rows.
    if (m_pMap != nullptr && col >= 0 && row >= 0 && MaptoolFile::IsAccepted(name))
        m_pMap->PlaceCustomTile(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), attribute, name);
}

void CMaptoolResMessenger::RemoveCustomTile(std::int32_t col, std::int32_t row)
{
    if (m_pMap != nullptr && col >= 0 && row >= 0)
        m_pMap->RemoveCustomTile(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
}

void CMaptoolResMessenger::RotateCustomTile(std::int32_t col, std::int32_t row)
{
    if (m_pMap != nullptr && col >= 0 && row >= 0)
        m_pMap->RotateCustomTile(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
}

void CMaptoolResMessenger::SetLayerTexture(std::uint32_t layer, std::uint32_t textureId)
{
    // The arguments swap places: the map unit expects the texture id first and the layer second.
    if (m_pMap != nullptr)
        m_pMap->SetLayerProperty(textureId, layer);
}

std::uint32_t CMaptoolResMessenger::GetLayerTexture(std::uint32_t layer) const
{
    // 0 is also the answer without a map, so it does not prove that a layer has that texture.
    return m_pMap != nullptr ? m_pMap->GetLayerProperty(layer) : 0u;
}

void CMaptoolResMessenger::SetCustomTileId(const std::string& name, std::int32_t id)
{
    if (m_pMap != nullptr)
        m_pMap->SetCustomTileProperty(id, name);
}

std::int32_t CMaptoolResMessenger::GetCustomTileId(const std::string& name) const
{
    return m_pMap != nullptr ? m_pMap->GetCustomTileProperty(name) : 0;
}

void CMaptoolResMessenger::SetTileFolder(const std::string& path)
{
    if (m_pMap == nullptr || !MaptoolFile::IsAccepted(path))
        return;
    // The folder is set before the windows are told, so that they find the new one when they
    // update.
    m_pMap->SetTileFolder(path);
    PostTileWindowUpdates();
}

// With W = 64 the point (3.7, 2.2) gives 3 + 64 * 2 = 131. Indices are unique only inside the map:
// column 64 of row 0 gives 64, the same as column 0 of row 1, so callers that need a real cell
// must check InMap.
std::int32_t CMaptoolResMessenger::CellIndex(float x, float z) const
{
    // Cells off the map wrap into other indices as they always have; kept within 32 bits.
    const std::int64_t cell = MaptoolGrid::Whole(x) + std::int64_t{m_nWidth} * MaptoolGrid::Whole(z);
    return static_cast<std::int32_t>(cell);
}

bool CMaptoolResMessenger::InMap(std::int32_t col, std::int32_t row) const
{
    // Both sides are 0 before the first map, so nothing is inside then. After DestroyMap the old
    // size still answers here; Reaches adds the pointer test.
    return col >= 0 && col < m_nWidth && row >= 0 && row < m_nHeight;
}
