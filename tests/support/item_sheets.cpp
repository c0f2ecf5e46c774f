/*
 * Writes each standard sheet as text, in two layouts. The item and option sheets are written row
 * by row, one record to a row. The other sheets are grids addressed by row and then column; in the
 * item set, shop set and shop grids each record is a column running downwards, while the socket
 * grid keeps one record to a row. Keys tie the sheets together: sets, sockets and shop sets name
 * item indexes, and shop tabs name item sets.
 */
#include "item_sheets.h"

namespace ItemSheets {

std::string ItemText()
{
    SheetWriter writer;
    writer.Row(ItemRow::Titles());
    // The two numbers after the index form the item's code as high and low byte: 4 and 1 give 4 x
    // 256 + 1 = 1025. Cells 42 and 43 hold the fixed option and its amount, so the stone's 1 and 5
    // mean STAT_STR_ADD 5.
    const ItemRow rows[] = {
        ItemRow(Items::kSword, 4, 1).Size(1, 3).Set(12, 1000).Set(42, 1).Set(43, 3),
        ItemRow(Items::kGreatSword, 4, 3).Size(2, 3),
        ItemRow(Items::kShield, 4, 14).Size(2, 2),
        ItemRow(Items::kBow, 4, 10).Size(2, 3),
        ItemRow(Items::kArrows, 4, 15).Stacks(100),
        ItemRow(Items::kBolts, 4, 16).Stacks(100),
        ItemRow(Items::kPotion, 3, 1).Stacks(20),
        ItemRow(Items::kStone, 1, 0).Set(42, 1).Set(43, 5),
        ItemRow(Items::kRing, 2, 5).Set(74, 1),
        ItemRow(Items::kHelmet, 5, 0).Size(2, 2).Set(42, 8).Set(43, 30),
    };
    for (const ItemRow& row : rows)
        writer.Row(row.Cells());
    return writer.Text();
}

std::string GearText()
{
    SheetWriter writer;
    writer.Row(std::vector<std::string>(ItemRow::kColumns, "Title"));
    // Cell 11 is the required level, 12 the price, 28 the grade and 29 the speed; 61 and 62 are
    // the physical range, 65 and 66 the defence range, and 69 to 71 the required STR, DEX and SPR.
    const ItemRow rows[] = {
        ItemRow(Gear::kLongSword, 4, 2).Size(1, 3),
        ItemRow(Gear::kShortSword, 4, 0).Size(1, 2).Set(12, 100000).Set(28, 3).Set(29, -50).Set(30, 60).Set(34, 1)
            .Set(37, 90).Set(54, 1).Set(55, 3).Set(61, 10).Set(62, 20),
        ItemRow(Gear::kMace, 4, 6).Size(1, 2).Set(29, -70).Set(30, 60).Set(37, 90).Set(61, 4).Set(62, 6).Set(68, 200),
        ItemRow(Gear::kGloves, 5, 4).Size(2, 2).Set(29, -60).Set(61, 1).Set(62, 2).Set(65, 7).Set(66, 9),
        ItemRow(Gear::kBoots, 5, 3).Size(2, 2).Set(28, 7).Set(29, -120),
        ItemRow(Gear::kCoat, 5, 1).Size(2, 3).Set(11, 20).Set(69, 50).Set(70, 40).Set(71, 30),
        ItemRow(Gear::kEarring, 2, 1).Set(12, 1),
        ItemRow(Gear::kToken, 0, 4).Set(12, 500),
        ItemRow(Gear::kTonic, 3, 1).Stacks(20).Set(12, 100),
        ItemRow(Gear::kElixir, 3, 2).Set(7, "01000000000000000000000000000000").Set(11, 30),
    };
    for (const ItemRow& row : rows)
        writer.Row(row.Cells());
    return writer.Text();
}

std::string OptionText()
{
    return SheetWriter()
        .Row({"Level", "Id", "Option", "Name", "Min", "Max"})
        .Row({"", "", "", "", "", ""})
        .Row({"1", "11", "HP_MAX_ADD", "Health", "10", "20"})
        .Row({"2", "21", "STAT_STR_ADD", "Strength", "1", "2"})
        .Row({"2", "22", "STAT_DEX_ADD", "Dexterity", "1", "2"})
        .Row({"2", "23", "STAT_CON_ADD", "Constitution", "1", "2"})
        .Row({"3", "31", "NONE", "Nothing", "0", "0"})
        .Text();
}

std::string SetText()
{
    // Four head rows (key, name, chance, number of entries), then room for 50 entries of five rows
    // each. Entry n starts at row 4 + 5n, so the second item of set 1 is at row 9 and its weight
    // at row 10.
    SheetGrid grid(4 + 5 * 50, 5);
    grid.Set(0, 0, "Index").Set(0, 3, "");
    grid.Set(0, 1, 1).Set(1, 1, "Drops").Set(2, 1, 100000).Set(3, 1, 2);
    // The two weights add up to 100000, which splits the drops 60 to 40.
    grid.Set(4, 1, Items::kSword).Set(5, 1, 60000).Set(9, 1, Items::kShield).Set(10, 1, 40000);
    grid.Set(0, 2, 2).Set(1, 2, "Never").Set(3, 2, 1).Set(4, 2, Items::kSword).Set(5, 2, 100000);
    // Stands behind the column without a key, so it is reached only by a reader that passes over
    // the gap. The shop's second tab names this set.
    grid.Set(0, 4, 4).Set(1, 4, "Graded").Set(2, 4, 100000).Set(3, 4, 1);
    grid.Set(4, 4, Items::kPotion).Set(5, 4, 100000).Set(6, 4, 100000).Set(7, 4, 100000).Set(8, 4, 100000);
    return grid.Text();
}

std::string SocketText()
{
    SheetGrid grid(3, 23);
    grid.Set(0, 0, "Index").Set(1, 0, "");
    grid.Set(2, 0, Items::kStone).Set(2, 1, "Adds strength").Set(2, 3, 1).Set(2, 18, 1);
    return grid.Text();
}

std::string ShopSetText()
{
    // Three head rows, then two rows for each entry: the entries of the set start at rows 3 and 5.
    SheetGrid grid(3 + 2 * 50, 2);
    grid.Set(0, 0, "Index").Set(0, 1, 1).Set(1, 1, "Supplies").Set(2, 1, 2);
    grid.Set(3, 1, Items::kPotion).Set(4, 1, 1).Set(5, 1, Items::kArrows).Set(6, 1, 1);
    return grid.Text();
}

std::string ShopText()
{
    // Four head rows, then 18 rows for each of two tabs, so the second tab starts at row 4 + 18 =
    // 22. The item set a tab names is in its fourth row: row 7 for the first tab, row 25 for the
    // second.
    SheetGrid grid(4 + 18 * 2, 5);
    grid.Set(0, 0, "Index");
    grid.Set(0, 1, 1).Set(1, 1, 500).Set(2, 1, 100000).Set(3, 1, 2);
    grid.Set(4, 1, "Weapons").Set(5, 1, 1000).Set(6, 1, 1).Set(7, 1, 1).Set(8, 1, "ALL");
    grid.Set(22, 1, "Potions").Set(23, 1, 900).Set(24, 1, 1).Set(25, 1, 4).Set(26, 1, "LIMIT").Set(27, 1, 3);
    grid.Set(0, 2, 2).Set(2, 2, 10);
    grid.Set(0, 3, "");
    grid.Set(0, 4, 9).Set(2, 4, 10);
    return grid.Text();
}

} // namespace ItemSheets
