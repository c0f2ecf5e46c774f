/*
 * Runs the blocked loader against packs and loose files written into an installation folder, and
 * checks which bytes win, which names are refused and what is logged or shown in a box. Typically
 * a test fills a PackWriter, writes data/data.hd and data/data.pak, enables the pack and reads
 * through the fixture's Load; others open a Pack directly to look at its entries and blocks. A
 * read tries the pack first, then the loose file, and for a texture at last the empty texture.
 * Tests that loop over cases clear the recorded diagnostics or boxes in between, and rebuild the
 * provider where a case needs a fresh pack.
 */
#include "module/driverkernel/data/loader.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../installation_fixture.h"
#include "allocations.h"
#include "module/driverkernel/data/blocked/io.h"
#include "module/driverkernel/data/blocked/pack.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/text2.h"
#include "module/driverkernel/data/wholefile.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "pack_writer.h"

namespace {

using namespace Framework::DriverKernel;
using Data::Loader::Blocked::DataBlock;
using Data::Loader::Blocked::Pack;
using Data::Loader::Blocked::PackIndexEntry;

// Adds shorthands to the installation fixture, which supplies the root folder, the loader, the
// factory and the recorded diagnostics and boxes.
class LoaderTest : public InstallationTest {
protected:
    // The bytes of the named file as the loader gives them as a binary; "(null)" when it gives
    // nothing.
    std::string Load(const std::string& name, DataTypeId type = DataTypeId::Binary)
    {
        const std::unique_ptr<IData> data = loader->Load(name, type);
        if (data == nullptr)
            return "(null)";
        EXPECT_EQ(data->GetType(), type);
        const std::uint8_t* bytes = nullptr;
        if (type == DataTypeId::Binary)
            bytes = static_cast<const Data::Binary&>(*data).GetData();
        else if (type == DataTypeId::Texture)
            bytes = static_cast<const Data::Texture&>(*data).GetData();
        // An object without bytes gives an empty string, so an empty file stays distinct from
        // "(null)". The same holds for a type other than the two handled above.
        return bytes == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(bytes), data->GetSize());
    }

    // Returns void because ASSERT_TRUE needs that. A failure here leaves only this helper; the
    // calling test runs on with the pack off.
    void WritePackAndEnable(const PackWriter& writer)
    {
        writer.Write(root);
        loader->EnablePack();
        ASSERT_TRUE(loader->IsPackEnabled());
    }

    // Goes past the loader, for tests that look at blocks and entries themselves. The result is
    // null when the pack is refused.
    std::unique_ptr<Pack> OpenPack() { return Pack::Open(root + "data/data.hd", root + "data/data.pak"); }

    bool Exists(const std::string& name) const { return std::filesystem::exists(root + name); }
};

TEST_F(LoaderTest, PackNamesAreFoundWithAnyCaseAndSeparatorButNotWithALeadingOne)
{
    PackWriter writer;
    writer.Add("\\Data\\Texture\\A.DDS", "texture A");
    writer.Add("Script/Start.txt", "script");
    // The explicit length 17 keeps the NUL and "junk" in the stored name. The name counts only up
    // to the NUL, as the read of data/nul.txt shows.
    writer.Add(std::string("Data\\Nul.txt\0junk", 17), "ends at the NUL");
    WritePackAndEnable(writer);

    EXPECT_EQ(Load("Data\\Texture\\a.dds"), "texture A");
    EXPECT_EQ(Load("DATA/TEXTURE/A.DDS"), "texture A");
    EXPECT_EQ(Load("data/texture/a.dds"), "texture A");
    EXPECT_EQ(Load("script\\start.TXT"), "script");
    EXPECT_EQ(Load("data/nul.txt"), "ends at the NUL");
    // Case and separators are folded for the stored and the requested name alike, but a leading
    // separator is dropped only from the stored one. A request that begins with one therefore
    // misses even the entry that was added that way.
    EXPECT_EQ(Load("\\Data\\Texture\\a.dds"), "(null)");
    EXPECT_EQ(Load("/data/texture/a.dds"), "(null)");
    EXPECT_TRUE(Logged("data: \\Data\\Texture\\a.dds missing!!"));
}

