// The character viewer: its start (window, empty map, camera, console words), the console words
// and menu messages, the file pickers through the scripted dialogs, the rebuild of the character
// from skeleton, animation and meshes, the mouse and the camera, and its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../uimodel/uitool_fixture.h"
#include "camera_fake.h"
#include "charviewerwnd_fixture.h"
#include "module/dollstage/message/dollcommand.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/driverkernel/data/actionscript.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/toolmodel/charviewer.h"
#include "module/modelcenter/toolmodel/charviewermsg.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "platform/dialog.h"
#include "platform/memory_dialog.h"

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;

// Runs a real CCharViewer against recording surroundings. What the viewer posts lands in
// kernel.posted, its camera calls land in environment.camera.log, and its file dialogs take their
// answers from a scripted queue. The tests push the viewer through OnMessage or its setters and
// then read these records.
class CharViewerTest : public ToolUITest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the data folder, kernel and window manager used
        // below belong to it. The layout is written before Init, which builds the main window from
        // it.
        ToolUITest::SetUp();
        data->Write(CharViewerFiles::kLayoutFile, CharViewerFiles::Layout());
        for (const char* file : {"Skel/human/body.skel", "Mesh/human/face.mesh", "TexturePack/human/face.tpack",
                                 "Anim/human/walk.anim"})
            data->Write(file, "x");
        // The plain pointer is taken before ownership moves to the platform. It is borrowed and
        // must not be used once TearDown has replaced the backend.
        auto owned = std::make_unique<Platform::ScriptedDialogBackend>();
        dialogs = owned.get();
        Platform::InstallDialogBackend(std::move(owned));
        viewer = std::make_unique<CCharViewer>();
        viewer->Init("CharViewer.txt");
    }
    void TearDown() override
    {
        // The viewer goes first, while the kernel and window manager still stand: its destructor
        // posts messages and removes its window and console words. A test that has already reset
        // the viewer does no harm, as a second reset on null does nothing.
        viewer.reset();
        Platform::InstallDialogBackend(nullptr);
        ToolUITest::TearDown();
    }
    // Builds the name the viewer gives a temporary resource, from a format with one hexadecimal
    // field. At game time 255, "EMPTYMAP%X" gives "EMPTYMAPFF". The result matches only while the
    // game clock reads the same as when the viewer made its name.
    std::string Timed(const char* format)
    {
        char name[64];
        std::snprintf(name, sizeof(name), format, Clock::GameTime());
        return name;
    }
    // Hands the words straight to the viewer, past the kernel's command filter, so the filter's
    // check of argument counts does not apply here. The result tells whether the viewer took the
    // message.
    bool Console(const std::string& word, std::vector<std::string> args)
    {
        CConsoleCommandMsg message(word, std::move(args), word);
        return viewer->OnMessage(&message);
    }
    // Sends what the main window would send for a button or a list line. The time length travels
    // as text, and the viewer turns it into a number.
    bool Menu(std::int32_t type, const std::string& text = "", const std::string& time = "1")
    {
        CCharViewerMainWndMenuMsg message(type, text, time);
        return viewer->OnMessage(&message);
    }
    // The human dolls created, in order (the create messages share one id).
    std::vector<const CCreateHumanDollMsg*> Humans() const
    {
        std::vector<const CCreateHumanDollMsg*> humans;
        for (const auto& message : kernel.posted) {
            // The message type is checked first because the cast to ICreateDollMsg is valid only
            // for create messages; the kind then allows the second cast. The pointers collected
            // are borrowed from kernel.posted and end with its next clear.
            if (message->GetType() == CCreateHumanDollMsg::kType &&
                static_cast<const ICreateDollMsg*>(message.get())->GetCreateKind() == ICreateDollMsg::kHuman)
                humans.push_back(static_cast<const CCreateHumanDollMsg*>(message.get()));
        }
        return humans;
    }
    // Counts from the last clear of kernel.posted, not from the start of the test.
    std::size_t Creations() const { return Humans().size(); }
    // The commands of the doll-command messages, in order, by kind.
    std::vector<std::uint32_t> CommandKinds() const
    {
        std::vector<std::uint32_t> kinds;
        // Commands of separate messages are joined into one list, so the result shows their order
        // but not which message carried them.
        for (const CDollCommandMsg* message : kernel.PostedOf<CDollCommandMsg>()) {
            for (const auto& command : message->GetCommands())
                kinds.push_back(command->GetType());
        }
        return kinds;
    }
    // The type and text of each message the viewer sent to its window: 0 for the skeleton, 1 for
    // the animation, 2 for the mesh and 3 for the texture pack.
    std::vector<std::pair<std::int32_t, std::string>> Sent() const
    {
        std::vector<std::pair<std::int32_t, std::string>> sent;
        for (const CCharViewerMainWndSendMsg* message : kernel.PostedOf<CCharViewerMainWndSendMsg>())
            sent.emplace_back(message->m_nType, message->m_strText);
        return sent;
    }
    // Supplies the three parts a character needs. The skeleton comes first because a new one
    // empties the meshes and the animation; the character is created at the last call, when the
    // mesh arrives.
    void Complete()
    {
        viewer->SetSkeleton("human/body.skel");
        viewer->SetAnimation("human/walk.anim", 1.0f, 1.0f);
        viewer->AddMesh("human/face.mesh", "human/face.tpack");
    }

    // Declared before the viewer, so the fake camera exists when the viewer sets it up and is
    // destroyed after it.
    FakeEnvironment environment;
    Platform::ScriptedDialogBackend* dialogs = nullptr;
    std::unique_ptr<CCharViewer> viewer;
};

