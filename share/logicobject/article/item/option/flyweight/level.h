#pragma once
// The item options of one option level.

#include <cstdint>

namespace Framework::Article::Item::Option::Flyweight {

// Held by the option table's level tree, which deletes it through its virtual destructor; ordered
// by its level.
class Level {
public:
    virtual ~Level() = default;

    bool operator<(const Level& other) const { return wLevel < other.wLevel; }

    std::uint16_t wLevel = 0;
};

} // namespace Framework::Article::Item::Option::Flyweight
