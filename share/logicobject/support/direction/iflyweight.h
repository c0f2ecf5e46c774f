#pragma once
// The direction table: four 32-bit values per row, keyed by the record's first byte. Nothing
// fills or reads it.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Support::Direction {

struct Stock {
    std::int32_t nFirst = 0; // its low byte is the key
    std::int32_t nValue[3] = {};
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its first byte: null when it went in, else the row already filed there
    // (the new row is dropped).
    virtual const IFlyweight* Insert(const Stock& stock) = 0;
    // The row of the key, or null.
    virtual const IFlyweight* Find(std::uint32_t key) = 0;
};

} // namespace Framework::Support::Direction
