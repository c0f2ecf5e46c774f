#pragma once
// The inventory's requests, shared by the window modes. Each sender sends nothing while an item
// request is in flight, runs its local check, builds and sends one request, blocks the item wait
// and keeps the target the answer needs in the window logic's pending place; each answers whether
// the request went out. The window steps open and close the inventory window while no item request
// is in flight.

#include <cstdint>

#include "module/gamehandler/inven.h"

namespace Framework::GameHandler::Inven::Send {

// 0x05000000, 24 bytes: the place, whole item (+20 = 1). Only when a click with the cursor at the
// place would do something.
bool CQPick_Inven(const IInven::BagPlace& place);
// 0x05000000, 24 bytes: the place, the count at +19, split (+20 = 0).
bool CQPick_Stack(const IInven::BagPlace& place, std::uint8_t count);
// 0x05000002, 20 bytes: the place. Only for an item there that the player may use.
bool CQUse_InvenItem(const IInven::BagPlace& place);
// 0x05020001, 24 bytes: the point's wire position with direction 0.
bool CQDrop_Item(float x, float y);
// 0x05020003, 24 bytes: the actor at 16, the destination at 20.
bool CQPick_Item(std::uint8_t destination, std::uint32_t actor);
// 0x05030000, 28 bytes: the player's own wire position and facing, the amount at 24. Only with a
// local player and his actor ("pGameUser != NULL" otherwise).
bool CQDrop_Money(std::uint32_t amount);
// 0x05030003, 20 bytes: the actor.
bool CQPick_Money(std::uint32_t actor);
// 0x050c0000, 20 bytes: the equipment place. Only while the player stands or walks.
bool CQPick_Suit(std::uint32_t place);
// 0x050c0002, 20 bytes, payload 0. Only while the player stands or walks; the set is kept.
bool CQSwap_Weapon(std::uint8_t set);
// The trade offers: 0x050e0011 (the bag place, as CQPick_Inven checks it) and 0x050e000f (the
// equipment place, as CQPick_Suit checks it), 20 bytes each.
bool TradePickInven(const IInven::BagPlace& place);
bool TradePickSuit(std::uint32_t place);

// Posts the window's show and marks it shown.
void ShowWindow();
// Posts the window's hide, marks it hidden and answers true; false while an item request is in
// flight.
bool HideWindow();

} // namespace Framework::GameHandler::Inven::Send
