#pragma once
// The shop-set table: the goods lists that shop tabs name.

#include <cstdint>

#include "framework/common/array.h"
#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Item::Shop::Set {

struct Stock {
    struct Token {
        std::uint16_t wIndex = 0; // the item index
        std::uint8_t byCount = 0;
    };

    static constexpr std::uint32_t kTokens = 50;

    std::uint16_t wIndex = 0; // the shop-set index: the key
    Framework::Common::String<25> strName;
    std::uint16_t wTokenCount = 0; // at most kTokens
    Framework::Basis::Array<kTokens, Token> stToken;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its shop-set index; a row whose index is already filed is reported and
    // dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the shop-set index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
};

} // namespace Framework::Article::Item::Shop::Set