TEST_F(LoaderTest, TheFirstOfTwoEqualNamesWins)
{
    // The first two spellings fold to data/same.txt. Dropping the second entry must not disturb
    // its neighbours, so data/other.txt is read as well.
    PackWriter writer;
    writer.Add("Data\\Same.txt", "first");
    writer.Add("/data/SAME.TXT", "second");
    writer.Add("data/other.txt", "other");
    WritePackAndEnable(writer);
    EXPECT_EQ(Load("data/same.txt"), "first");
    EXPECT_EQ(Load("data/other.txt"), "other");
}

TEST_F(LoaderTest, MappedViewStartsAtTheGranularityBelowTheOffset)
{
    // With a granularity of 65536 the view for offset 70000 begins at 65536, and the data lies
    // 70000 - 65536 = 4464 bytes into it. start.bin at offset 0 needs no such shift.
    Platform::SetAllocationGranularity(65536);
    PackWriter writer;
    writer.Add("start.bin", "at zero");
    // PadTo fills the gap with '-', which is what the check of the view's first bytes expects to
    // find at 65536.
    writer.PadTo(70000);
    writer.Add("late.bin", std::string(100, 'L'));
    writer.Write(root);
    auto pack = OpenPack();
    ASSERT_NE(pack, nullptr);

    struct Case {
        const char* name;
        std::uint32_t size, viewOffset;
        std::string contents;
    };
    for (const Case& c : {Case{"late.bin", 100, 4464, std::string(100, 'L')}, Case{"start.bin", 7, 0, "at zero"}}) {
        SCOPED_TRACE(c.name);
        DataBlock block = pack->Read(c.name);
        EXPECT_EQ(block.kind, 1u);
        EXPECT_EQ(block.size, c.size);
        EXPECT_EQ(block.viewOffset, c.viewOffset);
        ASSERT_NE(block.data, nullptr);
        // The view begins at a multiple of the granularity.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data - c.viewOffset), 4),
                  c.viewOffset == 0 ? c.contents.substr(0, 4) : "----");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data), block.size), c.contents);
        pack->Release(block);
        // Release also clears the pointer, so a released block cannot be taken for a live one.
        EXPECT_EQ(block.data, nullptr);
    }
}

TEST_F(LoaderTest, WithoutAViewThePackReadsACopy)
{
    PackWriter writer;
    writer.PadTo(3000);
    writer.Add("copy.bin", "copied bytes");
    writer.Add("empty.bin", "");
    writer.Write(root);
    // Offset 3000 is a multiple of 1000 and so would be the start of the view, but a mapping has
    // to start on a page. The read falls back to a copy, seen as kind 0 instead of 1 and a view
    // offset of 0.
    Platform::SetAllocationGranularity(1000);  // no multiple of the page size: no view can be made
    auto pack = OpenPack();
    ASSERT_NE(pack, nullptr);
    DataBlock block = pack->Read("copy.bin");
    EXPECT_EQ(block.kind, 0u);
    EXPECT_EQ(block.viewOffset, 0u);
    ASSERT_NE(block.data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data), block.size), "copied bytes");
    pack->Release(block);

    // An empty entry is an empty file, not a missing one.
    Platform::SetAllocationGranularity(0);
    block = pack->Read("empty.bin");
    EXPECT_NE(block.data, nullptr);
    EXPECT_EQ(block.size, 0u);
    pack->Release(block);
}

