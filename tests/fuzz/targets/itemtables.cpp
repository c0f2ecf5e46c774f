// The item tables and the item record's wire forms. The first byte of the input picks what reads
// the rest: one of the loaders of the item, option, set, socket, shop-set and shop sheets, each
// into empty tables; or the wire forms, read with the item sheet of the tests loaded: item records
// one after another through the converter (each one read is written and read again, which must
// give the same bytes), the same bytes as an item's block, and each 40 bytes in the raw form
// (read, written and read again alike).

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "framework/section/section.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/option/flyweight/container.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/item/set/flyweight/container.h"
#include "share/logicobject/article/item/shop/flyweight/container.h"
#include "share/logicobject/article/item/shop/set/flyweight/container.h"
#include "share/logicobject/article/item/socket/flyweight/container.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/logicprocess/loader/article/facade.h"
#include "share/logicprocess/parser/converter/provider.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/tables.h"
#include "tests/support/bytes_reader.h"
#include "tests/support/item_sheets.h"

namespace Fuzz::ItemTables {

namespace {

using Framework::Article::ItemRecord;
using Index = Framework::Loader::Article::IFacade::Index;
namespace Item = Framework::Article::Item;

// The item tables, made for one input, with the loaders' facade.
struct Tables {
    Item::Flyweight::Container items;
    Item::Option::Flyweight::Container options;
    Item::Set::Flyweight::Container sets;
    Item::Socket::Flyweight::Container sockets;
    Item::Shop::Flyweight::Container shops;
    Item::Shop::Set::Flyweight::Container shopSets;
    Framework::Loader::Article::Facade::Provider loaders;

    void Load(Index index, std::string_view text)
    {
        BytesReader reader{std::string(text)};
        loaders.Load(index, &reader);
    }
};

struct SheetKind {
    Index index;
    std::string (*seed)();
    // Whether the seed's rows were filed.
    bool (*filed)(Tables& tables);
};

const SheetKind kSheets[] = {
    {Index::Item, ItemSheets::ItemText, [](Tables& t) { return t.items.Find(Items::kSword) != nullptr; }},
    {Index::ItemOption, ItemSheets::OptionText, [](Tables& t) { return t.options.Find(11) != nullptr; }},
    {Index::ItemSet, ItemSheets::SetText, [](Tables& t) { return t.sets.Find(1) != nullptr; }},
    {Index::ItemSocket, ItemSheets::SocketText, [](Tables& t) { return t.sockets.Find(Items::kStone) != nullptr; }},
    {Index::ShopSet, ItemSheets::ShopSetText, [](Tables& t) { return t.shopSets.Find(1) != nullptr; }},
    {Index::Shop, ItemSheets::ShopText, [](Tables& t) { return t.shops.Find(1) != nullptr; }},
};

// The record written by the converter; "" when it writes nothing.
std::string Written(Framework::Parser::IConverter& converter, const ItemRecord& record)
{
    std::uint8_t bytes[64] = {};
    Framework::SectionBlock block{sizeof(bytes), bytes};
    Framework::Section::Writer writer;
    writer.Attach(&block);
    const std::uint32_t size = converter.Write(&writer, record);
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

// Reads a record from the reader; how many bytes it took goes to used.
bool ReadRecord(Framework::Parser::IConverter& converter, std::string_view bytes, ItemRecord& record, std::size_t& used)
{
    std::string copy(bytes);
    Framework::SectionBlock block{static_cast<std::uint32_t>(copy.size()), reinterpret_cast<std::uint8_t*>(copy.data())};
    Framework::Section::Reader reader;
    reader.Attach(&block);
    const bool read = converter.Read(&reader, record);
    const std::uint8_t* at = reader.Seek(1, 0);  // null at the block's end
    used = at != nullptr ? static_cast<std::size_t>(at - block.pData) : copy.size();
    return read;
}

std::string RawOf(const ItemRecord& record)
{
    std::uint8_t raw[ItemRecord::kRawSize];
    record.WriteRaw(raw);
    return std::string(reinterpret_cast<const char*>(raw), sizeof(raw));
}

bool ReadWire(Tables& tables, std::string_view input)
{
    tables.Load(Index::Item, ItemSheets::ItemText());
    Framework::Section::Provider sections;
    Framework::Parser::Converter::Provider converter;
    bool read = false;
    for (std::size_t at = 0; at < input.size();) {
        ItemRecord record;
        std::size_t used = 0;
        const bool taken = ReadRecord(converter, input.substr(at), record, used);
        if (taken) {
            read = true;
            const std::string written = Written(converter, record);
            ItemRecord again;
            std::size_t usedAgain = 0;
            if (written.empty() || !ReadRecord(converter, written, again, usedAgain) || usedAgain != written.size() ||
                Written(converter, again) != written)
                Fail("an item record read from the wire does not read back as written");
        }
        if (used == 0)
            break;
        at += used;
    }

    Item::Factory pool;
    Framework::Article::IItem* item = pool.Create(1, nullptr);
    std::string block(input);
    Framework::SectionBlock section{static_cast<std::uint32_t>(block.size()), reinterpret_cast<std::uint8_t*>(block.data())};
    if (item->Load(&section))
        item->Open(*item->GetRecord());
    pool.Release(1, item);

    for (std::size_t at = 0; at + ItemRecord::kRawSize <= input.size(); at += ItemRecord::kRawSize) {
        std::uint8_t raw[ItemRecord::kRawSize];
        std::memcpy(raw, input.data() + at, sizeof(raw));
        ItemRecord record;
        if (!record.ReadRaw(raw))
            continue;
        const std::string written = RawOf(record);
        std::memcpy(raw, written.data(), sizeof(raw));
        ItemRecord again;
        if (!again.ReadRaw(raw) || RawOf(again) != written)
            Fail("an item record read from its raw form does not read back as written");
    }
    return read;
}

// Records of the item sheet in the wire form, as the converter writes them.
std::string WireSeed()
{
    Framework::Parser::Converter::Provider converter;
    ItemRecord sword;
    sword.wIndex = Items::kSword;
    sword.dwSerialNumber = 77;
    sword.SockCount = 2;
    sword.wSocket[0] = Items::kStone;
    sword.byOptionCount = 1;
    sword.stOption[0] = {11, 60};
    ItemRecord potion;
    potion.wIndex = Items::kPotion;
    potion.dwSerialNumber = 12345;
    potion.bStackable = 1;
    potion.byStackCount = 20;
    return Written(converter, sword) + Written(converter, potion) + RawOf(sword) + RawOf(potion);
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    TableBuilder();
    Tables tables;
    const std::size_t kind = static_cast<std::uint8_t>(input[0]) % (std::size(kSheets) + 1);
    if (kind == std::size(kSheets))
        return ReadWire(tables, input.substr(1));
    tables.Load(kSheets[kind].index, input.substr(1));
    return kSheets[kind].filed(tables);
}

Seeds MakeSeeds()
{
    Seeds seeds;
    for (std::size_t kind = 0; kind < std::size(kSheets); ++kind)
        seeds.push_back(static_cast<char>(kind) + kSheets[kind].seed());
    seeds.push_back(static_cast<char>(std::size(kSheets)) + WireSeed());
    return seeds;
}

} // namespace Fuzz::ItemTables
