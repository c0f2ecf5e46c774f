/*
 * Runs the platform's file layer against a real scratch tree, built anew for each test and removed
 * afterwards. Paths go in with the wrong case or with backslashes, and the results are compared
 * with the names on disk, mostly through the standard library so that the layer does not vouch for
 * itself. Files are followed from opening and sharing through reading, cutting and replacing to
 * mapped views, including views whose file shrinks under them. The current folder and the
 * allocation granularity belong to the whole process, so tests that change them put them back.
 */
#include "platform/filesystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch folder tree:
//   Data/Item/0001.TXT, Data/Readme.txt, Data/notes.md, Data/README, Data/sub/, Data/link -> sub,
//   Data/.hidden.txt, Data/.secret/, Data/\xC3\xA9.txt
class FileSystemTest : public ::testing::Test {
protected:
    // The template is a writable string because mkdtemp replaces its six X characters in place
    // with the name it chose. Each test thus has a folder of its own, and runs side by side do not
    // collide.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "talmire-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "Data" / "Item");
        fs::create_directories(m_root / "Data" / "sub");
        fs::create_directories(m_root / "Data" / ".secret");
        // Each file holds the single byte x, which later tests take as proof that a file was left
        // untouched.
        for (const char* file : {"Item/0001.TXT", "Readme.txt", "notes.md", "README", ".hidden.txt", "\xC3\xA9.txt"})
            std::ofstream(m_root / "Data" / file) << "x";
        // The target is relative to the folder the link lies in, so it leads to Data/sub whatever
        // the current folder is.
        fs::create_directory_symlink("sub", m_root / "Data" / "link");
    }

    void TearDown() override
    {
        // With an error code given, a failed removal is reported there instead of thrown out of
        // the teardown. The link is removed as a link and not followed.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::string Root() const { return m_root.string(); }

    // The listing as sorted {name, folder} pairs (the folder's own order is not fixed).
    std::vector<std::pair<std::string, bool>> Listed(const std::string& pattern) const
    {
        std::vector<std::pair<std::string, bool>> result;
        for (const Platform::DirectoryEntry& entry : Platform::ListDirectory(pattern))
            result.emplace_back(entry.name, entry.folder);
        // Names compare byte by byte as unsigned values, so capitals come before small letters and
        // the UTF-8 name comes last. README stands before Readme.txt because E sorts before e.
        // Expected lists must be written in this order.
        std::sort(result.begin(), result.end());
        return result;
    }

    fs::path m_root;
};

