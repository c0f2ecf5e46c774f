#pragma once
// The item table: one row per item index with everything that is the same for all items of that
// index (type, footprint, stack limit, price, requirements, combat values, fixed options).

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "framework/common/vector.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Item {

// The common part of an item row (the row without its index and wear flag).
struct STOCK {
    // The item type codes the rules know.
    struct E_CODE {
        enum TYPE : std::uint32_t {
            SELLS_FOR_ONE = 4,       // always sells for 1
            SOCKET_STONE = 256,      // set into a socket of another item
            SINGLE_ACCESSORY = 517,  // an accessory of which only one may be worn
            SKILL_ITEM = 770,        // tied to the skill of its item value
            SHORT_SWORD = 1024,
            SWORD = 1025,
            LONG_SWORD = 1026,
            GREAT_SWORD = 1027,
            SPEAR = 1028,
            POLEARM = 1029,
            MACE = 1030,
            GREAT_MACE = 1031,
            AX = 1032,
            GREAT_AX = 1033,
            BOW = 1034,
            CROSS_BOW = 1035,
            STAFF = 1036,
            WAND = 1037,
            SHIELD = 1038,
            ARROW = 1039,
            BOLT = 1040,
            TWIN_SWORD = 1041,
            HELMET = 1280,
            COAT = 1281,
            PANTS = 1282,
            BOOTS = 1283,
            GLOVES = 1284,
        };
    };

    // What worn items add to their wearer.
    struct Wear {
        // A fixed option: an option code and its value.
        struct StaticOption {
            std::uint16_t wCode = 0;
            std::int32_t nValue = 0;
        };
        // A range of option levels from which an item's random options come.
        struct DynamicOption {
            std::uint16_t wLowest = 0;
            std::uint16_t wHighest = 0;
        };

        std::uint8_t byGrade = 0;            // the largest among the worn items is the wearer's grade
        std::int8_t chSpeed = 0;             // attack speed (weapons, gloves) or move speed (boots)
        std::uint8_t byCritical = 0;         // critical rate
        std::uint8_t byValue31 = 0;
        std::uint8_t byValue32 = 0;
        std::uint8_t bySockets[4] = {};      // non-zero: the item may be made with 1, 2, 3 or 4 sockets
        std::int8_t chSizeDamageRate[5] = {}; // damage rates against the five creature sizes
        Framework::Common::Vector<6, StaticOption> stStatic;
        Framework::Common::Vector<3, DynamicOption> stDynamic;
        std::uint16_t wPhysicalMin = 0;
        std::uint16_t wPhysicalMax = 0;
        std::uint16_t wMagicalMin = 0;
        std::uint16_t wMagicalMax = 0;
        std::uint16_t wDefenceMin = 0;
        std::uint16_t wDefenceMax = 0;
        std::uint8_t byUpgrade = 0;          // the upgrade step; with the type code, the upgrade row's key
        std::uint8_t byBlocking = 0;         // blocking rate
        std::uint8_t byValue68 = 0;
        std::uint16_t wRequiredStr = 0;
        std::uint16_t wRequiredDex = 0;
        std::uint16_t wRequiredSpr = 0;
        std::uint32_t dwValue72 = 0;
        std::uint16_t wValue73 = 0;
        std::uint16_t wValue74 = 0;          // non-zero: items of the row carry the row flag
    };

