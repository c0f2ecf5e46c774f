#pragma once
// The item set table: weighted drop lists. A set drops with its drop chance; the dropped item is
// drawn by weight among its tokens, then its grade.

#include <cstdint>

#include "framework/common/array.h"
#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Item::Set {

struct Stock {
    // One item of the set. Chances are out of 100000.
    struct Token {
        std::uint16_t wIndex = 0;   // the item index
        std::uint32_t dwWeight = 0;
        std::uint32_t dwGrade[3] = {}; // the first, second and third grade chances
    };

    static constexpr std::uint32_t kTokens = 50;

    std::uint16_t wIndex = 0; // the set index: the key
    Framework::Common::String<25> strName;
    std::uint16_t wTokenCount = 0; // at most kTokens
    std::uint32_t dwChance = 0;    // the drop chance, out of 100000
    Framework::Basis::Array<kTokens, Token> stToken;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;

    // What a set drops: the item index and its grade (0, 1, 2 or 6).
    struct Drop {
        std::uint16_t wIndex = 0;
        std::uint32_t dwGrade = 0;
    };

    // Draws a drop of the set of the given index (looked up in the set table, whatever row this
    // is): false when the set is missing (index 0 is reported), when the draw is not below the
    // drop chance, or when the weights do not reach the draw (reported).
    virtual bool GetRandomDrop(std::uint16_t set, Drop& result) const = 0;
    // True when one of the first token-count tokens is the item index.
    virtual bool Contains(std::uint16_t index) const = 0;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its set index; a repeated index prints
    // "LogicObject Article Item Set Flyweight Insert FAILED\n" and the row filed first stays.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the set index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
};

} // namespace Framework::Article::Item::Set
