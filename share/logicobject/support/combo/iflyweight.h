#pragma once
// A row of the combination table.

#include <tuple>

namespace Framework::Support::Combo {

class IFlyweight {
public:
    // The row's key: its first three bytes, ordered by the first, then the second, then the third.
    struct KEY {
        unsigned char byFirst = 0;
        unsigned char bySecond = 0;
        unsigned char byThird = 0;

        bool operator<(const KEY& other) const
        {
            return std::tie(byFirst, bySecond, byThird) < std::tie(other.byFirst, other.bySecond, other.byThird);
        }
    };
};

} // namespace Framework::Support::Combo
