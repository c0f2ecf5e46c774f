#pragma once
// The category of a doll, which the game model hands to the stage with the doll and with linked
// bodies. It is copied by value everywhere.

#include <cstdint>

// The category of a doll: the creature kind and its type number. It selects the doll's action and
// animation set.
struct DollCategory {
    // The creature kinds a category names.
    enum CreatureKind : std::uint32_t {
        PC = 0,
        MONSTER = 1,
        NPC = 2,
        SERVANT = 8,
        NONE = 9, // no category
    };

    std::uint32_t kind = NONE;
    // The class byte of a player character, the table number of a monster, NPC or servant.
    std::uint16_t type = 0;

    bool operator==(const DollCategory&) const = default;
};
