#pragma once
// The item tables for tests: the six containers, the article loader facade, and a small set of
// sheets (item.csv, itemoption.csv, itemset.csv, itemsocket.csv, shopset.csv, Shop.csv) written
// with the sheet writer and loaded through the loaders. Also a random source that answers values
// given in advance.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "sheet.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/option/flyweight/container.h"
#include "share/logicobject/article/item/set/flyweight/container.h"
#include "share/logicobject/article/item/shop/flyweight/container.h"
#include "share/logicobject/article/item/shop/set/flyweight/container.h"
#include "share/logicobject/article/item/socket/flyweight/container.h"
#include "share/logicobject/support/irandom.h"
#include "share/logicprocess/loader/article/facade.h"

// The item indexes of the standard item sheet.
namespace Items {
constexpr std::uint16_t kSword = 101;      // 1025, 1 x 3
constexpr std::uint16_t kGreatSword = 102; // 1027, 2 x 3
constexpr std::uint16_t kShield = 103;     // 1038, 2 x 2
constexpr std::uint16_t kBow = 104;        // 1034, 2 x 3
constexpr std::uint16_t kArrows = 105;     // 1039, 1 x 1, stacks to 100
constexpr std::uint16_t kBolts = 106;      // 1040, 1 x 1, stacks to 100
constexpr std::uint16_t kPotion = 201;     // 769, 1 x 1, stacks to 20
constexpr std::uint16_t kStone = 301;      // 256, 1 x 1, fixed option STAT_STR_ADD 5; set into swords and helmets
constexpr std::uint16_t kRing = 401;       // 517, 1 x 1, value 74 set
constexpr std::uint16_t kHelmet = 501;     // 1280, 2 x 2, fixed option HP_MAX_ADD 30
} // namespace Items

// One row of the item sheet: 75 cells, all "0" but those set.
class ItemRow {
public:
    static constexpr std::uint32_t kColumns = 75;

    // An item of the index whose column 3 is kind and column 4 sub-kind.
    ItemRow(std::uint16_t index, int kind, int sub);
    // Sets one cell.
    ItemRow& Set(std::uint32_t column, const std::string& text);
    ItemRow& Set(std::uint32_t column, int value) { return Set(column, std::to_string(value)); }
    ItemRow& Size(int width, int height) { return Set(13, width).Set(14, height); }
    ItemRow& Stacks(int most) { return Set(15, most).Set(16, 1); }
    const std::vector<std::string>& Cells() const { return m_cells; }

private:
    std::vector<std::string> m_cells;
};

// A sheet of rows × columns cells, all "0" but those set.
class SheetGrid {
public:
    SheetGrid(std::uint32_t rows, std::uint32_t columns);
    SheetGrid& Set(std::uint32_t row, std::uint32_t column, const std::string& text);
    SheetGrid& Set(std::uint32_t row, std::uint32_t column, long long value)
    {
        return Set(row, column, std::to_string(value));
    }
    std::string Text() const;

private:
    std::vector<std::vector<std::string>> m_cells;
};

// The standard sheets.
namespace ItemSheets {
// The title row and the ten items of Items.
std::string ItemText();
// Two title rows; option 11 (level 1, "HP_MAX_ADD", 10 to 20), options 21, 22 and 23 (level 2),
// option 31 (level 3, "NONE", reported).
std::string OptionText();
// Item set 1 (drops always: sword weight 60000, shield 40000), 2 (chance 0), a column without a
// key, 4 (drops always: the potion, all three grade chances 100000).
std::string SetText();
// Rows 0 and 1 titles; row 2: the stone, accepted by swords and helmets.
std::string SocketText();
// Shop set 1: the potion and the arrows.
std::string ShopSetText();
// Shop 1 (tab "Weapons" naming item set 1, tab "Potions" naming item set 4), shop 2 without tabs,
// a column without a key, then shop 9, which is never read.
std::string ShopText();
} // namespace ItemSheets

// Answers the values scripted, then 0; Range is first + Next() mod (last - first), first when
// first >= last.
class ScriptedRandom final : public Framework::Support::IRandom {
public:
    ScriptedRandom() { Register(this); }
    ~ScriptedRandom() override { Unregister(); }

    // Next answers these values in turn from now on, then 0.
    void Script(std::initializer_list<std::uint32_t> values) { m_values.assign(values); }
    bool Prepare(std::uint32_t) override { return true; }
    bool Seed(std::uint32_t) override { return false; }
    std::uint32_t Next() override;
    std::uint32_t Range(std::uint32_t first, std::uint32_t last) override
    {
        return first >= last ? first : first + Next() % (last - first);
    }

private:
    std::deque<std::uint32_t> m_values;
};

class ItemTableTest : public TableTest {
protected:
    using Index = Framework::Loader::Article::IFacade::Index;

    // Hands the text to the loader of the index.
    void Load(Index index, const std::string& text);
    // Loads the six standard sheets.
    void LoadStandardSheets();
    // The row of the item index, which must exist.
    const Framework::Article::Item::Stock& Row(std::uint16_t index);
    // The number of check reports from a source, whatever their line.
    int ReportsFrom(const std::string& source) const;

    Framework::Article::Item::Flyweight::Container items;
    Framework::Article::Item::Option::Flyweight::Container options;
    Framework::Article::Item::Set::Flyweight::Container sets;
    Framework::Article::Item::Socket::Flyweight::Container sockets;
    Framework::Article::Item::Shop::Flyweight::Container shops;
    Framework::Article::Item::Shop::Set::Flyweight::Container shopSets;
    Framework::Loader::Article::Facade::Provider facade;
};