// Allocations are counted through AddressSanitizer's allocator.
#if defined(TALMIRE_ADDRESS_SANITIZER)
TEST_F(LoaderTest, LookupsAndReadsOfTheViewAllocateNothing)
{
    PackWriter writer;
    for (int i = 0; i < 2000; ++i)
        writer.Add(Util::Format("\\Data\\Texture\\Monster_%04d.DDS", i), Util::Format("monster %d", i));
    writer.Write(root);
    const auto pack = OpenPack();
    ASSERT_NE(pack, nullptr);
    // Both names are too long for a string's inner buffer, so they are built before the counting
    // starts; built later, they would be counted as allocations.
    const std::string hit = "DATA\\texture\\monster_1234.dds";
    const std::string miss = "data/texture/monster_1234.tga";

    // From here to Count nothing may allocate. The results are kept in locals and checked
    // afterwards, because the test macros may allocate themselves.
    const AllocationCounter allocations;
    const PackIndexEntry* entry = pack->Find(hit);
    const bool missed = pack->Find(miss) == nullptr;
    DataBlock block = pack->Read(hit);
    const std::string_view bytes(reinterpret_cast<const char*>(block.data), block.size);
    const bool whole = pack->Release(block);
    EXPECT_EQ(allocations.Count(), 0u);

    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "data/texture/monster_1234.dds");
    EXPECT_TRUE(missed);
    EXPECT_EQ(bytes, "monster 1234");
    EXPECT_TRUE(whole);
}
#endif

TEST_F(LoaderTest, EveryNameOfALargeIndexIsFoundAndNoOther)
{
    PackWriter writer;
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; ++i)
        writer.Add(Util::Format("Obj\\%d.bin", i), Util::Format("%d", i));
    // Folds to the same name as the entry for i = 17, so the count stays at 5000 and the first
    // entry has to remain the one that is found.
    writer.Add("obj/17.BIN", "a second 17");
    writer.Write(root);
    const auto pack = OpenPack();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->GetEntryCount(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        const PackIndexEntry* entry = pack->Find(Util::Format("OBJ/%d.bin", i));
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->size, Util::Format("%d", i).size()) << i;
        // The numbers from 5000 on are not in the pack, so each round also asks for a similar name
        // that must miss.
        EXPECT_EQ(pack->Find(Util::Format("obj/%d.bin", i + kCount)), nullptr) << i;
    }
    // Entry 16 holds the two bytes "16", so the first 17 begins two bytes after it. The
    // duplicate's contents lie at the end, behind entry 4999, and would give a far larger offset.
    EXPECT_EQ(pack->Find("obj/17.bin")->offset, pack->Find("obj/16.bin")->offset + 2);
    // Near misses of stored names: cut short, one character too long, with a leading separator,
    // with a doubled one. Only the whole name matches, and doubled separators are not merged.
    for (const char* name : {"", "obj", "obj/", "obj/1.bi", "obj/1.binx", "/obj/1.bin", "obj//1.bin"})
        EXPECT_EQ(pack->Find(name), nullptr) << name;
}