TEST_F(FileSystemTest, ResolvePathFindsNamesIgnoringCaseAndBackslashes)
{
    struct Case {
        std::string given;
        std::string expected;
    };
    // Only the part after the root is varied. A closing slash is kept. In the case with New, the
    // folder after it stays item although Data holds an Item, because nothing below a missing part
    // can be looked up. A file in the middle of a path still gets its true spelling, and the rest
    // is kept as given.
    const Case cases[] = {
        {"/Data/Item/0001.TXT", "/Data/Item/0001.TXT"},
        {"\\data\\item\\0001.txt", "/Data/Item/0001.TXT"},
        {"/DATA/readme.TXT", "/Data/Readme.txt"},
        {"/data/ITEM/", "/Data/Item/"},
        // Parts that do not exist keep their spelling from the first missing one on.
        {"/data/New/item/File.txt", "/Data/New/item/File.txt"},
        {"/data/readme.txt/x", "/Data/Readme.txt/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(Platform::ResolvePath(Root() + c.given), Root() + c.expected);
    }
}

TEST_F(FileSystemTest, ResolvePathOfRelativeNames)
{
    // The current folder is shared by the whole process. The checks in between do not stop the
    // test when they fail, so the line that restores it is reached, and it runs before the
    // teardown removes the tree.
    const fs::path previous = fs::current_path();
    fs::current_path(m_root);
    EXPECT_EQ(Platform::ResolvePath("data\\item\\0001.txt"), "Data/Item/0001.TXT");
    // A leading dot part stays in the result, and a relative name stays relative: resolving
    // corrects the spelling and does not make paths absolute.
    EXPECT_EQ(Platform::ResolvePath("./data/notes.MD"), "./Data/notes.md");
    EXPECT_EQ(Platform::ResolvePath("missing.txt"), "missing.txt");
    EXPECT_EQ(Platform::ResolvePath(""), "");
    fs::current_path(previous);
}

TEST_F(FileSystemTest, ListDirectoryMatchesWildcardsIgnoringCase)
{
    using Entries = std::vector<std::pair<std::string, bool>>;
    struct Case {
        std::string pattern;
        Entries expected;
    };
    // The accented name has one character before its extension but two bytes, so one question mark
    // finds it and two do not. The link is listed as a folder because its target is one. A pattern
    // that ends in a slash names nothing to match, and a missing folder gives an empty list, just
    // as a pattern without matches does.
    const Case cases[] = {
        {"/Data/*.txt", {{"Readme.txt", false}, {"\xC3\xA9.txt", false}}},
        {"/Data/*.TXT", {{"Readme.txt", false}, {"\xC3\xA9.txt", false}}},
        {"/Data/r*e*", {{"README", false}, {"Readme.txt", false}}},
        {"/Data/?otes.md", {{"notes.md", false}}},
        // '?' stands for one whole UTF-8 character.
        {"/Data/?.txt", {{"\xC3\xA9.txt", false}}},
        {"/Data/??.txt", {}},
        {"/Data/notes.md", {{"notes.md", false}}},
        // A trailing ".*" also takes names without an extension.
        {"/Data/r*.*", {{"README", false}, {"Readme.txt", false}}},
        {"/Data/*.*",
         {{"Item", true}, {"README", false}, {"Readme.txt", false}, {"link", true}, {"notes.md", false},
          {"sub", true}, {"\xC3\xA9.txt", false}}},
        {"/data\\item\\*", {{"0001.TXT", false}}},
        {"/Data/", {}},
        {"/Data/*.none", {}},
        {"/Missing/*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Listed(Root() + c.pattern), c.expected);
    }
}

TEST_F(FileSystemTest, ListDirectoryNeverShowsHiddenEntries)
{
    for (const std::string pattern : {"/Data/.*", "/Data/*", "/Data/.hidden.txt", "/Data/?hidden.txt"}) {
        SCOPED_TRACE(pattern);
        // This check also passes on an empty list, so it cannot show whether a pattern found
        // anything. The line after the loop settles that for the pattern that asks for a leading
        // dot outright.
        for (const auto& entry : Listed(Root() + pattern))
            EXPECT_NE(entry.first[0], '.');
    }
    EXPECT_TRUE(Listed(Root() + "/Data/.*").empty());
}

TEST_F(FileSystemTest, ListDirectoryWithoutFolderUsesTheCurrentFolder)
{
    // A pattern without a slash has no folder part to resolve, so the test moves into Item, whose
    // only file must then be found.
    const fs::path previous = fs::current_path();
    fs::current_path(m_root / "Data" / "Item");
    EXPECT_EQ(Listed("*.txt"), (std::vector<std::pair<std::string, bool>>{{"0001.TXT", false}}));
    fs::current_path(previous);
}

// Reads a file through a standard stream and so goes round the layer's own sharing rules, which
// lets a test look at a file that is still open elsewhere. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FileSystemTest, OpenModesFindOrMakeTheFile)
{
    using Platform::FileAccess;
    using Platform::FileMode;
    using Platform::FileShare;
    Platform::File file;
    EXPECT_FALSE(file.Open(Root() + "/Data/new.bin", FileAccess::Read, FileMode::OpenExisting, FileShare::Read));
    EXPECT_FALSE(file.IsOpen());

    // The folder is found despite its case, while the new file takes the spelling given here.
    // Later opens as new.BIN and new.bin must reach this same file and not make a second one.
    ASSERT_TRUE(file.Open(Root() + "\\data\\New.bin", FileAccess::Write, FileMode::CreateAlways, FileShare::None));
    EXPECT_TRUE(file.Write("hello world", 11));
    file.Close();
    EXPECT_EQ(Contents(m_root / "Data" / "New.bin"), "hello world");

    // Open-always keeps what is there; create-always empties it.
    ASSERT_TRUE(file.Open(Root() + "/DATA/new.BIN", FileAccess::ReadWrite, FileMode::OpenAlways, FileShare::None));
    std::uint64_t size = 0;
    ASSERT_TRUE(file.GetSize(size));
    EXPECT_EQ(size, 11u);
    // From position 6 of 11 only five bytes are left, so a request for 16 returns 5. A short read
    // at the end is no error.
    ASSERT_TRUE(file.SetPosition(6));
    char bytes[16] = {};
    EXPECT_EQ(file.Read(bytes, sizeof(bytes)), 5);
    EXPECT_EQ(std::string(bytes, 5), "world");
    // Truncate cuts at the current position. The read above moved it to the end, so without this
    // step nothing would be cut off.
    ASSERT_TRUE(file.SetPosition(5));
    EXPECT_TRUE(file.Truncate());
    ASSERT_TRUE(file.GetSize(size));
    EXPECT_EQ(size, 5u);
    file.Close();
    EXPECT_EQ(Contents(m_root / "Data" / "New.bin"), "hello");

    ASSERT_TRUE(file.Open(Root() + "/Data/Other.bin", FileAccess::Write, FileMode::OpenAlways, FileShare::None));
    file.Close();
    EXPECT_TRUE(fs::exists(m_root / "Data" / "Other.bin"));
    // The spelling differs from the file on disk, and the size check on New.bin proves that the
    // existing file was emptied.
    ASSERT_TRUE(file.Open(Root() + "/Data/new.bin", FileAccess::Write, FileMode::CreateAlways, FileShare::None));
    file.Close();
    EXPECT_EQ(fs::file_size(m_root / "Data" / "New.bin"), 0u);

    // Folders are never opened as files, and a closed file does nothing.
    EXPECT_FALSE(file.Open(Root() + "/Data/sub", FileAccess::Read, FileMode::OpenExisting, FileShare::Read));
    // The refused open left the object closed. A read then gives -1, which a caller can tell apart
    // from the 0 of a read at the end.
    EXPECT_EQ(file.Read(bytes, 1), -1);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.GetSize(size));
}

TEST_F(FileSystemTest, OnlyReadersShareAFile)
{
    using Platform::FileAccess;
    using Platform::FileMode;
    using Platform::FileShare;
    const std::string name = Root() + "/Data/Readme.txt";
    // The three objects live in one process, so the exclusion has to work between single opens and
    // not just between processes.
    Platform::File reader, second, writer;
    ASSERT_TRUE(reader.Open(name, FileAccess::Read, FileMode::OpenExisting, FileShare::Read));
    EXPECT_TRUE(second.Open(name, FileAccess::Read, FileMode::OpenExisting, FileShare::Read));
    // CreateAlways would empty the file, so the refusal has to come before the contents are
    // touched; the next line checks that they are still there.
    EXPECT_FALSE(writer.Open(name, FileAccess::Write, FileMode::CreateAlways, FileShare::None));
    EXPECT_EQ(Contents(name), "x");  // the refused open emptied nothing
    reader.Close();
    second.Close();
    // The writer offers to share with readers, yet the reader below is refused: a file open for
    // writing is held alone whatever share mode was given.
    ASSERT_TRUE(writer.Open(name, FileAccess::Write, FileMode::OpenAlways, FileShare::Read));
    EXPECT_FALSE(reader.Open(name, FileAccess::Read, FileMode::OpenExisting, FileShare::Read));
    writer.Close();
    // A reader that shares with nobody shuts out other readers as well, so both sides must agree
    // to share.
    EXPECT_TRUE(reader.Open(name, FileAccess::Read, FileMode::OpenExisting, FileShare::None));
    EXPECT_FALSE(second.Open(name, FileAccess::Read, FileMode::OpenExisting, FileShare::Read));
}

TEST_F(FileSystemTest, CreateDirectoriesMakesEveryMissingFolder)
{
    // Existing parts are matched without regard to case and only new and deeper are made, even
    // with a closing separator. A folder that is already there counts as success, and a link to a
    // folder is followed. A file in the way fails, whether in the middle of the path or at its
    // end.
    EXPECT_TRUE(Platform::CreateDirectories(Root() + "\\data\\ITEM\\new\\deeper\\"));
    EXPECT_TRUE(fs::is_directory(m_root / "Data" / "Item" / "new" / "deeper"));
    EXPECT_TRUE(Platform::CreateDirectories(Root() + "/Data/Item"));
    EXPECT_TRUE(Platform::CreateDirectories(Root() + "/Data/link/inner"));
    EXPECT_TRUE(fs::is_directory(m_root / "Data" / "sub" / "inner"));
    EXPECT_FALSE(Platform::CreateDirectories(Root() + "/Data/Readme.txt/below"));
    EXPECT_FALSE(Platform::CreateDirectories(Root() + "/Data/notes.md"));
}

TEST_F(FileSystemTest, ReplaceRemoveAndTemporaryNames)
{
    const std::string temporary = Platform::TemporaryNameBeside(Root() + "/data/readme.TXT");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The prefix is the resolved path, which puts the temporary file in the same folder as its
    // target, under the target's true name.
    EXPECT_EQ(temporary.rfind(Root() + "/Data/Readme.txt.", 0), 0u);
    EXPECT_EQ(temporary.substr(temporary.size() - 4), ".tmp");
    std::ofstream(temporary) << "new";
    // The target is found by its name on disk, so the new contents land in Readme.txt and no
    // README.txt appears beside it.
    EXPECT_TRUE(Platform::ReplaceFile(temporary, Root() + "/DATA/README.txt"));
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(Contents(m_root / "Data" / "Readme.txt"), "new");
    // With a source that does not exist the call fails and must leave the target as it was.
    EXPECT_FALSE(Platform::ReplaceFile(Root() + "/Data/missing", Root() + "/Data/notes.md"));
    EXPECT_EQ(Contents(m_root / "Data" / "notes.md"), "x");
    EXPECT_TRUE(Platform::RemoveFile(Root() + "/data/NOTES.md"));
    EXPECT_FALSE(Platform::RemoveFile(Root() + "/data/notes.md"));
}

TEST_F(FileSystemTest, MappedViewsShowOnlyBytesTheFileHolds)
{
    // Three blocks of 65536 bytes filled with a, b and c, so a byte read through a view tells
    // which block it came from.
    std::string contents(3 * 65536, '\0');
    for (std::size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>(i / 65536 + 'a');
    std::ofstream(m_root / "pack.bin", std::ios::binary) << contents;
    Platform::File file;
    ASSERT_TRUE(file.Open(Root() + "/pack.bin", Platform::FileAccess::Read, Platform::FileMode::OpenExisting,
                          Platform::FileShare::Read));

    const std::uint32_t page = Platform::AllocationGranularity();
    EXPECT_EQ(page, static_cast<std::uint32_t>(::sysconf(_SC_PAGESIZE)));
    // The granularity decides which offsets a view may start at. Raising it from the page size
    // makes the offsets below multiples of a fixed number, whatever page size the machine has.
    Platform::SetAllocationGranularity(65536);
    EXPECT_EQ(Platform::AllocationGranularity(), 65536u);

    // Starts at the second block and runs ten bytes into the third, so its first byte is b and its
    // last, at 65545, is c. The length need not be a multiple of the granularity, but the same
    // length has to be given when unmapping.
    const std::uint8_t* view = Platform::MapView(file, 65536, 65536 + 10);
    ASSERT_NE(view, nullptr);
    file.Close();  // the view outlives the file
    EXPECT_EQ(view[0], 'b');
    EXPECT_EQ(view[65536 + 9], 'c');
    Platform::UnmapView(view, 65536 + 10);

    ASSERT_TRUE(file.Open(Root() + "/pack.bin", Platform::FileAccess::Read, Platform::FileMode::OpenExisting,
                          Platform::FileShare::Read));
    const std::uint8_t* last = Platform::MapView(file, 2 * 65536, 65536);  // up to the last byte
    EXPECT_NE(last, nullptr);
    Platform::UnmapView(last, 65536);
    struct Case {
        std::uint64_t offset;
        std::size_t length;
    };
    // In turn: one byte past the end, a start past the end, no length, an offset that is no
    // multiple of 65536, and a sum that overflows. In the last, 0xFFFFFFFFFFFF0000 plus 0x20000
    // wraps round to 65536, which would look like an end inside the file if the two were simply
    // added.
    for (const Case c : {Case{2 * 65536, 65536 + 1}, Case{4 * 65536, 1}, Case{0, 0}, Case{100, 10},
                         Case{0xFFFFFFFFFFFF0000ull, 0x20000}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(Platform::MapView(file, c.offset, c.length), nullptr);
    }
    // Zero brings back the system's page size. The setting is shared by the process, so leaving
    // 65536 in place would reach other tests.
    Platform::SetAllocationGranularity(0);
    EXPECT_EQ(Platform::AllocationGranularity(), page);
    file.Close();
    EXPECT_EQ(Platform::MapView(file, 0, 1), nullptr);
}

TEST_F(FileSystemTest, ReadAtLeavesThePositionAlone)
{
    std::ofstream(m_root / "region.bin", std::ios::binary) << "0123456789";
    Platform::File file;
    ASSERT_TRUE(file.Open(Root() + "/region.bin", Platform::FileAccess::Read, Platform::FileMode::OpenExisting,
                          Platform::FileShare::Read));
    char bytes[8] = {};
    // The later read starts at byte 0 and returns 012, which proves that this one did not move the
    // position.
    EXPECT_EQ(file.ReadAt(6, bytes, 8), 4);  // only four bytes are left there
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_EQ(file.Read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), "012");
    // Past the end the answer is 0, nothing to read, while the closed file below answers -1.
    EXPECT_EQ(file.ReadAt(20, bytes, 1), 0);
    file.Close();
    EXPECT_EQ(file.ReadAt(0, bytes, 1), -1);
}

TEST_F(FileSystemTest, AViewOfAShortenedFileReadsZerosInsteadOfFaulting)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const fs::path path = m_root / "shrinks.bin";
    std::ofstream(path, std::ios::binary) << std::string(4 * page, 'x');
    Platform::File file;
    ASSERT_TRUE(file.Open(path.string(), Platform::FileAccess::Read, Platform::FileMode::OpenExisting,
                          Platform::FileShare::Read));
    const std::uint8_t* view = Platform::MapView(file, 0, 4 * page);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[4 * page - 1], 'x');

    // Leaves one and a half of the four mapped pages in the file. Touching a page that lies wholly
    // past the end raises a bus error, which the layer has to turn into zeros.
    fs::resize_file(path, page + page / 2);
    // The counter runs on for the whole process, so the test compares differences and not totals.
    const std::uint64_t faults = Platform::ViewFaultCount();
    // Copying the view touches all four pages, which brings on the faults the next checks count.
    const std::string seen(reinterpret_cast<const char*>(view), 4 * page);
    EXPECT_EQ(seen, std::string(page + page / 2, 'x') + std::string(2 * page + page / 2, '\0'));
    // The page cut in half still belongs to the file; the two after it fault once each.
    EXPECT_EQ(Platform::ViewFaultCount() - faults, 2u);
    // The last page has been replaced by zeros already, so reading it again adds no fault.
    EXPECT_EQ(view[3 * page], 0);
    EXPECT_EQ(Platform::ViewFaultCount() - faults, 2u);
    Platform::UnmapView(view, 4 * page);
}

