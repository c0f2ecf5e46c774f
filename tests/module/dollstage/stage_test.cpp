// The doll stage: its construct's creation and destruction orders, the message walk over its
// takers, its console word and property, and the frame step.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/handler.h"
#include "module/dollstage/dollstage.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "stage_doubles.h"

namespace {

using namespace StageDoubles;
using Framework::DollStage::Sketch::CSketchBook;

// Runs the stage against logged doubles that all write into one log, so the order of calls between
// different objects can be compared as one list. Tests make the stage themselves, as some need its
// creation lines or the state before it.
class DollStageTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<RecordingKernel>();
        console = std::make_unique<Framework::System::Support::Console::Provider>();
        renderer = std::make_unique<LoggedRenderer>(log);
    }

    void TearDown() override
    {
        // The stage goes first: its singletons write into the log as they die, and it uses the
        // renderer, the console and the kernel, which are freed after it in the reverse order of
        // SetUp.
        stage.reset();
        renderer.reset();
        console.reset();
        kernel.reset();
        PlatformTest::TearDown();
    }

    // For tests that look at calls and not at creation, whose lines are cleared away. It also
    // fills the taker pointers in parts, which are valid as long as the stage lives.
    void MakeStage()
    {
        stage.reset(CreateDollStage(&parts));
        ASSERT_NE(stage, nullptr);
        log.clear();
    }

    std::string Property(const std::string& key) const { return kernel->GetPropertyManager()->GetValue(key); }

    static bool Registered(const std::string& word)
    {
        // Asks the console's own registry, which belongs to the fixture and so can still be asked
        // after the stage is gone.
        return Framework::System::Support::Console::ICommand::ms_pInstance->Find(word) != nullptr;
    }

    // The line of the log that starts with the prefix; empty when none does.
    std::string LineOf(const std::string& prefix) const
    {
        // Searching backwards from position 0 can match at the very start and nowhere else, which
        // makes this a test for the prefix.
        const auto line = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        return line != log.end() ? *line : std::string();
    }

    // Declared before the parts and the renderer, which keep references to it, so it is also
    // destroyed after them.
    CallLog log;
    LoggedParts parts{log};
    std::unique_ptr<RecordingKernel> kernel;
    std::unique_ptr<Framework::System::Support::Console::Provider> console;
    std::unique_ptr<LoggedRenderer> renderer;
    std::unique_ptr<IDollStage> stage;
};

TEST_F(DollStageTest, ConstructMakesTheSingletonsInOrderAndPublishesItselfLast)
{
    // Made directly, because MakeStage would clear the creation lines. None of the expected lines
    // ends in "(construct published)", which proves that the construct's pointer was still null
    // while each singleton was made. The environment, the mouse and the camera are initialised
    // right after their creation, before the next one is made.
    stage.reset(CreateDollStage(&parts));
    EXPECT_EQ(log, (CallLog{"create effect factory", "create effects", "create effect reference", "create effect units",
                            "create anim descs", "create doll factory", "create dolls", "create doll registry",
                            "create linked bodies", "create panel units", "create environment", "init environment",
                            "create mouse", "init mouse", "create camera", "init camera", "create image strings",
                            "create image table", "create anim cache"}));
    EXPECT_NE(Framework::DollStage::IConstruct::ms_pInstance, nullptr);
    EXPECT_NE(CSketchBook::ms_pInstance, nullptr);

    log.clear();
    // The order is not the reverse of creation, so it is spelled out in full. A line would carry
    // "(construct published)" if the pointer were still set and "(no registry)" if the sketch book
    // had gone too early.
    stage.reset();
    // Every singleton goes after the construct's pointer is cleared and before the registry.
    EXPECT_EQ(log, (CallLog{"destroy anim cache", "destroy environment", "destroy effect reference",
                            "destroy effect units", "destroy effect factory", "destroy effects", "destroy linked bodies",
                            "destroy doll registry", "destroy dolls", "destroy doll factory", "destroy anim descs",
                            "destroy panel units", "destroy mouse", "destroy camera", "destroy image table",
                            "destroy image strings"}));
    EXPECT_EQ(Framework::DollStage::IConstruct::ms_pInstance, nullptr);
    EXPECT_EQ(CSketchBook::ms_pInstance, nullptr);
    EXPECT_TRUE(traps.empty());
}

