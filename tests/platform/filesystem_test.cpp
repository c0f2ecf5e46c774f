#include "platform/filesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "talmire-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "Data" / "Item");
        fs::create_directories(m_root / "Data" / "sub");
        fs::create_directories(m_root / "Data" / ".secret");
        for (const char* file : {"Item/0001.TXT", "Readme.txt", "notes.md", "README", ".hidden.txt", "\xC3\xA9.txt"})
            std::ofstream(m_root / "Data" / file) << "x";
        fs::create_directory_symlink("sub", m_root / "Data" / "link");
    }

    void TearDown() override
    {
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
    const fs::path previous = fs::current_path();
    fs::current_path(m_root);
    EXPECT_EQ(Platform::ResolvePath("data\\item\\0001.txt"), "Data/Item/0001.TXT");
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
        for (const auto& entry : Listed(Root() + pattern))
            EXPECT_NE(entry.first[0], '.');
    }
    EXPECT_TRUE(Listed(Root() + "/Data/.*").empty());
}

TEST_F(FileSystemTest, ListDirectoryWithoutFolderUsesTheCurrentFolder)
{
    const fs::path previous = fs::current_path();
    fs::current_path(m_root / "Data" / "Item");
    EXPECT_EQ(Listed("*.txt"), (std::vector<std::pair<std::string, bool>>{{"0001.TXT", false}}));
    fs::current_path(previous);
}

} // namespace
