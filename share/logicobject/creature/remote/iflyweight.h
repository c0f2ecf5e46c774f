#pragma once
// The remote attack table: one row per line, one field per column.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Creature::Remote {

struct Stock {
    std::uint32_t dwIndex = 0; // the key; creatures look rows up with its low 16 bits
    std::uint32_t dwValue1 = 0;
    std::uint32_t dwValue2 = 0;
    std::uint32_t dwValue3 = 0;
    Framework::Common::String<25> szName;
    std::uint32_t dwValue5 = 0;
    std::uint16_t wValue6 = 0;
    std::uint8_t byValue7 = 0;
    std::uint8_t byValue8 = 0;
    // The charge a remote creature starts with and cannot exceed.
    std::uint8_t byMaxCharge = 0;
    std::uint8_t byValue10 = 0; // copied into the remote creature
    std::uint16_t wValue11 = 0;
    std::uint16_t wValue12 = 0;
    std::uint32_t dwValue13 = 0;
    std::uint16_t wValue14 = 0;
    std::uint16_t wValue15 = 0;
    std::uint32_t dwValue16 = 0;
    std::uint32_t dwValue17 = 0;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its remote index; a row whose index is filed already is dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the remote index, or null.
    virtual const IFlyweight* Find(std::uint32_t index) = 0;
};

} // namespace Framework::Creature::Remote
