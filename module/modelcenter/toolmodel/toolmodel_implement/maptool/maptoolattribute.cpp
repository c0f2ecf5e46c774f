/*
 * Keeps the list of keep-out cells, painted by brush or read from files, as indices x + y * width
 * over the current map. A set of the same indices rejects duplicates, while the vector is what
 * gets posted to the kernel for display. The vector is shared with the posted messages rather than
 * copied, so edits go through a copy-on-write step before touching it. Loading, saving and
 * importing pass through keep-out units borrowed from the resource repository, and each borrowed
 * unit is released after use. The map size comes from the editor instance on each call.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolattribute.h"

#include <algorithm>

#include "module/dollstage/message/mapmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/message/producermsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/mapside.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace Framework::Model::Tool::Map {

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;
using KeepoutUnit = Framework::ResManager::Resource::Units::MapKeepout;

// The map's size in cells; 0 x 0 without an editor.
void MapSize(std::int32_t& width, std::int32_t& height)
{
    CMaptool* tool = CMaptool::ms_pInstance;
    width = tool != nullptr ? tool->GetResMessenger().GetWidth() : 0;
    height = tool != nullptr ? tool->GetResMessenger().GetHeight() : 0;
}

// The keep-out unit of the key loaded now with one reference; null when none loads.
KeepoutUnit* LoadKeepout(const std::string& name)
{
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    if (repository == nullptr || name.empty())
        return nullptr;
    IResource* unit = repository->Load({name, ResourceType::MapKeepout});
    auto* keepout = dynamic_cast<KeepoutUnit*>(unit);
    // The unit came with a reference even when it is of another type, so it is given back before
    // null is returned.
    if (keepout == nullptr && unit != nullptr)
        repository->Release(unit);
    return keepout;
}

void ReleaseKeepout(KeepoutUnit* unit)
{
    if (unit != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(unit);
}

} // namespace

// The brush is a square reaching size - 1 cells each way from its centre: size 3 gives a reach of
// 2 and up to 5 x 5 cells, while sizes 0 and 1 both give the single cell. Clipping to the map
// keeps an index from wrapping into a neighbouring row, and a 0 x 0 map visits nothing. The 64-bit
// bounds keep col + a from overflowing.
template <typename Visit>
void Attribute::ForBrush(std::int32_t col, std::int32_t row, Visit visit) const
{
    std::int32_t width = 0, height = 0;
    MapSize(width, height);
    const std::int64_t a = std::max(m_nBrushSize - 1, 0);
    for (std::int64_t y = std::max<std::int64_t>(row - a, 0); y <= std::min<std::int64_t>(row + a, height - 1); ++y) {
        for (std::int64_t x = std::max<std::int64_t>(col - a, 0); x <= std::min<std::int64_t>(col + a, width - 1); ++x)
            visit(static_cast<std::int32_t>(x + y * width));
    }
}

// Write access to the list. A posted message may still hold the same vector, so a shared one is
// copied first and the message keeps the cells it was posted with.
std::vector<std::int32_t>& Attribute::Cells()
{
    if (m_pCells.use_count() > 1)
        m_pCells = std::make_shared<std::vector<std::int32_t>>(*m_pCells);
    return *m_pCells;
}

// Empties the vector and the set together, since they must hold the same cells. A shared vector is
// replaced instead of cleared; going through Cells() would copy it only to empty it.
void Attribute::Forget()
{
    if (m_pCells.use_count() > 1)
        m_pCells = std::make_shared<std::vector<std::int32_t>>();
    else
        m_pCells->clear();
    m_Listed.clear();
}

// The set decides whether the cell is new, so overlapping brush steps and repeated imports list it
// once.
void Attribute::Append(std::int32_t cell)
{
    if (m_Listed.insert(cell).second)
        Cells().push_back(cell);
}

// Hands over the vector itself without copying; Cells() and Forget() then leave it untouched for
// as long as the message holds it.
void Attribute::Post() const
{
    if (!m_bVisible)
        return;
    PostMessageToKernel(new CMapKeepOutNodeMsg(std::shared_ptr<const CMapKeepOutNodeMsg::Cells>(m_pCells)));
}

void Attribute::AddCells(std::int32_t col, std::int32_t row)
{
    // A step over cells already listed leaves the shown list as it is: nothing to post again.
    const std::size_t before = GetCells().size();
    ForBrush(col, row, [this](std::int32_t cell) { Append(cell); });
    if (GetCells().size() != before)
        Post();
}

void Attribute::RemoveCells(std::int32_t col, std::int32_t row)
{
    bool removed = false;
    // The erase stands before the || so that it runs for every cell; the other way round, it would
    // be skipped after the first hit.
    ForBrush(col, row, [&](std::int32_t cell) { removed = m_Listed.erase(cell) > 0 || removed; });
    if (removed) {
        // The vector is filtered in one pass against the reduced set, which keeps the order of the
        // remaining cells.
        std::erase_if(Cells(), [this](std::int32_t cell) { return !m_Listed.contains(cell); });
        Post();
    }
}

void Attribute::Clear()
{
    Forget();
    Post();
}

void Attribute::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    // Set before posting, because Post() sends nothing while the flag is false. Hiding posts an
    // empty list but keeps the cells, so showing again brings them back, edits made meanwhile
    // included.
    m_bVisible = visible;
    if (visible)
        Post();
    else
        PostMessageToKernel(new CMapKeepOutNodeMsg(CMapKeepOutNodeMsg::Cells{}));
}

void Attribute::SetBrushSize(std::int32_t size)
{
    // A size outside 0 to 10 is ignored and the previous one stays.
    if (size >= 0 && size <= 10)
        m_nBrushSize = size;
}

bool Attribute::Load(const std::string& file)
{
    if (!MaptoolFile::IsAccepted(file))
        return false;
    KeepoutUnit* unit = LoadKeepout(file);
    if (unit == nullptr)
        return false;
    // Only reached once the unit is loaded, so a refused or unreadable file leaves the current
    // cells in place.
    Forget();
    // Read by (column, row), so that a file of another width keeps its cells where they were.
    std::int32_t width = 0, height = 0;
    MapSize(width, height);
    const std::int64_t rows = std::min<std::int64_t>(unit->GetHeight(), height);
    const std::int64_t cols = std::min<std::int64_t>(unit->GetWidth(), width);
    for (std::int64_t i = 0; i < rows; ++i) {
        for (std::int64_t j = 0; j < cols; ++j) {
            // The index uses the map's width, not the file's: on a map 256 wide, column 3 of row 2
            // becomes 3 + 2 * 256 = 515.
            if (unit->GetCell(static_cast<std::uint32_t>(j), static_cast<std::uint32_t>(i)) == 1)
                Append(static_cast<std::int32_t>(j + i * width));
        }
    }
    Post();
    ReleaseKeepout(unit);
    // The next load reads the file again, so that a file saved meanwhile opens as it was saved.
    if (IResource::IRepository* repository = IResource::IRepository::ms_pInstance)
        repository->Remove({file, ResourceType::MapKeepout});
    return true;
}

bool Attribute::Save(const std::string& file)
{
    std::int32_t width = 0, height = 0;
    MapSize(width, height);
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    // The width must be positive here, as the loop below divides by it.
    if (file.empty() || width <= 0 || height <= 0 || repository == nullptr || !MaptoolFile::IsAccepted(file))
        return false;
    // The cells are written into a scratch unit of the map's size under a key made from the game
    // time, which is removed from the repository at the end.
    const std::string temporary = Util::Format("___%u_mapattribute___", Clock::GameTime());
    repository->CreateMapKeepout(temporary, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    KeepoutUnit* unit = LoadKeepout(temporary);
    if (unit == nullptr)
        return false;
    for (const std::int32_t cell : GetCells()) {
        // Undoes the index: 515 on a map 256 wide gives column 515 % 256 = 3 and row 515 / 256 =
        // 2.
        if (cell >= 0)
            unit->SetCell(static_cast<std::uint32_t>(cell % width), static_cast<std::uint32_t>(cell / width), 1);
    }
    const bool saved = unit->Save(file);
    if (saved)
        Platform::MessageBox(Util::Format("%s File Save Success.", file.c_str()).c_str(), "Save Success",
                             Platform::BoxKind::Information);
    repository->Release(unit);
    repository->Remove({temporary, ResourceType::MapKeepout});
    return saved;
}

// Adds to the listed cells instead of replacing them. The ends ex and ey are exclusive. The result
// counts the source cells walked, marked or not, so 0 means nothing overlapped the map, while no
// value means the file was refused or did not load.
std::optional<std::uint64_t> Attribute::Import(std::int32_t dx, std::int32_t dy, const std::string& file,
                                               std::int32_t sx, std::int32_t sy, std::int64_t ex, std::int64_t ey)
{
    if (!MaptoolFile::IsAccepted(file))
        return std::nullopt;
    KeepoutUnit* unit = LoadKeepout(file);
    if (unit == nullptr)
        return std::nullopt;
    std::int32_t width = 0, height = 0;
    MapSize(width, height);
    // Only the part of the source rectangle that lands on the map is walked: source row i lands on
    // row dy + i - sy, so the rows sy - dy to sy - dy + H - 1 are the ones on the map (columns alike).
    const std::int64_t firstRow = std::max({std::int64_t{sy}, std::int64_t{0}, std::int64_t{sy} - dy});
    const std::int64_t endRow =
        std::min({std::int64_t{unit->GetHeight()}, ey, std::int64_t{sy} - dy + std::max(height, 0)});
    // With sx = 0 and dx = -2 the walk starts at source column 2, which lands on map column 0.
    const std::int64_t firstCol = std::max({std::int64_t{sx}, std::int64_t{0}, std::int64_t{sx} - dx});
    const std::int64_t endCol =
        std::min({std::int64_t{unit->GetWidth()}, ex, std::int64_t{sx} - dx + std::max(width, 0)});
    std::uint64_t read = 0;
    for (std::int64_t i = firstRow; i < endRow; ++i) {
        const std::int64_t row = std::int64_t{dy} + i - sy;
        for (std::int64_t j = firstCol; j < endCol; ++j, ++read) {
            if (unit->GetCell(static_cast<std::uint32_t>(j), static_cast<std::uint32_t>(i)) == 1)
                Append(static_cast<std::int32_t>(std::int64_t{dx} + j - sx + row * width));
        }
    }
    Post();
    ReleaseKeepout(unit);
    return read;
}

std::optional<std::uint64_t> Attribute::ImportWhole(std::int32_t dx, std::int32_t dy, const std::string& file)
{
    // Ends of 2^32 set no limit of their own, leaving the file's size and the map's edge to bound
    // the walk.
    return Import(dx, dy, file, 0, 0, std::int64_t{1} << 32, std::int64_t{1} << 32);
}

// True means the message was taken, even when the load or save itself failed.
bool Attribute::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CPDLoadAttributeMsg::kType) {
        Load(static_cast<const CPDLoadAttributeMsg*>(message)->m_strName);
        return true;
    }
    if (message->GetType() == CPDSaveAttributeMsg::kType) {
        Save(static_cast<const CPDSaveAttributeMsg*>(message)->m_strName);
        return true;
    }
    return false;
}

} // namespace Framework::Model::Tool::Map
