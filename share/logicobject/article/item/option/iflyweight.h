#pragma once
// The item option table: the random options an item can carry, grouped by option level. Item
// instances store an option's id and its strength 0 to 100.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Item::Option {

struct Stock {
    std::uint16_t wLevel = 0;
    std::uint16_t wIndex = 0; // the option id: the key
    std::uint32_t dwCode = 0; // the option code
    Framework::Common::String<128> strName;
    std::int32_t nMin = 0;    // the value at strength 0
    std::int32_t nMax = 0;    // the value at strength 100
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its option id and adds it to its level's options. A repeated id prints
    // "LogicObject Article Item Option Flyweight Insert FAILED\n": the row filed first stays the
    // id's row, and the new one is still one of its level's options.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the option id, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    // One option of the level, drawn with the random service: the only one, or one of the first
    // n - 1 of n (the last of several is never drawn); null for a level without options.
    virtual const IFlyweight* FindByLevel(std::uint16_t level) = 0;
};

} // namespace Framework::Article::Item::Option
