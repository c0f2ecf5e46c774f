#pragma once
// What the inventory's handlers reach of the local player and of the other features: the player's
// item articles (each missing one reported with its name), the feature singletons of the family,
// chat lines, texts, effects and the calls into later features (each passed by while its feature
// is absent).

#include <cstdint>
#include <string>

#include "module/gamehandler/inven.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::GameHandler::Inven::Local {

// The local player's character, or null.
Framework::Creature::IPC* Player();
// The player's character and its articles; null, with the Part's text ("pPC != NULL",
// "pBag != NULL", "pCursor != NULL", "pSuit != NULL") written to the debug output, when missing.
Framework::Creature::IPC* NeedPlayer();
Framework::Article::IItem::IBag* NeedBag(const Framework::Creature::IPC& pc);
Framework::Article::IItem::ICursor* NeedCursor(const Framework::Creature::IPC& pc);
Framework::Article::IItem::ISuit* NeedSuit(const Framework::Creature::IPC& pc);
// Writes the text and a line break to the debug output.
void Report(const std::string& text);

// The family's members; null while absent.
IInven::IUIHandler* UI();
IInven::IReference* Items();
// The reference's NotifyAll and RefreshCursor; nothing while it is absent.
void NotifyAll();
void RefreshCursor();

// The text-table text of type 0 (or the type given), category and code.
std::string Text(std::uint16_t category, std::uint16_t code, std::int32_t type = 0);
// Adds a line of the kind to the chat; nothing without the chat.
void ChatLine(std::uint32_t kind, const std::string& text);
// The chat kind of pick-up lines: 1 while the user is in a party, else 6.
std::uint32_t PickupLineKind();
// The item's name from its row; "" without one.
std::string NameOf(const Framework::Article::IItem* item);
// Plays the effect event of the kind and argument on the local player.
void PlayEffect(std::int32_t kind, std::uint32_t argument);
// The player's appearance refresh and the main toolbar's redraw.
void RefreshAppearance();
void UpdateToolbar();
// Whether the local player may use the item (the item operations' check; refused without them).
bool IsUsable(const Framework::Article::IItem* item);

} // namespace Framework::GameHandler::Inven::Local
