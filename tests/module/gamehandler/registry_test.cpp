// The game-handler registry: the create and destroy orders of the families and their members, the
// console word it registers, and the real families made once and deleted once.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chain_members.h"
#include "module/gamehandler/developer.h"
#include "module/gamehandler/gamemaster.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/modal.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/wait.h"
#include "module/system/console/console.h"
#include "recording_kernel.h"

namespace {

namespace GameHandler = Framework::GameHandler;

using FamilyOrder = std::vector<std::pair<const char*, std::vector<const char*>>>;

// The families and their members in the order the registry makes them.
const FamilyOrder kCreateOrder = {
    {"Process", {"Provider"}},
    {"Wait", {"Provider", "NetHandler"}},
    {"GameState", {"Provider"}},
    {"Party", {"Reference", "UIHandler", "NetHandler", "Command::Notify"}},
    {"Quest", {"Reference", "UIHandler", "NetHandler", "QuestTreeInfo"}},
    {"NPCDialog", {"Reference", "UIHandler", "NPCHandler", "QuestHandler", "TeleportHandler"}},
    {"Chat", {"Reference", "UIHandler", "NetHandler", "MotionMacro"}},
    {"MainToolBar", {"Reference", "UIHandler", "NetHandler"}},
    {"Modal", {"Reference", "UIHandler", "NetHandler"}},
    {"Inven", {"Reference", "UIHandler", "NetHandler", "Handler"}},
    {"PCDialog", {"Reference", "UIHandler"}},
    {"Storage", {"Reference", "UIHandler", "NetHandler"}},
    {"Shop", {"Reference", "UIHandler", "NetHandler"}},
    {"Skill", {"Handler", "Reference", "NetHandler", "UIHandler"}},
    {"Trade", {"Reference", "UIHandler", "NetHandler"}},
    {"Operation", {"ItemFunc", "PCFunc", "ScriptFunc"}},
    {"PCInfo", {"Reference", "UIHandler", "NetHandler"}},
    {"Status", {"Reference", "UIHandler", "NetHandler"}},
    {"SelectCreate", {"UIHandler", "NetHandler"}},
    {"SelectChannel", {"UIHandler", "NetHandler", "Reference"}},
    {"HelpDialog", {"UIHandler"}},
    {"EmotiMotion", {"UIHandler"}},
    {"Target", {"NetHandler", "Reference", "UIHandler"}},
    {"Minimap", {"UIHandler", "NetHandler", "NPCLocation"}},
    {"Fillter", {"CreateName"}},
    {"AutoPickup", {"Handler"}},
    {"SlangFillter", {"CreateName"}},
    {"Servant", {"UIHandler", "NetHandler"}},
    {"MiniHelp", {"UIHandler"}},
    {"Auction", {"Provider"}},
    {"Repair", {"Reference", "UIHandler", "NetHandler"}},
    {"Guild", {"Reference", "UIHandler", "NetHandler"}},
    {"Community", {"UIHandler"}},
    {"Upgrade", {"Reference", "UIHandler", "NetHandler"}},
    {"PK", {"Handler", "NetHandler", "Reference", "UIHandler"}},
    {"Messenger", {"Reference", "UIHandler", "NetHandler"}},
};

// The same, in the order it deletes them.
const FamilyOrder kDestroyOrder = {
    {"Process", {"Provider"}},
    {"Wait", {"Provider", "NetHandler"}},
    {"GameState", {"Provider"}},
    {"Party", {"Command::Notify", "UIHandler", "NetHandler", "Reference"}},
    {"Chat", {"MotionMacro", "NetHandler", "Reference", "UIHandler"}},
    {"Quest", {"QuestTreeInfo", "UIHandler", "NetHandler", "Reference"}},
    {"NPCDialog", {"TeleportHandler", "NPCHandler", "UIHandler", "QuestHandler", "Reference"}},
    {"MainToolBar", {"NetHandler", "UIHandler", "Reference"}},
    {"Modal", {"NetHandler", "UIHandler", "Reference"}},
    {"PCDialog", {"UIHandler", "Reference"}},
    {"Inven", {"Handler", "NetHandler", "UIHandler", "Reference"}},
    {"Storage", {"NetHandler", "UIHandler", "Reference"}},
    {"Shop", {"NetHandler", "UIHandler", "Reference"}},
    {"Skill", {"Handler", "Reference", "NetHandler", "UIHandler"}},
    {"Trade", {"NetHandler", "UIHandler", "Reference"}},
    {"Operation", {"ItemFunc", "PCFunc", "ScriptFunc"}},
    {"PCInfo", {"NetHandler", "UIHandler", "Reference"}},
    {"Status", {"NetHandler", "UIHandler", "Reference"}},
    {"SelectCreate", {"NetHandler", "UIHandler"}},
    {"SelectChannel", {"NetHandler", "UIHandler", "Reference"}},
    {"HelpDialog", {"UIHandler"}},
    {"EmotiMotion", {"UIHandler"}},
    {"Target", {"NetHandler", "Reference", "UIHandler"}},
    {"Minimap", {"UIHandler", "NetHandler", "NPCLocation"}},
    {"Fillter", {"CreateName"}},
    {"AutoPickup", {"Handler"}},
    {"SlangFillter", {"CreateName"}},
    {"Servant", {"NetHandler", "UIHandler"}},
    {"MiniHelp", {"UIHandler"}},
    {"Auction", {"Provider"}},
    {"Repair", {"NetHandler", "UIHandler", "Reference"}},
    {"Guild", {"NetHandler", "UIHandler", "Reference"}},
    {"Community", {"UIHandler"}},
    {"Upgrade", {"NetHandler", "UIHandler", "Reference"}},
    {"PK", {"Handler", "NetHandler", "Reference", "UIHandler"}},
    {"Messenger", {"NetHandler", "UIHandler", "Reference"}},
};

// "Family.Member" for every member of the order, then the word's registration or removal.
std::vector<std::string> Walk(const FamilyOrder& order, const std::string& word)
{
    // The family {"Wait", {"Provider", "NetHandler"}} becomes "Wait.Provider", "Wait.NetHandler".
    // The word is appended last for both directions: it is registered once every member is made,
    // and removed only after the last member is deleted.
    std::vector<std::string> walk;
    for (const auto& [family, members] : order) {
        for (const char* member : members)
            walk.push_back(std::string(family) + "." + member);
    }
    walk.push_back(word);
    return walk;
}

// A console registry that records what is registered and removed.
class RecordingWords final : public Framework::System::Support::Console::ICommand {
public:
    using Registration = Framework::Common::Singleton<Framework::System::Support::Console::ICommand>;

