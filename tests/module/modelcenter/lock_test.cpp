// The lock's character: the Info part, the further record parts, the name and the lock's end read
// into a player character from the pool, and what a failing part gives back.

#include "connect_fixture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "character_world.h"
#include "module/modelcenter/message/statemsg.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/support/map/list/flyweight/container.h"

namespace {

using namespace ConnectTesting;
namespace Cmd = Model::Connect::State::Command;
namespace State = Model::Connect::State;
using Model::Connect::ConnectKind;
using Model::Connect::Error;
using Framework::Creature::IPC;

// Feeds hand-built packets to a Cmd::Lock and checks the character it leaves in
// memento->m_pCharacter, the lock's result and error, and the number of characters out of the
// pool. The Info and suit parts come from the fixture's own parser, so what the parser saves is
// what the lock has to read. An Info part comes first, since it gives the character that later
// parts and the name are written into. Hand passes a packet straight to one lock, while Offer goes
// through the memento, whose state has to be set before. The pool count includes the fixture's own
// character: 2 means one more is held, 1 means it was given back.
class LockTest : public ConnectTestOn<CharacterWorldTest> {
protected:
    // A received packet whose bytes from 24 are the part.
    static CReceivePacketMsg Part(std::uint32_t opcode, const std::vector<std::uint8_t>& part)
    {
        // The length counts the 24 bytes ahead of the part too, so a part of 3 bytes makes a
        // packet of 27. It has to fit 16 bits, which limits a part to 65511 bytes.
        Network::PacketBuffer* packet = Network::PacketHeader::Make(opcode, static_cast<std::uint16_t>(24 + part.size()));
        // An empty vector may give a null data pointer, which memcpy must not get even for zero
        // bytes. An empty part therefore leaves a packet of 24 bytes, which the tests use as a
        // part that cannot be read.
        if (!part.empty())
            std::memcpy(packet->bytes + 24, part.data(), part.size());
        return CReceivePacketMsg(opcode, packet);
    }
    // The Info part of the fixture's record, as the parser writes it.
    std::vector<std::uint8_t> InfoPart()
    {
        std::vector<std::uint8_t> bytes(64);
        const Framework::SectionBlock block{64, bytes.data()};
        // SaveInfo returns the bytes it wrote. The part has to fill the 64-byte block exactly, or
        // the lock would be handed a part with a stale tail.
        EXPECT_EQ(parser.SaveInfo(&block, Record().stRecord), 64u);
        return bytes;
    }
    // The fixture character's suit part, as the parser writes it.
    std::vector<std::uint8_t> SuitPart()
    {
        std::vector<std::uint8_t> bytes(512);
        const Framework::SectionBlock block{512, bytes.data()};
        // The 512 bytes are only room to write in. The returned length cuts the vector to the real
        // part, so the packet made from it carries no padding.
        bytes.resize(parser.SaveSuit(&block, pc));
        EXPECT_FALSE(bytes.empty());
        return bytes;
    }
    // The name packet: the name's first 25 bytes in its 25-byte field, the rest zero; a longer
    // name fills the field with no terminator.
    static CReceivePacketMsg Name(const char* name)
    {
        constexpr std::size_t kField = 25;
        // 43 is the 18 bytes ahead of the name plus its field of 25.
        Network::PacketBuffer* packet = Network::PacketHeader::Make(Cmd::Opcode::kCharacterName, 43);
        // The terminator is not copied, so a short name ends at the zero bytes that follow it. A
        // name of 26 letters is cut to 25 and leaves no zero in the field.
        std::memcpy(packet->bytes + 18, name, std::min(std::strlen(name), kField));
        return CReceivePacketMsg(Cmd::Opcode::kCharacterName, packet);
    }
    // OnMessage wants an address, so the rvalue parameter gives the temporary packets of the tests
    // a name for the length of the call.
    bool Hand(Cmd::Lock& lock, CReceivePacketMsg&& message) { return lock.OnMessage(&message, *memento); }
    // The fixture's character locked in through its Info part: its actions, or null (a failure)
    // when the lock gives no character or the character no actions.
    Framework::Article::IAction::IManager* LockedActions(Cmd::Lock& lock)
    {
        EXPECT_TRUE(Hand(lock, Part(Cmd::Opcode::kCharacterInfo, InfoPart())));
        IPC* character = memento->m_pCharacter;
        if (character == nullptr) {
            // ASSERT macros return without a value and cannot be used in a function that returns a
            // pointer. The failure is recorded by hand and the caller has to check for null.
            ADD_FAILURE() << "the lock gave no character";
            return nullptr;
        }
        auto* actions = character->GetArticleOf<Framework::Article::IAction::IManager>();
        EXPECT_NE(actions, nullptr);
        return actions;
    }
    // Counts the packets with opcode 0x09020000 in everything the sink has recorded so far, so a
    // test can tell one request from none or from two.
    std::size_t GuildRequests() const
    {
        std::size_t count = 0;
        for (const Network::PacketBuffer& packet : sink.Sent())
            count += Network::PacketHeader::GetOpcode(packet) == 0x09020000 ? 1 : 0;
        return count;
    }
};

TEST_F(LockTest, TheLockReadsTheCharacterItsPartsAndItsName)
{
    // The clock is set before the Info part arrives, because the state and point managers below
    // must carry this time as their last update and last regeneration.
    clock->SetServer(123456);
    Cmd::Lock lock;
    EXPECT_TRUE(Hand(lock, Part(Cmd::Opcode::kCharacterInfo, InfoPart())));
    IPC* character = memento->m_pCharacter;
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(pcs.Count(), 2u);
    EXPECT_EQ(character->GetInfo()->stRecord.LEVEL, 5);
    EXPECT_EQ(character->GetArticleOf<Framework::Article::IState::IManager>()->GetLastUpdate(), 123456u);
    EXPECT_EQ(character->GetArticleOf<Framework::Article::IPoint::IManager>()->GetLastRegen(), 123456u);

    EXPECT_TRUE(Hand(lock, Part(0x02040001, SuitPart())));
    EXPECT_TRUE(character->IsLoaded(IPC::SUIT));
    EXPECT_TRUE(Hand(lock, Name("Keeper")));
    EXPECT_STREQ(character->GetInfo()->szName, "Keeper");
    // A second name replaces the first. The field holds a to y with no zero, and the name ends at
    // x: 24 letters plus the terminator.
    EXPECT_TRUE(Hand(lock, Name("abcdefghijklmnopqrstuvwxyz")));
    EXPECT_STREQ(character->GetInfo()->szName, "abcdefghijklmnopqrstuvwx") << "an unterminated name is cut";
    EXPECT_EQ(lock.GetResult(*memento), Model::Connect::kRunning);

    // The lock stays running through the parts and the name. The lock end turns it to done, gives
    // the character the object id 77 from the packet and brings about a single guild request.
    EXPECT_TRUE(Hand(lock, Received(Cmd::Opcode::kLockEnd, 20, {77})));
    EXPECT_EQ(lock.GetResult(*memento), Model::Connect::kDone);
    EXPECT_EQ(character->GetObjectId(), 77u);
    EXPECT_EQ(GuildRequests(), 1u);
}

TEST_F(LockTest, ASecondInfoPartGivesTheFirstCharacterBackFirst)
{
    Cmd::Lock lock;
    EXPECT_TRUE(Hand(lock, Part(Cmd::Opcode::kCharacterInfo, InfoPart())));
    EXPECT_TRUE(Hand(lock, Name("First")));
    // The first character is still held here. If it were not given back before the second is
    // taken, the count below would be 3.
    EXPECT_TRUE(Hand(lock, Part(Cmd::Opcode::kCharacterInfo, InfoPart())));
    ASSERT_NE(memento->m_pCharacter, nullptr);
    EXPECT_EQ(pcs.Count(), 2u) << "the fixture's character and the second one";
    EXPECT_EQ(lock.GetResult(*memento), Model::Connect::kRunning);

    // An Info part that does not read gives its character back too.
    Cmd::Lock unread;
    // The memento still holds the character of the first lock when this empty part arrives. The
    // count falls from 2 to 1, so that character goes back as well as one taken for the unread
    // part.
    EXPECT_TRUE(Hand(unread, Part(Cmd::Opcode::kCharacterInfo, {})));
    EXPECT_EQ(unread.GetError(), (Error{200, 4}));
    EXPECT_EQ(memento->m_pCharacter, nullptr);
    EXPECT_EQ(pcs.Count(), 1u);
}

TEST_F(LockTest, EachUnreadablePartReleasesTheCharacterWithItsDetail)
{
    // Pairs a part's opcode with the second number of the error it must give; the first number is
    // 200 throughout. The last two opcodes share detail 10.
    const struct {
        std::uint32_t opcode;
        std::uint16_t detail;
    } parts[] = {{0x02040001, 5},  {0x02040002, 6}, {0x02040003, 7},  {0x02040013, 13},
                 {0x0204000F, 8}, {0x02040010, 9}, {0x02040011, 10}, {0x02040012, 10}};
    for (const auto& p : parts) {
        Cmd::Lock lock;
        // A failing part takes the character away, so every turn needs a new lock and a new Info
        // part. The count of 1 at the end of a turn shows that nothing leaks into the next.
        EXPECT_TRUE(Hand(lock, Part(Cmd::Opcode::kCharacterInfo, InfoPart())));
        // The lock answers true even for a part it cannot read: the message counts as taken, and
        // the failure shows only in the result and the error.
        EXPECT_TRUE(Hand(lock, Part(p.opcode, {})));
        EXPECT_EQ(lock.GetResult(*memento), Model::Connect::kFailed) << std::hex << p.opcode;
        EXPECT_EQ(lock.GetError(), (Error{200, p.detail})) << std::hex << p.opcode;
        EXPECT_EQ(memento->m_pCharacter, nullptr) << std::hex << p.opcode;
        EXPECT_EQ(pcs.Count(), 1u) << std::hex << p.opcode;
    }
}

TEST_F(LockTest, AFailedBagPartKeepsTheLaterLockEndFromTheCommand)
{
    memento->SetState(State::Checkouted::ms_pInstance);
    memento->m_eConnectKind = ConnectKind::GAME;
    memento->Enqueue(new Cmd::Lock());
    // Enqueue alone does not make the lock the current command. The tick starts it, and the cast
    // below confirms that before packets are offered.
    Tick(16);
    ASSERT_NE(dynamic_cast<Cmd::Lock*>(memento->GetCommand()), nullptr);
    EXPECT_TRUE(Offer(Part(Cmd::Opcode::kCharacterInfo, InfoPart())));
    // Three bytes are too few for this part, so the lock fails and the character is gone at once,
    // before the lock end arrives.
    EXPECT_TRUE(Offer(Part(0x02040002, {1, 2, 3})));
    EXPECT_EQ(memento->m_pCharacter, nullptr);
    EXPECT_EQ(pcs.Count(), 1u);

    // The answer of Offer is left unchecked. What counts is that no lock is current any more, that
    // no guild request goes out and that no character comes back.
    Offer(Received(Cmd::Opcode::kLockEnd, 20, {77}));
    EXPECT_EQ(dynamic_cast<Cmd::Lock*>(memento->GetCommand()), nullptr);
    EXPECT_EQ(GuildRequests(), 0u);
    EXPECT_EQ(memento->m_pCharacter, nullptr);
}

// A map list of one map: 9.
struct MapNine {
    // The tests keep one of these as a local for their whole length and never pass it on, so it
    // has to be alive when a map change is offered.
    MapNine()
    {
        Framework::Support::Map::List::Stock row;
        row.wIndex = 9;
        maps.Insert(row);
    }
    Framework::Support::Map::List::Flyweight::Container maps;
};

TEST_F(LockTest, AMapChangeMovesTheCharacterAndStandsItAtItsNewPlace)
{
    MapNine maps;
    Cmd::Lock lock;
    auto* actions = LockedActions(lock);
    ASSERT_NE(actions, nullptr);
    IPC* character = memento->m_pCharacter;
    Packet::ActionRecord before = actions->GetAction()->GetActionRecord();
    // Argument 4 and type MOTION mark the action before the change. Afterwards the type must be
    // STAND while the 4 is carried over, which shows a new action built from the old one.
    before.SetArgument(4);
    before.SetType(Packet::ActionType::MOTION);
    actions->GetAction()->SetAction(before);

    memento->SetState(State::Playing::ms_pInstance);
    // A time not used before in this test, so the stand action can only have taken it from the
    // clock at the map change.
    clock->SetServer(777000);
    EXPECT_TRUE(Offer(Model::Message::State::ChangeMap(9, 30, 40)));
    const Framework::Creature::InfoRecord& r = character->GetInfo()->stRecord;
    EXPECT_EQ(r.MAPINDEX, 9);
    EXPECT_EQ(r.POS_X, 30);
    EXPECT_EQ(r.POS_Y, 40);
    EXPECT_EQ(r.DIRECTION, 0);
    const Packet::ActionRecord& stand = actions->GetAction()->GetActionRecord();
    EXPECT_EQ(stand.GetType(), Packet::ActionType::STAND);
    EXPECT_EQ(stand.GetTime(), 777000u);
    // The character's record holds cells while the action holds 128 units to a cell: cell 30
    // becomes 3840 and cell 40 becomes 5120.
    EXPECT_EQ(stand.GetPosition().wX, 30 * 128);
    EXPECT_EQ(stand.GetPosition().wY, 40 * 128);
    EXPECT_EQ(stand.GetPosition().wDirection, 0);
    EXPECT_EQ(stand.GetArgument(), 4) << "the weapon style of the action before";
    // No tick runs after the offer, so the commands queued by the change are still waiting and can
    // be counted.
    EXPECT_EQ(memento->QueuedCount(), 8u);

    // A cell past 511 stands at the top of the 16-bit range instead of wrapping to a cell near 0.
    EXPECT_TRUE(Offer(Model::Message::State::ChangeMap(9, 600, 512)));
    // Cell 600 would be 76800 and cell 512 would be 65536, both above 65535. Wrapped to 16 bits
    // they would read 11264, which is cell 88, and 0. Cell 511 still fits with 65408.
    EXPECT_EQ(actions->GetAction()->GetActionRecord().GetPosition().wX, 65535);
    EXPECT_EQ(actions->GetAction()->GetActionRecord().GetPosition().wY, 65535);
}

// A map the map list lacks could not be entered: the change is taken and nothing moves.
TEST_F(LockTest, AMapChangeToAMapTheMapListLacksIsRefusedAndChangesNothing)
{
    MapNine maps;
    Cmd::Lock lock;
    auto* actions = LockedActions(lock);
    ASSERT_NE(actions, nullptr);
    IPC* character = memento->m_pCharacter;
    memento->SetState(State::Playing::ms_pInstance);
    // Copied by value, as is the action below. References would follow the character, and the
    // comparisons after the change would then hold whatever it did.
    const Framework::Creature::InfoRecord before = character->GetInfo()->stRecord;
    const Packet::ActionRecord action = actions->GetAction()->GetActionRecord();
    const std::size_t queued = memento->QueuedCount();

    // The message is answered with true although map 10 is refused, so the caller cannot tell a
    // refusal from the return value. The unchanged queue and the diagnostic tell it.
    EXPECT_TRUE(Offer(Model::Message::State::ChangeMap(10, 30, 40)));
    const Framework::Creature::InfoRecord& r = character->GetInfo()->stRecord;
    EXPECT_EQ(r.MAPINDEX, before.MAPINDEX);
    EXPECT_EQ(r.POS_X, before.POS_X);
    EXPECT_EQ(r.POS_Y, before.POS_Y);
    EXPECT_EQ(actions->GetAction()->GetActionRecord().GetType(), action.GetType());
    EXPECT_EQ(actions->GetAction()->GetActionRecord().GetTime(), action.GetTime());
    EXPECT_EQ(memento->QueuedCount(), queued);
    EXPECT_NE(std::find(diagnostics.begin(), diagnostics.end(), "ChangeMap refused: map 10 is not in the map list"), diagnostics.end());
}

} // namespace
