#pragma once
// The language table: texts by key. Nothing fills or reads it yet.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Support::Language {

struct Stock {
    std::uint32_t dwIndex = 0; // the key
    Framework::Common::String<1024> strText;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its key: null when it went in, else the row already filed there (the
    // new row is dropped).
    virtual const IFlyweight* Insert(const Stock& stock) = 0;
    // The row of the key, or null.
    virtual const IFlyweight* Find(std::uint32_t index) = 0;
};

} // namespace Framework::Support::Language
