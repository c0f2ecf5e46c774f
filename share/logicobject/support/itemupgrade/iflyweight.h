#pragma once
// The item upgrade table: the upgrade steps of each item class, by class and key value.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Support::ItemUpgrade {

struct Stock {
    std::uint32_t dwClass = 0;    // the item class code; with wValue, the key
    std::uint16_t wValue = 0;     // the key value, which readers take from the item
    std::uint16_t wMaterial = 0;  // the item index of the material the step takes
    std::int32_t nValue = 0;      // handed to the upgrade window for the step
    std::uint8_t byValue[2] = {};
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its item class and key value; a row whose key is already filed is
    // reported and dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the item class and key value, or null.
    virtual const IFlyweight* Find(std::uint32_t itemClass, std::uint16_t value) = 0;
};

} // namespace Framework::Support::ItemUpgrade
