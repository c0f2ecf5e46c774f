// The map editor's test character: its console words, its doll and its walk.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "maptool_fixture.h"
#include "module/dollstage/message/dollcommand.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/gamehandler/operation.h"
#include "module/system/console/commandfilter.h"

namespace {

// The player's speeds: walking 3, running (the editor's walk) 6.
class ToolPlayerSpeeds final : public Framework::GameHandler::IOperation::IPCFunc {
public:
    // Registration lasts as long as the object. The fixture holds one as a member, so the speeds
    // are answered before a test body starts and withdrawn when the fixture goes.
    ToolPlayerSpeeds() { Register(this); }
    ~ToolPlayerSpeeds() override { Unregister(); }
    float GetWalkSpeed() const override { return 3.0f; }
};

// Tests read what the character did from the messages kept by the fixture's kernel. Those lists
// grow during a test, so a check either counts everything so far or takes the last entry.
class ToolPlayerTest : public MaptoolTest {
protected:
    // The reference points into maptool, so it must not be used after maptool.reset().
    CToolPlayer& Player() { return maptool->GetToolPlayer(); }
    // The doll commands sent to the character's doll, in order.
    std::vector<const TDoll::ICommand*> Commands() const
    {
        // Flattens the posted messages in posting order and, within one message, in command order,
        // so positions in the result can be compared. The pointers are borrowed from the messages
        // the kernel keeps; clearing those would leave them dangling.
        std::vector<const TDoll::ICommand*> commands;
        for (const CDollCommandMsg* message : kernel.PostedOf<CDollCommandMsg>()) {
            if (message->GetDollId() != CToolPlayer::kDollId)
                continue;
            for (const auto& command : message->GetCommands())
                commands.push_back(command.get());
        }
        return commands;
    }
    template <typename Command>
    std::vector<const Command*> CommandsOf() const
    {
        std::vector<const Command*> found;
        // The type tag is compared before the cast because static_cast checks nothing at run time.
        // Command must therefore have a kType that belongs to it alone.
        for (const TDoll::ICommand* command : Commands()) {
            if (command->GetType() == Command::kType)
                found.push_back(static_cast<const Command*>(command));
        }
        return found;
    }
    std::vector<const CCreateHumanDollMsg*> Creates() const { return kernel.PostedOf<CCreateHumanDollMsg>(); }

