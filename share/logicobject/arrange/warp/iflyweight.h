#pragma once
// The warp table: the warp zones of the world, each standing on a Location row.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Arrange::Warp {

// One warp zone. The zone covers x from the location's x up to, not including, x + width, and y
// likewise with the height.
struct Stock {
    std::uint16_t wIndex = 0;    // the key
    std::uint16_t wLocation = 0; // the Location row whose map and position the zone stands on
    std::uint16_t wWidth = 0;
    std::uint16_t wHeight = 0;
    std::int32_t nValue = 0;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its warp index; a row whose index is already filed is reported and
    // dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the warp index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    // The row of the smallest index (null when empty), then the following rows in index order.
    virtual const IFlyweight* First() = 0;
    virtual const IFlyweight* Next() = 0;
};

} // namespace Framework::Arrange::Warp