    // The object installs itself as the program's one console registry for as long as it lives, so
    // what the game-handler registry registers ends up in the test's walk. It must be gone before
    // another registry is installed.
    explicit RecordingWords(std::vector<std::string>& walk) : m_Walk(walk) { Registration::Register(this); }
    ~RecordingWords() override { Registration::Unregister(); }

    void Register(const ConsoleCommandEntry& entry) override
    {
        // A word taking exactly one argument is written with the range "1..1". The leading plus or
        // minus tells a registration from a removal and keeps both apart from the "Family.Member"
        // entries.
        m_Walk.push_back("+" + entry.name + " " + std::to_string(entry.minimum) + ".." + std::to_string(entry.maximum) +
                         " '" + entry.usage + "'");
    }
    void Unregister(const std::string& word) override { m_Walk.push_back("-" + word); }
    // Nothing is stored, so a lookup finds no entry even for a word that has just been registered.
    const ConsoleCommandEntry* Find(const std::string&) const override { return nullptr; }
    void FindByPrefix(const std::string&, std::vector<const ConsoleCommandEntry*>&) const override {}

private:
    // This is a reference to the test's own list, which the family steps write to as well. Sharing
    // one list is what shows the word's place relative to the steps.
    std::vector<std::string>& m_Walk;
};

// The tests here run either a copy of the program's table with recording steps or the real
// families, always with the recording console in place. The registry works on global instances, so
// whatever one test makes has to be deleted before the next one starts.
class RegistryTest : public ::testing::Test {
protected:
    // TearDown() runs before the members are destroyed, so the console word is still removed
    // through a live registry. It also runs after tests that have already deleted everything,
    // which works because a repeated DestroyAll() does nothing.
    void TearDown() override { GameHandler::DestroyAll(); }

