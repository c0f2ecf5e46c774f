#pragma once
// The loaders of the article tables. Each reads one table ("\n" rows, "," columns, trimmed):
// the item, item option, socket, level, peerage and status tables hold one entry per row, the item
// set, shop-set, shop and class sheets one per column; an action file holds one row of the action
// table.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "framework/storage/istorage.h"
#include "share/logicprocess/iloader.h"
#include "share/logicprocess/loader/words.h"

namespace Framework::Loader::Article {

// Loads nothing.
class Effect final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader*) override {}
};

// "Item": rows from 1 with a key in column 0; the 75 columns of the item row. The class mask
// (column 7) is a text of binary digits, '-' ignored; a dynamic option range whose lowest level is
// above its highest is reported and kept; a fixed option whose code has no option total is
// reported and kept.
class Item final : public Framework::ILoader {
public:
    static constexpr int kLineDynamicRange = 208;

    void Load(Framework::IStorage::IReader* reader) override;
};

// "ItemOption": rows from 2 (two title rows) with a key in column 0: level, id, option word,
// name, minimum, maximum. A word that is not an option's is reported and gives code 0.
class ItemOption final : public Framework::ILoader {
public:
    static constexpr int kLineUnknownWord = 196;

    void Load(Framework::IStorage::IReader* reader) override;
};

// "ItemSet": columns from 1 with a key in row 0: index, name, drop chance, token count (at most
// 50; more is reported and cut), then the 50 tokens of five rows each.
class ItemSet final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "ItemSocket": rows 2 to 511, whatever the table holds, with a key in column 0: the stone's item
// index, its description, then one column per named type code that the stone accepts (non-zero).
class ItemSocket final : public Framework::ILoader {
public:
    static constexpr std::uint32_t kFirstRow = 2;
    static constexpr std::uint32_t kEndRow = 512;

    void Load(Framework::IStorage::IReader* reader) override;
};

// "ShopSet": columns from 1 with a key in row 0: index, name, token count (at most 50; more is
// reported and cut), then the 50 tokens of two rows each.
class ShopSet final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "Shop": columns from 1 up to the first without a key in row 0: index, sell rate, maximum sell
// price (0 is reported), tab count (at most 5; more is reported and cut), then each tab in 18
// rows: name, buy rate, token count (at most 5; more is reported and cut) and five tokens of three
// rows (shop set, "ALL" or "LIMIT", value). Another set type word is reported and read as LIMIT.
class Shop final : public Framework::ILoader {
public:
    static constexpr int kLineZeroMaxPrice = 103;
    static constexpr int kLineWrongSetType = 151;

    void Load(Framework::IStorage::IReader* reader) override;
};

// "PCClass": a sheet of one class per column from column 1, each row a field named by its title
// in column 0 (38 titles, such as "class", "name_eng", "HP_RPS"). A row whose title is not one of
// them is passed over; a field whose row the sheet lacks reads 0 (the shield factor, which no row
// names, 1). Every column from 1 is filed as a class; a class number the table has already keeps
// its first row.
class PCClass final : public Framework::ILoader {
public:
    // Builds the title words.
    PCClass();

    void Load(Framework::IStorage::IReader* reader) override;

private:
    Words<Framework::Common::Catalogue::ClassWordTable> m_Titles;
};