TEST_F(CharViewerTest, InitMakesWindowMapCameraAndWords)
{
    EXPECT_NE(manager->FindWindowByName("charviewermainwnd"), nullptr);
    // The id is handed out in Init, before there is a doll, so notices can be matched against it
    // from the start.
    EXPECT_NE(viewer->GetDollId(), 0xFFFFFFFFu);
    const auto maps = kernel.PostedOf<CCreateEnvironmentMapMsg>();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]->m_strName, Timed("EMPTYMAP%X"));
    EXPECT_EQ(maps[0]->m_nKind, 0);
    // Loading by name finds the map the viewer already holds and adds a reference, which takes the
    // count from 1 to 2. The Release below gives it back, leaving the viewer's reference as the
    // last one.
    IResource* map = IResource::IRepository::ms_pInstance->Load({Timed("EMPTYMAP%X"), ResourceType::Map});
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetStock().nRefCount, 2);  // the viewer's and this one
    IResource::IRepository::ms_pInstance->Release(map);
    // Ninety-nine hundredths of a right angle, about 1.555 radians, expected as the upper angle
    // for both the near and the far limit.
    const float highest = 3.14159265f / 2.0f * 0.99f;
    // Comparing the whole log also checks the order of the calls and that there were no others.
    // The target, 64 0 64, is the spot where the character is placed later.
    EXPECT_EQ(environment.camera.log,
              (std::vector<std::string>{CameraFake::Line("SetNearLimit", 2.0f, 0.01f, highest),
                                        CameraFake::Line("SetFarLimit", 1000.0f, 0.01f, highest), "SetNearHeight 0",
                                        "SetFarHeight 0", CameraFake::Line("SetVerticalAngle", 3.14159265f / 4.0f),
                                        "SetTargetPos 64 0 64"}));
    // The words are known to the console with their argument counts.
    ICommandFilter* filter = kernel.GetCommandFilter();
    // Parse gives a message the caller owns, or null when the word or its argument count does not
    // fit. Two arguments suit insertmesh, while setskeleton is refused with a second one.
    std::unique_ptr<CConsoleCommandMsg> parsed(filter->Parse("insertmesh a b"));
    EXPECT_NE(parsed, nullptr);
    std::unique_ptr<CConsoleCommandMsg> tooMany(filter->Parse("setskeleton a b"));
    EXPECT_EQ(tooMany, nullptr);
}