TEST_F(FileSystemTest, ABusErrorOutsideEveryViewStillEndsTheProgram)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const fs::path path = m_root / "short.bin";
    std::ofstream(path, std::ios::binary) << "x";
    Platform::File file;
    ASSERT_TRUE(file.Open(path.string(), Platform::FileAccess::Read, Platform::FileMode::OpenExisting,
                          Platform::FileShare::Read));
    // A view of the layer stays open during the fault below, so its handling has to tell addresses
    // inside its views from others instead of taking every bus error as its own.
    const std::uint8_t* view = Platform::MapView(file, 0, 1);
    ASSERT_NE(view, nullptr);
    // A mapping made around the layer, a page past the file's end.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Mapping two pages of a one-byte file succeeds; the error comes only when the second page is
    // read.
    void* outside = ::mmap(nullptr, 2 * page, PROT_READ, MAP_SHARED, descriptor, 0);
    ASSERT_NE(outside, MAP_FAILED);
    // The read happens in a child process, so its death does not end the test run. The volatile
    // access keeps the read from being optimized away.
    EXPECT_DEATH(std::printf("%d", static_cast<volatile const char*>(outside)[page]), "");
    ::munmap(outside, 2 * page);
    ::close(descriptor);
    Platform::UnmapView(view, 1);
}

} // namespace
