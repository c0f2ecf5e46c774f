#pragma once
// A row of the action table, one per category, and its entries.

#include <cstdint>
#include <tuple>

namespace Framework::Article::Action {

class IFlyweight {
public:
    // A row's key: the creature kind (signed), then the category index; ordered by kind, then
    // index. A new key is {9, 0}.
    struct Category {
        std::int32_t nKind = 9;
        std::uint16_t wIndex = 0;

        bool operator<(const Category& other) const
        {
            return std::tie(nKind, wIndex) < std::tie(other.nKind, other.wIndex);
        }
    };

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
    };
};

} // namespace Framework::Article::Action