TEST_F(DollStageTest, ConstructLeavesAnExistingSingletonAloneAndUninitialised)
{
    // The double registers itself as the mouse singleton in its constructor, so the stage finds
    // the place taken.
    LoggedMouse* mouse = new LoggedMouse(log, "earlier mouse");
    stage.reset(CreateDollStage(&parts));
    EXPECT_EQ(Framework::DollStage::IStageSetting::IMouse::ms_pInstance, mouse);
    // The double's own line reads "create earlier mouse" and does not start with this prefix, so
    // an empty result means that no second mouse was made.
    EXPECT_EQ(LineOf("create mouse"), "");
    EXPECT_EQ(LineOf("init"), "init environment");
    EXPECT_EQ(std::count(log.begin(), log.end(), "init earlier mouse"), 0);
    // The test does not delete the mouse: the stage takes down whichever one is registered,
    // including one it did not make.
    stage.reset();
    EXPECT_EQ(Framework::DollStage::IStageSetting::IMouse::ms_pInstance, nullptr);
}

TEST_F(DollStageTest, ProgramsOwnPartsMakeWhatExistsAndTheStageSkipsTheRest)
{
    // Without parts the stage makes the program's real singletons, which write nothing into this
    // log; the renderer is the one double left.
    stage.reset(CreateDollStage());
    ASSERT_NE(stage, nullptr);
    EXPECT_NE(Framework::DollStage::IStageSetting::ICamera::ms_pInstance, nullptr);
    EXPECT_NE(Framework::DollStage::IStageSetting::IMouse::ms_pInstance, nullptr);
    EXPECT_NE(Framework::DollStage::IAnimCache::ms_pInstance, nullptr);
    EXPECT_NE(Framework::DollStage::Doll::Linked::IAnimDesc::IFactory::ms_pInstance, nullptr);
    EXPECT_NE(Framework::DollStage::IEnvironment::ms_pInstance, nullptr);
    renderer->answer = true;
    CConsoleCommandMsg command("rc_word", {}, "rc_word");
    // No taker claims the unknown word, so the answer is the renderer's, and 70004 is the id of a
    // console command in hex.
    EXPECT_TRUE(stage->OnMessage(&command));
    EXPECT_EQ(log, CallLog{"renderer 70004"});
    // The renderer keeps a copy of the frame, so its contents can still be read after the pass is
    // over.
    stage->RenderFrame();
    EXPECT_EQ(log.back(), "renderer render");
    // The camera's, the mouse's and the environment's units, registered at set-up, are in the
    // first frame.
    EXPECT_FLOAT_EQ(renderer->last.camera.fieldOfView, 0.65f);
    EXPECT_EQ(renderer->last.cursor.name, "normal");
    EXPECT_FLOAT_EQ(renderer->last.fog.end, 100.0f);
    EXPECT_FLOAT_EQ(renderer->last.ambient.intensity, 0.4f);
    stage.reset();
    EXPECT_EQ(Framework::DollStage::IStageSetting::ICamera::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::DollStage::IStageSetting::IMouse::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::DollStage::IAnimCache::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::DollStage::Doll::Linked::IAnimDesc::IFactory::ms_pInstance, nullptr);
}

