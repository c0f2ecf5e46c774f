// The simple actors: money and items lying on the ground (their labels, their field-item dolls,
// the item's expiry report, what their destruction removes, the state they share) and the NPC's
// information.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/model2/actor/simple/ground.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "platform/process.h"
#include "recording_kernel.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/creature/iitem.h"
#include "share/logicobject/creature/imoney.h"
#include "share/logicobject/creature/inpc.h"
#include "share/logicobject/creature/npc/flyweight/container.h"
#include "module/modelcenter/model2/actor/simple/npcinfo.h"
#include "module/modelcenter/model2/actor/simple/questicon.h"
#include "share/logicobject/support/sector/provider.h"
#include "share/packet/position.h"

namespace {

namespace Actor = Framework::ModelCenter::Model2::Actor;
namespace Chat = Framework::GameHandler::Message::Chat;

class GroundMoney final : public Framework::Creature::IMoney {
public:
    explicit GroundMoney(std::uint32_t amount) : m_dwAmount(amount) {}
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    bool Open(std::uint16_t, const std::uint32_t& amount) override { return m_dwAmount = amount, true; }
    std::uint32_t GetAmount() const override { return m_dwAmount; }

private:
    std::uint32_t m_dwAmount;
};

class GroundItem final : public Framework::Creature::IItem {
public:
    explicit GroundItem(std::uint16_t index) { m_Record.wIndex = index; }
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    bool Open(std::uint16_t, const Framework::Article::ItemRecord& record) override { return m_Record = record, true; }
    const Framework::Article::ItemRecord* GetRecord() const override { return &m_Record; }

private:
    Framework::Article::ItemRecord m_Record;
};

class StandingNPC final : public Framework::Creature::INPC {
public:
    explicit StandingNPC(std::uint16_t index) { m_Record.wIndex = index; }
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    bool Open(std::uint16_t, const NPCRecord& record) override { return m_Record = record, true; }
    const NPCRecord* GetRecord() const override { return &m_Record; }
    // Without a row here, the label's name can only be found through the flyweight table, by the
    // index in the record.
    const Framework::Creature::NPC::IFlyweight* GetRow() const override { return nullptr; }
    bool HasShop() const override { return false; }

private:
    NPCRecord m_Record;
};

// A pool that only notes what is given back.
template <typename Creature>
class ReturnPool final : public Creature::IFactory {
public:
    // Registered for as long as it lives, so that creatures given up in a test come here. The
    // this-> is needed because the base class depends on the template parameter.
    ReturnPool() { this->Register(this); }
    ~ReturnPool() override { this->Unregister(); }
    std::uint32_t Capacity() const override { return 0; }
    std::uint32_t Count() const override { return 0; }
    Creature* Create(std::uint32_t, Creature*) override { return nullptr; }
    // Notes the pointer and deletes nothing, so the tests can keep their creatures on the stack.
    std::uint32_t Release(std::uint32_t count, Creature* object) override
    {
        returned.push_back(object);
        return count;
    }

    std::vector<Creature*> returned;
};

class GroundActorTest : public ::testing::Test {
protected:
    GroundActorTest() { selector.InstallSender(); }

    // The packets sent so far, as their opcode and actor id.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Sent() const
    {
        // Each packet is also checked as it is read: 20 bytes in all, with the actor's id in the
        // four bytes at offset 16, and a time of 0. A wrong packet fails the test that called
        // this.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> sent;
        for (const CSendPacketMsg* message : kernel.PostedOf<CSendPacketMsg>()) {
            EXPECT_EQ(Network::PacketHeader::GetLength(*message->m_pPacket), 20);
            EXPECT_EQ(Network::PacketHeader::GetTime(*message->m_pPacket), 0u);
            sent.emplace_back(Network::PacketHeader::GetOpcode(*message->m_pPacket), Network::GetU32(*message->m_pPacket, 16));
        }
        return sent;
    }