TEST_F(LoaderTest, AShortenedContentsFileRefusesWhatItNoLongerHolds)
{
    // The cuts are measured in pages because of how a mapping behaves past the end of its file: up
    // to the end of the last page it reads as zeros, and beyond that page an access faults.
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    struct Case {
        const char* what;
        char tailByte;
        std::uint32_t tailSize;
        std::uint64_t cut;  // the contents' new size
    };
    // head.bin lies at 0, mid.bin at two pages, tail.bin at four.
    const Case cases[] = {
        {"inside the last page", 'T', 16, 4 * page + 15},
        {"at a page boundary", 'T', 16, 3 * page},
        {"inside an earlier page", 'T', 16, 2 * page + 50},
        {"to nothing", 'T', 16, 0},
        {"a long run of zeros at the end", '\0', 70000, 4 * page + 30000},
    };
    // With pages of 4096 bytes mid.bin ends at 8192 + 100 = 8292 and tail.bin begins at 16384. The
    // cut at 16399 costs tail.bin its sixteenth byte and spares the other two, the cut at 8242
    // takes mid.bin as well, and the cut to 0 takes all three. In the case filled with zeros, lost
    // bytes look like real ones, so comparing contents could not reveal the loss.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::pair<std::string, std::string>> files = {
            {"head.bin", "HEAD"}, {"mid.bin", std::string(100, 'M')}, {"tail.bin", std::string(c.tailSize, c.tailByte)}};
        PackWriter writer;
        for (std::size_t i = 0; i < files.size(); ++i) {
            writer.PadTo(2 * i * page);
            writer.Add(files[i].first, files[i].second);
            // Each name also gets a loose file with different contents, so a fallback shows in
            // what Load returns.
            WriteFile(files[i].first, "loose " + files[i].first);
        }
        // Destroys the old provider before the next one is constructed; the assignment alone would
        // have both alive for a moment.
        loader.reset();
        loader = std::make_unique<Data::Loader::Blocked::Provider>();
        WritePackAndEnable(writer);
        // Reads everything while the contents are whole, so the cut below happens beneath a pack
        // that is already open and in use.
        for (const auto& [name, contents] : files)
            EXPECT_EQ(Load(name), contents);

        std::filesystem::resize_file(root + "data/data.pak", c.cut);
        diagnostics.clear();
        // The second round repeats the reads after the first refusals: a refused entry must not
        // spoil those that still fit.
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < files.size(); ++i) {
                const auto& [name, contents] = files[i];
                // An entry survives only when its last byte does, so its offset plus its size may
                // equal the cut but not exceed it.
                const bool fits = 2 * i * page + contents.size() <= c.cut;
                SCOPED_TRACE(name);
                EXPECT_EQ(Load(name), fits ? contents : "loose " + name);
                EXPECT_EQ(Logged(name + " missing!!"), !fits);
            }
        }
    }
}

TEST_F(LoaderTest, NamesMissingFromThePackComeFromLooseFiles)
{
    PackWriter writer;
    writer.Add("Data/Packed.txt", "packed");
    writer.Add("Data/Both.txt", "from the pack");
    WritePackAndEnable(writer);
    WriteFile("Data/Loose.txt", "loose");
    WriteFile("Data/Both.txt", "from the file");

    EXPECT_EQ(Load("Data\\Loose.txt"), "loose");
    // The name is logged as missing from the pack even though the loose file then satisfies the
    // load.
    EXPECT_TRUE(Logged("data: Data\\Loose.txt missing!!"));
    EXPECT_EQ(Load("Data\\Both.txt"), "from the pack");
    EXPECT_EQ(Load("Data\\Packed.txt"), "packed");
    // Relative names are taken from the installation's root, whatever the current folder.
    const auto previous = std::filesystem::current_path();
    // Seen from bin there is no Data/Loose.txt, so the load succeeds only if the name is joined to
    // the root.
    std::filesystem::current_path(root + "bin");
    EXPECT_EQ(Load("Data/Loose.txt"), "loose");
    std::filesystem::current_path(previous);
    // Absolute names inside the installation are read as they are.
    EXPECT_EQ(Load(root + "Data\\loose.TXT"), "loose");
}

TEST_F(LoaderTest, AMissingTextureIsTheEmptyTextureAndAMissingMeshNothing)
{
    WriteFile("Data/Texture/empty.dds", "EMPTY");
    EXPECT_EQ(Load("Data\\Texture\\missing.dds", DataTypeId::Texture), "EMPTY");
    EXPECT_EQ(Load("Data\\Mesh\\missing.msh", DataTypeId::Mesh), "(null)");
    // The fallback follows the requested type, not the file name: the same .dds name asked for as
    // a binary gives nothing.
    EXPECT_EQ(Load("Data\\Texture\\missing.dds", DataTypeId::Binary), "(null)");

    // With the pack open, the empty texture is looked for there first.
    PackWriter writer;
    writer.Add("\\Data\\Texture\\Empty.dds", "PACKED EMPTY");
    WritePackAndEnable(writer);
    EXPECT_EQ(Load("Data\\Texture\\missing.dds", DataTypeId::Texture), "PACKED EMPTY");

    // With the loose empty texture gone and a new provider that has no pack enabled, the fallback
    // is missing too, and the load must end with nothing.
    std::filesystem::remove(root + "Data/Texture/empty.dds");
    loader.reset();
    loader = std::make_unique<Data::Loader::Blocked::Provider>();
    EXPECT_EQ(Load("Data\\Texture\\missing.dds", DataTypeId::Texture), "(null)");
}

