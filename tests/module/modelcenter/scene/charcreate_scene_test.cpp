// The character creation scene: the name rules and the filter switch, the request's bytes, the
// turning, the start place, the answers and the classes' stage settings.

#include <gmock/gmock.h>

#include "module/dollstage/message/dollcommand.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/gamehandler/fillter.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/scene/stage.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/ui/control/edit.h"
#include "module/ui/window.h"
#include "scene_fixture.h"

namespace {

using namespace SceneTesting;

// Holds a scene that has already been entered and has run its pre-load tick, so a test starts at
// the point where commands are taken. Messages go straight to OnMessage; what the scene does in
// return is read from sender (packets), windows->kernel (posted messages and printed lines) and
// the modal.
class CharCreateSceneTest : public SceneTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the scene and goes down after it, so that the scene is
        // entered and destroyed while the recorders and windows it works with still exist.
        SceneTest::SetUp();
        scene = std::make_unique<CCharCreateScene2>();
        scene->Enter();
        // The first tick ends the pre-load and starts the fade-in.
        CTimeMsg first = Tick(16);
        // The scene uses the tick but reports it as not taken, so the result is false here.
        EXPECT_FALSE(Offer(first));
    }
    // The words the console knows that begin with the prefix.
    std::vector<std::string> Words(const std::string& prefix) const
    {
        std::vector<std::string> words;
        windows->kernel.GetCommandFilter()->Complete(prefix, words);
        return words;
    }
    void TearDown() override
    {
        scene.reset();
        SceneTest::TearDown();
    }

    // The result is the scene's own answer whether it took the message. A refused request is also
    // taken, so true says nothing about success; the tests look at the packet count and the box
    // for that.
    bool Offer(Framework::System::IMessage& message) { return scene->OnMessage(&message); }
    bool Offer(const std::unique_ptr<CReceivePacketMsg>& message) { return scene->OnMessage(message.get()); }
    bool Ask(const std::string& name)
    {
        CCreateCharInAccountMsg ask(name);
        return Offer(ask);
    }
    bool Filter(const std::string& argument)
    {
        // The console message carries the argument twice, split into a list and as part of the
        // whole typed line.
        CConsoleCommandMsg filter("filter", {argument}, "filter " + argument);
        return Offer(filter);
    }
    // Needs a modal to exist, since the pointer is used unchecked; the text is that of the latest
    // box.
    std::string BoxText() const { return windows->modals.GetModal()->GetText(); }

    // Constructed with the fixture, before SetUp makes the scene that adds its word, and destroyed
    // after the scene is gone.
    Framework::System::Support::Console::Command::Provider commands;
    std::unique_ptr<CCharCreateScene2> scene;
};

