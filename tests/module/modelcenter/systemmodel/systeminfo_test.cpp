// The system information panel: its paper, the console word that shows and hides it, and the text
// it rebuilds on every tick while shown. The mode holder is checked alongside.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/modelcenter/systemmodel/mode.h"
#include "module/modelcenter/systemmodel/systeminfo.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"

namespace {

// Drives one CSystemInfoModel through Init, the console word and ticks, and checks the paper and
// text messages it posts to the recording kernel. Word and Tick hand the model a message directly
// and return whether it took it. The visible flag ties the two together: the word sets it, and a
// tick posts only while it is on. Entries come from the kernel's system information and the bottom
// edge from its display_height property, so the tests change those to steer the result. The mode
// holder test at the end needs none of this fixture.
class SystemInfoTest : public testing::Test {
protected:
    // The members, the model among them, are already built when this body runs, so the model can
    // only see this height by reading it later, in Init or on a refresh.
    SystemInfoTest() { kernel.GetPropertyManager()->SetValue("display_height", "600"); }

    // Offers the console word with the argument; true when taken.
    bool Word(const std::string& argument)
    {
        // The argument list has one element even for an empty argument, so the model gets an empty
        // string and not an empty list.
        CConsoleCommandMsg command(CSystemInfoModel::kWord, {argument}, std::string(CSystemInfoModel::kWord) + " " + argument);
        return model.OnMessage(&command);
    }
    bool Tick()
    {
        CTimeMsg tick(16, 0, 0);
        return model.OnMessage(&tick);
    }

    // The console is declared before the model and so outlives it. Init registers the word there,
    // and the test looks it up through the console's static instance.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::System::Support::Console::Provider console;
    CSystemInfoModel model;
};

TEST_F(SystemInfoTest, InitMakesAColouredPaperAtTheBottomEdgeAndRegistersTheWord)
{
    EXPECT_EQ(model.GetId(), 4);
    model.Init();
    const auto made = kernel.PostedOf<CPaperMakeMsg>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetCreateKind(), ICreateDollMsg::kPaper);
    EXPECT_EQ(made[0]->GetDollId(), 4u);
    EXPECT_EQ(made[0]->GetParentId(), 0u);
    EXPECT_EQ(made[0]->m_nX, 0);
    // The paper starts with no height at y 600, the bottom of the screen; a refresh while shown
    // moves it up by the height of its text.
    EXPECT_EQ(made[0]->m_nY, 600);
    EXPECT_EQ(made[0]->m_nWidth, 0);
    EXPECT_EQ(made[0]->m_nHeight, 0);
    EXPECT_EQ(made[0]->m_nLayer, 0x70000001);
    EXPECT_EQ(made[0]->m_strImage, "");
    EXPECT_EQ(made[0]->m_nImageWidth, 1);
    EXPECT_EQ(made[0]->m_nImageHeight, 1);
    EXPECT_EQ(made[0]->m_byVisible, 0);
    const auto colour = kernel.PostedOf<CPaperColorMsg>();
    ASSERT_EQ(colour.size(), 1u);
    EXPECT_EQ(colour[0]->GetTarget(), 4u);
    EXPECT_EQ(colour[0]->m_byUse, 1);
    EXPECT_EQ(colour[0]->m_dwColor, 0xA0000000u);
    EXPECT_EQ(kernel.posted.size(), 2u) << "hidden, the first refresh posts nothing";

    // The name is spelled out instead of taken from kWord, so a change of that constant fails
    // here.
    const ConsoleCommandEntry* entry = Framework::System::Support::Console::ICommand::ms_pInstance->Find("systeminformationvisible");
    ASSERT_NE(entry, nullptr);
    // Equal bounds mean the word takes exactly one argument.
    EXPECT_EQ(entry->minimum, 1);
    EXPECT_EQ(entry->maximum, 1);
    EXPECT_EQ(entry->usage, "systeminformationvisible arg0( '0' : hide '1' : show )");
}