TEST_F(LoaderTest, AMalformedIndexLeavesThePackOff)
{
    PackWriter writer;
    writer.Add("a.txt", "aaaa");
    writer.Add("b.txt", "bbbb");
    const std::string good = writer.Index();
    const std::size_t entries = 416;  // where the entries begin (no second list)
    // Copies the good index and overwrites four bytes, so each case breaks one field and leaves
    // the rest right. The fields are the entry count at 408, the second list's length at 412 and
    // the first entry's name length at 416.
    const auto patched = [&](std::size_t offset, std::uint32_t value) {
        std::string index = good;
        std::string bytes;
        PackWriter::Append32(bytes, value);
        index.replace(offset, 4, bytes);
        return index;
    };
    struct Case {
        const char* what;
        std::string index;
    };
    // A count of 3 is one more than the index holds, so reading would run off behind the second
    // entry. In the last case the name would start at 420, and 420 + 0xFFFFFFF0 comes round to 404
    // in 32 bits, a place that seems to lie inside the index; 0x7FFFFFFF is too long without
    // wrapping.
    const Case cases[] = {
        {"empty", ""},
        {"preamble only", good.substr(0, 400)},
        {"cut in the header", good.substr(0, 410)},
        {"cut in the last entry", good.substr(0, good.size() - 3)},
        {"entry count too large", patched(408, 3)},
        {"entry count huge", patched(408, 0xFFFFFFFFu)},
        {"second list too long", patched(412, 1000)},
        {"name length past the end", patched(entries, 0x7FFFFFFFu)},
        {"name length wraps", patched(entries, 0xFFFFFFF0u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writer.Write(root, c.index);
        // Cleared for each case, so the message looked for must come from this one.
        diagnostics.clear();
        EXPECT_EQ(OpenPack(), nullptr);
        EXPECT_TRUE(Logged("the pack stays closed"));
    }
    writer.Write(root, good);
    // The untouched index opens, so the refusals above come from the changed bytes and not from
    // the files the writer makes.
    EXPECT_NE(OpenPack(), nullptr);

    // The loader goes on with loose files.
    writer.Write(root, patched(408, 3));
    loader->EnablePack();
    EXPECT_FALSE(loader->IsPackEnabled());
    WriteFile("a.txt", "loose a");
    EXPECT_EQ(Load("a.txt"), "loose a");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LoaderTest, EntriesOutsideTheContentsAreSkipped)
{
    PackWriter writer;
    // The contents are these ten bytes, so an entry fits when its offset plus its size is at most
    // 10. 9 + 1 and 10 + 0 fit, 5 + 6 = 11 does not, and offset 11 is refused even with size 0.
    // For wrapping.txt the sum passes 2^64 and comes round to 16.
    writer.Add("good.txt", "0123456789");
    writer.AddEntry("past_end.txt", 5, 6);
    writer.AddEntry("offset_past_end.txt", 11, 0);
    writer.AddEntry("wrapping.txt", 0xFFFFFFFFFFFFFFF0ull, 0x20);
    writer.AddEntry("at_end.txt", 10, 0);
    writer.AddEntry("last_byte.txt", 9, 1);
    writer.AddEntry("", 0, 1);
    writer.Write(root);
    auto pack = OpenPack();
    ASSERT_NE(pack, nullptr);
    // good.txt, at_end.txt and last_byte.txt remain. The nameless entry is dropped although the
    // byte it points to exists.
    EXPECT_EQ(pack->GetEntryCount(), 3u);
    for (const char* name : {"past_end.txt", "offset_past_end.txt", "wrapping.txt"}) {
        EXPECT_EQ(pack->Find(name), nullptr) << name;
        EXPECT_TRUE(Logged(std::string("(") + name + ") is nameless or lies outside the contents")) << name;
    }
    DataBlock block = pack->Read("last_byte.txt");
    ASSERT_NE(block.data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data), block.size), "9");
    pack->Release(block);
}