TEST_F(CharViewerTest, RebuildNeedsAllThreeAndSendsTheWholeCharacter)
{
    viewer->SetSkeleton("human/body.skel");
    viewer->AddMesh("human/face.mesh", "human/face.tpack");
    // Skeleton and mesh are there but no animation, so nothing is created yet. The animation in
    // the next step is the missing third part.
    EXPECT_EQ(Creations(), 0u);
    viewer->SetAnimation("human/walk.anim", 1.0f, 1.0f);
    ASSERT_EQ(Creations(), 1u);

    // This pointer leads into kernel.posted and is used again below to find the message's place,
    // so the list must not be cleared in between.
    const CCreateHumanDollMsg* create = Humans()[0];
    EXPECT_EQ(create->GetDollId(), viewer->GetDollId());
    EXPECT_EQ(create->m_fPosition[0], 64.0f);
    EXPECT_EQ(create->m_fPosition[1], 64.0f);
    EXPECT_EQ(create->m_fDirection[0], 0.0f);
    EXPECT_EQ(create->m_fDirection[1], -1.0f);
    EXPECT_EQ(create->m_Category, CCharViewer::kCategory);
    EXPECT_EQ(create->m_byIntersectable, 1);

    // Before the creation the stage learns the category's skeleton and action script.
    const auto binds = kernel.PostedOf<CBindAnimDescMsg>();
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0]->m_Category, CCharViewer::kCategory);
    EXPECT_EQ(binds[0]->m_strSkeleton, "human/body.skel");
    EXPECT_EQ(binds[0]->m_strAction, Timed("CHARVIEWTEMPACTIONRES%X"));
    // Both searches succeed, since the checks above have already found one bind and the create
    // message. The comparison is then one of places in the posting order.
    const auto bindAt = std::find_if(kernel.posted.begin(), kernel.posted.end(),
                                     [](const auto& m) { return m->GetType() == CBindAnimDescMsg::kType; });
    const auto createAt = std::find_if(kernel.posted.begin(), kernel.posted.end(),
                                       [create](const auto& m) { return m.get() == create; });
    EXPECT_LT(bindAt, createAt);

    // All meshes in one mesh command, then the position and the move.
    std::vector<std::uint32_t> kinds = CommandKinds();
    const auto mesh = std::find(kinds.begin(), kinds.end(), TDoll::kMesh);
    // This has to stop the test on failure, because the search for the position command starts
    // from the mesh command. Starting each search at the previous find checks the order while
    // letting other commands stand in between.
    ASSERT_NE(mesh, kinds.end());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), TDoll::kMesh), 1);
    const auto position = std::find(mesh, kinds.end(), TDoll::kSetPosition);
    EXPECT_NE(position, kinds.end());
    EXPECT_NE(std::find(position, kinds.end(), TDoll::kDirectionMove), kinds.end());

    // The temporary action script holds the one record under group key 0.
    auto* action = static_cast<Framework::ResManager::Resource::Units::Action*>(viewer->GetActionResource());
    // A null resource stays null through the static cast, so checking after the cast is enough.
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetStock().nRefCount, 1);
    const auto& actions = action->GetScript()->GetActions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.begin()->first, 0u);
    EXPECT_EQ(actions.begin()->second.firstValue.name, "human/walk.anim");
    EXPECT_EQ(actions.begin()->second.firstValue.value, 100.0f);
    // The field is an integer that carries the bits of a float. Read as a plain number, 3.0 would
    // show as 1077936128, so the bits are turned back before comparing.
    EXPECT_EQ(std::bit_cast<float>(actions.begin()->second.firstNumber), 3.0f);
}

TEST_F(CharViewerTest, ANewSkeletonKeepsTheDollButEmptiesMeshesAndAnimation)
{
    Complete();
    ASSERT_EQ(Creations(), 1u);
    // The doll already on the stage is kept, but the parts are gone, so a rebuild has to wait
    // until a mesh and an animation have come in again.
    EXPECT_TRUE(Console("setskeleton", {"other.skel"}));
    EXPECT_NE(viewer->GetDoll(), nullptr);
    EXPECT_TRUE(viewer->GetMeshes().empty());
    EXPECT_TRUE(viewer->GetAnimation().empty());
    EXPECT_TRUE(Console("insertmesh", {"a.mesh", "a.tpack"}));
    // The mesh alone does not complete the character, and the count stays at the one from
    // Complete. The animation below raises it to 2.
    EXPECT_EQ(Creations(), 1u);
    EXPECT_TRUE(Console("insertanim", {"run.anim", "0.5"}));
    EXPECT_EQ(Creations(), 2u);
    // The second argument of insertanim is the interpolation and the third the time length. With
    // the third left out the length is 1; with "x" it becomes 0.
    EXPECT_EQ(viewer->GetInterpolate(), 0.5f);
    EXPECT_EQ(viewer->GetTimeLength(), 1.0f);
    EXPECT_TRUE(Console("insertanim", {"run.anim", "0.25", "x"}));
    EXPECT_EQ(viewer->GetTimeLength(), 0.0f);  // no number reads as 0
    // Two rebuilds in one millisecond of game time ask for the same name; one reference held.
    EXPECT_EQ(viewer->GetActionResource()->GetStock().nRefCount, 1);
    EXPECT_TRUE(Console("clearanim", {}));
    // A word the viewer does not know is not taken, which leaves it free for other receivers.
    EXPECT_FALSE(Console("other", {}));
}

