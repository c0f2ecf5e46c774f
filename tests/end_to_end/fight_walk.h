#pragma once
// What the walks of the fight share: the monster on the screen (its name plate, its body below
// it, the target window's bar), and the check that the server answered every request of the fight
// and the skills.

#include <cstdint>
#include <string>
#include <utility>

#include "world_walk.h"

namespace EndToEnd {

class FightWalk : public WorldWalk {
protected:
    // The death window's text and button, and the server's line when the monster falls.
    static constexpr const char* kFallen = "You have fallen.";
    static constexpr const char* kRiseAgain = "Rise again";
    static constexpr const char* kMonsterDies = "it dies";
    // The id of the monster that stands now (one that rises again is a new one).
    std::uint32_t MonsterId() const { return game.GetWorld().monsterId; }
    // The monster's name plate over its body (not the target window's name); null when none shows.
    const ShownText* Plate() const;
    // Clicks the monster's body, below its plate (which shows); with the right button when right.
    void ClickTheMonster(bool right = false);
    // Whether the monster's plate shows with no other's plate (the NPC's, the second player's)
    // near it or the body below it, where a click could meet the other.
    bool MonsterClear() const;
    // Clicks the monster's body when it stands clear, or first closes the NPC's dialog that a
    // click that met the NPC opened; false when it did neither.
    bool ClickTheClearMonster();
    // Whether the target window names the monster: its name shows there and on its plate.
    bool MonsterTargeted() const;
    // A step's wait that clicks the monster's body whenever the player stands idle and it stands
    // clear (it may be walking), until it is targeted.
    bool TargetTheMonster();
    // A step's poll while the fight goes on: whenever the player stands idle, it clicks the
    // monster, which targets it again or attacks it. A click that met the ground or another body
    // while the monster strolled, or a blow the client broke off, leaves the player standing; a
    // person clicks again, and so does the walk, at once rather than after a while.
    void KeepAtTheMonster();
    // The part of its HP the target window's bar shows; 1 without a target.
    static float TargetHealth();
    // Whether the target window shows the monster with less than its whole HP.
    bool MonsterHurt() const;
    // Whether the monster's doll stands on the stage.
    bool MonsterStands() const;
    // Whether a line of the servers' log holds the text.
    bool Logged(const std::string& part) const;
    // No request of the moves, the fight or the skills went unanswered.
    void ExpectAnswered() const;

private:
    // Clicks the clear monster (see ClickTheClearMonster) when the player stands idle and the
    // last click has had its frames to take; whether it clicked.
    bool ClickWhenIdle();

    std::uint64_t m_nClickFrame = 0;  // the frame of the last click on the monster
    bool m_bClicked = false;          // whether there was one
};

} // namespace EndToEnd