TEST_F(CharCreateSceneTest, NameRulesCountASyllableTwoAndRefuseAnythingButSyllablesLettersAndDigits)
{
    struct Case {
        const char* name;
        bool allowed;
        std::uint32_t width;
    };
    // An allowed name reports its width: two syllables are six bytes but count 2 + 2 = 4, the same
    // as "Ab12". A refused name reports 0. The empty name is allowed with width 0, so refusing it
    // is left to the caller, as the create command does.
    const Case cases[] = {
        {"Abc", true, 3},
        {"Ab12", true, 4},
        {"\xEA\xB0\x80\xED\x9E\xA3", true, 4},  // U+AC00 and U+D7A3: two syllables
        {"Ab c", false, 0},
        {"Ab.c", false, 0},
        {"\xE3\x81\x82zz", false, 0},          // a kana
        {"\xEA\xB0", false, 0},                 // a cut syllable
        {"\xC3\xA9zzz", false, 0},              // a Latin letter with accent
        {"", true, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so that a call which leaves the width unset fails,
        // also in the cases that expect 0.
        std::uint32_t width = 99;
        EXPECT_EQ(CCharCreateScene2::IsAllowedName(c.name, width), c.allowed) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
    }
}

// "Abc" has width 3 and is refused while the filter is on; width 4 passes in the forbidden word
// test below.
TEST_F(CharCreateSceneTest, AShortNameIsRefusedWhileTheFilterIsOnAndSentAfterItIsOff)
{
    // The word is registered while the scene is entered; the last scene test here checks that
    // Leave takes it away again.
    EXPECT_THAT(Words("filt"), testing::ElementsAre("filter"));
    EXPECT_TRUE(Ask("Abc"));
    EXPECT_EQ(sender->Count(), 0u);
    EXPECT_EQ(windows->modals.GetModal()->GetKind(), Framework::GameHandler::IModal::kError);
    EXPECT_TRUE(Filter("0"));
    EXPECT_FALSE(scene->IsFilterOn());
    EXPECT_TRUE(Ask("Abc"));
    ASSERT_EQ(sender->Count(), 1u);
    EXPECT_TRUE(scene->IsWaiting());
    // One request may be open at a time. The second one is taken but not sent, so the count stays
    // at 1 and a console line tells why.
    EXPECT_TRUE(Ask("Other"));
    EXPECT_EQ(sender->Count(), 1u);
    EXPECT_EQ(windows->kernel.printed.back(), "Already Wait for Creating Character!!");
    EXPECT_TRUE(Filter("1"));
    EXPECT_TRUE(scene->IsFilterOn());
    // The filter was just switched on, so an argument that is merely ignored would leave it on and
    // fail the next check.
    EXPECT_TRUE(Filter("yes"));
    EXPECT_FALSE(scene->IsFilterOn()) << "only \"1\" turns it on";
}

TEST_F(CharCreateSceneTest, TheRequestCarriesTheWholeNameTheStartPlaceAndTheClass)
{
    // With the filter off, the name's length against the field is what decides here.
    Filter("0");
    // The same message type carries the window's commands, told apart by the first number: 6 picks
    // class 2 and 11 picks the start place that arrives as 7 in the packet.
    CCreateCharMsg classTwo(6, 0);
    EXPECT_TRUE(Offer(classTwo));
    EXPECT_EQ(scene->GetShownClass(), 2);
    CCreateCharMsg place(11, 0);
    EXPECT_TRUE(Offer(place));
    EXPECT_TRUE(Ask(std::string(24, 'n')));
    ASSERT_EQ(sender->Count(), 1u);
    const std::vector<std::uint8_t> bytes = sender->Bytes(0);
    // 16 header bytes, 25 for the name field, then one byte each for the start place, the class
    // and a last zero: 16 + 25 + 3 = 44. The size is asserted first because the checks below index
    // into the bytes.
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(Network::PacketHeader::GetOpcode(sender->Packet(0)), 0x03020000u);
    // Read as a C string, so it ends at the first zero byte; with 24 letters from offset 16 that
    // is byte 40, which the next check looks at on its own.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 16)), std::string(24, 'n'));
    EXPECT_EQ(bytes[40], 0) << "the field ends in a zero byte";
    EXPECT_EQ(bytes[41], 7);
    EXPECT_EQ(bytes[42], 2);
    EXPECT_EQ(bytes[43], 0);
}

// The limit counts bytes, not width. 25 letters are one byte over the 24 that the request test
// sends, and nine syllables are refused although their width is just 18.
TEST_F(CharCreateSceneTest, ANameLongerThanTheFieldIsRefusedWithTheBoxNeverCut)
{
    // Nine syllables are 27 bytes: one more than the field holds, whether the filter is on or off.
    std::string syllables;
    for (int i = 0; i < 9; ++i)
        syllables += "\xEA\xB0\x80";
    for (const char* filter : {"1", "0"}) {
        Filter(filter);
        for (const std::string& name : {std::string(25, 'n'), syllables}) {
            EXPECT_TRUE(Ask(name));
            // The sender is not emptied between the rounds, so 0 holds for the four requests
            // together.
            EXPECT_EQ(sender->Count(), 0u) << name;
            EXPECT_EQ(BoxText(), "0:30:3") << name;
        }
    }
}

TEST_F(CharCreateSceneTest, TheFilterRefusesAForbiddenWordWithItInTheText)
{
    // Takes effect by existing, without being handed to the scene, so it must live until the last
    // request. A word of the first list is found inside a longer name; the word of the second list
    // is tried as the entire name.
    Framework::GameHandler::Fillter::CreateName filter({"bad"}, {"Whole"});
    EXPECT_TRUE(Ask("Abadname"));
    EXPECT_EQ(BoxText(), "0:30:2bad") << "the numbered text has no \"%s\": the word follows it";
    EXPECT_TRUE(Ask("Whole"));
    EXPECT_EQ(BoxText(), "0:30:2Whole");
    EXPECT_EQ(sender->Count(), 0u);
    EXPECT_TRUE(Ask("\xEA\xB0\x80\xED\x9E\xA3"));
    EXPECT_EQ(sender->Count(), 1u) << "two syllables pass";
}

TEST_F(CharCreateSceneTest, TurningLeftForASecondAddsTwoToTheFacing)
{
    CCreateCharMsg left(2, 0);
    EXPECT_TRUE(Offer(left));
    // Action 13 is a step whose second number is the elapsed milliseconds. Ten steps of 100 ms at
    // 2 per second take the facing from 2 to 4, and the value is not wrapped back to 0.
    for (int i = 0; i < 10; ++i) {
        CCreateCharMsg step(13, 100);
        EXPECT_FALSE(Offer(step));
    }
    EXPECT_NEAR(scene->GetFacing(), 4.0f, 1e-4f);
    // Action 12 ends the turning, so the 500 ms step after it changes nothing. The same step
    // offered again after a right turn takes 1 off: 4 - 1 = 3.
    CCreateCharMsg stop(12, 0);
    EXPECT_FALSE(Offer(stop));
    CCreateCharMsg step(13, 500);
    Offer(step);
    EXPECT_NEAR(scene->GetFacing(), 4.0f, 1e-4f) << "still: no turn";
    CCreateCharMsg right(3, 0);
    Offer(right);
    Offer(step);
    EXPECT_NEAR(scene->GetFacing(), 3.0f, 1e-4f);
    // Selecting the shown class again resets the facing and keeps the doll.
    const std::uint32_t doll = scene->GetStage().GetDollId();
    CCreateCharMsg same(4, 0);
    Offer(same);
    EXPECT_FLOAT_EQ(scene->GetFacing(), 2.0f);
    EXPECT_EQ(scene->GetStage().GetDollId(), doll);
}

// The facing value is a yaw in quarter turns, as every doll of the game faces its yaw: 0 looks
// along -z, 2 (the facing the doll starts with) along +z, 3 along +x.
TEST_F(CharCreateSceneTest, TheClassDollFacesTheYawOfItsFacingValue)
{
    // Every create message shares its type: the human doll's is told by its class.
    std::vector<const CCreateHumanDollMsg*> created;
    for (const auto& message : windows->kernel.posted)
        if (const auto* human = dynamic_cast<const CCreateHumanDollMsg*>(message.get()))
            created.push_back(human);
    // Entering the scene has created exactly one human doll, and its facing of 2 must come out as
    // +z, the pair (0, 1).
    ASSERT_EQ(created.size(), 1u);
    EXPECT_NEAR(created[0]->m_fDirection[0], 0.0f, 1e-5f);
    EXPECT_NEAR(created[0]->m_fDirection[1], 1.0f, 1e-5f);

    // The direction the last replay places the doll with, after turning for the milliseconds.
    const auto placed = [this](std::uint32_t action, std::uint32_t elapsed) {
        CCreateCharMsg turn(action, 0);
        Offer(turn);
        CCreateCharMsg step(13, elapsed);
        Offer(step);
        // No unit direction has this value, so the comparison fails if no position command was
        // ever posted.
        Platform::Vector2 direction{-9.0f, -9.0f};
        // Goes through the batches posted since the test began and overwrites as it goes, so the
        // last position command wins.
        for (const CDollCommandMsg* batch : windows->kernel.PostedOf<CDollCommandMsg>())
            for (const auto& command : batch->GetCommands())
                if (command->GetType() == TDoll::kSetPosition) {
                    const auto& place = static_cast<const TDoll::CSetPositionCmd&>(*command);
                    direction = {place.directionX, place.directionZ};
                }
        return direction;
    };
    struct Case {
        std::uint32_t action;  // 2 left, 3 right
        std::uint32_t elapsed;
        float facing;
        Platform::Vector2 direction;
    };
    // The cases build on each other: 2 + 1 = 3, then 3 + 1 = 4, then 1500 ms to the right, 4 - 3 =
    // 1. The directions follow (-sin, -cos) of the facing times 90 degrees, so 3 gives (1, 0) and
    // 1 gives (-1, 0). Reordering the cases breaks the numbers.
    const Case cases[] = {{2, 500, 3.0f, {1.0f, 0.0f}}, {2, 500, 4.0f, {0.0f, -1.0f}}, {3, 1500, 1.0f, {-1.0f, 0.0f}}};
    for (const Case& c : cases) {
        const Platform::Vector2 direction = placed(c.action, c.elapsed);
        EXPECT_NEAR(scene->GetFacing(), c.facing, 1e-4f);
        EXPECT_NEAR(direction.x, c.direction.x, 1e-4f) << c.facing;
        EXPECT_NEAR(direction.y, c.direction.y, 1e-4f) << c.facing;
    }
}

TEST_F(CharCreateSceneTest, AnswersEndTheWaitWithTheirTextOrFadeOutToTheSelection)
{
    struct Case {
        std::int32_t result;
        std::string text;
    };
    // -5 has no text of its own. It stands last so that an empty box also shows that the text of
    // -12 did not stay behind.
    const Case cases[] = {{-1, "0:30:6"}, {-2, "0:30:7"}, {-3, "0:30:8"}, {-11, "0:30:9"}, {-12, "0:30:10"}, {-5, ""}};
    Filter("0");
    for (const Case& c : cases) {
        // An answer counts only while a request is open, so each round needs a new one; this works
        // because the previous answer ended the wait.
        EXPECT_TRUE(Ask("Name"));
        EXPECT_TRUE(Offer(Result(0x03020001, c.result)));
        EXPECT_FALSE(scene->IsWaiting());
        EXPECT_EQ(BoxText(), c.text) << c.result;
    }
    // No request is open now. The answer is still taken, but it merely prints a line and starts no
    // fade-out.
    EXPECT_TRUE(Offer(Result(0x03020001, 0)));
    EXPECT_EQ(windows->kernel.printed.back(), "Not Wait For Creating Character!!");
    EXPECT_TRUE(Ask("Name"));
    EXPECT_TRUE(Offer(Result(0x03020001, 0)));
    EXPECT_EQ(windows->kernel.printed.back(), "Create Character OK!!");
    // Two seconds of ticks let the fade-out end; the ticks after its end must not post the scene
    // change again, hence exactly one message.
    for (int i = 0; i < 20; ++i) {
        CTimeMsg tick = Tick(100);
        Offer(tick);
    }
    EXPECT_EQ(windows->kernel.PostedOf<Model::Message::Scene::CharSelect>().size(), 1u);
}

TEST_F(CharCreateSceneTest, CreateReadsTheNameFieldAndAnEmptyOneOpensTheErrorBox)
{
    // Creation has two stages: action 1 reads the name field and posts the name as a
    // CCreateCharInAccountMsg, and that message, which Ask offers directly, leads to the packet.
    // An empty field stops at the first stage with the error box.
    CCreateCharMsg create(1, 0);
    EXPECT_TRUE(Offer(create));
    EXPECT_EQ(BoxText(), "0:30:1");
    EXPECT_TRUE(windows->kernel.PostedOf<CCreateCharInAccountMsg>().empty());
    Framework::UI::IUIHandler* handler = windows->Registry().Find(16);
    ASSERT_NE(handler, nullptr);
    // FindByName must find the field, as its result is used unchecked; the cast gives null if the
    // control is no edit field.
    auto* edit = dynamic_cast<Framework::UI::Control::Edit*>(handler->GetWindow()->FindByName("edit_text")->GetControl());
    ASSERT_NE(edit, nullptr);
    edit->SetText("Keeper");
    EXPECT_TRUE(Offer(create));
    ASSERT_EQ(windows->kernel.PostedOf<CCreateCharInAccountMsg>().size(), 1u);
    EXPECT_EQ(windows->kernel.PostedOf<CCreateCharInAccountMsg>()[0]->m_strName, "Keeper");
    scene->Leave();
    EXPECT_EQ(windows->Registry().Find(16), nullptr);
    EXPECT_EQ(scene->GetStage().GetDoll(), nullptr);
    EXPECT_TRUE(Words("filt").empty()) << "the word goes with the scene";
}

// Ten of the fifteen lines are used. The count leaves out the position line with one value, the
// class the table lacks, the unknown word, the stand line without a value and the commented line.
TEST(StageSettingsTest, LinesSetTheirClassesFieldsAndSkipTheRest)
{
    // The table decides which classes exist: lines fill the entries already there and add none, so
    // the size is still 2 after the line for class 9.
    SceneStage::Table table{{0, {}}, {3, {}}};
    // The class is the low byte of the first number: 259 = 256 + 3 sets class 3. Quotes keep a
    // value with a space together.
    const std::vector<std::string> lines = {
        "stand 0 1.5",
        "stand_special 259 7",  // class 3 by its low byte
        "position 0 12.5 -4",
        "position 3 1",         // too few values: kept
        "cameratarget 0 1 2 3",
        "mapindex 3 42",
        "skeleton 0 \"hero bones.skel\"",
        "stand_anim 0 idle",
        "stand_special_anim 0 wave",
        "mesh 0 body",
        "mesh 0 head",
        "scale 9 2",            // no such class
        "unknown 0 1",
        "stand 0",              // too few tokens
        "// stand 0 9",
    };
    EXPECT_EQ(SceneStage::ReadLines(lines, table, true), 10u);
    const SceneStage::Entry& zero = table.at(0);
    EXPECT_FLOAT_EQ(zero.stand, 1.5f);
    EXPECT_FLOAT_EQ(zero.x, 12.5f);
    EXPECT_FLOAT_EQ(zero.y, -4.0f);
    EXPECT_FLOAT_EQ(zero.target[2], 3.0f);
    EXPECT_EQ(zero.skeleton, "hero bones.skel");
    EXPECT_EQ(zero.standAnim, "idle");
    EXPECT_EQ(zero.specialAnim, "wave");
    // Mesh lines add to a list in their order, where the other settings replace one value.
    EXPECT_THAT(zero.meshes, testing::ElementsAre("body", "head"));
    const SceneStage::Entry& three = table.at(3);
    EXPECT_FLOAT_EQ(three.special, 7.0f);
    EXPECT_EQ(three.mapIndex, 42);
    // A position line with one value too few writes nothing at all; a partial write would have
    // left 1 here.
    EXPECT_FLOAT_EQ(three.x, 0.0f);
    EXPECT_FLOAT_EQ(three.scale, 1.0f);
    EXPECT_EQ(table.size(), 2u);

    // The last argument says whether mesh lines are accepted; without it the same line is skipped
    // and not counted.
    SceneStage::Table selection{{0, {}}};
    EXPECT_EQ(SceneStage::ReadLines({"mesh 0 body"}, selection, false), 0u) << "the selection has no meshes";
}

} // namespace
