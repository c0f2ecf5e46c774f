#pragma once
// A skill a creature has learned.

#include <cstdint>
#include <tuple>

namespace Framework::Article {

class ISkill {
public:
    // The quick slots that point to skills.
    class IQuickSlot {
    public:
        // A slot's place: the bar, then the slot on it; ordered by bar, then slot.
        struct Place {
            std::uint8_t byBar = 0;
            std::uint8_t bySlot = 0;

            bool operator<(const Place& other) const
            {
                return std::tie(byBar, bySlot) < std::tie(other.byBar, other.bySlot);
            }
        };
    };
};

} // namespace Framework::Article
