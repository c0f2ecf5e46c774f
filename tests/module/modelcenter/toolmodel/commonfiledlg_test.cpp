// The tools' common file dialog: its defaults, the filter order and the 256-byte filter block,
// confirmed and cancelled dialogs, long and outside paths, and cutting the path after a folder word.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../uimodel/uitool_fixture.h"
#include "module/modelcenter/toolmodel/commonfiledlg.h"
#include "platform/dialog.h"
#include "platform/memory_dialog.h"

namespace {

// Runs the real dialog class over a scripted backend, which answers from a queue and keeps each
// request for inspection. Files are written below the test's data folder, because the dialog
// checks the chosen path itself.
class CommonFileDlgTest : public ToolUITest {
protected:
    void SetUp() override
    {
        ToolUITest::SetUp();
        auto owned = std::make_unique<Platform::ScriptedDialogBackend>();
        // Borrowed pointer, taken before ownership moves; it is not valid after TearDown replaces
        // the backend.
        scripted = owned.get();
        Platform::InstallDialogBackend(std::move(owned));
        data->Write("Skel/human/body.skel", "s");
    }
    void TearDown() override
    {
        Platform::InstallDialogBackend(nullptr);
        ToolUITest::TearDown();
    }
    Platform::ScriptedDialogBackend* scripted = nullptr;
};

TEST_F(CommonFileDlgTest, DefaultsAndFilterOrder)
{
    CCommonFileDlg dialog;
    EXPECT_EQ(dialog.m_strTitle, "File open");
    EXPECT_EQ(dialog.GetFolder(), data->Root());
    EXPECT_EQ(dialog.m_nMode, 1);
    ASSERT_EQ(dialog.GetFilters().size(), 1u);
    EXPECT_EQ(dialog.GetFilters()[0], CCommonFileDlg::Filter("All Files(*.*)", "*.*"));

    dialog.AddFilter("A", "*.a");
    dialog.AddFilter("B", "*.b");
    dialog.AddFilter("C", "*.c");
    // The filter added last stands first and the all-files entry last. The length is given because
    // the text contains NULs: three filters of 6 bytes, then 15 and 4 for the all-files entry and
    // 1 closing NUL make 38.
    EXPECT_EQ(dialog.BuildFilterBlock(), std::string("C\0*.c\0B\0*.b\0A\0*.a\0All Files(*.*)\0*.*\0\0", 38));
    dialog.ResetFilters();
    EXPECT_EQ(dialog.GetFilters().size(), 1u);
}

TEST_F(CommonFileDlgTest, FilterBlockEndsAtWhatDoesNotFit)
{
    struct Case {
        const char* name;
        // "First" means first in the block, which is the filter added last. The numbers are text
        // lengths without the NUL after each.
        std::size_t first, firstPattern, second, secondPattern;
        std::size_t blockSize;  // before the closing NUL
    };
    // A first filter of d + 1 + p + 1 bytes leaves the second 255 - position for its description
    // and 254 - position - description for its pattern.
    const Case cases[] = {
        {"both fit, then the all-files entry", 10, 10, 100, 100, 22 + 202 + 19},
        {"description exactly fits", 100, 100, 53, 0, 202 + 54 - 1 + 1},
        {"description one too long", 100, 100, 54, 0, 202},
        {"pattern exactly fits", 100, 100, 20, 32, 202 + 21 + 33},
        {"pattern one too long", 100, 100, 20, 33, 202 + 21},
        {"first description too long", 256, 1, 1, 1, 0},
        {"first pattern too long", 200, 55, 1, 1, 201},
    };
    // With both fitting, 11 + 11 bytes are followed by 101 + 101 and the all-files entry's 19, so
    // 243 before the closing NUL. A text that does not fit ends the block there, and nothing after
    // it is written, not even a shorter text.
    for (const Case& c : cases) {
        CCommonFileDlg dialog;
        dialog.ResetFilters();
        // The block runs from the newest filter to the oldest, so the second one has to be added
        // first.
        dialog.AddFilter(std::string(c.second, 'd'), std::string(c.secondPattern, 'p'));
        dialog.AddFilter(std::string(c.first, 'D'), std::string(c.firstPattern, 'P'));
        // The all-files entry follows last when nothing ended the block.
        const std::string block = dialog.BuildFilterBlock();
        ASSERT_EQ(block.size(), c.blockSize + 1) << c.name;
        EXPECT_EQ(block.back(), '\0') << c.name;
        std::string expected;
        // The limit is signed because it can fall below zero. A 53-byte description at position
        // 202 leaves 254 - 202 - 53 = -1 for its pattern, so even an empty pattern does not fit;
        // an unsigned comparison would let it through.
        const auto fits = [](std::size_t size, long limit) { return static_cast<long>(size) <= limit; };
        if (fits(c.first, 255)) {
            expected = std::string(c.first, 'D') + '\0';
            if (fits(c.firstPattern, 254 - static_cast<long>(c.first))) {
                expected += std::string(c.firstPattern, 'P') + '\0';
                const long at = static_cast<long>(expected.size());
                if (fits(c.second, 255 - at)) {
                    expected += std::string(c.second, 'd') + '\0';
                    if (fits(c.secondPattern, 254 - at - static_cast<long>(c.second)))
                        expected += std::string(c.secondPattern, 'p') + '\0';
                }
            }
        }
        // Compares the part built from the two filters. In the first case the all-files entry
        // follows it, and there the size check above accounts for the remaining bytes.
        EXPECT_EQ(block.substr(0, expected.size()), expected) << c.name;
    }
}

TEST_F(CommonFileDlgTest, ConfirmedCancelledLongAndOutsidePaths)
{
    const std::string chosen = data->Root() + "Skel/human/body.skel";
    scripted->QueueFile(chosen);
    CCommonFileDlg dialog;
    dialog.m_strTitle = "Skeleton File Select";
    dialog.SetFolder("Skel\\");
    dialog.AddFilter("Skeleton Files(*.skel)", "*.skel");
    ASSERT_TRUE(dialog.DoModal());
    // After a confirmed dialog GetFolder no longer gives the folder that was set but the full path
    // of the chosen file.
    EXPECT_EQ(dialog.GetFolder(), chosen);
    const Platform::FileRequest& request = scripted->FileRequests().at(0);
    EXPECT_EQ(request.title, "Skeleton File Select");
    EXPECT_EQ(request.folder, data->Root() + "Skel\\");
    EXPECT_FALSE(request.save);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].first, "Skeleton Files(*.skel)");
    EXPECT_EQ(request.filters[1].second, "*.*");
    // The folder word is found whatever its case and whichever slash is used. When it does not
    // occur, as with "anim\", the whole path comes back.
    EXPECT_EQ(dialog.GetPathAfter("skel\\"), "human/body.skel");
    EXPECT_EQ(dialog.GetPathAfter("SKEL/"), "human/body.skel");
    EXPECT_EQ(dialog.GetPathAfter("anim\\"), chosen);

    scripted->QueueFile(std::nullopt);
    EXPECT_FALSE(dialog.DoModal());
    // A cancelled dialog leaves the earlier choice in place, and the refusals below must do the
    // same.
    EXPECT_EQ(dialog.GetFolder(), chosen);

    // 260 bytes or more is refused even when the file exists.
    std::string deep = "Skel/";
    // Each round adds two bytes, so a root of ordinary length ends at 252 or 253. The nine bytes
    // of "long.skel" then make 261 or 262, past the limit, while each folder name stays short.
    while ((data->Root() + deep).size() < 252)
        deep += "d/";
    data->Write(deep + "long.skel", "s");
    scripted->QueueFile(data->Root() + deep + "long.skel");
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(dialog.GetFolder(), chosen);

    // Outside the data folder, also through "..": refused with a message box under the title.
    data->Write("../outside-" + std::to_string(::getpid()) + ".skel", "s");
    // The text of this path begins with the data root, so comparing beginnings would accept it;
    // the ".." parts have to be resolved first.
    const std::string outside = data->Root() + "Skel/../../outside-" + std::to_string(::getpid()) + ".skel";
    scripted->QueueFile(outside);
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(dialog.GetFolder(), chosen);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Skeleton File Select: The file " + outside + " lies outside the data folder.");
    std::filesystem::remove(data->Root() + "../outside-" + std::to_string(::getpid()) + ".skel");
}

