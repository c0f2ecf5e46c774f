#pragma once
// The map grid table: the walkable-cell grid of each map. Only the map grid loader fills it.

#include <cstdint>

#include "framework/common/array.h"
#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Support::Map {

struct Stock {
    // The widest and tallest grid.
    static constexpr std::int32_t kSide = 512;

    std::uint16_t wIndex = 0; // the key: the map index
    std::int32_t nWidth = 0;
    std::int32_t nHeight = 0;
    // Cell (x, y) is byte x + width × y; 0 means the cell can be walked on. Bytes beyond
    // width × height are 0.
    Framework::Basis::Array<kSide * kSide, std::uint8_t> byGrid;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the grid under its map index: null when it went in, else the grid already filed there
    // (the new one is dropped).
    virtual const IFlyweight* Insert(const Stock& stock) = 0;
    // The grid of the map index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
};

} // namespace Framework::Support::Map
