#pragma once
// The socket table: for each socket stone, its description and the item type codes it may be set
// into.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Item::Socket {

struct Stock {
    std::uint16_t wIndex = 0; // the socket stone's item index: the key
    Framework::Common::String<128> strDescription; // what item descriptions show for the stone
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;

    // True when the stone may be set into items of the type code.
    virtual bool Accepts(std::uint32_t type) const = 0;
    // Accepts the type code from now on (once, however often it is added).
    virtual void Add(std::uint32_t type) = 0;
    // Accepts the type code no longer.
    virtual void Remove(std::uint32_t type) = 0;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // The row of the stone's item index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    // A new empty row, not yet in the table; the caller fills it and hands it to Insert.
    virtual IFlyweight* Create() = 0;
    // Files the row (from Create) under the key: null when it went in; else the row already filed
    // under the key, and the new row is deleted.
    virtual const IFlyweight* Insert(std::uint16_t index, IFlyweight* row) = 0;
};

} // namespace Framework::Article::Item::Socket
