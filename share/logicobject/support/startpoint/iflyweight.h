#pragma once
// The start point table: an index and two values per row. Nothing fills or reads it yet.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Support::StartPoint {

struct Stock {
    std::uint16_t wIndex = 0; // the key
    std::uint16_t wValue[2] = {};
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
};

} // namespace Framework::Support::StartPoint
