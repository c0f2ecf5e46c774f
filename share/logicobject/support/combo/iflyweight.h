#pragma once
// The combination table: eight bytes per row, keyed by the first three. Nothing fills or reads it
// yet.

#include <cstdint>
#include <tuple>

#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Support::Combo {

struct Stock {
    std::uint8_t byValue[8] = {};
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    // The row's key: its first three bytes, ordered by the first, then the second, then the third.
    struct KEY {
        unsigned char byFirst = 0;
        unsigned char bySecond = 0;
        unsigned char byThird = 0;

        bool operator<(const KEY& other) const
        {
            return std::tie(byFirst, bySecond, byThird) < std::tie(other.byFirst, other.bySecond, other.byThird);
        }
    };

    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its first three bytes: null when it went in, else the row already filed
    // there (the new row is dropped).
    virtual const IFlyweight* Insert(const Stock& stock) = 0;
    // The row of the key, or null.
    virtual const IFlyweight* Find(const KEY& key) = 0;
};

} // namespace Framework::Support::Combo
