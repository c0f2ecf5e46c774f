// The item record's wire form, and items loaded from it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/console/iconsole.h"
#include "framework/section/section.h"
#include "item_tables.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicprocess/parser/converter/provider.h"

namespace {

using Framework::Article::ItemRecord;
using Bytes = std::vector<std::uint8_t>;

// Keeps the console's lines.
class ConsoleLines final : public Framework::IConsole {
public:
    // The object registers itself as the console while it lives. The destructor must undo this, or
    // later prints would go to an object that is gone.
    ConsoleLines() { Register(this); }
    ~ConsoleLines() override { Unregister(); }
    // Each text is copied into a string, so the caller's buffer may be reused after the call.
    void Print(const char* text) override { lines.emplace_back(text); }

    std::vector<std::string> lines;
};

class ConverterTest : public ItemTableTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the sheets the converter looks items up in. Messages
        // from that loading are cleared last, so the tests count only their own.
        ItemTableTest::SetUp();
        LoadStandardSheets();
        debugOutput.clear();
    }

    // Reads a record from the bytes; the number of bytes read goes to used.
    bool Read(Bytes bytes, ItemRecord& record, std::uint32_t* used = nullptr)
    {
        // The block only points into bytes, so the vector must stay alive and unchanged until the
        // reader is done.
        Framework::SectionBlock block{static_cast<std::uint32_t>(bytes.size()), bytes.data()};
        Framework::Section::Reader reader;
        reader.Attach(&block);
        const bool read = converter.Read(&reader, record);
        // Moving by 0 from the current place gives the reader's position, and its distance from
        // the start is the number of bytes read. At the very end the result is null, so the
        // block's size is taken instead: a 15-byte record gives 15, and 7 bytes read out of 8 give
        // 7.
        const std::uint8_t* at = reader.Seek(1, 0); // null at the block's end
        if (used != nullptr)
            *used = static_cast<std::uint32_t>(at != nullptr ? at - bytes.data() : bytes.size());
        return read;
    }

    // Writes the record into a block of the size; the bytes written, or none.
    Bytes Write(const ItemRecord& record, std::uint32_t size = 64)
    {
        // The default of 64 bytes is ample: four sockets, four options and a stack take 7 + 8 + 12
        // + 1 = 28. The vector is then cut to the count Write returns, so a refused or failed
        // write, which returns 0, shows as an empty result.
        Bytes bytes(size);
        Framework::SectionBlock block{size, bytes.data()};
        Framework::Section::Writer writer;
        writer.Attach(&block);
        bytes.resize(converter.Write(&writer, record));
        return bytes;
    }

    Framework::Parser::Converter::Provider converter;
    ConsoleLines console;
};

