#pragma once
// The game handlers' operations on the local player that the game model asks, and on the items
// that the interface's item cells show.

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
};

// The local player's speeds. A process-wide singleton made with the other game handlers.
class IOperation::IPCFunc : public Framework::Common::Singleton<IOperation::IPCFunc> {
public:
    virtual ~IPCFunc() = default;
    // The local player's walking speed now, in world units per second; 2.0 without a local player.
    virtual float GetWalkSpeed() const = 0;
    // The local player's attack-speed factor: the state's attack speed × 1000, the milliseconds
    // of an action-table second. Default: 1000.
    virtual float GetAttackSpeed() const { return 1000.0f; }
    // The local player's actor takes his shape and weapon style anew. Default: nothing.
    virtual void RefreshAppearance() {}
};

// One line of an item's description: the placeholder of the description text and its value,
// present or not for the item.
struct ItemDescriptionField {
    std::uint8_t present = 0;
    std::string name;
    std::string value;
};

// What an item cell reads of an item to draw it and build its tooltip. A process-wide singleton
// made with the other game handlers. The items are not owned; each is expected to have its row of
// the item table (the cell asks only then).
class IOperation::IItemFunc : public Framework::Common::Singleton<IOperation::IItemFunc> {
public:
    static constexpr std::size_t kDescriptionFields = 23;
    using DescriptionFields = std::array<ItemDescriptionField, kDescriptionFields>;

    virtual ~IItemFunc() = default;
    // The code of the item's description text in text category 0x14.
    virtual std::uint16_t GetTextCode(const Framework::Article::IItem* item) = 0;
    // The item's description fields, rebuilt on every call and valid until the next one.
    virtual const DescriptionFields& GetDescriptionFields(const Framework::Article::IItem* item) = 0;
    // Whether the item stacks, and its stack count.
    virtual bool IsStackable(const Framework::Article::IItem* item) = 0;
    virtual std::uint8_t GetStackCount(const Framework::Article::IItem* item) = 0;
    // The number of the item's sockets.
    virtual std::uint8_t GetSocketCount(const Framework::Article::IItem* item) = 0;
    // The socket's packed placement into out: bits 0 to 7 x, 8 to 15 y (pixels from the top-left
    // of the item's cells), 16 to 31 the image index of the socket's picture.
    virtual void GetSocketPlacement(std::uint32_t& out, const Framework::Article::IItem* item, std::uint32_t socket) = 0;
    // The glow scene of the item's socket stones, 0 to 6; 7 for no socket glow.
    virtual std::uint32_t GetSocketGlow(const Framework::Article::IItem* item) = 0;
    // The glow scene of the item's upgrade level: 21, 22 or 23; 0 for none.
    virtual std::uint32_t GetUpgradeGlow(const Framework::Article::IItem* item) = 0;
    // Whether the item of the table index draws as a weapon; false for an index not in the table.
    virtual bool GetWeaponFlag(std::uint16_t index) = 0;
    // Whether the local player may use the item: wear it, or learn from it. Default: false.
    virtual bool IsUsable(const Framework::Article::IItem* item) { return (void)item, false; }
};

// The walking speed of the program's operations, or 2.0 while there are none.
inline float LocalWalkSpeed()
{
    return IOperation::IPCFunc::ms_pInstance != nullptr ? IOperation::IPCFunc::ms_pInstance->GetWalkSpeed() : 2.0f;
}

// The attack-speed factor of the program's operations, or 1000 while there are none.
inline float LocalAttackSpeed()
{
    return IOperation::IPCFunc::ms_pInstance != nullptr ? IOperation::IPCFunc::ms_pInstance->GetAttackSpeed() : 1000.0f;
}

} // namespace Framework::GameHandler