    ToolPlayerSpeeds speeds;
};

TEST_F(ToolPlayerTest, WordsAreRegisteredAndOnlyAddIsTaken)
{
    // Each word with its count of arguments.
    ICommandFilter* words = kernel.GetCommandFilter();
    const struct {
        const char* line;
        bool parsed;
    } lines[] = {{"add_toolplayer a b c d", true},       {"add_toolplayer a b c", false},
                 {"show_toolplayerlist all", true},      {"change_toolplayer 1", true},
                 {"move_toolplayer 1 2 3", true},        {"move_toolplayer 1 2", false},
                 {"setposition_toolplayer 1 2 3", true}, {"setposition_toolplayer", false}};
    for (const auto& line : lines) {
        // The parsed message is owned here and freed at the end of each pass; a null result means
        // that the word is unknown or its argument count does not fit.
        std::unique_ptr<CConsoleCommandMsg> command(words->Parse(line.line));
        EXPECT_EQ(command != nullptr, line.parsed) << line.line;
    }

    EXPECT_TRUE(Console("add_toolplayer", {"a.mesh", "a.tpack", "a.skel", "a.ani"}));
    EXPECT_TRUE(Console("add_toolplayer", {"b.mesh", "b.tpack", "b.skel", "b.ani"}));
    // Searched for rather than compared whole, since the two adds may print other lines too. The
    // list is then cleared so that the next check can compare the complete output.
    EXPECT_NE(std::find(kernel.printed.begin(), kernel.printed.end(),
                        "   > add_toolplayer [mesh_name] [texturepack_name] [skel_name] [ani_name]"),
              kernel.printed.end());
    kernel.printed.clear();
    // Entries are numbered from 0 in the order they were added, and the animation name is left out
    // of the line.
    EXPECT_FALSE(Console("show_toolplayerlist", {"all"}));
    EXPECT_EQ(kernel.printed, (std::vector<std::string>{"player  0 : a.mesh a.tpack a.skel",
                                                         "player  1 : b.mesh b.tpack b.skel"}));
    EXPECT_FALSE(Console("move_toolplayer", {"1", "2", "3"}));
    EXPECT_TRUE(Commands().empty()) << "no character, no walk";

    // Destroying the map tool must take its words out of the filter. The filter belongs to the
    // kernel, so it can still be asked afterwards, and the line that parsed above now gives null.
    maptool.reset();
    std::unique_ptr<CConsoleCommandMsg> gone(words->Parse("add_toolplayer a b c d"));
    EXPECT_EQ(gone, nullptr);
}

TEST_F(ToolPlayerTest, SpawnMakesDollFortyInArmourAndASecondSpawnKeepsIt)
{
    // The doll's position has two parts, x and z: from (12, 5, 7) come 12 and 7, and the height 5
    // does not appear in it.
    Player().Spawn(12.0f, 5.0f, 7.0f);
    ASSERT_EQ(Creates().size(), 1u);
    EXPECT_EQ(Creates()[0]->GetDollId(), 40u);
    EXPECT_EQ(Creates()[0]->m_fPosition[0], 12.0f);
    EXPECT_EQ(Creates()[0]->m_fPosition[1], 7.0f);
    EXPECT_EQ(Creates()[0]->m_fDirection[0], 0.0f);
    EXPECT_EQ(Creates()[0]->m_fDirection[1], -1.0f);
    EXPECT_EQ(Creates()[0]->m_fFactor, 1.0f);

    std::vector<std::string> meshes;
    for (const TDoll::CMeshCommand* mesh : CommandsOf<TDoll::CMeshCommand>()) {
        for (const auto& part : mesh->parts) {
            meshes.push_back(part.mesh + " " + part.texturePack);
            EXPECT_EQ(part.part, 0);
        }
    }
    EXPECT_EQ(meshes, (std::vector<std::string>{
                          "Item\\Armor\\Boots\\SWD_EQU_BOT_00.mesh Item\\Armor\\Boots\\SWD_EQU_BOT_00.tpack",
                          "Item\\Armor\\Coat\\SWD_EQU_COT_00.mesh Item\\Armor\\Coat\\SWD_EQU_COT_00.tpack",
                          "Item\\Armor\\Glove\\SWD_EQU_GLV_00.mesh Item\\Armor\\Glove\\SWD_EQU_GLV_00.tpack",
                          "Item\\Armor\\Helmet\\SWD_EQU_HEL_00.mesh Item\\Armor\\Helmet\\SWD_EQU_HEL_00.tpack",
                          "Item\\Armor\\Pants\\SWD_EQU_PAT_00.mesh Item\\Armor\\Pants\\SWD_EQU_PAT_00.tpack"}));
    // Then placed, and moving along its direction with the animation (1, 1, 0).
    const auto commands = Commands();
    const auto place = std::find_if(commands.begin(), commands.end(),
                                    [](const TDoll::ICommand* c) { return c->GetType() == TDoll::kSetPosition; });
    ASSERT_NE(place, commands.end());
    const auto lastMesh = std::find_if(commands.rbegin(), commands.rend(),
                                       [](const TDoll::ICommand* c) { return c->GetType() == TDoll::kMesh; });
    // base() of a reverse iterator lies one past the element found. With the last mesh at index 4
    // and the placing at 5 this compares 5 < 6, so it holds exactly when the mesh comes first.
    // Without a mesh it would hold as well, which the list of meshes above rules out.
    EXPECT_LT(lastMesh.base() - commands.begin(), place - commands.begin() + 1);
    ASSERT_EQ(CommandsOf<TDoll::CDirectionMoveCmd>().size(), 1u);
    EXPECT_EQ(CommandsOf<TDoll::CDirectionMoveCmd>()[0]->directionZ, -1.0f);
    ASSERT_EQ(CommandsOf<TDoll::CAnimationCmd>().size(), 1u);
    EXPECT_EQ(CommandsOf<TDoll::CAnimationCmd>()[0]->key, (TDoll::AnimationKey{1, 1, 0}));

    // The second spawn is ignored as a whole: no further doll is made and x stays 12 instead of
    // becoming 1.
    Player().Spawn(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(Creates().size(), 1u);
    EXPECT_EQ(Player().GetX(), 12.0f);
}

TEST_F(ToolPlayerTest, WordsMoveAndRecreateTheCharacterAndNoticesUpdateIt)
{
    Player().Spawn(12.0f, 0.0f, 7.0f);
    // Setting the position replaces the doll instead of moving it: one destroy and a second
    // create, at x 10 and z 20. The middle argument, 99, is the height and is not part of the
    // position.
    EXPECT_FALSE(Console("setposition_toolplayer", {"10", "99", "20"}));
    ASSERT_EQ(Creates().size(), 2u);
    EXPECT_EQ(Creates()[1]->m_fPosition[0], 10.0f);
    EXPECT_EQ(Creates()[1]->m_fPosition[1], 20.0f);
    EXPECT_EQ(kernel.PostedOf<CDestroyDollMsg>().size(), 1u);

    EXPECT_FALSE(Console("move_toolplayer", {"30", "0", "40"}));
    const auto walks = CommandsOf<TDoll::CPathFindMoveCmd>();
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ(walks[0]->destinationX, 30.0f);
    EXPECT_EQ(walks[0]->destinationZ, 40.0f);
    EXPECT_EQ(walks[0]->flags[0], 1);
    EXPECT_EQ(walks[0]->flags[2], 1);
    EXPECT_EQ(walks[0]->flags[3], 0);
    const auto moves = CommandsOf<TDoll::CMoveAnimationCmd>();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->key, (TDoll::AnimationKey{1, 2, 1}));
    EXPECT_EQ(moves[0]->speed, 6.0f) << "the player's third operation, the running speed";

    // The doll's own notices: from doll 40 taken, from others not.
    CNotifyDollInfoMsg info;
    // The same message is offered twice. With id 41 it is refused; with 40 it is taken, still
    // carrying the position set here, so the later checks for 1 and 2 also show that the refusal
    // came from the id.
    info.m_dwID = 41;
    info.m_Position = {1.0f, 2.0f};
    EXPECT_FALSE(Offer(info));
    info.m_dwID = 40;
    info.m_Direction = {1.0f, 0.0f};
    EXPECT_TRUE(Offer(info));
    EXPECT_EQ(Player().GetX(), 1.0f);
    EXPECT_EQ(Player().GetZ(), 2.0f);
    EXPECT_EQ(Player().GetDirection().x, 1.0f);
    CNotifyDollEventMsg event(40, 1, CNotifyDollEventMsg::kArrived);
    EXPECT_TRUE(Offer(event));
    // The arrival places the doll at the x that the notice before it stored. The last command is
    // taken because spawning has already posted a placing of its own.
    EXPECT_EQ(CommandsOf<TDoll::CSetPositionCmd>().back()->positionX, 1.0f);

    // "change_toolplayer" re-creates the character where it stands and sends it there.
    EXPECT_FALSE(Console("change_toolplayer", {"5"}));
    // The third create follows those of the spawn and of setposition, and uses the noticed
    // position (1, 2) instead of the last one set by a word.
    ASSERT_EQ(Creates().size(), 3u);
    EXPECT_EQ(Creates()[2]->m_fPosition[0], 1.0f);
    EXPECT_EQ(Creates()[2]->m_fPosition[1], 2.0f);

    // Mode 38: the click walks the character there; removed, the event is not taken.
    Menu(38);
    ASSERT_TRUE(Create("walk.map", 16, 16));
    EXPECT_TRUE(Mouse(1, 0, 0, 8.0f, 9.0f));
    EXPECT_EQ(CommandsOf<TDoll::CPathFindMoveCmd>().back()->destinationX, 8.0f);
    // The arrival event taken earlier is offered again unchanged, so the refusal can only come
    // from the character being gone.
    Player().Remove();
    EXPECT_FALSE(Offer(event));
}

} // namespace
