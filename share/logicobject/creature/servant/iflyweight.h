#pragma once
// The servant table: one row per servant index, read from a vertical sheet of 158 rows.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/creature/shared.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Creature::Servant {

struct Stock : Framework::Creature::Shared::Body {
    std::uint16_t wPattern = 0; // the key of the servant's AI pattern
    Framework::Creature::Shared::Defeat::Directions wDefeat;
    std::uint8_t byDefeatRateMin = 0;
    std::uint8_t byDefeatRateMax = 0;
    Framework::Creature::Shared::Attacks stAttack;
    std::uint16_t wValue151 = 0;
    std::uint16_t wValue152 = 0;
    std::int32_t nValue153 = 0;
    std::uint16_t wValue154 = 0;
    std::uint16_t wValue155 = 0;
    std::uint16_t wValue156 = 0;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its servant index; a row whose index is filed already is dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the servant index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    // The walk over the rows in index order; null at its end.
    virtual const IFlyweight* First() = 0;
    virtual const IFlyweight* Next() = 0;
    virtual std::uint32_t Count() const = 0;
};

} // namespace Framework::Creature::Servant