TEST_F(LoaderTest, AMissingPackStaysOffWithoutABox)
{
    // This call comes before the test has written a pack; the second one finds the index without
    // its contents. Both leave the pack off and show no box.
    loader->EnablePack();
    EXPECT_FALSE(loader->IsPackEnabled());
    PackWriter().Write(root);
    std::filesystem::remove(root + "data/data.pak");
    loader->EnablePack();
    EXPECT_FALSE(loader->IsPackEnabled());
    EXPECT_TRUE(boxes.empty());
}

// A kind that reads a count and then that many bytes, for loads that meet the end of the data.
class Counted final : public IData {
public:
    DataTypeId GetType() const override { return DataTypeId::Binary; }
    void Load(Data::Buffer& buffer) override
    {
        std::uint32_t count = 0;
        // ReadCount weighs the count, in elements of one byte, against what is left, so Take is
        // not asked for more than the data holds.
        if (buffer.ReadCount(count, 1))
            bytes.assign(reinterpret_cast<const char*>(buffer.Take(count)), count);
        // Runs even after a refused count. The failure stays with the buffer, so a trailer that
        // can still be read does not turn the load into a success.
        buffer.Read(trailer);
    }
    std::uint32_t GetSize() const override { return static_cast<std::uint32_t>(bytes.size()); }
    std::string bytes;
    std::uint8_t trailer = 0;
};

// Stands in for the real factory for as long as it lives, since the constructor registers it and
// the destructor withdraws it.
class CountedFactory final : public IData::IFactory {
public:
    CountedFactory() { Register(this); }
    ~CountedFactory() override { Unregister(); }
    // Ignores the type id, so a load of any type ends in Counted::Load.
    std::unique_ptr<IData> Create(DataTypeId) override { return std::make_unique<Counted>(); }
};

