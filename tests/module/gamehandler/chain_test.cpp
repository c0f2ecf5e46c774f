// The dispatch chain: its 51 positions in order, the first taker ending the walk, and absent
// members passed by.

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/developer.h"
#include "module/gamehandler/gamemaster.h"
#include "module/gamehandler/localplayer.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/messenger.h"
#include "module/gamehandler/minihelp.h"
#include "module/gamehandler/modal.h"
#include "module/gamehandler/npcdialog.h"
#include "module/gamehandler/pcdialog.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/repair.h"
#include "module/gamehandler/selectchannel.h"
#include "module/gamehandler/selectcreate.h"
#include "module/gamehandler/shop.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/storage.h"
#include "module/gamehandler/target.h"
#include "module/gamehandler/trade.h"
#include "module/gamehandler/upgrade.h"
#include "module/gamehandler/wait.h"
#include "module/gamehandler/windows.h"
#include "module/network/packet.h"
#include "module/system/message/message.h"

namespace {

namespace GameHandler = Framework::GameHandler;

// What the members of the chain saw, and the position that takes messages (0: none).
struct Visits {
    // Each member appends its own number when it is called, so comparing this list checks the
    // order of the walk as well as how far it went.
    std::vector<int> positions;
    // Numbering starts at 1, so the value 0 matches no member and every one of them declines.
    int taker = 0;
};

// The interface with its operations other than the message entry stubbed out.
template <typename Interface>
class Stubbed : public Interface {};

// The general template adds nothing to its interface. An interface with further operations needs a
// specialisation like this one, or Position would stay abstract and could not be created.
template <>
class Stubbed<GameHandler::IChat::IUIHandler> : public GameHandler::IChat::IUIHandler {
public:
    void AddLine(std::uint32_t, const std::string&) override {}
};
template <>
class Stubbed<GameHandler::IStatus::IUIHandler> : public GameHandler::IStatus::IUIHandler {
public:
    void Tick(std::uint32_t) override {}
};
template <>
class Stubbed<GameHandler::IInven::IUIHandler> : public GameHandler::IInven::IUIHandler {
public:
    void DropCursorItem(float, float) override {}
};
template <>
class Stubbed<GameHandler::IMainToolBar::IUIHandler> : public GameHandler::IMainToolBar::IUIHandler {
public:
    std::uint8_t GetRunMode() const override { return 0; }
};
template <>
class Stubbed<GameHandler::ISkill::IHandler> : public GameHandler::ISkill::IHandler {
public:
    const Framework::Article::ISkill::IFlyweight* FindSkill(std::uint16_t) override { return nullptr; }
    bool IsCasting() const override { return false; }
};
template <>
class Stubbed<GameHandler::IMinimap::IUIHandler> : public GameHandler::IMinimap::IUIHandler {
public:
    void ShowBigmap() override {}
    void HideBigmap() override {}
    bool IsBigmapOpen() const override { return false; }
};
template <>
class Stubbed<GameHandler::IServant::IUIHandler> : public GameHandler::IServant::IUIHandler {
public:
    void Refresh() override {}
};
template <>
class Stubbed<GameHandler::IAuction> : public GameHandler::IAuction {
public:
    void SetStoreAllowed(std::uint8_t) override {}
};

// A window handler's show, hide and shown test stubbed out.
template <typename Interface>
class Toggle : public Interface {
public:
    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
};
// The window handlers get their three operations from Toggle. The specialisation is needed because
// the general Stubbed derives from the bare interface, where they would remain unimplemented.
template <>
class Stubbed<GameHandler::IParty::IUIHandler> : public Toggle<GameHandler::IParty::IUIHandler> {};
template <>
class Stubbed<GameHandler::IQuest::IUIHandler> : public Toggle<GameHandler::IQuest::IUIHandler> {};
template <>
class Stubbed<GameHandler::ISkill::IUIHandler> : public Toggle<GameHandler::ISkill::IUIHandler> {};
template <>
class Stubbed<GameHandler::IPCInfo::IUIHandler> : public Toggle<GameHandler::IPCInfo::IUIHandler> {};
template <>
class Stubbed<GameHandler::IHelpDialog::IUIHandler> : public Toggle<GameHandler::IHelpDialog::IUIHandler> {};
template <>
class Stubbed<GameHandler::IGuild::IUIHandler> : public Toggle<GameHandler::IGuild::IUIHandler> {};

// A common base for the Position instantiations, which otherwise share no type. It lets one vector
// own them all, and its virtual destructor makes deletion through Held run the destructor of
// Position.
class Held {
public:
    virtual ~Held() = default;
};

// A recording member at a position of the chain, registered as its interface's instance.
template <typename Interface>
class Position final : public Stubbed<Interface>, public Held {
public:
    // The chain finds a member through the static instance pointer of its interface, so creating a
    // Position is all it takes to put it in the walk.
    Position(int number, Visits& visits) : m_nNumber(number), m_Visits(visits) { Interface::ms_pInstance = this; }
    // Clearing the pointer is what makes a member absent: destroying a single Position takes it
    // out of the chain, which the test of absent members relies on.
    ~Position() override { Interface::ms_pInstance = nullptr; }

