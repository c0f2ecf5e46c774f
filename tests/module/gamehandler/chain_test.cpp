// The dispatch chain: its 51 positions in order, the first taker ending the walk, and absent
// members passed by.

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "chain_members.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/process.h"
#include "module/network/packet.h"
#include "module/system/message/message.h"

namespace {

namespace GameHandler = Framework::GameHandler;

// What the members of the chain saw, and the position that takes messages (0: none).
struct Visits {
    std::vector<int> positions;
    int taker = 0;
};

// A member that records its position and takes what is offered at the taker's position.
template <typename Interface>
class Recording final : public ChainMembers::Registered<Interface> {
public:
    Recording(int number, Visits& visits) : m_nNumber(number), m_Visits(visits) {}

    bool OnMessage(Framework::System::IMessage*) override
    {
        m_Visits.positions.push_back(m_nNumber);
        return m_Visits.taker == m_nNumber;
    }

private:
    int m_nNumber;
    Visits& m_Visits;
};

// Positions 1 to last.
std::vector<int> UpTo(int last)
{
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
        chainOnly.create = {GameHandler::Registry::Program().create.front()};
        chainOnly.destroy = {GameHandler::Registry::Program().destroy.front()};
        GameHandler::Registry::CreateAll(chainOnly);
        table = chainOnly;
        members = ChainMembers::InstallChain<Recording>(visits);
    }
    void TearDown() override
    {
        members.clear();
        GameHandler::Registry::DestroyAll(table);
    }

    bool Offer(Framework::System::IMessage& message) { return GameHandler::IProcess::ms_pInstance->OnMessage(&message); }

    GameHandler::Registry::Table table;
    Visits visits;
    std::vector<std::unique_ptr<ChainMembers::Held>> members;
};

TEST_F(ChainTest, TheFirstTakerEndsTheWalk)
{
    CTimeMsg tick(16, 1000, 2000);
    for (const int taker : {1, 2, 25, 26, 49, 50, 51}) {
        visits = {{}, taker};
        EXPECT_TRUE(Offer(tick)) << taker;
        EXPECT_EQ(visits.positions, UpTo(taker)) << taker;
    }
}

TEST_F(ChainTest, AMessageNobodyTakesReachesEveryPositionAndIsNotTaken)
{
    CTimeMsg tick(16, 1000, 2000);
    EXPECT_FALSE(Offer(tick));
    EXPECT_EQ(visits.positions, UpTo(51));
}

TEST_F(ChainTest, AbsentMembersArePassedBy)
{
    // No waits, no skill packets handler, no game-master or developer provider.
    for (const int absent : {50, 49, 24, 1})
        members.erase(members.begin() + (absent - 1));

    CReceivePacketMsg packet(0x07000004, Network::PacketHeader::Make(0x07000004, 16));
    EXPECT_FALSE(Offer(packet));
    std::vector<int> expected = UpTo(51);
    std::erase_if(expected, [](int position) { return position == 1 || position == 24 || position == 49 || position == 50; });
    EXPECT_EQ(visits.positions, expected);
}

} // namespace
