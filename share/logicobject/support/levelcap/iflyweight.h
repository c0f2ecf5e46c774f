#pragma once
// The level cap table: bands of level differences and the name colour of each.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Support::LevelCap {

struct Stock {
    std::uint16_t wIndex = 0; // the key
    std::int32_t nLow = 0;    // the lowest difference of the band, included
    std::int32_t nHigh = 0;   // the highest difference, excluded
    std::uint8_t byValue = 0;
    std::uint8_t byFlag[2] = {};
    std::uint32_t dwColour = 0; // ARGB, alpha 255
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its index; a row whose index is already filed is reported and dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    // The first row in index order whose band holds monster level - player level (the levels
    // taken as unsigned 16-bit values), or null.
    virtual const IFlyweight* FindByLevelDiff(std::uint16_t playerLevel, std::uint16_t monsterLevel) = 0;
};

} // namespace Framework::Support::LevelCap
