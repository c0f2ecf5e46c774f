/*
 * Keeps one byte per cell in a row-major grid and loads, saves, edits and turns it. Init or Load
 * sets the size together with the cells, and SetCell and Rotate rely on the two matching.
 */
#include "module/driverkernel/data/mapkeepout.h"

#include <utility>

#include "framework/common/check.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Data {

void MapKeepout::Load(Buffer& buffer)
{
    BeginLoad(buffer);
    m_cells.clear();
    buffer.Read(m_dwWidth);
    buffer.Read(m_dwHeight);
    if (buffer.IsFailed())
        return;
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the check below.
    const std::uint64_t count = std::uint64_t{m_dwWidth} * m_dwHeight;
    if (count > buffer.GetRemaining()) {
        Util::FormatDebug("keep-out: %u x %u cells run past the data\n", m_dwWidth, m_dwHeight);
        buffer.Fail();
        return;
    }
    const std::uint8_t* cells = buffer.Take(static_cast<std::uint32_t>(count));
    m_cells.assign(cells, cells + count);
}

bool MapKeepout::Save(Buffer& buffer) const
{
    buffer.Write(m_dwWidth);
    buffer.Write(m_dwHeight);
    buffer.Write(m_cells.data(), static_cast<std::uint32_t>(m_cells.size()));
    return true;
}

void MapKeepout::Init(std::uint32_t width, std::uint32_t height)
{
    m_dwWidth = width;
    m_dwHeight = height;
    m_cells.assign(std::size_t{width} * height, 0);
}

void MapKeepout::SetCell(std::uint32_t col, std::uint32_t row, std::uint8_t value)
{
    if (col >= m_dwWidth || row >= m_dwHeight) {
        REPORT_CHECK();  // the cell lies inside the grid
        return;
    }
    m_cells[std::size_t{row} * m_dwWidth + col] = value;
}

void MapKeepout::Rotate(int kind)
{
    if (!Helper::TurnsMap(kind))
        return;
    // RotateGrid needs the sizes from before the turn, so the exchange comes after it. A half turn
    // keeps the shape: a 4 x 3 grid stays 4 x 3, but becomes 3 x 4 for kinds 1 and 3.
    Helper::RotateGrid(kind, m_dwWidth, m_dwHeight, m_cells);
    if (kind != 2)
        std::swap(m_dwWidth, m_dwHeight);
}

} // namespace Framework::DriverKernel::Data
