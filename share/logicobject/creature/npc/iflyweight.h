#pragma once
// The NPC table: one row per NPC index, read from a vertical sheet.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "framework/common/vector.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Creature::NPC {

struct Stock {
    // One job of the NPC: kind 0 is an item shop, whose value is the shop index.
    struct Job {
        std::uint8_t byKind = 0;
        std::uint16_t wValue = 0;
    };
    static constexpr std::uint8_t kShopJob = 0;

    std::uint16_t wIndex = 0; // the key
    Framework::Common::String<25> szName;
    // The file that lists the NPC's body parts.
    Framework::Common::String<128> szBody;
    Framework::Common::String<128> szText3;
    std::uint32_t dwValue4 = 0;
    std::uint8_t byJobCount = 0; // the jobs' count, at most 20
    Framework::Common::Vector<20, Job> stJob;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;

    // Whether one of the row's first job-count jobs has exactly this kind and value.
    virtual bool HasJob(std::uint8_t kind, std::uint16_t value) const = 0;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its NPC index; a row whose index is filed already is dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the NPC index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    // The walk over the rows in index order; null at its end.
    virtual const IFlyweight* First() = 0;
    virtual const IFlyweight* Next() = 0;
};

} // namespace Framework::Creature::NPC