// "Level": rows from 1: level (its low byte), the experience that passes it, then up to five
// further values (columns 2 to 6; later columns are not read).
class Level final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "Peerage": rows from 1 with a value in column 0, which is also the key.
class Peerage final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "Satatus": rows from 1 with a key in column 0: status code, name, icon, option count (at most
// 3; more is reported and cut), three option words with their values (columns 4 to 9) and the
// show-icon flag (column 10, non-zero). An option word that is not known is reported in two lines
// and gives that option {0, 0}.
class Status final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "SatatusEffect": rows from 1 whose column 1 is not empty: the effect code (column 0) and the
// values of columns 1 to 9.
class StatusEffect final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "Action": one category of creature. Row 0 column 1 the creature kind's word ("PC", "MONSTER",
// ...), row 1 the category index (low 16 bits), row 2 the row name; rows 3 and 4 are titles. From
// row 5 each row is an entry: variant, action type word, sub-index, text and values 4 to 14. An
// empty variant, type or sub-index carries the one above (0, "STAND" and 0 before the first); a
// row whose 15 cells are all empty is passed over, and one whose type word is not known is
// reported and passed over (its variant stays carried). A table of fewer than 4 rows writes
// "Invalid Action Table\n", an unknown creature word is reported; neither adds a row.
class Action final : public Framework::ILoader {
public:
    // Builds the creature kind and action type words.
    Action();

    void Load(Framework::IStorage::IReader* reader) override;

private:
    using WordTable = Framework::Common::Catalogue::WordTable;

    Words<WordTable> m_Kinds;
    Words<WordTable> m_Types;
};

// "Skill": one skill file, a sheet of four sections: the Index section (titles in column 0 of
// rows 1 to 26, values in column 1), the Combo section (titles in row 30, columns 0 to 18; the 150
// combo steps in rows 31 to 180), the StyleCode section (titles in row 30, columns 19 and 20; one
// style per row from row 31) and the Level section (titles in row 183, columns 0 to 18; six rows
// per level from row 184). Every title is checked; a wrong one, an index out of its place, and a
// word not known are reported and reading goes on. Counts larger than the skill row holds are
// cut with a report, and an entry whose index lies outside its array is reported and skipped.
// The record goes into the skill table, which keeps the first row of an index.
class Skill final : public Framework::ILoader {
public:
    static constexpr int kLineComboIndex = 255;
    static constexpr int kLineStyleIndex = 316;
    static constexpr int kLineLevelIndex = 398;
    static constexpr int kLineOptionIndex = 418;
    static constexpr int kLineRequireIndex = 442;
    static constexpr int kLineTitle = 488;
    static constexpr int kLineActionType = 510;
    static constexpr int kLineTarget = 533;
    static constexpr int kLineTypeFlag = 611;
    static constexpr int kLineClass = 642;
    static constexpr int kLineOptionCode = 859;

    // Builds the words of type flags, classes, action types and weapon styles.
    Skill();

    void Load(Framework::IStorage::IReader* reader) override;

private:
    using WordTable = Framework::Common::Catalogue::WordTable;

    Words<WordTable> m_TypeFlags;
    Words<WordTable> m_Classes;
    Words<WordTable> m_ActionTypes;
    Words<WordTable> m_Styles;
};

// "Quest": rows 1 to 1023, whatever the table holds, with a key in column 0: quest index, group
// index, two 16-bit values and a 32-bit value (columns 0 to 4), filed in the quest table.
class Quest final : public Framework::ILoader {
public:
    static constexpr std::uint32_t kEndRow = 1024;

    void Load(Framework::IStorage::IReader* reader) override;
};

// "QuestText": one quest's dialogue texts. Row 0 holds "QuestIndex" and the quest index (at most
// 15999); a file without it writes "< In Quest Text File > QuestIndex is Missing or Error.\n" and
// loads nothing. Rows 3 to 255 with a key in column 0: text index, message code and five links
// (columns 2 to 6), of which those not 0 are added in column order.
class QuestText final : public Framework::ILoader {
public:
    static constexpr std::uint32_t kFirstRow = 3;
    static constexpr std::uint32_t kEndRow = 256;

    void Load(Framework::IStorage::IReader* reader) override;
};

// "PKLevelCap", "PKCount" and "Chaotic": every row from 1 (an empty one as index 0): index,
// minimum, maximum, then the level cap's value in column 4 (column 3 is not read), the kill
// count's two values in columns 3 and 4, the chaotic table's value in column 3.
class PKLevelCap final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

class PKCount final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

class Chaotic final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

} // namespace Framework::Loader::Article