TEST_F(CharViewerTest, PickersGoThroughTheDialogs)
{
    const std::string root = data->Root();
    // "insertmesh" with one argument opens the mesh dialog; its texture pack dialog is cancelled.
    dialogs->QueueFile(root + "Mesh/human/face.mesh");
    // The queue is used up in order, one answer for each dialog opened: the first goes to the mesh
    // dialog and the empty one cancels the texture pack dialog.
    dialogs->QueueFile(std::nullopt);
    // The single argument is not used as a path. What reaches the window below is the file picked
    // in the dialog, not "only.mesh".
    EXPECT_TRUE(Console("insertmesh", {"only.mesh"}));
    ASSERT_EQ(dialogs->FileRequests().size(), 2u);
    EXPECT_EQ(dialogs->FileRequests()[0].title, "Mesh File Select");
    EXPECT_EQ(dialogs->FileRequests()[0].folder, root + "Mesh\\");
    EXPECT_EQ(dialogs->FileRequests()[0].filters.front().first, "Mesh Files(*.mesh)");
    EXPECT_EQ(dialogs->FileRequests()[1].title, "TexturePack File Select");
    // A mesh is added only together with its texture pack. The mesh path has nevertheless been
    // sent to the window already, as the next check shows.
    EXPECT_TRUE(viewer->GetMeshes().empty());
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::int32_t, std::string>>{{2, "human/face.mesh"}}));
    // Drops the message from the cancelled attempt, so the lists and counts below cover the three
    // menus that follow.
    kernel.posted.clear();

    dialogs->QueueFile(root + "Skel/human/body.skel");
    EXPECT_TRUE(Menu(0));
    dialogs->QueueFile(root + "Anim/human/walk.anim");
    EXPECT_TRUE(Menu(3));
    // The mesh menu opens two dialogs one after the other, so it needs two answers in the queue.
    dialogs->QueueFile(root + "Mesh/human/face.mesh");
    dialogs->QueueFile(root + "TexturePack/human/face.tpack");
    EXPECT_TRUE(Menu(1));
    // Menu numbers and sent numbers differ: menu 0 sends 0, menu 3 sends 1, and menu 1 sends 2 and
    // then 3. Paths are cut after their folder word, so ".../Skel/human/body.skel" is sent as
    // "human/body.skel".
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::int32_t, std::string>>{
                          {0, "human/body.skel"}, {1, "human/walk.anim"}, {2, "human/face.mesh"}, {3, "human/face.tpack"}}));
    EXPECT_EQ(viewer->GetSkeleton(), "human/body.skel");
    ASSERT_EQ(viewer->GetMeshes().size(), 1u);
    EXPECT_EQ(viewer->GetMeshes()[0].mesh, "human/face.mesh");
    EXPECT_EQ(viewer->GetMeshes()[0].texturePack, "human/face.tpack");
    EXPECT_EQ(viewer->GetMeshes()[0].part, -1);
    // The skeleton and the animation created nothing by themselves; the mesh came last and
    // completed the character.
    EXPECT_EQ(Creations(), 1u);

    // A cancelled dialog changes nothing.
    EXPECT_TRUE(Menu(0));
    // The queue is empty by now, and a dialog without an answer counts as cancelled. The menu
    // message is taken all the same.
    EXPECT_EQ(viewer->GetSkeleton(), "human/body.skel");
}

