#pragma once
// The game handlers' operations on the local player that the game model asks, on the items that
// the interface's item cells show (their facts and description text), and the colour names of the
// description markup.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/common/singleton.h"

namespace Framework::Article {
class IItem;
}

namespace Framework::GameHandler {

class IOperation {
public:
    class IPCFunc;
    class IItemFunc;
    class IScriptFunc;
};

// A guild's name and its two mark values as an actor shows them.
struct GuildMarkRecord {
    char name[32] = {}; // zero-terminated, at most 31 characters
    std::uint16_t mark1 = 0;
    std::uint16_t mark2 = 0;
};

// Operations on the local player. A process-wide singleton made with the other game handlers.
class IOperation::IPCFunc : public Framework::Common::Singleton<IOperation::IPCFunc> {
public:
    virtual ~IPCFunc() = default;
    // The local player's actor takes his shape and weapon style anew. Default: nothing.
    virtual void RefreshAppearance() {}
    // The local player's walking speed now, in world units per second; 2.0 without a local player.
    virtual float GetWalkSpeed() const = 0;
    // Twice the walking speed. Default: that.
    virtual float GetRunSpeed() const { return 2.0f * GetWalkSpeed(); }
    // The local player's attack-speed factor × 1000, the milliseconds of an action-table second.
    // Default: 1000.
    virtual float GetAttackDelay() const { return 1000.0f; }
    virtual float GetDirectionAttackDelay() const { return GetAttackDelay(); }
    virtual float GetSpareAttackDelay() const { return GetAttackDelay(); }
    // The guild record an actor shows: the local player's own guild for his actor id, else the
    // actor's; empty for an actor not found. Default: empty.
    virtual GuildMarkRecord GetGuildMark(std::uint32_t actor) const { return (void)actor, GuildMarkRecord{}; }
    // Gives the record to the actor; nothing for an actor not found. Default: nothing.
    virtual void SetGuildMark(std::uint32_t actor, const GuildMarkRecord& record) { (void)actor, (void)record; }
};

// One entry of an item's description: its tag in the description template and its value,
// filled or not for the item.
struct DescriptionEntry {
    std::uint8_t filled = 0;
    std::string tag;
    std::string value;
};

// Where a socket's picture lies on an item's cells (pixels from their top-left) and the stone
// kind it shows.
struct SocketIcon {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint16_t kind = 0;
};

// Facts about one item instance and its description text. A process-wide singleton made with the
// other game handlers. The items are not owned. The operations that read the item's row report
// "pFlyWeight != NULL" for an item without one and answer empty or zero.
class IOperation::IItemFunc : public Framework::Common::Singleton<IOperation::IItemFunc> {
public:
    static constexpr std::size_t kDescriptionEntries = 23;
    using Description = std::array<DescriptionEntry, kDescriptionEntries>;

    virtual ~IItemFunc() = default;
    // Closes the item and gives it back to the item pool.
    virtual void ReleaseItem(Framework::Article::IItem* item) = 0;
    // The text code (the type code) and the category of the item's row.
    virtual std::uint32_t GetTextCode(const Framework::Article::IItem* item) = 0;
    virtual std::uint32_t GetCategory(const Framework::Article::IItem* item) = 0;
    // Whether the local player may use the item: wear it, or learn from it. Default: false.
    virtual bool IsUsable(const Framework::Article::IItem* item) { return (void)item, false; }
    // Whether the local player may equip the item; false without a local player.
    virtual bool CanEquip(const Framework::Article::IItem* item) = 0;
    // True unless the item is a skill book whose skill the local player may not learn now; not
    // quiet, a book of a skill already known adds its chat line.
    virtual bool CanLearnSkillBook(const Framework::Article::IItem* item, std::uint8_t quiet) = 0;
    // The row's name.
    virtual std::string GetName(const Framework::Article::IItem* item) = 0;
    // The centred, coloured title line of the description.
    virtual std::string BuildTitle(const Framework::Article::IItem* item) = 0;
    // The item's description entries, rebuilt on every call; owned by the operations and valid
    // until the next call.
    virtual const Description& GetDescriptionFields(const Framework::Article::IItem* item) = 0;
    // The record's stackable byte, stack count and socket count.
    virtual bool IsStackable(const Framework::Article::IItem* item) = 0;
    virtual std::uint8_t GetStackCount(const Framework::Article::IItem* item) = 0;
    virtual std::uint8_t GetSocketCount(const Framework::Article::IItem* item) = 0;
    // The picture of the socket (0 to 3); the layout of all sockets is recomputed on each call.
    virtual SocketIcon GetSocketPlacement(const Framework::Article::IItem* item, std::uint8_t socket) = 0;
    // The colour of a weapon's full sockets, 1 to 6; 7 for no socket colour.
    virtual std::uint32_t GetSocketGlow(const Framework::Article::IItem* item) = 0;
    // The glow of an equipment item's upgrade step: 21, 22 or 23; 0 for none.
    virtual std::uint32_t GetUpgradeGlow(const Framework::Article::IItem* item) = 0;
    // Whether the item table index names equipment (category 4 or 5, or type code 0x0101); false
    // for an index not in the table.
    virtual bool GetWeaponFlag(std::uint16_t index) = 0;
};

// The colour names of the description markup, read once from the colour file. A process-wide
// singleton made with the other game handlers.
class IOperation::IScriptFunc : public Framework::Common::Singleton<IOperation::IScriptFunc> {
public:
    virtual ~IScriptFunc() = default;
    // The colour value of the name; "0xffffff" for a name the file lacks.
    virtual std::string GetColor(const std::string& name) const = 0;
    // "<color=" + GetColor(name) + ">".
    virtual std::string GetColorTag(const std::string& name) const = 0;
};

// The walking speed of the program's operations, or 2.0 while there are none.
inline float LocalWalkSpeed()
{
    return IOperation::IPCFunc::ms_pInstance != nullptr ? IOperation::IPCFunc::ms_pInstance->GetWalkSpeed() : 2.0f;
}

// The attack-speed factor of the program's operations, or 1000 while there are none.
inline float LocalAttackSpeed()
{
    return IOperation::IPCFunc::ms_pInstance != nullptr ? IOperation::IPCFunc::ms_pInstance->GetAttackDelay() : 1000.0f;
}

// ---- What the item descriptions and the player operations ask of features still to come. ----
// Each is a process-wide singleton that its feature registers; while it is absent the operations
// show no price line and an empty guild name.

// The NPC shop's prices of an item while the shop is open.
class IShopPrices : public Framework::Common::Singleton<IShopPrices> {
public:
    virtual ~IShopPrices() = default;
    // What the shop pays for the item.
    virtual std::uint32_t GetSellPrice(const Framework::Article::IItem* item) = 0;
    // What the shop asks for the item when its list holds it: true and the price into price.
    virtual bool FindBuyPrice(const Framework::Article::IItem* item, std::uint32_t& price) = 0;
};

// The personal store the player visits or keeps.
class IStorePrices : public Framework::Common::Singleton<IStorePrices> {
public:
    virtual ~IStorePrices() = default;
    // The store's state; 0 while no store is open or visited.
    virtual std::uint32_t GetState() const = 0;
    // Whether the current store holds the item, and the price it asks for it.
    virtual bool FindStoreItem(const Framework::Article::IItem* item) = 0;
    virtual std::uint32_t GetStorePrice(const Framework::Article::IItem* item) = 0;
};

} // namespace Framework::GameHandler
