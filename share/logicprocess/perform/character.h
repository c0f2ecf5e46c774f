#pragma once
// The operations on a creature's level, respawn, skills, statuses and quests: they change its
// articles when the server reports a level-up, a respawn, a status or a quest change, and when the
// player resets the skills. Each takes the creature first and reaches its articles by kind; none
// keeps state.

#include <cstdint>

#include "share/logicobject/icreature.h"

namespace Framework::Perform {

// Gains the levels' stat points (levels × the game constants' byStatPointPerLevel) and skill
// points (one a level), recomputes the derived state and refills HP, MP and the shield to their
// maxima. A creature without a stat or skill article skips that gain with a warning line.
void LevelUp(Framework::ICreature& creature, std::uint16_t levels);
// Brings the player character back at its return place at the time: HP and MP become the game
// constants' respawn shares (per cent) of their maxima, the location the Info record's return
// place, and the action a REVIVE from there, facing as the current action does, ending
// dwReviveTick after the time.
void Respawn(Framework::ICreature& creature, std::uint32_t time);
// Forgets every learned skill and quick slot; the skill points become the level - 1 and the reset
// count grows by one (at most five).
void ResetSkill(Framework::ICreature& creature);

// Adds a status from its record as the status packets carry it (Status::IMemento::kSize bytes, the
// status code first) and rebuilds the icons; false when the creature has no status buffer ("this
// Creature has no Status-Buffer ArticleManager.\n"), the code has no status row ("NULL STATUS
// Flyweight ... index %d\n") or a status of the code is held.
bool AddStatus(Framework::ICreature& creature, const std::uint8_t* record);
// Removes the status of the code, then rebuilds the icons.
void RemoveStatus(Framework::ICreature& creature, std::uint16_t code);
// Removes every status, then rebuilds the icons.
void ClearStatus(Framework::ICreature& creature);
// Shows or drops one icon in the status list; nothing without one.
void AddStatusIcon(Framework::ICreature& creature, std::uint8_t icon);
void RemoveStatusIcon(Framework::ICreature& creature, std::uint8_t icon);
// The status list shows, in buffer order, the icon of every status whose row shows its icon;
// nothing without a status list or buffer.
void RefreshStatusIcons(Framework::ICreature& creature);

// A quest of the index enters the quest book unless the book has it; nothing when the index is
// refused.
void AddQuest(Framework::ICreature& creature, std::uint16_t quest);
// The quest of the index leaves the book, back to the quest pool; false when the book lacks it.
bool RemoveQuest(Framework::ICreature& creature, std::uint16_t quest);
void DropQuest(Framework::ICreature& creature, std::uint16_t quest);
// Sets a progress counter (0 to 3) or the state of the quest of the index; nothing when the book
// lacks it.
void SetQuestCount(Framework::ICreature& creature, std::uint16_t quest, std::uint8_t counter, std::uint8_t value);
void SetQuestState(Framework::ICreature& creature, std::uint16_t quest, std::uint8_t state);
// The index enters the diary of finished quests unless it is there.
void CompleteQuest(Framework::ICreature& creature, std::uint16_t quest);
// The index leaves the diary; whether it was there.
bool ForgetCompletedQuest(Framework::ICreature& creature, std::uint16_t quest);

} // namespace Framework::Perform
