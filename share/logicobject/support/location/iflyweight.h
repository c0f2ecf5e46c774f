#pragma once
// The location table: named places of the world by map and position.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Support::Location {

struct Stock {
    std::uint16_t wIndex = 0; // the key
    Framework::Common::String<256> strName;
    std::uint16_t wMap = 0;
    std::uint16_t wX = 0;
    std::uint16_t wY = 0;
    std::uint16_t wValue = 0;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its location index; a row whose index is already filed is reported and
    // dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the location index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
};

} // namespace Framework::Support::Location
