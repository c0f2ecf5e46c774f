#pragma once
// The behaviour pattern of an AI actor.

#include <cstdint>
#include <tuple>

namespace Framework::Sequence::Actor {

class IPattern {
public:
    // A pattern rule's key: the mood, then the event, both signed; ordered by mood, then event.
    struct Key {
        std::int32_t mood = 0;
        std::int32_t event = 0;

        bool operator<(const Key& other) const { return std::tie(mood, event) < std::tie(other.mood, other.event); }
    };
};

} // namespace Framework::Sequence::Actor