TEST_F(SystemInfoTest, OnlyTheSingleCharacter0Hides)
{
    struct Case {
        const char* argument;
        bool visible;
    };
    // The order matters: "2" and the last "" arrive while the panel is hidden and must show it,
    // while "00" and "yes" arrive while it is shown and must still post a visibility message.
    const Case cases[] = {{"1", true}, {"0", false}, {"2", true}, {"00", true}, {"yes", true}, {"0", false}, {"", true}};
    for (const Case& c : cases) {
        kernel.posted.clear();
        EXPECT_TRUE(Word(c.argument)) << c.argument;
        EXPECT_EQ(model.IsVisible(), c.visible) << c.argument;
        const auto visible = kernel.PostedOf<CPaperVisibleMsg>();
        ASSERT_EQ(visible.size(), 1u) << c.argument;
        EXPECT_EQ(visible[0]->GetTarget(), 4u);
        EXPECT_EQ(visible[0]->m_byVisible, c.visible ? 1 : 0) << c.argument;
    }
    // The argument would be valid, so only the differing word can make the model refuse it.
    CConsoleCommandMsg other("camera", {"1"}, "camera 1");
    EXPECT_FALSE(model.OnMessage(&other));
}

TEST_F(SystemInfoTest, FiveEntriesMakeSevenLinesGrowingUpFromTheBottomWhileShown)
{
    // The entries are set out of order on purpose: FPS and Server Time must come first, and the
    // others follow sorted by key.
    for (const char* key : {"b", "FPS", "a", "Server Time", "camera Info"})
        kernel.SetSystemInfo(key, std::string("v") + key);
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(kernel.posted.empty()) << "hidden, ticks post nothing";

    Word("1");
    // Drops what showing the panel posted, so that the counts below belong to a single tick.
    kernel.posted.clear();
    EXPECT_FALSE(Tick()) << "the tick is never taken";
    const auto texts = kernel.PostedOf<Framework::DollStage::Message::Panel::Text>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetPanelId(), 4u);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < texts[0]->m_Lines.size(); ++i) {
        const PanelTextLine& line = texts[0]->m_Lines[i];
        lines.push_back(line.text);
        EXPECT_EQ(line.x, 0);
        // Lines are 16 apart, so the seven lines start at 0 to 96 and fill 112, the height
        // expected below.
        EXPECT_EQ(line.y, static_cast<std::int32_t>(16 * i));
        EXPECT_EQ(line.font, 4);
        EXPECT_EQ(line.color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"SystemInfomation", "----------------", "FPS : vFPS", "Server Time : vServer Time",
                                               "a : va", "b : vb", "camera Info : vcamera Info"}));
    const auto moves = kernel.PostedOf<CPaperMoveMsg>();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->m_nX, 0);
    // The top edge is 488, so the paper ends at 488 + 112 = 600, still on the bottom edge.
    EXPECT_EQ(moves[0]->m_nY, 600 - 112);
    const auto sizes = kernel.PostedOf<CPaperSizeMsg>();
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0]->m_nWidth, 640);
    EXPECT_EQ(sizes[0]->m_nHeight, 112);

    // The screen height is read again on every refresh.
    kernel.GetPropertyManager()->SetValue("display_height", "768");
    kernel.posted.clear();
    Tick();
    ASSERT_EQ(kernel.PostedOf<CPaperMoveMsg>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<CPaperMoveMsg>()[0]->m_nY, 768 - 112);

    // Hiding must also stop the refreshes, so the tick after it posts nothing.
    Word("0");
    kernel.posted.clear();
    Tick();
    EXPECT_TRUE(kernel.posted.empty());
}

TEST(GameModeTest, TheModeStartsNormalAndHoldsWhatIsSet)
{
    using Framework::ModelCenter::IMode;
    {
        // The inner scope ends the provider's life before the last check, which expects its
        // destructor to clear the static instance.
        Framework::ModelCenter::Mode::Provider mode;
        ASSERT_EQ(IMode::ms_pInstance, &mode);
        EXPECT_EQ(mode.GetMode(), IMode::kNormal);
        mode.SetMode(IMode::kMapTool);
        // Reads through the static instance and compares with the plain number, which pins the
        // value of kMapTool as well.
        EXPECT_EQ(IMode::ms_pInstance->GetMode(), 1);
    }
    EXPECT_EQ(IMode::ms_pInstance, nullptr);
}

} // namespace
