#pragma once
// The teleport table: the destinations an NPC offers, with the text codes of the dialog's title
// and lines (texts of type 3, code = teleport index × 65536 + the code).

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/vector.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Support::Teleport {

struct Stock {
    // One destination of the dialog.
    struct Unit {
        std::uint16_t wDestination = 0; // handed back when the player picks the line
        std::uint16_t wLocation = 0;    // the Location row whose name stands for "<MAPNAME>"
        std::uint16_t wText = 0;        // the line's text code
        std::uint32_t dwCost = 0;       // shown for "<COST>"
        std::uint16_t wLevel = 0;       // shown for "<LEVEL>"
    };

    // The most destinations a row holds.
    static constexpr std::uint32_t kUnits = 8;

    std::uint16_t wIndex = 0; // the key
    std::uint16_t wTitle = 0; // the title's text code
    std::uint8_t byUnitCount = 0;
    // byUnitCount destinations; its count always equals byUnitCount.
    Framework::Common::Vector<kUnits, Unit> stUnit;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its teleport index; a row whose index is already filed is reported and
    // dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the teleport index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
};

} // namespace Framework::Support::Teleport