TEST_F(CharViewerTest, MenuTypes)
{
    Complete();
    // Type 4 brings the animation's path with it, so no dialog opens, and "2.5" is read as the
    // time length 2.5.
    EXPECT_TRUE(Menu(4, "human/run.anim", "2.5"));
    EXPECT_EQ(viewer->GetAnimation(), "human/run.anim");
    EXPECT_EQ(viewer->GetTimeLength(), 2.5f);
    // Counted after type 4, which may rebuild the character, so that the comparison at the end
    // covers just the types in between.
    const std::size_t creations = Creations();
    EXPECT_TRUE(Menu(2));
    EXPECT_TRUE(Menu(5));
    // Numbers just past either end of the known range, 6 and -1, are not taken.
    EXPECT_FALSE(Menu(6));
    EXPECT_FALSE(Menu(-1));
    EXPECT_EQ(Creations(), creations);
}

TEST_F(CharViewerTest, MouseWheelDragAndDollEvents)
{
    Complete();
    const std::size_t creations = Creations();
    // One row for each mouse press, with the answer expected from the viewer. The kind and the
    // picked thing must both fit: kind 1 on a panel and kind 2 on the ground are refused, kind 1
    // on the ground is taken.
    struct Press {
        std::uint32_t kind;
        std::int32_t pick;
        bool taken;
    };
    for (const Press& press : {Press{1, MouseRecord::kPanel, false}, Press{2, MouseRecord::kGround, false},
                               Press{1, MouseRecord::kGround, true}}) {
        MouseRecord record;
        record.pickKind = press.pick;
        CMouseEventMsg message(0, press.kind, record);
        EXPECT_EQ(viewer->OnMessage(&message), press.taken) << press.kind << " " << press.pick;
    }
    // Three presses but one new creation: the refused ones must leave the character alone.
    EXPECT_EQ(Creations(), creations + 1);

    MouseRecord wheelRecord;
    // The wheel distance is scaled by a thousandth and its sign turned, so -240 reaches the camera
    // as 0.24.
    CMouseWheelMsg wheel(-240, wheelRecord);
    EXPECT_TRUE(viewer->OnMessage(&wheel));
    EXPECT_FLOAT_EQ(environment.camera.zoom, 0.24f);

    // Removes the limits and angles logged by Init, leaving the slides as the only lines to
    // compare.
    environment.camera.log.clear();
    // One row for each drag. The right and middle buttons are taken while the drag is under way;
    // the left button is not, and neither is the right one once the dropped value is 1.
    struct Drag {
        std::int32_t button;
        std::uint32_t dropped;
        bool taken;
    };
    for (const Drag& drag : {Drag{PressRecord::kRight, 0, true}, Drag{PressRecord::kMiddle, 0, true},
                             Drag{PressRecord::kLeft, 0, false}, Drag{PressRecord::kRight, 1, false}}) {
        PressRecord press;
        press.button = drag.button;
        MouseRecord record;
        // The previous point and the current point differ in every coordinate, so a mixed-up
        // argument would show in the log as something other than 1 2 5 7.
        record.previousX = 1;
        record.previousY = 2;
        record.x = 5;
        record.y = 7;
        CDragNDropMsg message(0, drag.dropped, press, record);
        EXPECT_EQ(viewer->OnMessage(&message), drag.taken) << drag.button << " " << drag.dropped;
    }
    EXPECT_EQ(environment.camera.log, (std::vector<std::string>{"BeginSlide 1 2 5 7", "Slide 1 2 5 7"}));

    // The character's animation played through starts again where the character stands, on the
    // same doll; other notices of the character are taken and change nothing, others' go on.
    struct Notice {
        std::uint32_t id;
        std::uint32_t kind;
        bool taken;
        std::vector<std::uint32_t> commands;
    };
    const std::vector<std::uint32_t> replay{TDoll::kSetPosition, TDoll::kDirectionMove, TDoll::kAnimation};
    for (const Notice& notice : {Notice{viewer->GetDollId(), CNotifyDollEventMsg::kAnimationEnd, true, replay},
                                 Notice{viewer->GetDollId(), CNotifyDollEventMsg::kArrived, true, {}},
                                 Notice{viewer->GetDollId() + 1, CNotifyDollEventMsg::kAnimationEnd, false, {}}}) {
        // Cleared in each round, so that the commands and the zero creations belong to this notice
        // alone. No creation means the replay went to the doll already there.
        kernel.posted.clear();
        CNotifyDollEventMsg message(notice.id, 0, notice.kind);
        EXPECT_EQ(viewer->OnMessage(&message), notice.taken) << notice.id << " " << notice.kind;
        EXPECT_EQ(CommandKinds(), notice.commands) << notice.id << " " << notice.kind;
        EXPECT_EQ(Creations(), 0u);
    }
}