    // The number is recorded before the answer is given, so the taker is in the list too: with
    // taker 2 the list reads 1, 2.
    bool OnMessage(Framework::System::IMessage*) override
    {
        m_Visits.positions.push_back(m_nNumber);
        return m_Visits.taker == m_nNumber;
    }

private:
    int m_nNumber;
    // Refers to the fixture's record and does not copy it. A new taker set there reaches every
    // member at once, and the record must outlive the members.
    Visits& m_Visits;
};

// The 51 positions with a recording member each.
template <typename... Interfaces>
std::vector<std::unique_ptr<Held>> Install(Visits& visits)
{
    std::vector<std::unique_ptr<Held>> held;
    // The fold over the comma operator runs from left to right, so the first interface of the list
    // gets number 1, the next 2, and so on.
    int number = 0;
    (held.push_back(std::make_unique<Position<Interfaces>>(++number, visits)), ...);
    return held;
}

std::vector<std::unique_ptr<Held>> InstallAll(Visits& visits)
{
    using namespace Framework::GameHandler;
    // The place in this list is the position the tests expect, so it must follow the order of the
    // real chain. For example, IWait::INetHandler is 1, ISkill::INetHandler 24, ISkill::IHandler
    // 26, IGameMaster 49, IDeveloper 50 and IMessenger::INetHandler 51. An interface inserted in
    // between shifts the later numbers, including those written out in the tests.
    return Install<IWait::INetHandler, IParty::INetHandler, IParty::IUIHandler, IQuest::INetHandler, IQuest::IUIHandler,
                   INPCDialog::ITeleportHandler, INPCDialog::IQuestHandler, INPCDialog::INPCHandler,
                   INPCDialog::IUIHandler, IChat::IUIHandler, IChat::INetHandler, IMainToolBar::IUIHandler,
                   IMainToolBar::INetHandler, IModal::INetHandler, IModal::IUIHandler, IPCDialog::IUIHandler,
                   IInven::INetHandler, IInven::IUIHandler, IStorage::INetHandler, IStorage::IUIHandler,
                   ITrade::INetHandler, ITrade::IUIHandler, IShop::INetHandler, ISkill::INetHandler,
                   ISkill::IUIHandler, ISkill::IHandler, IPCInfo::INetHandler, IPCInfo::IUIHandler,
                   IStatus::INetHandler, IStatus::IUIHandler, ISelectCreate::INetHandler, ISelectCreate::IUIHandler,
                   ISelectChannel::INetHandler, ISelectChannel::IUIHandler, IHelpDialog::IUIHandler,
                   ITarget::INetHandler, ITarget::IUIHandler, IMinimap::IUIHandler, IMinimap::INetHandler,
                   IServant::INetHandler, IServant::IUIHandler, IMiniHelp::IUIHandler, IAuction, IRepair::INetHandler,
                   IGuild::INetHandler, IGuild::IUIHandler, IUpgrade::INetHandler, IUpgrade::IUIHandler, IGameMaster,
                   IDeveloper, IMessenger::INetHandler>(visits);
}

// Positions 1 to last.
std::vector<int> UpTo(int last)
{
    // The vector gets its full size first because iota only overwrites elements that exist;
    // UpTo(3) gives 1, 2, 3.
    std::vector<int> positions(static_cast<std::size_t>(last));
    std::iota(positions.begin(), positions.end(), 1);
    return positions;
}

class ChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The chain alone: its recording members stand at every position.
        GameHandler::Registry::Table chainOnly;
        // Takes the first entry of the program's create and destroy lists, so the setup depends on
        // the chain standing first in both.
        chainOnly.create = {GameHandler::Registry::Program().create.front()};
        chainOnly.destroy = {GameHandler::Registry::Program().destroy.front()};
        GameHandler::Registry::CreateAll(chainOnly);
        // Kept so that TearDown destroys exactly what was created here.
        table = chainOnly;
        members = InstallAll(visits);
    }
    void TearDown() override
    {
        // The members go first, which resets their instance pointers before the chain itself is
        // destroyed, the reverse of SetUp.
        members.clear();
        GameHandler::Registry::DestroyAll(table);
    }

    // Enters the walk where the program does, through the IProcess instance. The result tells
    // whether some member took the message.
    bool Offer(Framework::System::IMessage& message) { return GameHandler::IProcess::ms_pInstance->OnMessage(&message); }

    GameHandler::Registry::Table table;
    Visits visits;
    std::vector<std::unique_ptr<Held>> members;
};

TEST_F(ChainTest, TheFirstTakerEndsTheWalk)
{
    CTimeMsg tick(16, 1000, 2000);
    // Covers both ends of the chain and neighbouring positions within it, where two swapped
    // members would show up.
    for (const int taker : {1, 2, 25, 26, 49, 50, 51}) {
        // Empties the positions of the previous round and names the next taker in one step;
        // without this the lists of the rounds would run together.
        visits = {{}, taker};
        EXPECT_TRUE(Offer(tick)) << taker;
        EXPECT_EQ(visits.positions, UpTo(taker)) << taker;
    }
}

TEST_F(ChainTest, AMessageNobodyTakesReachesEveryPositionAndIsNotTaken)
{
    CTimeMsg tick(16, 1000, 2000);
    // The taker is still 0 from the fixture, so each member declines and the walk runs to its end.
    EXPECT_FALSE(Offer(tick));
    EXPECT_EQ(visits.positions, UpTo(51));
}

// The members are erased from position 50 down to 1, so that absent - 1 is still the right index
// each time. In ascending order every erasure would shift the members behind it.
TEST_F(ChainTest, AbsentMembersArePassedBy)
{
    // No waits, no skill packets handler, no game-master or developer provider.
    for (const int absent : {50, 49, 24, 1})
        members.erase(members.begin() + (absent - 1));

    // A received packet this time, where the other tests offer a time message; both kinds walk the
    // same chain.
    CReceivePacketMsg packet(0x07000004, Network::PacketHeader::Make(0x07000004, 16));
    EXPECT_FALSE(Offer(packet));
    std::vector<int> expected = UpTo(51);
    // Leaves 47 of the 51 positions, still in ascending order, so the members around each gap must
    // be called in their usual sequence.
    std::erase_if(expected, [](int position) { return position == 1 || position == 24 || position == 49 || position == 50; });
    EXPECT_EQ(visits.positions, expected);
}

} // namespace
