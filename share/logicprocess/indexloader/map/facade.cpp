/*
 * Reads one map's grid into a record and files it in the shared grid container. The size comes
 * first and is checked before a single cell is read, because it decides how many bytes the cell
 * loop writes.
 */
#include "share/logicprocess/indexloader/map/facade.h"

#include <memory>

#include "framework/common/check.h"
#include "share/logicobject/support/map/iflyweight.h"

namespace Framework::IndexLoader::Map {

bool Attribute::Load(std::uint16_t mapIndex, Framework::IStorage::IReader* reader)
{
    using Framework::Support::Map::IFlyweight;
    IFlyweight::IContainer* grids = IFlyweight::IContainer::ms_pInstance;
    if (grids == nullptr) {
        REPORT_CHECK();
        return false;
    }
    auto stock = std::make_unique<IFlyweight::Stock>();
    stock->wIndex = mapIndex;
    Framework::ReadValue(reader, stock->nWidth);
    Framework::ReadValue(reader, stock->nHeight);
    constexpr auto kSide = static_cast<std::uint32_t>(IFlyweight::Stock::kSide);
    const auto width = static_cast<std::uint32_t>(stock->nWidth);
    const auto height = static_cast<std::uint32_t>(stock->nHeight);
    // Each side has its own report, so a grid too large both ways gives two reports before the
    // return below.
    if (width > kSide)
        Framework::Common::ReportCheck(__FILE__, kLineWidth);
    if (height > kSide)
        Framework::Common::ReportCheck(__FILE__, kLineHeight);
    if (width > kSide || height > kSide)
        return false;
    // Cells are packed by the file's own width, not by kSide: with width 3, column 1 of row 2 is
    // cell 7.
    const std::uint32_t cells = width * height;
    for (std::uint32_t k = 0; k < cells; ++k)
        Framework::ReadValue(reader, stock->byGrid[k]);
    return grids->Insert(*stock) == nullptr;
}

Facade::Provider::Provider()
{
    // The loader is set before Register, so whoever reaches the facade through the instance finds
    // it in place.
    m_Loaders.Set(Index::Attribute, new Attribute);
    Register(this);
}

} // namespace Framework::IndexLoader::Map
