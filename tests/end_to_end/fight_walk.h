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
    static constexpr const char* kMonsterName = "Bramble Hog";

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
    // A step's wait that clicks the monster's body now and then, when it stands clear (it may be
    // walking), until it is targeted.
    bool TargetTheMonster();
    // A step's wait until the player's blows have hurt the monster: it clicks the monster now and
    // then (a click that met the ground or another body while it strolled leaves the player
    // standing or targets that body), which targets it again or attacks it.
    bool HurtTheMonster();
    // A step's poll while the fight goes on: it clicks the monster now and then as
    // HurtTheMonster does, so that a stray click that left the player standing is mended.
    void KeepAtTheMonster();
    // The part of its HP the target window's bar shows; 1 without a target.
    static float TargetHealth();
    // Whether the monster's doll stands on the stage.
    bool MonsterStands() const;
    // Whether a line of the servers' log holds the text.
    bool Logged(const std::string& part) const;
    // No request of the moves, the fight or the skills went unanswered.
    void ExpectAnswered() const;

private:
    // Where the body below a plate is clicked, on the screen's rows.
    static int BodyY(const ShownText& plate);

    int m_nWaited = 0;
};

} // namespace EndToEnd
