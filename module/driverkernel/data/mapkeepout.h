#pragma once
// The keep-out grid of a map (".mal"): its width W and height H as 32-bit values, then one byte
// per cell, row by row; cell (col, row) is byte row x W + col.

#include <cstdint>
#include <vector>

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class MapKeepout final : public SizedData {
public:
    static constexpr DataTypeId kTypeId = DataTypeId::MapKeepout;

    DataTypeId GetType() const override { return kTypeId; }
    // Reads W, H and the W x H cells; cells that could not fit in the data fail the buffer.
    void Load(Buffer& buffer) override;
    // Writes W, H and the cells; true.
    bool Save(Buffer& buffer) const override;

    // A grid of W x H cells of 0.
    void Init(std::uint32_t width, std::uint32_t height);
    // Sets the cell's byte; a cell outside the grid is reported and nothing changes.
    void SetCell(std::uint32_t col, std::uint32_t row, std::uint8_t value);
    // Turns the grid by kind quarter turns (1, 2, 3; W and H are exchanged for 1 and 3); 0 changes
    // nothing, another kind is reported as invalid and changes nothing.
    void Rotate(int kind);

    std::uint32_t GetWidth() const { return m_dwWidth; }
    std::uint32_t GetHeight() const { return m_dwHeight; }
    // The W x H cells, row by row.
    const std::vector<std::uint8_t>& GetCells() const { return m_cells; }

private:
    std::uint32_t m_dwWidth = 0;
    std::uint32_t m_dwHeight = 0;
    std::vector<std::uint8_t> m_cells;
};

} // namespace Framework::DriverKernel::Data
