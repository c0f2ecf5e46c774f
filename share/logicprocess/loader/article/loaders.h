#pragma once
// The loaders of the item tables. Each reads one table ("\n" rows, "," columns, trimmed):
// item, item option and socket tables hold one entry per row, the item set, shop-set and shop
// sheets one per column (row 0 holding the keys).

#include <cstdint>

#include "framework/storage/istorage.h"
#include "share/logicprocess/iloader.h"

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

} // namespace Framework::Loader::Article