    // The name's colour in item descriptions: 1 white, 2 red and larger, 3 green; other values
    // let the item decide.
    std::uint32_t dwNameColour = 0;
    // 1 socket stone, 2 the items of equipment places 0 to 3, 4 weapons, 5 armour; 0 and 3 others.
    std::uint32_t dwKind = 0;
    std::uint32_t dwType = 0;        // E_CODE::TYPE: the kind × 256 + the sub-kind
    std::uint32_t dwStoneEffect = 0; // a socket stone's glow kind (low byte)
    std::uint32_t dwSound = 0;       // the sound and effect events' code of the item
    // The classes that may use the item: class c when bit 31 - c is set (the top four bits count).
    std::uint32_t dwClassMask = 0;
    std::uint32_t dwValue8 = 0;
    // The item's value: shown as such, a skill index for SKILL_ITEM, a stone's socket picture.
    std::uint16_t wValue = 0;
    std::uint16_t wValue10 = 0;
    std::uint16_t wRequiredLevel = 0;
    std::uint32_t dwPrice = 0;       // the base price
    std::uint8_t byWidth = 0;        // footprint in inventory cells
    std::uint8_t byHeight = 0;
    Framework::Common::String<25> strName;
    std::uint8_t byMaxStackCount = 0; // 0 or 1 for items that do not stack
    std::uint8_t bStack = 0;          // 1 for items that stack
    std::uint8_t byValue17 = 0;
    std::uint8_t byValue18 = 0;
    std::uint8_t bDurability = 0;     // items of the row wear out (never set as the tables load)
    std::uint8_t bSecond = 0;
    std::uint16_t wDurabilityMax[3] = {}; // the maxima of durability states 1, 2 and 3
    std::uint32_t dwValue24 = 0;
    std::uint32_t dwValue25 = 0;
    std::uint32_t dwValue26 = 0;
    Wear stWear;
};

// Arrows and bolts.
constexpr bool IsAmmunition(std::uint32_t type) { return type == STOCK::E_CODE::ARROW || type == STOCK::E_CODE::BOLT; }

// A weapon that is neither a shield nor ammunition: type codes 1024 to 1037 and 1041 to 1279.
constexpr bool IsWeapon(std::uint32_t type)
{
    return (type >= STOCK::E_CODE::SHORT_SWORD && type <= STOCK::E_CODE::WAND) ||
           (type >= STOCK::E_CODE::TWIN_SWORD && type <= 1279);
}

// An item row's record: the item index (the key), the common part and the wear flag.
struct Stock {
    std::uint16_t wIndex = 0;
    STOCK stStock;
    // 1 when the item is worn: its own fixed options count and its requirements are tested.
    std::uint8_t bWear = 0;
};

// A type code with the name the upgrade and socket tables give it.
struct TypeName {
    const char* name;
    std::uint32_t code;
};

// The named type codes, in the order of the socket table's columns.
inline constexpr TypeName kTypeNames[21] = {
    {"SHORT_SWORD", STOCK::E_CODE::SHORT_SWORD}, {"SWORD", STOCK::E_CODE::SWORD},
    {"LONG_SWORD", STOCK::E_CODE::LONG_SWORD},   {"GREAT_SWORD", STOCK::E_CODE::GREAT_SWORD},
    {"SPEAR", STOCK::E_CODE::SPEAR},             {"POLEARM", STOCK::E_CODE::POLEARM},
    {"MACE", STOCK::E_CODE::MACE},               {"GREAT_MACE", STOCK::E_CODE::GREAT_MACE},
    {"AX", STOCK::E_CODE::AX},                   {"GREAT_AX", STOCK::E_CODE::GREAT_AX},
    {"BOW", STOCK::E_CODE::BOW},                 {"CROSS_BOW", STOCK::E_CODE::CROSS_BOW},
    {"STAFF", STOCK::E_CODE::STAFF},             {"WAND", STOCK::E_CODE::WAND},
    {"SHIELD", STOCK::E_CODE::SHIELD},           {"TWIN_SWORD", STOCK::E_CODE::TWIN_SWORD},
    {"HELMET", STOCK::E_CODE::HELMET},           {"COAT", STOCK::E_CODE::COAT},
    {"PANTS", STOCK::E_CODE::PANTS},             {"BOOTS", STOCK::E_CODE::BOOTS},
    {"GLOVES", STOCK::E_CODE::GLOVES},
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    using STOCK = Item::STOCK;
    class IContainer;

    // The wear flag.
    virtual bool IsWear() const = 0;
};

// The item table, walked in item index order.
class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its item index; a row whose index is already filed is reported and
    // dropped.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the smallest index, or null; starts a walk.
    virtual const IFlyweight* First() = 0;
    // The row after the last one the walk returned, or null.
    virtual const IFlyweight* Next() = 0;
    // The row of the item index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    virtual std::uint32_t Count() = 0;
};

} // namespace Framework::Article::Item
