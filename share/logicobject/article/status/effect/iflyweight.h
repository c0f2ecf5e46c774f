#pragma once
// The status-effect table: values per effect code. It is loaded and can be searched; no rule of
// the client reads its values.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Status::Effect {

struct Stock {
    std::uint8_t byCode = 0; // the key
    std::uint8_t byValue1 = 0;
    std::uint16_t wValue2 = 0;
    std::uint16_t wValue3 = 0;
    std::uint32_t dwValue4 = 0;
    std::uint16_t wValue5[4] = {}; // columns 5 to 8
    std::uint32_t dwValue9 = 0;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // The row of the effect code, or null.
    virtual const IFlyweight* Find(std::uint8_t code) = 0;
    // Files the row under its effect code; false, and the row is dropped, when the code has one.
    virtual bool Insert(const Stock& stock) = 0;
};

} // namespace Framework::Article::Status::Effect
