#pragma once
// Item cells and grids built from layouts on the real controls: the basic-control fixture with the
// image names ("Socket" and "cooltime"), a scripted item operations double, a text table that
// writes out the replacements it was given, a set server clock, and items on their own table rows.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "basic_control_fixture.h"
#include "module/dollstage/imagetable/imagetable.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/operation.h"
#include "set_clock.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/provider.h"

namespace ItemCells {

// What the item operations answer, the same for every item.
class ScriptedItemFunc final : public Framework::GameHandler::IOperation::IItemFunc {
public:
    ScriptedItemFunc() { Register(this); }
    ~ScriptedItemFunc() override { Unregister(); }

    void ReleaseItem(Framework::Article::IItem*) override {}
    std::uint32_t GetTextCode(const Framework::Article::IItem*) override { return textCode; }
    std::uint32_t GetCategory(const Framework::Article::IItem*) override { return 0; }
    bool CanEquip(const Framework::Article::IItem*) override { return false; }
    bool CanLearnSkillBook(const Framework::Article::IItem*, std::uint8_t) override { return true; }
    std::string GetName(const Framework::Article::IItem*) override { return {}; }
    std::string BuildTitle(const Framework::Article::IItem*) override { return {}; }
    const Description& GetDescriptionFields(const Framework::Article::IItem*) override { return fields; }
    bool IsStackable(const Framework::Article::IItem*) override { return stackable; }
    std::uint8_t GetStackCount(const Framework::Article::IItem*) override { return stackCount; }
    std::uint8_t GetSocketCount(const Framework::Article::IItem*) override
    {
        return static_cast<std::uint8_t>(sockets.size());
    }
    // The packed placement of the socket: bits 0 to 7 x, 8 to 15 y, 16 to 31 the stone kind.
    Framework::GameHandler::SocketIcon GetSocketPlacement(const Framework::Article::IItem*, std::uint8_t socket) override
    {
        const std::uint32_t packed = socket < sockets.size() ? sockets[socket] : 0;
        return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                static_cast<std::uint16_t>(packed >> 16)};
    }
    std::uint32_t GetSocketGlow(const Framework::Article::IItem*) override { return socketGlow; }
    std::uint32_t GetUpgradeGlow(const Framework::Article::IItem*) override { return upgradeGlow; }
    bool GetWeaponFlag(std::uint16_t index) override { return weapons.count(index) != 0; }

    std::uint16_t textCode = 0x22;
    Description fields{};
    bool stackable = false;
    std::uint8_t stackCount = 0;
    std::vector<std::uint32_t> sockets; // packed placements
    std::uint32_t socketGlow = 7;
    std::uint32_t upgradeGlow = 0;
    std::set<std::uint16_t> weapons;
};

// Answers "type:id[from=to,...]" for every replaced text.
class ReplacingText final : public Framework::DriverKernel::Table::IStringRep {
public:
    ReplacingText() { Register(this); }
    ~ReplacingText() override { Unregister(); }
    std::uint16_t GetCount(Framework::DriverKernel::Table::TextType, std::uint16_t) override { return 0; }
    std::string GetTextWithReplacements(Framework::DriverKernel::Table::TextType type, Framework::DriverKernel::Table::TextId id,
                                const Replacements& replacements) override
    {
        std::string text = Util::Format("%d:%x[", type, id);
        for (const auto& [from, to] : replacements)
            text += from + "=" + to + ",";
        return text + "]";
    }
    const std::string& GetText(Framework::DriverKernel::Table::TextType, Framework::DriverKernel::Table::TextId) override
    {
        return m_Empty;
    }
    void Reload() override {}

private:
    std::string m_Empty;
};

// An item on a row of its own: index, size in cells and kind.
struct RowItem {
    RowItem(std::uint16_t index, std::uint8_t width, std::uint8_t height, std::uint32_t kind)
    {
        Framework::Article::Item::Stock stock;
        stock.wIndex = index;
        stock.stStock.byWidth = width;
        stock.stStock.byHeight = height;
        stock.stStock.dwKind = kind;
        row.Init(stock);
        item.SetIndex(index);
        item.SetFlyweight(&row);
    }
    RowItem(const RowItem&) = delete;
    RowItem& operator=(const RowItem&) = delete;

    Framework::Article::Item::Flyweight::Provider row;
    Framework::Article::Item::Provider item;
};

class ItemCellTest : public BasicControls::BasicControlTest {
protected:
    // The posted messages of the class, in order.
    template <typename Message>
    std::vector<const Message*> Posted() const
    {
        return kernel.PostedOf<Message>();
    }
    void ForgetPosted() { kernel.posted.clear(); }
    std::int32_t ImageId(const char* name) { return static_cast<std::int32_t>(images.GetOrAddId(name)); }
    // A mouse event of the kind over the named control with the modifier flags.
    bool MouseWith(const std::string& name, std::uint32_t kind, std::uint32_t modifiers, std::int32_t x = 0, std::int32_t y = 0)
    {
        MouseRecord mouse = Pointer(x, y);
        mouse.modifiers = modifiers;
        CMouseEventMsg event(Id(name), kind, mouse);
        return Send(event);
    }

    Framework::DollStage::ImageTable::ImageString images;
    ScriptedItemFunc itemFunc;
    ReplacingText texts;
    SetClock clock;
};

} // namespace ItemCells