// The game model owns "settracealone" and keeps its own trace mode from it, so the stage's doll
// handler sets its switch from the word and lets it go on out of the stage.
TEST_F(DollStageTest, TraceAloneWordSetsTheDollSwitchAndLeavesTheStage)
{
    stage.reset(CreateDollStage());
    ASSERT_NE(stage, nullptr);
    // The switch is not part of the handler's interface, so the test needs the concrete type. The
    // pointer is good until the stage is freed in TearDown.
    const auto* dolls =
        dynamic_cast<const Framework::DollStage::Doll::Handler::Provider*>(Framework::DollStage::IDoll::IHandler::ms_pInstance);
    ASSERT_NE(dolls, nullptr);
    ASSERT_TRUE(dolls->IsTraceAlone());
    const struct {
        const char* argument;
        // The switch starts on and every row flips it, so a word that did nothing would be
        // noticed. The argument "2" counts as on, just as "1" does.
        bool alone;
    } cases[] = {{"0", false}, {"2", true}, {"0", false}, {"1", true}};
    for (const auto& c : cases) {
        log.clear();
        CConsoleCommandMsg command("settracealone", {c.argument}, std::string("settracealone ") + c.argument);
        // False although the handler has acted on the word: it does not claim the message, and the
        // renderer, which answers false by default, is still asked.
        EXPECT_FALSE(stage->OnMessage(&command)) << c.argument;
        EXPECT_EQ(dolls->IsTraceAlone(), c.alone) << c.argument;
        EXPECT_EQ(log, CallLog{"renderer 70004"}) << c.argument;
    }
}