TEST_F(ConverterTest, TheHeaderSaysWhatFollows)
{
    ItemRecord record;
    // Header 0x23 is binary 0010 0011: the lowest bit says stackable, the next three give 1
    // option, and the bits from 4 up give 2 sockets. Then come the index (2 bytes), serial (4),
    // sockets (2 each), the option (2 + 1) and the stack, 15 bytes in all. Numbers are stored high
    // byte first, so 0x00 0xC9 is 201.
    const Bytes full = {0x23, 0x00, 0xC9, 0x01, 0x02, 0x03, 0x04, 0x01, 0x2D, 0x00, 0x00, 0x00, 0x0B, 50, 7};
    std::uint32_t used = 0;
    ASSERT_TRUE(Read(full, record, &used));
    EXPECT_EQ(used, 15u);
    EXPECT_EQ(record.bStackable, 1);
    EXPECT_EQ(record.byOptionCount, 1);
    EXPECT_EQ(record.SockCount, 2);
    EXPECT_EQ(record.wIndex, Items::kPotion);
    EXPECT_EQ(record.dwSerialNumber, 0x01020304u);
    EXPECT_EQ(record.wSocket[0], 0x012D);
    EXPECT_EQ(record.wSocket[1], 0);
    EXPECT_EQ(record.stOption[0].wOption, 11);
    EXPECT_EQ(record.stOption[0].byValue, 50);
    EXPECT_EQ(record.byStackCount, 7);
    EXPECT_EQ(Write(record), full);

    // The 0xAA at the end belongs to no field and must stay unread, so used is 7 of 8. The record
    // still holds the first item's values, so the zeros checked below also show that Read clears
    // the old counts and stack.
    const Bytes plain = {0x00, 0x00, 0x65, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA};
    ASSERT_TRUE(Read(plain, record, &used));
    EXPECT_EQ(used, 7u);
    EXPECT_EQ(record.wIndex, Items::kSword);
    EXPECT_EQ(record.dwSerialNumber, 0xFFFFFFFFu);
    EXPECT_EQ(record.byStackCount, 0);
    EXPECT_EQ(record.SockCount + record.byOptionCount + record.bStackable, 0);
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(ConverterTest, WritingThenReadingGivesTheSameRecord)
{
    for (std::uint8_t socketCount = 0; socketCount <= 4; ++socketCount) {
        for (std::uint8_t optionCount = 0; optionCount <= 4; ++optionCount) {
            for (std::uint8_t stackable = 0; stackable <= 1; ++stackable) {
                SCOPED_TRACE(::testing::Message() << int{socketCount} << " " << int{optionCount} << " " << int{stackable});
                ItemRecord record;
                // A stackable item is looked up by its index when read back, so it needs a row
                // that allows the stack. Arrows allow 100, and 99 passes uncut.
                record.wIndex = stackable != 0 ? Items::kArrows : Items::kHelmet;
                record.dwSerialNumber = 0x80000001u + socketCount;
                record.SockCount = socketCount;
                record.byOptionCount = optionCount;
                record.bStackable = stackable;
                record.byStackCount = stackable != 0 ? 99 : 0;
                // Every socket and option gets a different number, so a swapped or repeated entry
                // changes the bytes.
                for (std::uint8_t i = 0; i < socketCount; ++i)
                    record.wSocket[i] = static_cast<std::uint16_t>(0xF000 + i);
                for (std::uint8_t i = 0; i < optionCount; ++i)
                    record.stOption[i] = {static_cast<std::uint16_t>(0x0F00 + i), static_cast<std::uint8_t>(100 - i)};
                const Bytes bytes = Write(record);
                // The fixed part is header 1 + index 2 + serial 4 = 7 bytes. A socket adds 2, an
                // option 3 and a stack 1.
                EXPECT_EQ(bytes.size(), 7u + 2 * socketCount + 3 * optionCount + stackable);
                ItemRecord back;
                ASSERT_TRUE(Read(bytes, back));
                // Comparing the rewritten bytes covers all the fields in the wire form at once.
                // Durability has no place in that form, so it is checked separately and reads 0.
                EXPECT_EQ(Write(back), bytes);
                EXPECT_EQ(back.wDurability, 0);
            }
        }
    }
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(ConverterTest, AStackAboveTheRowsLargestIsCutAndAnUnknownStackableIndexFails)
{
    ItemRecord record;
    // Arrows are index 105, whose row allows 100, so a stack of 250 is cut to 100. The read still
    // succeeds and leaves a line on the console.
    ASSERT_TRUE(Read({0x01, 0x00, Items::kArrows, 0, 0, 0, 1, 250}, record));
    EXPECT_EQ(record.byStackCount, 100);
    EXPECT_EQ(console.lines, (std::vector<std::string>{"<CONVERTER> byStackCount > byMaxStackCount ... [INDEX 105] stack 250 / 100\n"}));
    console.lines.clear();
    // 0x03E7 is 999, which has no row. The stack byte is read before the lookup fails, so the
    // record keeps the 5.
    EXPECT_FALSE(Read({0x01, 0x03, 0xE7, 0, 0, 0, 1, 5}, record));
    EXPECT_EQ(console.lines, (std::vector<std::string>{"<CONVERTER> Cannot FindItem [index 999]\n"}));
    EXPECT_EQ(record.byStackCount, 5) << "what was read stays";
    EXPECT_TRUE(Read({0x00, 0x03, 0xE7, 0, 0, 0, 1}, record)) << "an item that does not stack is not looked up";
}

TEST_F(ConverterTest, AShortReadNamesTheFieldItStoppedAt)
{
    const Bytes full = {0x23, 0x00, 0xC9, 0x01, 0x02, 0x03, 0x04, 0x01, 0x2D, 0x00, 0x00, 0x00, 0x0B, 50, 7};
    // Each case cuts the 15 bytes to a length and names the field that no longer fits. With 10
    // bytes, the second socket needs bytes 9 and 10 but only 9 is there. With 12, the option's
    // number is cut in half, and with 13 only its value is missing.
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "<CONVERTER> Cannot Read ... byHeader\n"},
        {2, "<CONVERTER> Cannot Read ... wIndex\n"},
        {6, "<CONVERTER> Cannot Read ... dwSerialNumber\n"},
        {10, "<CONVERTER> Cannot Read ... wSocket (socket 1 / 2)\n"},
        {12, "<CONVERTER> Cannot Read ... Option->wOption (option 0 / 1)\n"},
        {13, "<CONVERTER> Cannot Read ... Option->byValue (option 0 / 1)\n"},
        {14, "<CONVERTER> Cannot Read ... byStackCount\n"},
    };
    for (const auto& [length, line] : cases) {
        console.lines.clear();
        ItemRecord record;
        EXPECT_FALSE(Read(Bytes(full.begin(), full.begin() + static_cast<long>(length)), record)) << length;
        EXPECT_EQ(console.lines, (std::vector<std::string>{line}));
    }
}