    // Comes first so that it is built before the kernel and outlives it and the messages recorded
    // there.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    CSenderSelector selector;
    ReturnPool<Framework::Creature::IMoney> moneyPool;
    ReturnPool<Framework::Creature::IItem> itemPool;
};

TEST_F(GroundActorTest, MoneyIsLabelledWithItsAmountInGroupsOfThree)
{
    // Groups are counted from the right, so 1234567 gives a first group of one digit. 999 and 1000
    // stand on either side of the first comma, and 0 has to give a digit and not an empty label.
    const std::pair<std::uint32_t, std::string> cases[] = {{1234567, "1,234,567"}, {999, "999"}, {1000, "1,000"}, {0, "0"}};
    for (const auto& [amount, label] : cases) {
        kernel.posted.clear();
        GroundMoney money(amount);
        // Constructing the information is enough to post the label; no actor is needed.
        Actor::Info::CMoneyInfo info(0x00600001, &money);
        const std::vector<const Chat::CreateBubble*> bubbles = kernel.PostedOf<Chat::CreateBubble>();
        ASSERT_EQ(bubbles.size(), 1u);
        EXPECT_EQ(bubbles[0]->m_dwKind, Chat::BUBBLE_GROUND);
        EXPECT_EQ(bubbles[0]->m_dwActorId, 0x00600001u);
        EXPECT_EQ(bubbles[0]->m_dwColour, 0xFFFFFFu);
        EXPECT_EQ(bubbles[0]->m_strText, label);
    }
}

TEST_F(GroundActorTest, MoneyPostsItsFieldDollTakesNoMessageAndCleansUpWhenDeleted)
{
    GroundMoney money(500);
    auto* state = new Actor::State::CMoneyState;
    state->SetPosition({300.0f, 400.0f});
    // The actor takes over the information and the state, both made with new and not deleted here.
    // The money itself stays on the stack and is handed to the pool when the actor ends.
    auto actor = std::make_unique<Actor::CMoney>(new Actor::Info::CMoneyInfo(0x00600002, &money), state);
    EXPECT_EQ(actor->GetKind(), Framework::ModelCenter::Model2::AT_MONEY);
    EXPECT_EQ(actor->GetAI(), nullptr);
    EXPECT_NE(actor->GetRemoteDoll(), nullptr);
    EXPECT_TRUE(actor->IsAlive());
    EXPECT_EQ(actor->GetActionType(), 1);

    actor->RefreshDoll();
    const std::vector<const CCreateFieldItemDollMsg*> dolls = kernel.PostedOf<CCreateFieldItemDollMsg>();
    ASSERT_EQ(dolls.size(), 1u);
    EXPECT_EQ(dolls[0]->GetDollId(), 0x00600002u);
    EXPECT_EQ(dolls[0]->m_fPosition[0], 300.0f);
    EXPECT_EQ(dolls[0]->m_fPosition[1], 400.0f);
    EXPECT_EQ(dolls[0]->m_dwAmount, 500u);
    EXPECT_EQ(dolls[0]->m_byMoney, 1);
    EXPECT_EQ(dolls[0]->m_wItem, 0);

    // A late time on purpose: money has no lifetime, so even this tick leads to no report, as the
    // last check of the test confirms.
    CTimeMsg tick(16, 1000, 1000000);
    EXPECT_FALSE(actor->OnMessage(&tick));

    // Leaves only what the destructor posts for the checks that follow.
    kernel.posted.clear();
    actor.reset();
    ASSERT_EQ(kernel.PostedOf<CDestroyDollMsg>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<CDestroyDollMsg>()[0]->GetDollId(), 0x00600002u);
    ASSERT_EQ(kernel.PostedOf<Chat::DestroyBubble>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<Chat::DestroyBubble>()[0]->m_dwActorId, 0x00600002u);
    EXPECT_EQ(moneyPool.returned, (std::vector<Framework::Creature::IMoney*>{&money}));
    EXPECT_TRUE(kernel.PostedOf<CSendPacketMsg>().empty()) << "money reports nothing";
}

TEST_F(GroundActorTest, AnItemIsLabelledWithItsRowsNameAndDrawnWithItsIndex)
{
    Framework::Article::Item::Flyweight::Container table;
    Framework::Article::Item::Stock row;
    row.wIndex = 42;
    row.stStock.strName = "Iron Blade";
    table.Insert(row);

    // 43 has no row. The label is still posted, with an empty text, and the doll still carries the
    // index 43.
    const std::pair<std::uint16_t, std::string> cases[] = {{42, "Iron Blade"}, {43, ""}};
    for (const auto& [index, label] : cases) {
        kernel.posted.clear();
        GroundItem item(index);
        // Declared after the item, so it is destroyed first in each round and gives back an item
        // that still exists. The two rounds account for the two returns counted at the end.
        Actor::CItem actor(new Actor::Info::CItemInfo(0x00700001, &item), new Actor::State::CItemState, 0, 1000);
        ASSERT_EQ(kernel.PostedOf<Chat::CreateBubble>().size(), 1u);
        EXPECT_EQ(kernel.PostedOf<Chat::CreateBubble>()[0]->m_strText, label);
        EXPECT_EQ(actor.GetKind(), Framework::ModelCenter::Model2::AT_ITEM);
        // Unlike money, an item has no remote doll, yet RefreshDoll still posts its field doll.
        EXPECT_EQ(actor.GetRemoteDoll(), nullptr);
        actor.RefreshDoll();
        ASSERT_EQ(kernel.PostedOf<CCreateFieldItemDollMsg>().size(), 1u);
        EXPECT_EQ(kernel.PostedOf<CCreateFieldItemDollMsg>()[0]->m_wItem, index);
        EXPECT_EQ(kernel.PostedOf<CCreateFieldItemDollMsg>()[0]->m_byMoney, 0);
    }
    EXPECT_EQ(itemPool.returned.size(), 2u);
}

TEST_F(GroundActorTest, AnItemReportsItsExpiryOnceAfterItsLifetimeAcrossTheClockWrap)
{
    // This is 65536 ms before the wrap, so created + 160000 is 94464 on the clock. The age has to
    // be taken as an unsigned difference; comparing now with created + lifetime would go wrong for
    // the times before the wrap.
    const std::uint32_t created = 0xFFFF0000; // the clock wraps while the item lies there
    GroundItem item(42);
    Actor::CItem actor(new Actor::Info::CItemInfo(0x00700002, &item), new Actor::State::CItemState, created, 160000);
    const auto tick = [&actor](std::uint32_t now) {
        CTimeMsg message(16, now, now);
        EXPECT_FALSE(actor.OnMessage(&message)) << "an item takes no message";
    };
    tick(created + 1000);
    // An age equal to the lifetime is not yet expired: 160000 sends nothing and 160001 sends the
    // report. The tick at 300000 adds no second one.
    tick(created + 160000);
    EXPECT_TRUE(Sent().empty());
    tick(created + 160001);
    tick(created + 300000);
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{Actor::CItem::kExpiryOpcode, 0x00700002}}));
}

