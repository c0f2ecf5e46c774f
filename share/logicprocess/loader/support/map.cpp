/*
 * Loads the "Map" table through LoadRows, whose fill lambda converts the 33 columns of a row into
 * one Stock. Neighbouring columns of one kind go into arrays by an offset, and the camera angles
 * are turned from degrees into radians before the record is handed back.
 */
#include "share/logicprocess/loader/support/loaders.h"

#include <cstdint>

#include "module/system/runtime.h"
#include "share/logicobject/support/map/list/iflyweight.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Support {

namespace {

// Degrees to radians, as a float.
constexpr float kRadiansPerDegree = 0.017453292f;

// The camera values written in degrees (columns 9, 10, 13, 14, 16 and 17).
constexpr std::uint32_t kCameraAngles[] = {2, 3, 6, 7, 9, 10};

} // namespace

void Map::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Support::Map::List::IFlyweight;
    const auto fill = [](const Framework::Support::ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        stock.wIndex = Cut<std::uint16_t>(table, row, 0);
        for (std::uint32_t i = 0; i < 6; ++i)
            stock.strText[i] = table.Cell(row, 1 + i);
        // Columns 7 to 17 fill the camera values, so a value's index is its column minus 7.
        for (std::uint32_t i = 0; i < 11; ++i)
            stock.fCamera[i] = table.GetFloat(row, 7 + i);
        // Scales in place, so it must run once and after all eleven values are read. Index 2 is
        // column 9: 90 degrees there becomes about 1.5708.
        for (std::uint32_t i : kCameraAngles)
            stock.fCamera[i] *= kRadiansPerDegree;
        stock.nDayLength = table.GetInt(row, 18);
        stock.strLight = table.Cell(row, 19);
        stock.strEnvironment = table.Cell(row, 20);
        stock.fFarClip = table.GetFloat(row, 21);
        stock.strText22 = table.Cell(row, 22);
        // Read as they stand, without the getters' checks.
        for (std::uint32_t i = 0; i < 7; ++i)
            stock.fOption[i] = static_cast<float>(System::ToDouble(table.Cell(row, 23 + i)));
        stock.bTerrainLod = table.GetBool(row, 30) ? 1 : 0;
        stock.fTerrainLod = table.GetFloat(row, 31);
        stock.bFlag = table.GetBool(row, 32) ? 1 : 0;
    };
    LoadRows<IFlyweight>("Map", reader, Rows::Keyed, fill);
}

} // namespace Framework::Loader::Support