TEST_F(DollStageTest, PacketMessagesReachNobody)
{
    MakeStage();
    // The renderer would say yes, so a false answer from the stage shows that it was not asked;
    // the empty log shows the same for the takers.
    renderer->answer = true;
    for (std::uint32_t type : {0x50011u, 0x50012u}) {
        AnyMessage packet(type);
        EXPECT_FALSE(stage->OnMessage(&packet)) << std::hex << type;
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(DollStageTest, TickReachesEveryTakerInOrderAndTheRendererAnswers)
{
    MakeStage();
    CTimeMsg tick(16, 1000, 2000);
    // The doubles claim id 0 unless told otherwise, so nobody ends the walk and the tick gets as
    // far as the renderer. Trying both answers shows that the stage passes the renderer's result
    // on instead of a fixed one.
    for (bool answer : {false, true}) {
        log.clear();
        renderer->answer = answer;
        EXPECT_EQ(stage->OnMessage(&tick), answer);
        EXPECT_EQ(log, (CallLog{"environment 40001", "dolls 40001", "effects 40001", "camera 40001", "mouse 40001",
                                "renderer 40001"}));
    }
}

TEST_F(DollStageTest, FirstTakerEndsTheWalk)
{
    MakeStage();
    // The effects stand third in the walk and the mouse last before the renderer, so the two ids
    // test an early end and the latest possible one. After the effects' claim, camera, mouse and
    // renderer get no line.
    parts.effects->takes = 0x60010001;
    parts.mouse->takes = 0x10050001;
    AnyMessage effect(0x60010001);
    EXPECT_TRUE(stage->OnMessage(&effect));
    EXPECT_EQ(log, (CallLog{"environment 60010001", "dolls 60010001", "effects 60010001"}));
    log.clear();
    AnyMessage mouse(0x10050001);
    EXPECT_TRUE(stage->OnMessage(&mouse));
    // The mouse being last in the log means that the renderer was not reached.
    EXPECT_EQ(log.back(), "mouse 10050001");
}

TEST_F(DollStageTest, SetMovementIsTheStagesOwnWord)
{
    // The property does not exist before the stage does; making the stage registers the word and
    // sets the value to "1".
    EXPECT_EQ(Property("setmovement"), "");
    MakeStage();
    EXPECT_EQ(Property("setmovement"), "1");
    EXPECT_TRUE(Registered("setmovement"));

    // Goes through the kernel's real command filter, so the word is tested as typed text. The
    // parsed message belongs to the caller.
    std::unique_ptr<CConsoleCommandMsg> command(kernel->GetCommandFilter()->Parse("setmovement 0"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(stage->OnMessage(command.get()));
    EXPECT_EQ(Property("setmovement"), "0");
    EXPECT_EQ(LineOf("renderer"), "");

    // Any other word goes on to the renderer, which answers it.
    CConsoleCommandMsg other("setmovements", {"2"}, "setmovements 2");
    renderer->answer = true;
    EXPECT_TRUE(stage->OnMessage(&other));
    EXPECT_EQ(log.back(), "renderer 70004");
    EXPECT_EQ(Property("setmovement"), "0");

    stage.reset();
    // The word has to leave with the stage, or the console would keep a command whose owner is
    // gone.
    EXPECT_FALSE(Registered("setmovement"));
}

TEST_F(DollStageTest, FrameStepCullsUpdatesTheCameraCollectsAndDraws)
{
    MakeStage();
    // Both units live on the test's stack, and the sketch book works with their addresses.
    SpyUnit cursor(log, "cursor");
    SpyUnit human(log, "human");
    CSketchBook::ms_pInstance->Register(7, &cursor, Framework::DollStage::Sketch::kGroupAlways);
    CSketchBook::ms_pInstance->Register(8, &human, Framework::DollStage::Sketch::kGroupHumans);
    stage->RenderFrame();
    // The frustum is fetched before culling and the camera is updated after it, before anything is
    // collected. The cursor's group is not asked whether it is inside, the human's is. Both units
    // are collected with the owner id 4294967295, the largest 32-bit value, and not with the 7 and
    // 8 they were registered under.
    EXPECT_EQ(log, (CallLog{"camera frustum", "human inside", "camera update", "cursor collect 4294967295",
                            "human collect 4294967295", "renderer update", "renderer render"}));
    EXPECT_FLOAT_EQ(renderer->last.ambient.intensity, 0.4f);
    // Before any map is loaded: no map resource, no visible zones, no ground seen.
    EXPECT_EQ(renderer->last.mapGeometry.map, nullptr);
    EXPECT_TRUE(renderer->last.mapGeometry.visiblePatches.empty());
    // Joined by OR, the bounds give 0 only if each of them is 0.
    EXPECT_EQ(renderer->last.mapBounds.maxX | renderer->last.mapBounds.maxZ, 0);
    // A fresh frame each pass: the units write into an empty record again.
    stage->RenderFrame();
    // The cursor is collected first and notes the intensity before it writes 0.4. A frame kept
    // from the first pass would show that 0.4 here instead of 0.
    EXPECT_EQ(cursor.ambientSeen, 0.0f);
    // The units die at the end of this body but the stage only in TearDown, so they have to be
    // taken out of the registry first.
    CSketchBook::ms_pInstance->Unregister(7, Framework::DollStage::Sketch::kGroupAlways);
    CSketchBook::ms_pInstance->Unregister(8, Framework::DollStage::Sketch::kGroupHumans);
}

TEST(FrameDescription, StartsEmptyWithRoomForTheCommonLists)
{
    // Needs no stage and no platform: the description must be empty through its own construction
    // alone.
    const SFrameDescription frame;
    EXPECT_EQ(frame.camera.fieldOfView, 0.0f);
    EXPECT_EQ(frame.camera.eye.x, 0.0f);
    EXPECT_EQ(frame.ambient.intensity, 0.0f);
    EXPECT_EQ(frame.fog.end, 0.0f);
    EXPECT_EQ(frame.skyType, 0u);
    EXPECT_EQ(frame.lensFlare, 0u);
    EXPECT_TRUE(frame.cursor.name.empty());
    EXPECT_EQ(frame.mapGeometry.map, nullptr);
    EXPECT_TRUE(frame.mapGeometry.visiblePatches.empty());
    EXPECT_TRUE(frame.mapGeometry.colouredCells.empty());
    EXPECT_EQ(frame.mapBounds.minX | frame.mapBounds.minZ | frame.mapBounds.maxX | frame.mapBounds.maxZ, 0);
    EXPECT_TRUE(frame.meshes.empty() && frame.panels.empty() && frame.sprites.empty() && frame.interfacePlanes.empty() &&
                frame.damageNumbers.empty() && frame.pointLights.empty() && frame.overlayPlanes.empty());
    // The room is there while the lists are still empty, so filling them up to these sizes moves
    // no elements. At least is enough, since a vector may reserve more than it was asked for.
    EXPECT_GE(frame.interfacePlanes.capacity(), 500u);
    EXPECT_GE(frame.panels.capacity(), 500u);
    EXPECT_GE(frame.sprites.capacity(), 500u);
    EXPECT_GE(frame.damageNumbers.capacity(), 10u);
}

} // namespace
