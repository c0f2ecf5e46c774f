#pragma once
// The monster table: one row per monster index, read from a vertical sheet of 187 rows.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/creature/shared.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Creature::Monster {

struct Stock : Framework::Creature::Shared::Body {
    // The drops of one drop set.
    struct DropSet {
        std::uint16_t wValue = 0;
        std::int32_t nAmount = 0;
    };

    std::uint32_t dwValue24 = 0;
    std::uint32_t dwRange25Min = 0;
    std::uint32_t dwRange25Max = 0;
    std::uint32_t dwValue27 = 0;
    std::uint16_t wPattern = 0; // the key of the monster's AI pattern
    Framework::Creature::Shared::Defeat::Directions wDefeat;
    std::uint8_t byDefeatRateMin = 0;
    std::uint8_t byDefeatRateMax = 0;
    Framework::Creature::Shared::Attacks stAttack;
    std::uint16_t wValue29 = 0;
    Framework::Basis::Array<15, DropSet> stDropSet;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its monster index; a row whose index is filed already is dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the monster index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    // The walk over the rows in index order; null at its end.
    virtual const IFlyweight* First() = 0;
    virtual const IFlyweight* Next() = 0;
    virtual std::uint32_t Count() const = 0;
};

} // namespace Framework::Creature::Monster