TEST(GroundLifetimeTest, IsTheProgramsRandomValueAbove150Seconds)
{
    // The program's own generator (values 0 to 32767), so a lifetime never passes 182767 ms.
    Platform::Srand(11);
    std::vector<std::int32_t> lifetimes;
    for (int i = 0; i < 200; ++i)
        lifetimes.push_back(Actor::CItem::RandomLifetime());
    // The same seed gives the same sequence again. The comparison holds only if a lifetime uses up
    // exactly one random value; a second draw would shift all that follow.
    Platform::Srand(11);
    for (const std::int32_t lifetime : lifetimes) {
        EXPECT_EQ(lifetime, 150000 + Platform::Rand());
        EXPECT_LE(lifetime, 182767);
    }
}

TEST(GroundStateTest, FollowsItsPositionAndKeepsNoFlags)
{
    Framework::Support::Sector::Provider sectors;
    Actor::State::CGroundState state;
    EXPECT_EQ(state.GetDirection().x, 0.0f);
    EXPECT_EQ(state.GetDirection().y, 1.0f);
    EXPECT_EQ(state.GetLabelHeight(), 1.5f);

    // Sector 0 until moved; then the sector of the encoded position, which cannot be set.
    EXPECT_EQ(state.GetSector(), 0);
    const Platform::Vector2 far{1000000.0f, 1000000.0f};
    state.SetPosition(far);
    const Framework::Support::ISector::Position wire{Packet::EncodeCoordinate(far.x), Packet::EncodeCoordinate(far.y)};
    EXPECT_EQ(state.GetSector(), sectors.SectorOf(wire));
    // Guards the comparison above, which would also hold if both sides were 0 and the state had
    // ignored the move.
    EXPECT_NE(state.GetSector(), 0);
    state.SetSector(7);
    EXPECT_EQ(state.GetSector(), sectors.SectorOf(wire));

    // Without a collision facade the ground lies at 0: the height is the placement value.
    state.SetPlacementValue(0.25f);
    // Setting the height has no effect: the state answers ground plus placement, 0 + 0.25, and not
    // 9.
    state.SetHeight(9.0f);
    EXPECT_EQ(state.GetHeight(), 0.25f);
    state.SetFlag(1);
    state.SetAuxValue(3.0f);
    EXPECT_EQ(state.GetFlag(), 0);
    EXPECT_EQ(state.GetAuxValue(), 0.0f);
}