TEST_F(CommonFileDlgTest, SaveModeTakesANewName)
{
    scripted->QueueFile(data->Root() + "Skel/new.skel");
    CCommonFileDlg dialog;
    // Mode 0 asks for a save dialog and accepts a file that does not exist yet. Mode 1 below
    // opens, and refuses the same missing file.
    dialog.m_nMode = 0;
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_TRUE(scripted->FileRequests().at(0).save);
    scripted->QueueFile(data->Root() + "Skel/new.skel");
    dialog.m_nMode = 1;
    EXPECT_FALSE(dialog.DoModal());
}

TEST_F(CommonFileDlgTest, ARelativeDataPathIsTakenFromTheInstallationRoot)
{
    // The installation root is the data root's folder here; "Skel\" stands in for "Data\".
    kernel.GetPropertyManager()->SetValue("DataPath", "Skel\\");
    // This file exists but lies beside the data path set above, so the refusal further down is due
    // to its place alone.
    data->Write("Anim/walk.anim", "a");
    CCommonFileDlg dialog;
    dialog.SetFolder("human\\");
    scripted->QueueFile(data->Root() + "Skel/human/body.skel");
    ASSERT_TRUE(dialog.DoModal());
    // The request's folder is put together from the installation root, the relative data path and
    // the dialog's own folder.
    EXPECT_EQ(scripted->FileRequests().at(0).folder, data->Root() + "Skel\\human\\");
    scripted->QueueFile(data->Root() + "Anim/walk.anim");
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(dialog.GetFolder(), data->Root() + "Skel/human/body.skel");
}

} // namespace
