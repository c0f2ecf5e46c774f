// The file and colour dialogs of the platform layer: no back end answers cancelled, the scripted
// back end's queued answers and recorded requests, one dialog at a time, and the existence rules
// of open and save requests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/dialog.h"
#include "platform/memory_dialog.h"

namespace {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "talmire-dialog-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
        std::filesystem::create_directories(root + "Skel");
        std::ofstream(root + "Skel/body.skel") << "x";
        auto owned = std::make_unique<Platform::ScriptedDialogBackend>();
        scripted = owned.get();
        Platform::InstallDialogBackend(std::move(owned));
    }
    void TearDown() override
    {
        Platform::InstallDialogBackend(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
    Platform::ScriptedDialogBackend* scripted = nullptr;
};

TEST_F(DialogTest, WithoutBackEndEveryRequestIsCancelled)
{
    Platform::InstallDialogBackend(nullptr);
    std::string path = "kept";
    std::uint32_t color = 7;
    EXPECT_FALSE(Platform::ChooseFile({}, path));
    EXPECT_FALSE(Platform::ChooseColor({}, color));
    EXPECT_EQ(path, "kept");
    EXPECT_EQ(color, 7u);
}

TEST_F(DialogTest, ScriptedAnswersComeInOrderAndRequestsAreRecorded)
{
    scripted->QueueColor(0xFF123456u);
    scripted->QueueColor(std::nullopt);
    Platform::ColorRequest request;
    request.color = 0x00ABCDEF;
    std::uint32_t color = 0;
    EXPECT_TRUE(Platform::ChooseColor(request, color));
    EXPECT_EQ(color, 0x00123456u);
    EXPECT_FALSE(Platform::ChooseColor(request, color));
    EXPECT_FALSE(Platform::ChooseColor(request, color));  // queue empty: cancelled
    ASSERT_EQ(scripted->ColorRequests().size(), 3u);
    EXPECT_EQ(scripted->ColorRequests()[0].color, 0x00ABCDEFu);
}

TEST_F(DialogTest, OpenNeedsAnExistingFileSaveAnExistingFolder)
{
    struct Case {
        bool save;
        std::string answer;
        bool chosen;
    };
    const Case cases[] = {
        {false, "Skel/body.skel", true},  {false, "skel/BODY.skel", true}, {false, "Skel/new.skel", false},
        {false, "Skel", false},           {true, "Skel/new.skel", true},   {true, "Nowhere/new.skel", false},
        {true, "Skel/body.skel", true},
    };
    for (const Case& c : cases) {
        scripted->QueueFile(root + c.answer);
        Platform::FileRequest request;
        request.save = c.save;
        std::string path = "kept";
        EXPECT_EQ(Platform::ChooseFile(request, path), c.chosen) << c.answer << " save " << c.save;
        EXPECT_EQ(path, c.chosen ? root + c.answer : "kept") << c.answer;
    }
}

// A back end that asks for another dialog while its own is open.
class NestingBackend final : public Platform::IDialogBackend {
public:
    bool ChooseFile(const Platform::FileRequest&, std::string& path) override
    {
        std::uint32_t color = 0;
        nested = Platform::ChooseColor({}, color);
        path = answer;
        return true;
    }
    bool ChooseColor(const Platform::ColorRequest&, std::uint32_t& color) override
    {
        color = 1;
        return true;
    }
    std::string answer;
    bool nested = true;
};

TEST_F(DialogTest, ARequestWhileOneIsOpenIsCancelled)
{
    auto owned = std::make_unique<NestingBackend>();
    NestingBackend* nesting = owned.get();
    nesting->answer = root + "Skel/body.skel";
    Platform::InstallDialogBackend(std::move(owned));
    std::string path;
    EXPECT_TRUE(Platform::ChooseFile({}, path));
    EXPECT_FALSE(nesting->nested);
    std::uint32_t color = 0;
    EXPECT_TRUE(Platform::ChooseColor({}, color));  // the first one is closed again
}

// The main loop's one-pass entry, lent to the modal dialogs: a pass runs it; without a loan, or
// once it has read the quit message, a pass answers false. A pass may take the loan back.
TEST(DialogPumpTest, PassesRunTheLentEntryUntilItIsTakenBack)
{
    EXPECT_FALSE(Platform::HasDialogPump());
    EXPECT_FALSE(Platform::RunDialogPass());
    int passes = 0;
    Platform::LendDialogPump([&passes] { return ++passes < 3; });
    EXPECT_TRUE(Platform::HasDialogPump());
    EXPECT_TRUE(Platform::RunDialogPass());
    EXPECT_TRUE(Platform::RunDialogPass());
    EXPECT_FALSE(Platform::RunDialogPass()) << "the quit message was read";
    EXPECT_EQ(passes, 3);

    Platform::LendDialogPump([] {
        Platform::LendDialogPump({});
        return true;
    });
    EXPECT_TRUE(Platform::RunDialogPass());
    EXPECT_FALSE(Platform::HasDialogPump());
}

} // namespace