TEST_F(GroundActorTest, AnNPCIsLabelledInYellowWithItsRowsNameOrNoName)
{
    Framework::Creature::NPC::Flyweight::Container table;
    Framework::Creature::NPC::Stock row;
    row.wIndex = 12;
    row.szName = "Old Smith";
    table.Insert(row);
    ReturnPool<Framework::Creature::INPC> npcPool;

    const std::pair<std::uint16_t, std::string> cases[] = {{12, "Old Smith"}, {13, "No Name"}};
    for (const auto& [index, label] : cases) {
        kernel.posted.clear();
        StandingNPC npc(index);
        {
            const Actor::Info::CNPCInfo info(0x00500001, &npc);
            EXPECT_EQ(info.GetKind(), Framework::ModelCenter::Model2::AT_NPC);
            const std::vector<const Chat::CreateBubble*> bubbles = kernel.PostedOf<Chat::CreateBubble>();
            ASSERT_EQ(bubbles.size(), 1u);
            EXPECT_EQ(bubbles[0]->m_dwKind, Chat::BUBBLE_NPC);
            EXPECT_EQ(bubbles[0]->m_dwColour, 0xFFFF00u);
            EXPECT_EQ(bubbles[0]->m_strText, label);
        }
        // For an NPC it is the information's destructor that takes the label away and gives the
        // creature back; no actor takes part in this test.
        EXPECT_EQ(kernel.PostedOf<Chat::DestroyBubble>().size(), 1u);
        EXPECT_EQ(npcPool.returned.back(), &npc);
    }
}

TEST_F(GroundActorTest, AnNPCAsksForItsQuestIconOnceAPlayerExistsAndAgain2000MsAfterANotice)
{
    Actor::QuestIconRequest icon;
    const std::uint32_t npc = 0x00500002;
    const std::pair<std::uint32_t, std::uint32_t> request{Actor::QuestIconRequest::kRequestOpcode, npc};

    // No player yet: nothing; the first tick with one asks, and no later tick asks again.
    EXPECT_FALSE(icon.OnTick(1000, false, npc));
    // OnTick answers true on the tick that sends the request, so the answers can be checked one by
    // one and the packets counted at the end.
    EXPECT_TRUE(icon.OnTick(1016, true, npc));
    EXPECT_FALSE(icon.OnTick(50000, true, npc));
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{request}));

    // A notice: the next tick starts the wait (at 0, which is a time like any other), the tick
    // 2000 ms after it asks, once.
    icon.OnNotify();
    // If 0 were read as "wait not started", the tick at 1999 would start the wait afresh and 2000
    // would not ask. The tick at 2016 shows that one notice leads to one request.
    const std::pair<std::uint32_t, bool> ticks[] = {{0, false}, {1999, false}, {2000, true}, {2016, false}};
    for (const auto& [now, asks] : ticks)
        EXPECT_EQ(icon.OnTick(now, true, npc), asks) << now;
    EXPECT_EQ(Sent().size(), 2u);

    // A wait that ends while no player exists asks on the first tick with one.
    icon.OnNotify();
    // The wait starts 4096 ms before the wrap. 5000 ms later the clock reads 904 and the wait is
    // over, but without a player the request stays due; it goes out at 1904, on the first tick
    // that has one.
    EXPECT_FALSE(icon.OnTick(0xFFFFF000, true, npc));
    EXPECT_FALSE(icon.OnTick(0xFFFFF000 + 5000, false, npc)) << "the wait ends across the clock wrap";
    EXPECT_TRUE(icon.OnTick(0xFFFFF000 + 6000, true, npc));
    EXPECT_EQ(Sent().size(), 3u);
}

} // namespace