TEST_F(ConverterTest, MoreThanFourSocketsOrOptionsAreRefused)
{
    // By the header's bits, 0x50 and 0x70 ask for 5 and 7 sockets, and 0x0A and 0x0E for 5 and 7
    // options. The record has room for four of each.
    for (std::uint8_t header : {0x50, 0x70, 0x0A, 0x0E}) {
        SCOPED_TRACE(int{header});
        ItemRecord record;
        // 64 bytes are more than any of these headers asks for, so the refusal comes from the
        // count and not from a short block. Reading on would set wIndex to 0x1111.
        Bytes bytes(64, 0x11);
        bytes[0] = header;
        EXPECT_FALSE(Read(bytes, record));
        EXPECT_EQ(record.SockCount, 0);
        EXPECT_EQ(record.byOptionCount, 0);
        EXPECT_EQ(record.wIndex, 0) << "nothing past the header is read";
    }
    EXPECT_EQ(ReportsFrom("parser/converter/provider.cpp"), 4);

    ItemRecord many;
    many.wIndex = Items::kSword;
    many.SockCount = 5;
    EXPECT_TRUE(Write(many).empty());
    // Four sockets are allowed, but they end at byte 7 + 8 = 15. A block of 14 therefore holds
    // half of the last one, which the message counts from 0 as socket 3.
    many.SockCount = 4;
    EXPECT_TRUE(Write(many, 14).empty()) << "the block ends in the last socket";
    EXPECT_EQ(console.lines.back(), "<CONVERTER> Cannot Write ... wSocket [socket 3 / 4]\n");
    EXPECT_TRUE(Write(many, 0).empty());
    EXPECT_EQ(console.lines.back(), "<CONVERTER> Cannot Write ... byHeader\n");
}

TEST_F(ConverterTest, AnItemLoadsFromABlockInTheWireForm)
{
    Framework::Article::Item::Factory pool;
    Framework::Article::IItem* item = pool.Create(1, nullptr);
    // The serial 0x00003039 is 12345. The stack of 30 is more than the potion's row allows and
    // loads as 20.
    Bytes bytes = {0x01, 0x00, Items::kPotion, 0x00, 0x00, 0x30, 0x39, 30};
    Framework::SectionBlock block{static_cast<std::uint32_t>(bytes.size()), bytes.data()};
    EXPECT_FALSE(item->Load(&block)) << "no section service";

    // Creating the provider is enough for the same item and block to load now. It must stay alive
    // for the loads further down.
    Framework::Section::Provider sections;
    ASSERT_TRUE(item->Load(&block));
    EXPECT_TRUE(item->IsOpen());
    EXPECT_EQ(item->GetSerial(), 12345u);
    EXPECT_EQ(item->GetRecord()->byStackCount, 20);

    // The assignment changes the vector's length and may move its storage, so the block's size and
    // pointer are both set again before the next load.
    bytes = {0x00, 0x03, 0xE7, 0x00, 0x00, 0x00, 0x01};
    block.dwSize = static_cast<std::uint32_t>(bytes.size());
    block.pData = bytes.data();
    // The header says the item doesn't stack, so the converter reads it without a lookup. The load
    // fails afterwards, when the item finds no row for 999.
    EXPECT_FALSE(item->Load(&block));
    EXPECT_EQ(Lines("Index: 999\n"), 1);
    EXPECT_FALSE(item->IsOpen()) << "the potion's row is not kept for the new record";
    EXPECT_EQ(item->GetRow(), nullptr);
    // Both are asked a second time to show that the earlier GetRow call didn't open the item or
    // bring a row back.
    EXPECT_FALSE(item->IsOpen());
    EXPECT_EQ(item->GetRow(), nullptr);
    block.pData = nullptr;
    EXPECT_FALSE(item->Load(&block));
    // The item belongs to the pool and goes back under the same number it was created with.
    pool.Release(1, item);
}

} // namespace
