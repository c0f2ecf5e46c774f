#pragma once
// The action table: one row per creature category (a creature kind and a category index) with
// the parameters of its actions, one entry per action key. The action files fill it; the action
// article, the actors and the dolls read it.

#include <cstdint>
#include <tuple>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Action {

// A row's key: the creature kind (signed), then the category index; ordered by kind, then index.
// A new key is {9, 0}, which no creature kind has.
struct Category {
    std::int32_t nKind = 9;
    std::uint16_t wIndex = 0;

    bool operator<(const Category& other) const
    {
        return std::tie(nKind, wIndex) < std::tie(other.nKind, other.wIndex);
    }
};

// What a row holds besides its entries: its category and its name.
struct Header {
    Category stCategory;
    Framework::Common::String<256> strName;
};

class IFlyweight : public Framework::Flyweight::IRow<Header> {
public:
    using Category = Framework::Article::Action::Category;
    class IContainer;

    // One entry of a row.
    class Action {
    public:
        // An entry's key: the variant, the action type (signed), then the sub-index; ordered by
        // variant, then type, then sub-index.
        struct Key {
            std::uint8_t byVariant = 0;
            std::int32_t nType = 0;
            std::uint32_t dwSubIndex = 0;

            bool operator<(const Key& other) const
            {
                return std::tie(byVariant, nType, dwSubIndex) < std::tie(other.byVariant, other.nType, other.dwSubIndex);
            }
        };

        Key stKey;
        Framework::Common::String<256> strName;
        // Values 4 to 14 of the entry: the action's timing and motion for the actors. Value 6 is a
        // factor (1 where no entry exists); value 9 a factor of the local player's SKILL entries.
        float fValue4 = 0.0f;
        float fValue5 = 0.0f;
        float fValue6 = 0.0f;
        std::uint8_t byValue7 = 0;
        std::uint8_t byValue8 = 0;
        float fValue9 = 0.0f;
        std::uint8_t bFlag10 = 0;
        // The fraction of a running attack's duration after which a following ATTACK or SKILL may
        // cut it.
        float fCancelRatio = 0.0f;
        float fValue12 = 0.0f;
        std::int32_t nValue13 = 0;
        std::int32_t nValue14 = 0;
    };

    // The entry of the key, or null.
    virtual const Action* Find(const Action::Key& key) const = 0;
};

// The table.
class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its category and owns it from now on. A category that has a row already
    // writes "Invalid Action CSV\n" and the new row is deleted; the first row stays.
    virtual void Insert(IFlyweight* row) = 0;
    // The row of the category, or null.
    virtual const IFlyweight* Find(const Category& category) = 0;
};

} // namespace Framework::Article::Action