TEST_F(LoaderTest, AShortFileGivesNoObject)
{
    // The fixture's factory goes first, so that it and the one below are not registered at the
    // same time.
    factory.reset();
    CountedFactory counted;
    struct Case {
        std::string file;
        bool loads;
    };
    // The literals are split after the count because a hex escape swallows all hex digits that
    // follow it, and a, b and c are hex digits. A whole file is 4 + 3 + 1 = 8 bytes: count,
    // contents and trailer. With only 2 bytes the count itself is cut.
    const Case cases[] = {
        {std::string("\x03\x00\x00\x00" "abc!", 8), true},
        {std::string("\x03\x00\x00\x00" "abc", 7), false},       // the trailer is missing
        {std::string("\xFF\xFF\xFF\x7F" "abc!", 8), false},      // the count is more than there is
        {std::string("\x03\x00", 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.size());
        WriteFile("counted.bin", c.file);
        const auto data = loader->Load("counted.bin", DataTypeId::Binary);
        EXPECT_EQ(data != nullptr, c.loads);
        // The same bytes handed over from memory must be judged as they are when read from a file.
        const auto made = Data::Loader::CreateData(DataTypeId::Binary, c.file.data(),
                                                   static_cast<std::uint32_t>(c.file.size()));
        EXPECT_EQ(made != nullptr, c.loads);
    }
}

TEST_F(LoaderTest, AFileThatIsThereButGivesNoObjectIsNamedAsDamagedOnce)
{
    factory.reset();
    CountedFactory counted;
    const std::string whole("\x03\x00\x00\x00" "abc!", 8);
    const std::string cut("\xFF\xFF\xFF\x7F" "abc!", 8);
    const std::string why = " is damaged: its contents run past its end.";
    // The box for a packed file names the entry and the pack, the one for a loose file its full
    // path. Both have forward slashes, although the name is asked for with a backslash.
    const std::string inPack = "Data/Counted.bin in " + root + "data/data.pak" + why;
    const std::string loose = root + "Data/Counted.bin" + why;
    struct Case {
        const char* what;
        const char* packed;  // null: not in the pack
        const char* file;    // null: no loose file
        bool loads;
        std::string box;  // empty: none
    };
    // A damaged pack entry sends the load on to the loose file. If that one is whole, the load
    // succeeds and no box appears; if it is damaged too, only the packed copy is named. A name
    // found nowhere is merely missing and gets no box.
    const Case cases[] = {
        {"whole in the pack", "whole", nullptr, true, ""},
        {"cut in the pack", "cut", nullptr, false, inPack},
        {"cut in the pack, whole beside it", "cut", "whole", true, ""},
        {"cut in the pack and beside it", "cut", "cut", false, inPack},
        {"cut beside the pack", nullptr, "cut", false, loose},
        {"nowhere", nullptr, nullptr, false, ""},
    };
    const auto bytes = [&](const char* which) { return std::string(which) == "whole" ? whole : cut; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackWriter writer;
        // Keeps the pack from being empty in the cases that leave Counted.bin out of it.
        writer.Add("Data/Other.bin", whole);
        if (c.packed != nullptr)
            writer.Add("Data/Counted.bin", bytes(c.packed));
        // Clears what the previous case left behind; a file that is not there is no error for
        // remove.
        std::filesystem::remove(root + "Data/Counted.bin");
        if (c.file != nullptr)
            WriteFile("Data/Counted.bin", bytes(c.file));
        loader.reset();
        loader = std::make_unique<Data::Loader::Blocked::Provider>();
        WritePackAndEnable(writer);
        boxes.clear();
        // However often it is read, a file is named once.
        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(loader->Load("Data\\Counted.bin", DataTypeId::Binary) != nullptr, c.loads);
        EXPECT_EQ(boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Talmire: " + c.box});
    }
}

TEST_F(LoaderTest, SaveMakesMissingFoldersAndWritesExactlyTheObjectsBytes)
{
    std::filesystem::create_directories(root + "a");
    Data::Text2 text;
    text.AddLine("first");
    text.AddLine("second");
    // Only the folder a exists. The save has to take the backslashes as separators and make b and
    // c itself.
    EXPECT_TRUE(loader->Save(root + "a\\b\\c\\file.txt", text));
    EXPECT_EQ(ReadFile("a/b/c/file.txt"), "first\r\nsecond\r\n");

    // A large object grows the save buffer; the file holds only what was written.
    const std::string big(250000, 'B');
    WriteFile("big.src", big);
    const auto binary = loader->Load("big.src", DataTypeId::Binary);
    ASSERT_NE(binary, nullptr);
    EXPECT_TRUE(loader->Save("Saved\\big.bin", *binary));
    EXPECT_EQ(ReadFile("Saved/big.bin"), big);

    // Saving over an existing file replaces it and leaves no temporary file behind.
    EXPECT_TRUE(loader->Save(root + "A/B/C/FILE.TXT", text));
    // A single entry means two things: FILE.TXT found file.txt despite its case, and the temporary
    // file is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root + "a/b/c"), {}), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LoaderTest, AFailedSaveLeavesThePreviousFileWhole)
{
    WriteFile("keep.dds", "previous texture");
    WriteFile("Data/Texture/empty.dds", "EMPTY");
    const auto texture = loader->Load("Data/Texture/empty.dds", DataTypeId::Texture);
    ASSERT_NE(texture, nullptr);
    // Textures have no writer, so the save is refused and the earlier contents must still be
    // there.
    EXPECT_FALSE(loader->Save("keep.dds", *texture));
    EXPECT_EQ(ReadFile("keep.dds"), "previous texture");
    EXPECT_TRUE(Logged("Can't Save this Data"));

    // The temporary file cannot be made: the target stays as it was.
    WriteFile("keep.txt", "previous text");
    // A folder that already bears the temporary file's name makes the creation of that file fail.
    std::filesystem::create_directories(Platform::TemporaryNameBeside(root + "keep.txt"));
    Data::Text2 text;
    text.AddLine("new");
    EXPECT_FALSE(loader->Save("keep.txt", text));
    EXPECT_EQ(ReadFile("keep.txt"), "previous text");
    EXPECT_EQ(boxes, std::vector<std::string>{"Fatal Error: << error >> File is not opened"});

    // The target is a folder: the temporary file is removed again.
    boxes.clear();
    // A folder with something in it cannot be replaced by a file, so the save fails at its last
    // step, when the temporary file has already been written.
    std::filesystem::create_directories(root + "folder.txt/inside");
    EXPECT_FALSE(loader->Save("folder.txt", text));
    EXPECT_TRUE(std::filesystem::is_directory(root + "folder.txt/inside"));
    EXPECT_FALSE(std::filesystem::exists(Platform::TemporaryNameBeside(root + "folder.txt")));
    EXPECT_EQ(boxes, std::vector<std::string>{"Fatal Error: << error >> Couldn't Write File. name folder.txt"});
}

TEST_F(LoaderTest, NamesNeverLeaveTheInstallation)
{
    // The root ends with a slash, so the first parent_path only drops it and the second gives the
    // folder above.
    const std::string outside = std::filesystem::path(root).parent_path().parent_path().string() + "/";
    // The name begins with the installation folder's own name: for a root /t/x/ the file is
    // /t/x-outside.txt. A check that merely compared the start of the path with /t/x would take it
    // for a file inside.
    const std::string escapee = std::filesystem::path(root).parent_path().filename().string() + "-outside.txt";
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // loads below.
    std::ofstream(outside + escapee) << "secret";
    WriteFile("Data/inside.txt", "inside");

    struct Case {
        std::string name;
        bool loads;
    };
    // Dot segments are allowed as long as the resolved path stays under the root, so the first two
    // cases climb out of Data and come back. The others end outside, whether written as relative
    // or absolute names.
    const Case cases[] = {
        {"Data/../Data/inside.txt", true},
        {"Data\\Texture\\..\\..\\Data\\.\\inside.txt", true},
        {"../" + escapee, false},
        {"Data\\..\\..\\" + escapee, false},
        {outside + escapee, false},
        {root + "../" + escapee, false},
        {"/etc/hostname", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.name) != "(null)", c.loads);
    }
    EXPECT_TRUE(Logged("lies outside the installation folder"));

    Data::Text2 text;
    text.AddLine("x");
    EXPECT_FALSE(loader->Save("../" + escapee + ".new", text));
    EXPECT_FALSE(std::filesystem::exists(outside + escapee + ".new"));
    // The file lies outside the root, so the test removes it itself.
    std::filesystem::remove(outside + escapee);
}

TEST_F(LoaderTest, FileAccessWithoutAnOpenFileIsAFatalErrorBox)
{
    Data::Loader::Blocked::IO::Provider file;
    char bytes[4] = {};
    // Both calls return their failure value instead of stopping, and each shows a box of its own.
    EXPECT_EQ(file.Read(bytes, 4), 0u);
    EXPECT_FALSE(file.Write(bytes, 4));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Fatal Error: << error >> File is not opened",
                                               "Fatal Error: << error >> File is not opened"}));
}

TEST_F(LoaderTest, RequestsHoldARegionForALaterBuild)
{
    // A request made through the loader gives nothing; a region comes from ReadRequest of an open
    // file.
    EXPECT_EQ(loader->Request("any.txt", DataTypeId::Binary), nullptr);
    WriteFile("region.bin", "0123456789");
    Data::Loader::Blocked::IO::Provider file;
    ASSERT_TRUE(file.Open("region.bin", false));
    const auto request = file.ReadRequest(2, 5, "region");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetName(), "region");
    // The request is done as soon as it exists, so CreateData can follow without a wait.
    EXPECT_TRUE(request->IsDone());
    const auto data = request->CreateData(DataTypeId::Binary);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(static_cast<const Data::Binary&>(*data).GetData()), 5),
              "23456");
    // 8 + 5 = 13 passes the end of the ten bytes. The region is refused as a whole, not shortened
    // to the two bytes that exist.
    EXPECT_EQ(file.ReadRequest(8, 5, "past the end"), nullptr);
}

} // namespace