    RecordingKernel kernel;
    // It must be declared before words, which keeps a reference to it: members are built in this
    // order and destroyed in reverse.
    std::vector<std::string> walk;
    RecordingWords words{walk};
};

TEST_F(RegistryTest, EveryFamilyIsMadeAndDeletedInItsOrderAroundTheAddQuestWord)
{
    // The program's table with every step, built or still to come, replaced by a recording one.
    GameHandler::Registry::Table recording = GameHandler::Registry::Program();
    // The loop goes over pointers to the two lists, so the steps of the local table are changed
    // and not copies of them.
    for (auto* steps : {&recording.create, &recording.destroy}) {
        // Only the action is replaced. The steps keep their place, family and member, so the walk
        // shows the order of the program's own table. The name is captured by value because the
        // string built here is a temporary.
        for (GameHandler::Registry::Step& step : *steps)
            step.run = [this, name = std::string(step.family) + "." + step.member] { walk.push_back(name); };
    }

    // With every step replaced no real member is made, so the walk holds nothing but the recorded
    // names and the console word.
    GameHandler::Registry::CreateAll(recording);
    EXPECT_EQ(walk, Walk(kCreateOrder, "+gh_addquest 1..1 ''"));

    // The destroy walk is compared as a whole, so the names from the create run have to go first.
    walk.clear();
    GameHandler::Registry::DestroyAll(recording);
    // The destroy order is not the create order reversed. Process comes first in both, Chat is
    // made after Quest but deleted before it, and PCDialog and Inven change places. A new family
    // therefore needs its place chosen in each list.
    EXPECT_EQ(walk, Walk(kDestroyOrder, "-gh_addquest"));
}

TEST_F(RegistryTest, TheRealFamiliesAreMadeOnceAndDeletedOnce)
{
    GameHandler::CreateAll();
    // Five instances stand for the rest. Their addresses are kept as untyped pointers so that
    // members of different types fit into one list.
    const std::vector<const void*> made = {
        GameHandler::IProcess::ms_pInstance, GameHandler::IWait::ms_pInstance,
        GameHandler::IWait::INetHandler::ms_pInstance, GameHandler::IGameState::ms_pInstance,
        GameHandler::IModal::IReference::ms_pInstance};
    for (const void* member : made)
        EXPECT_NE(member, nullptr);

    // A second create must leave existing members alone. If it replaced them, the addresses would
    // differ from the saved ones and pointers held elsewhere would dangle.
    GameHandler::CreateAll();
    EXPECT_EQ(made, (std::vector<const void*>{GameHandler::IProcess::ms_pInstance, GameHandler::IWait::ms_pInstance,
                                              GameHandler::IWait::INetHandler::ms_pInstance,
                                              GameHandler::IGameState::ms_pInstance,
                                              GameHandler::IModal::IReference::ms_pInstance}));

    // Deleting twice deletes nothing the second time (the sanitizer sees a double delete).
    GameHandler::DestroyAll();
    GameHandler::DestroyAll();
    // Deleting also resets the instance pointers to null. That is how a later create can tell that
    // the members have to be made again.
    EXPECT_EQ(GameHandler::IProcess::ms_pInstance, nullptr);
    EXPECT_EQ(GameHandler::IWait::ms_pInstance, nullptr);
    EXPECT_EQ(GameHandler::IWait::INetHandler::ms_pInstance, nullptr);
    EXPECT_EQ(GameHandler::IGameState::ms_pInstance, nullptr);
    EXPECT_EQ(GameHandler::IModal::IReference::ms_pInstance, nullptr);
}

TEST_F(RegistryTest, ARecreateClearsEveryWaitAndReturnsToPlay)
{
    // Every wait type from 0 up to, but not including, __MAX__ is blocked, and the state is moved
    // away from play. The checks after the recreate would otherwise pass on the starting values.
    GameHandler::CreateAll();
    for (std::uint32_t type = 0; type < GameHandler::E_TYPE::__MAX__; ++type)
        GameHandler::IWait::ms_pInstance->Block(type);
    GameHandler::IGameState::ms_pInstance->SetState(GameHandler::IGameState::kStore);

    GameHandler::RecreateAll();

    // The instances are read afresh through ms_pInstance, so the checks hold whether the recreate
    // resets the members or replaces them.
    for (std::uint32_t type = 0; type < GameHandler::E_TYPE::__MAX__; ++type)
        EXPECT_FALSE(GameHandler::IWait::ms_pInstance->IsBlocked(type)) << type;
    EXPECT_EQ(GameHandler::IGameState::ms_pInstance->GetState(), GameHandler::IGameState::kPlay);
}

TEST_F(RegistryTest, TheCommandProvidersStayOutsideTheRegistryAndAreMadeOnce)
{
    // The two providers have Create() and Destroy() of their own and do not appear in the
    // registry's lists.
    GameHandler::GameMaster::Create();
    GameHandler::Developer::Create();
    GameHandler::IGameMaster* master = GameHandler::IGameMaster::ms_pInstance;
    GameHandler::IDeveloper* developer = GameHandler::IDeveloper::ms_pInstance;
    ASSERT_NE(master, nullptr);
    ASSERT_NE(developer, nullptr);
    // The second call has to keep the first instance, as the unchanged pointers show.
    GameHandler::GameMaster::Create();
    GameHandler::Developer::Create();
    EXPECT_EQ(GameHandler::IGameMaster::ms_pInstance, master);
    EXPECT_EQ(GameHandler::IDeveloper::ms_pInstance, developer);

    // A full round of the registry must neither replace nor delete the two providers.
    GameHandler::CreateAll();
    GameHandler::DestroyAll();
    EXPECT_EQ(GameHandler::IGameMaster::ms_pInstance, master);
    EXPECT_EQ(GameHandler::IDeveloper::ms_pInstance, developer);
    // The fixture's DestroyAll() leaves these two alone, so the test has to delete them itself or
    // they would stay for the next test. The repeated Developer::Destroy() shows that a second
    // call does nothing.
    GameHandler::GameMaster::Destroy();
    GameHandler::Developer::Destroy();
    GameHandler::Developer::Destroy();
    EXPECT_EQ(GameHandler::IGameMaster::ms_pInstance, nullptr);
    EXPECT_EQ(GameHandler::IDeveloper::ms_pInstance, nullptr);
}

} // namespace