TEST_F(CharViewerTest, AnAnimationEndWithoutACharacterPlaysNothing)
{
    // The id is valid since Init, so the notice is recognised and taken even though no character
    // was built. With no doll to command, no command may be posted.
    CNotifyDollEventMsg ended(viewer->GetDollId(), 0, CNotifyDollEventMsg::kAnimationEnd);
    EXPECT_TRUE(viewer->OnMessage(&ended));
    EXPECT_TRUE(CommandKinds().empty());
}

TEST_F(CharViewerTest, DestructionUndoesEverything)
{
    Complete();
    // The plain pointer is read again after the viewer is gone, to see the count at 0. That relies
    // on the repository keeping the resource once its last reference is released.
    IResource* action = viewer->GetActionResource();
    ASSERT_NE(action, nullptr);
    const std::uint32_t doll = viewer->GetDollId();
    // Shows that the word parses now, without an argument too. Otherwise the null results at the
    // end would prove nothing.
    std::unique_ptr<CConsoleCommandMsg> known(kernel.GetCommandFilter()->Parse("setskeleton"));
    EXPECT_NE(known, nullptr);
    // Everything posted from here on comes from the destructor, which is why the counts below can
    // be exact.
    kernel.posted.clear();
    viewer.reset();
    EXPECT_EQ(manager->FindWindowByName("charviewermainwnd"), nullptr);
    EXPECT_EQ(kernel.PostedOf<CDestroyEnvironmentMapMsg>().size(), 1u);
    const auto destroys = kernel.PostedOf<CDestroyDollMsg>();
    // The messages are counted by target rather than in total, so the destruction of some other
    // doll would not disturb the check.
    EXPECT_EQ(std::count_if(destroys.begin(), destroys.end(), [&](const CDestroyDollMsg* m) { return m->GetTarget() == doll; }), 1);
    EXPECT_EQ(action->GetStock().nRefCount, 0);
    const auto unbinds = kernel.PostedOf<CBindAnimDescMsg>();
    // The category is released with the same message that bound it, this time with both names
    // empty.
    ASSERT_EQ(unbinds.size(), 1u);
    EXPECT_EQ(unbinds[0]->m_Category, CCharViewer::kCategory);
    EXPECT_EQ(unbinds[0]->m_strSkeleton, "");
    EXPECT_EQ(unbinds[0]->m_strAction, "");
    for (const char* word : {"setskeleton", "insertmesh", "insertanim", "clearanim"}) {
        std::unique_ptr<CConsoleCommandMsg> gone(kernel.GetCommandFilter()->Parse(word));
        EXPECT_EQ(gone, nullptr) << word;
    }
}

TEST_F(CharViewerTest, TheSceneOwnsAViewerWhileEntered)
{
    // The fixture's viewer has the same window name and console words as the scene's. It must be
    // gone first, or the window checks below could find its window.
    viewer.reset();
    CCharViewScene scene;
    // Type 5 is taken by a viewer and creates no character, which makes it a good probe for
    // whether the scene has a viewer to pass messages to.
    CCharViewerMainWndMenuMsg menu(5, "", "1");
    EXPECT_FALSE(scene.OnMessage(&menu));
    scene.Enter();
    CCharViewer* first = scene.GetViewer();
    ASSERT_NE(first, nullptr);
    // Entering twice must keep the first viewer; replacing it would lose the character and leave
    // the earlier pointer dangling.
    scene.Enter();
    EXPECT_EQ(scene.GetViewer(), first);
    EXPECT_TRUE(scene.OnMessage(&menu));
    EXPECT_NE(manager->FindWindowByName("charviewermainwnd"), nullptr);
    // Leaving destroys the viewer and its window with it. The pointer in first is dead from here
    // on and is not used again.
    scene.Leave();
    EXPECT_EQ(scene.GetViewer(), nullptr);
    EXPECT_EQ(manager->FindWindowByName("charviewermainwnd"), nullptr);
    EXPECT_FALSE(scene.OnMessage(&menu));
}

} // namespace
