#pragma once
// The NPC's services in the game server: talking to it (its menu of jobs), its quest, its
// teleport, its shop, the storage, the repair and the upgrade. The rules are demonstration rules:
// one shop list, one quest of a few hogs, one destination and, from there, the way back (the NPC
// stands by where the journey lands), the sword's one upgrade; repairs cost nothing, for the
// sample set's items do not wear.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "tools/demo/world.h"

namespace Demo {

// A grid of item places: pages of width x height cells, a place packed as page x pageCells +
// y x 10 + x; the items of a grid by the packed place of their top left cell.
struct ItemGrid {
    std::uint8_t pages, width, height, pageCells;
    using Items = std::map<std::uint8_t, Framework::Article::ItemRecord>;
    struct Cell {
        std::uint8_t page, x, y;
    };

    // The packed place of the item whose footprint covers the cell, or none.
    std::optional<std::uint8_t> Covering(const Items& items, Cell cell) const;
    // The packed places of the items under an item of the row laid at the cell; none when the
    // footprint leaves the grid.
    std::optional<std::vector<std::uint8_t>> Under(const Items& items, Cell cell, std::uint16_t row) const;
    // The first place, page by page and row by row, where an item of the row lies on nothing.
    std::optional<std::uint8_t> FirstFree(const Items& items, std::uint16_t row) const;
    std::uint8_t Pack(Cell cell) const;
    Cell Unpack(std::uint8_t place) const;
};

// The player's bag (2 pages of 10 x 5) and the storage (2 pages of 10 x 10).
inline constexpr ItemGrid kBagGrid{2, 10, 5, 50};
inline constexpr ItemGrid kStorageGrid{2, 10, 10, 100};

// The price the shop asks for an item of the row and stack, and the price it pays.
std::uint32_t BuyPrice(std::uint16_t row, std::uint8_t stack);
std::uint32_t SellPrice(std::uint16_t row, std::uint8_t stack);

class NpcServices : public Feature {
public:
    // Where the quest stands; the player's (World::Player), which a lock brings back with the
    // character's other things and sends in its record, so that a client that has just read the
    // character finds the quest where the server has it.
    using Quest = World::Player::Quest;

    std::vector<std::pair<std::uint32_t, std::uint16_t>> Requests() const override;
    void Handle(World& world, const Network::PacketBuffer& request) override;
    void Enter(World& world) override;

    const ItemGrid::Items& Storage() const { return m_Storage; }
    std::uint32_t StorageMoney() const { return m_dwStorageMoney; }

private:
    // Talk, menu, quest and teleport (npc.cpp).
    void Talk(World& world, const Network::PacketBuffer& request);
    void Menu(World& world, const Network::PacketBuffer& request);
    void Dialog(World& world, const Network::PacketBuffer& request);
    void CancelQuest(World& world, const Network::PacketBuffer& request);
    void Teleport(World& world, const Network::PacketBuffer& request);
    void Icon(World& world, const Network::PacketBuffer& request);
    void Killed(World& world, std::uint16_t row);
    // The shop, the storage, the repair and the upgrade (npc_services.cpp).
    void Buy(World& world, const Network::PacketBuffer& request);
    void Sell(World& world, const Network::PacketBuffer& request);
    void Stow(World& world, const Network::PacketBuffer& request);
    void StorageMoney(World& world, const Network::PacketBuffer& request);
    void Mark(World& world, const Network::PacketBuffer& request);
    void Repair(World& world, const Network::PacketBuffer& request);
    void Upgrade(World& world, const Network::PacketBuffer& request);
    void Close(World& world, const Network::PacketBuffer& request);

    bool m_bListening = false;  // the kill listener is in the world
    ItemGrid::Items m_Storage;  // by packed storage place
    std::uint32_t m_dwStorageMoney = 0;
    std::set<std::uint8_t> m_SuitMarks;  // the worn places chosen for repair
    std::set<std::uint8_t> m_BagMarks;   // the packed bag places chosen for repair
    std::uint32_t m_dwSerial = 1000;     // the serial number of the last item the shop made
};

} // namespace Demo