namespace {

// The whole program's registry with the real console: every family made, each chain position
// filled, the console's words given back.
class FinalChainTest : public ::testing::Test {
protected:
    // The names are copied out of the entries, because a list taken before a round of create and
    // destroy is compared after it, when the entries may no longer exist.
    std::vector<std::string> Words() const
    {
        std::vector<const ConsoleCommandEntry*> entries;
        Framework::System::Support::Console::ICommand::ms_pInstance->FindByPrefix("", entries);
        std::vector<std::string> words;
        for (const ConsoleCommandEntry* entry : entries)
            words.push_back(entry->name);
        return words;
    }
    // The console writes its complaints to the display, so reading its lines shows errors that no
    // return value reports.
    std::vector<std::string> Display()
    {
        std::vector<std::string> lines;
        const auto* display = console.GetDisplay();
        for (std::uint32_t i = 0; i < display->GetLineCount(); ++i)
            lines.push_back(display->GetLine(i));
        return lines;
    }

    // The kernel is declared first, so it is built before the console and outlives it.
    RecordingKernel kernel;
    Framework::System::Support::Console::Provider console;
};

TEST_F(FinalChainTest, EveryFamilyAndPositionIsThereAndGoesAgain)
{
    // The message names the family and member, since the loop goes on after a failure and can
    // report several steps without a maker in one run.
    for (const GameHandler::Registry::Step& step : GameHandler::Registry::Program().create)
        EXPECT_TRUE(step.run) << step.family << "::" << step.member << " has no maker";

    // The console may hold words of its own, so the test compares against this list instead of
    // expecting an empty one.
    const std::vector<std::string> before = Words();
    GameHandler::CreateAll();
    // CreateAll() does not make the two command providers, so they are made by hand before the
    // chain is checked.
    GameHandler::GameMaster::Create();
    GameHandler::Developer::Create();
    std::vector<bool> present = ChainMembers::Present(ChainMembers::ChainList{});
    // The size is asserted first: with a shorter list the loop below would pass without looking at
    // the missing positions. Positions count from 1, so position 51 is element 50.
    ASSERT_EQ(present.size(), 51u);
    for (std::size_t position = 1; position <= present.size(); ++position)
        EXPECT_TRUE(present[position - 1]) << "position " << position;

    GameHandler::GameMaster::Destroy();
    GameHandler::Developer::Destroy();
    GameHandler::DestroyAll();
    // The presence list is a snapshot, so it has to be taken again after the deletes.
    present = ChainMembers::Present(ChainMembers::ChainList{});
    for (std::size_t position = 1; position <= present.size(); ++position)
        EXPECT_FALSE(present[position - 1]) << "position " << position;
    EXPECT_EQ(GameHandler::IProcess::ms_pInstance, nullptr);
    EXPECT_EQ(Words(), before);

    // The first round ended with everything deleted, so this also shows that the families can be
    // made again. A recreate that left words behind would be reported as "Already Registered", and
    // one that removed a word twice as "Not Registered Command".
    GameHandler::CreateAll();
    GameHandler::RecreateAll();
    GameHandler::RecreateAll();
    GameHandler::DestroyAll();
    for (const std::string& line : Display()) {
        EXPECT_EQ(line.find("Already Registered"), std::string::npos) << line;
        EXPECT_EQ(line.find("Not Registered Command"), std::string::npos) << line;
    }
    // After two recreates the console must again hold just the words it started with.
    EXPECT_EQ(Words(), before);
}

} // namespace
