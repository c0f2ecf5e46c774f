#pragma once
// The skill table: one immutable row per skill (read from the skill's own file) with its kind,
// allowed class and weapon styles, icon, preparation and charge phases, 150 combo steps and up to
// 16 levels with their costs, requirements and option values; and, beside the rows, the sorted
// names of the skill files read from the skill file list.

#include <cstdint>

#include "framework/common/array.h"
#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "framework/common/vector.h"
#include "framework/storage/istorage.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istyle.h"

namespace Framework::Article {

class ISkill::IFlyweight {
public:
    class IContainer;

    // The type flags; the prefix keeps them apart from the state codes of ISkill (its CAST and
    // ACTION are other values).
    enum TypeFlag : std::uint32_t { TYPE_NONE = 0, TYPE_PASSIVE = 1, TYPE_MASTERY = 2, TYPE_ACTION = 16, TYPE_CAST = 32 };

    static constexpr std::uint32_t kLevels = 16;
    static constexpr std::uint32_t kStyles = 20;
    static constexpr std::uint32_t kCombos = 150;
    static constexpr std::uint32_t kOptions = 6;
    static constexpr std::uint32_t kRequires = 4;

    // The timing of one stage: a preparation or charge phase, a level's cast, a combo step. The
    // stage lasts dwTimeTick milliseconds.
    struct Timing {
        std::uint16_t wEffectId = 0;
        std::uint16_t wSceneId = 0;
        std::uint32_t dwEffectTime = 0;
        std::uint8_t byActionType = 0; // PREPARE 0, ACTION 1, NO_CANCEL 2
        std::uint8_t byActionStyle = 0;
        std::uint32_t dwActionIndex = 0;
        std::uint32_t dwTimeTick = 0;
    };

    struct Element {
        // One level of the skill.
        struct Level {
            struct Option {
                std::uint32_t dwCode = 0; // an option code
                std::int32_t nValue = 0;
            };
            // A skill that must be learnt to the level first.
            struct RequireSkill {
                std::uint16_t wIndex = 0;
                std::uint8_t byLevel = 0;
            };

            Framework::Common::Vector<kOptions, Option> vOptions;
            Framework::Common::Vector<kRequires, RequireSkill> vRequires;
            std::uint8_t byPCLevel = 0;     // the character level needed
            std::uint32_t dwItemCode = 0;   // the item index a use consumes
            std::uint8_t byItemCount = 0;
            std::uint16_t wHP = 0;          // the HP and MP a use costs
            std::uint16_t wMP = 0;
            std::uint8_t byStartCombo = 0;  // the combo steps the level uses
            std::uint8_t byEndCombo = 0;
            std::uint32_t dwCoolTick = 0;
            // The cast: the skill's action type, and the cast time as its time tick.
            Timing stCast;
            std::uint8_t bySPCost = 0;      // skill points to learn the level
        };

        // One combo step: its result and its timing.
        struct Combo {
            std::uint32_t dwResultCode = 0;
            Framework::Basis::Array<7, std::int32_t> nArgs;
            std::uint16_t wResultEffectId = 0;
            std::uint16_t wResultSceneId = 0;
            std::uint32_t dwResultEffectTime = 0;
            Timing stTiming;
        };
    };

    struct Stock {
        Framework::Common::Vector<kLevels, Element::Level> vLevels; // level 0 to the highest
        Framework::Common::Vector<kStyles, IStyle::Code> vStyles;   // the weapon styles allowed
        Framework::Basis::Array<kCombos, Element::Combo> aCombos;
        std::uint16_t wIconIndex = 0;
        std::uint8_t byIconTab = 0;
        std::uint8_t byIconX = 0;
        std::uint8_t byIconY = 0;
        Timing stReady;
        Timing stCharge;
        std::uint16_t wIndex = 0; // the key
        Framework::Common::String<256> strName;
        std::uint32_t dwTarget = 0; // the OR of the target values
        std::uint16_t wDistance = 0;
        std::uint32_t dwType = 0;      // TypeFlag bits
        std::uint32_t dwClassMask = 0; // bit 31 - c for the player class c
        Framework::Common::String<256> strDescription;
    };

    // The class mask bit of a player class.
    static constexpr std::uint32_t ClassBit(std::uint32_t classNumber)
    {
        return classNumber < 32 ? 1u << (31 - classNumber) : 0u;
    }

    virtual ~IFlyweight() = default;
    virtual const Stock* Get() const = 0;
    // Bit 0 of the type flags.
    virtual bool IsPassive() const = 0;
    // Bit 1 of the type flags.
    virtual bool IsMastery() const = 0;
    // Whether the low byte of the style's code is one of the skill's styles; false without a style.
    virtual bool AllowsStyle(const IStyle* style) const = 0;
    // Whether the creature is a player character whose class has its bit in the class mask.
    virtual bool AllowsClass(const Framework::ICreature* creature) const = 0;
    // The level element, or null beyond the row's levels.
    virtual const Element::Level* GetLevel(std::uint32_t level) const = 0;
    // The combo step, or null from kCombos on.
    virtual const Element::Combo* GetCombo(std::uint32_t step) const = 0;
};

// The skill table, and the names of the skill files.
class ISkill::IFlyweight::IContainer : public Framework::Common::Single<ISkill::IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files a copy of the record under its skill index: null when it went in, else the row filed
    // there already (the new one is dropped).
    virtual const IFlyweight* Insert(const Stock& stock) = 0;
    // The row of the index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    // The walk in index order; null at the end.
    virtual const IFlyweight* First() = 0;
    virtual const IFlyweight* Next() = 0;
    // Reads the skill file list (table "SkillFile"): every name in columns 3, 6, ... 24, rows 2
    // to 101, joins the names; a name held already is reported (line kLineDuplicateFile) and kept
    // once.
    virtual void LoadFileList(Framework::IStorage::IReader* reader) = 0;
    // The walk over the file names in their order (byte by byte, signed): the cursor moves to the
    // first or the next name; false when there is none.
    virtual bool FirstFile() = 0;
    virtual bool NextFile() = 0;
    // The name at the cursor; "" (reported, line kLineNoFile) without one.
    virtual const char* CurrentFile() const = 0;

    static constexpr int kLineDuplicateFile = 190;
    static constexpr int kLineNoFile = 222;
};

} // namespace Framework::Article
