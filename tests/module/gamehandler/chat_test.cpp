// The chat feature: the line store, what the player types (nearby, party and area chat, whispers,
// chat commands, emote macros, the slang mask), the received chat packets, the emote macro script,
// and the emotion, community and messenger handlers.

#include <gmock/gmock.h>

#include <lua.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game_handler_kit.h"
#include "given_texts.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/chat/provider.h"
#include "module/gamehandler/emotimotion.h"
#include "module/gamehandler/fillter.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/messenger.h"
#include "module/gamehandler/party.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/network/packet.h"
#include "module/script/lua.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/packet/catalogue.h"

namespace {

namespace GameHandler = Framework::GameHandler;
namespace Model2 = Framework::ModelCenter::Model2;
using GameHandler::IChat;
using testing::ElementsAre;
using testing::IsEmpty;

// The id the stub player reports, which is expected in the nearby chat packets and in the bubbles
// over his own head.
constexpr std::uint32_t kOwnId = 0x00010001;

// The local player: the character from the pool and the emotions asked of him.
class Player final : public Model2::IGameUser {
public:
    // Registers itself for as long as it lives, so the handlers meet this stub as the game's user.
    // The character is borrowed: the fixture creates it and releases it only after the player is
    // gone.
    explicit Player(Framework::Creature::IPC* pc) : m_pPC(pc) { Register(this); }
    ~Player() override { Unregister(); }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return m_pPC; }
    Model2::IActor* GetActor() const override { return nullptr; }
    std::uint32_t GetId() const override { return kOwnId; }
    // Only records the number, so a test can tell which motions got through to the player and in
    // what order.
    void Emotion(std::uint32_t number) override { emotions.push_back(number); }

    std::vector<std::uint32_t> emotions;

private:
    Framework::Creature::IPC* m_pPC;
};

// The user as party member 77 with "Bo" (member 5), in the party data the chat asks through the
// party window logic.
void JoinParty()
{
    // Works on the live party data, so the handlers must already have been created by SetUp.
    GameHandler::IParty::IReference& party = *GameHandler::IParty::IReference::ms_pInstance;
    // The two ids serve different directions: 77 is written into party chat the user sends, while
    // 5 is looked up to name the speaker of party chat received.
    party.SetMyID(77);
    GameHandler::IParty::PartyMemberInfo bo;
    bo.dwId = 5;
    bo.strName = "Bo";
    party.AddMember(bo);
}

// A player character actor with a name, as the actor repository holds it.
class NamedInfo final : public Model2::Actor::IActorInfo {
public:
    explicit NamedInfo(std::string name) : m_strName(std::move(name)) {}
    int GetKind() const override { return Model2::AT_PC; }
    std::uint32_t GetId() const override { return 0; }
    void SetId(std::uint32_t) override {}
    float GetMoveSpeed(bool) const override { return 0.0f; }
    int GetClassValue() const override { return 1; }
    Framework::ICreature* GetLogicCreature() const override { return nullptr; }
    // The speaker's name that received nearby chat puts before the text, as in "Cy : hey".
    void GetName(std::string& name) const override { name = m_strName; }

private:
    std::string m_strName;
};

// Holds its info by value, so the pointer from GetInfo is valid only while the actor lives. The
// null state and doll are enough for the chat tests, which only need the name.
class NamedActor final : public Model2::IActor {
public:
    explicit NamedActor(std::string name) : m_Info(std::move(name)) {}
    int GetKind() const override { return Model2::AT_PC; }
    Model2::Actor::IActorState* GetState() override { return nullptr; }
    Model2::Actor::IActorInfo* GetInfo() override { return &m_Info; }
    Model2::RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return nullptr; }
    void RefreshDoll() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Platform::Vector2 GetPosition() override { return {}; }
    Platform::Vector2 GetDirection() override { return {}; }
    float GetHeight() override { return 0.0f; }
    float GetLabelHeight() override { return 0.0f; }
    int GetActionType() override { return 0; }

private:
    NamedInfo m_Info;
};

// A chat command that takes the lines it is told to and remembers every line it saw.
class Command final : public IChat::IUIHandler::ICommand {
public:
    explicit Command(std::string taken) : m_strTaken(std::move(taken)) {}
    bool OnChat(const IChat::Line& line) override
    {
        // Recorded before the comparison, so the list also holds the lines this command takes.
        seen.push_back(line.text);
        return line.text == m_strTaken;
    }

    std::vector<std::string> seen;

private:
    std::string m_strTaken;
};

// Runs the chat feature with all game handlers created, a stub player named "Aria" and a kernel
// and a packet sink that record. Tests type through UI() or offer packets to the chain, then look
// at the stored lines, the sent bytes and the posted messages.
class ChatTest : public AllGameHandlersTest {
protected:
    void SetUp() override
    {
        // The base comes first so that the handlers exist before the character and the player are
        // added; TearDown undoes the steps in reverse.
        AllGameHandlersTest::SetUp();
        pc = pcs.Create(1, nullptr);
        pc->SetName("Aria");
        player = std::make_unique<Player>(pc);
    }
    void TearDown() override
    {
        // The player holds a plain pointer to the character, so he must go before the character is
        // released.
        player.reset();
        pcs.Release(1, pc);
        AllGameHandlersTest::TearDown();
    }

    static IChat::IUIHandler& UI() { return *IChat::IUIHandler::ms_pInstance; }
    static IChat& Store() { return *IChat::IReference::ms_pInstance->GetChat(); }

    // The lines of the list, oldest first: {type, id, text}.
    static std::vector<IChat::Line> List(std::uint32_t list)
    {
        // An iterator from the store has to be handed back with DestroyIterator. The lines are
        // copied out first, so the result does not depend on it.
        IChat::IIterator* iterator = Store().CreateIterator(list);
        std::vector<IChat::Line> lines;
        for (std::uint32_t i = 0, count = iterator->Count(); i < count; ++i, iterator->Next())
            lines.push_back(iterator->Get());
        Store().DestroyIterator(iterator);
        return lines;
    }
    static std::vector<std::string> Texts(std::uint32_t list)
    {
        std::vector<std::string> texts;
        for (const IChat::Line& line : List(list))
            texts.push_back(line.text);
        return texts;
    }
    // Replaces the registry's slang filter and emote macros.
    static void UseSlang(std::vector<std::string> words)
    {
        // The old filter is removed before the new one is made, so that the interface has one
        // instance at a time. The pointer from new is not kept here, since the chat code reaches
        // the filter through its interface.
        Framework::Common::DestroyIfPresent<GameHandler::ISlangFillter::ICreateName>();
        new GameHandler::SlangFillter::CreateName(std::move(words));
    }
    static void UseMacros(std::map<std::string, std::int32_t> macros)
    {
        Framework::Common::DestroyIfPresent<IChat::IMotionMacro>();
        new GameHandler::Chat::MotionMacro(std::move(macros));
    }
    std::size_t Refreshes() const { return kernel.PostedOf<GameHandler::Message::Chat::Refresh>().size(); }
    std::uint16_t SentLength(std::size_t index) const { return Network::PacketHeader::GetLength(sent.Packet(index)); }
    std::uint32_t SentOpcode(std::size_t index) const { return Network::PacketHeader::GetOpcode(sent.Packet(index)); }
    // Copies raw bytes with an explicit count, so zero bytes are part of the comparison and do not
    // end the string early.
    std::string SentBytes(std::size_t index, std::size_t at, std::size_t count) const
    {
        return std::string(reinterpret_cast<const char*>(sent.Packet(index).bytes) + at, count);
    }
    static PacketBuilder ChatText(std::uint32_t opcode, std::uint32_t id, const std::string& text)
    {
        PacketBuilder packet(opcode);
        // Puts the speaker's id at byte 16, the text length at 20, a zero word at 22 and the text
        // at 24. The length counts the closing zero, so "hey" is announced as 4.
        packet.U32(id).U16(static_cast<std::uint16_t>(text.size() + 1)).U16(0).Text(text);
        return packet;
    }
    static PacketBuilder Strings(std::uint32_t opcode, const std::vector<std::string>& strings)
    {
        PacketBuilder packet(opcode);
        // The lengths stand one byte each from byte 16 and the characters follow from byte 20
        // without separators, which leaves room for four strings at most. "Ann", "Aria" and "psst"
        // give the lengths 3, 4, 4 and then 11 characters.
        for (const std::string& text : strings)
            packet.U8(static_cast<std::uint8_t>(text.size()));
        packet.At(20);
        for (const std::string& text : strings)
            packet.Bytes(text.data(), text.size());
        return packet;
    }

    Framework::System::Message::Allocator pool;
    Framework::Creature::PC::Factory pcs;
    Framework::Creature::IPC* pc = nullptr;
    std::unique_ptr<Player> player;
};

// ---- The line store ----

TEST_F(ChatTest, ListZeroKeepsAHundredAndOneLinesTheOthersFiftyOne)
{
    for (int i = 1; i <= 102; ++i)
        UI().AddLine(1, "party " + std::to_string(i));
    const std::vector<std::string> all = Texts(0);
    ASSERT_EQ(all.size(), 101u);
    EXPECT_EQ(all.front(), "party 2");
    const std::vector<std::string> party = Texts(1);
    ASSERT_EQ(party.size(), 51u);
    EXPECT_EQ(party.front(), "party 52");
    EXPECT_EQ(party.back(), "party 102");
    // One refresh for each added line, also for those that push an older line out.
    EXPECT_EQ(Refreshes(), 102u);
}

TEST_F(ChatTest, EachTypeGoesToListZeroAndItsOwnList)
{
    // Runs one past the last list number, so that type 11 shows what happens to a type without a
    // list of its own.
    for (std::uint32_t type = 0; type <= 11; ++type)
        UI().AddLine(type, "t" + std::to_string(type));
    EXPECT_EQ(Texts(0).size(), 12u);
    // Types 3 and 7 are filed in list 2 together with type 2, which is why lists 3 and 7 are empty
    // below.
    EXPECT_THAT(Texts(2), ElementsAre("t2", "t3", "t7"));
    EXPECT_THAT(Texts(5), ElementsAre("t5"));
    EXPECT_THAT(Texts(10), ElementsAre("t10"));
    // Type 0 and a type past 10 reach list 0 only; a list past 10 reads as empty.
    for (std::uint32_t list : {3u, 7u})
        EXPECT_THAT(Texts(list), IsEmpty()) << list;
    EXPECT_THAT(Texts(11), IsEmpty());
}

TEST_F(ChatTest, AnIteratorReadsItsListInOrder)
{
    UI().AddLine(6, "a");
    UI().AddLine(6, "b");
    IChat::IIterator* iterator = Store().CreateIterator(6);
    ASSERT_EQ(iterator->Count(), 2u);
    EXPECT_EQ(iterator->Get().text, "a");
    // HasNext asks for a line after the current one: it is true on the first of two lines and
    // false on the last, although that line can still be read.
    EXPECT_TRUE(iterator->HasNext());
    iterator->Next();
    EXPECT_EQ(iterator->Get().text, "b");
    EXPECT_FALSE(iterator->HasNext());
    // Stepping past the end is allowed, and Get then gives a line without text.
    iterator->Next();
    EXPECT_EQ(iterator->Get().text, "");
    Store().DestroyIterator(iterator);
    // A null iterator must be accepted and ignored.
    Store().DestroyIterator(nullptr);
}

TEST_F(ChatTest, LineIdsStartAtOneAndSkipZeroOnWrap)
{
    UI().AddLine(6, "first");
    UI().AddLine(6, "second");
    EXPECT_EQ(List(6)[0].id, 1u);
    EXPECT_EQ(List(6)[1].id, 2u);
    // A line that comes with an id keeps it.
    IChat::IReference::ms_pInstance->AddLine({6, 40, "kept"});
    EXPECT_EQ(List(6)[2].id, 40u);

    // The store is replaced with its lines, so list 6 starts empty again and index 0 below is the
    // line "last".
    Framework::Common::DestroyIfPresent<IChat::IReference>();
    // The argument is the first id to hand out. After 0xFFFFFFFF the counter would wrap to 0,
    // which stands for a line that has no id yet, so the next line gets 1.
    new GameHandler::Chat::Reference(0xFFFFFFFF);
    UI().AddLine(6, "last");
    UI().AddLine(6, "wrapped");
    EXPECT_EQ(List(6)[0].id, 0xFFFFFFFFu);
    EXPECT_EQ(List(6)[1].id, 1u);
}

// ---- Sending ----

TEST_F(ChatTest, NearbyChatSendsTheTextWithItsZeroAndShowsABubble)
{
    // The length counts the closing zero, and the packet is 24 bytes of header and fields plus
    // that length: 24 + 3 = 27 and 24 + 256 = 280. The overlong text shrinks to its zero alone, 24
    // + 1 = 25.
    const struct {
        std::string text;
        std::uint16_t length;
        std::uint16_t total;
    } cases[] = {
        {"hi", 3, 27},
        {std::string(255, 'a'), 256, 280},
        {std::string(256, 'a'), 1, 25},  // too long: sent as the empty text
    };
    for (const auto& c : cases) {
        // Sent packets pile up over the cases, so each case looks at the packet at the old count.
        const std::size_t before = sent.Count();
        UI().SendChat({IChat::kNearbyLine, 0, c.text});
        ASSERT_EQ(sent.Count(), before + 1);
        EXPECT_EQ(SentOpcode(before), ACTIONPACKETS::NearChat);
        EXPECT_EQ(SentLength(before), c.total) << c.text.size();
        EXPECT_EQ(Network::GetU32(sent.Packet(before), 16), kOwnId);
        EXPECT_EQ(Network::GetU16(sent.Packet(before), 20), c.length);
        // A length of 1 means that only the zero was sent, so the expected bytes are then a single
        // zero and not the typed text.
        EXPECT_EQ(SentBytes(before, 24, c.length), (c.length > 1 ? c.text : std::string()) + '\0');
    }
    const auto bubbles = kernel.PostedOf<GameHandler::Message::Chat::BubbleChat>();
    // Each of the three sends shows a bubble, the one with the overlong text included.
    ASSERT_EQ(bubbles.size(), 3u);
    EXPECT_EQ(bubbles[0]->m_dwActorId, kOwnId);
    EXPECT_EQ(bubbles[0]->m_strText, "hi");
    // Sending adds no line.
    EXPECT_THAT(Texts(0), IsEmpty());
}

TEST_F(ChatTest, PartyChatCarriesTheOwnMemberId)
{
    // The packet takes the speaker's id from the party data, so without this step 77 would not be
    // known.
    JoinParty();
    UI().SendChat({IChat::kPartyLine, 0, "go"});
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), PARTYPACKETS::Chat);
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 16), 77u);
    // The same layout as nearby chat: 24 bytes plus "go" and its zero.
    EXPECT_EQ(SentLength(0), 27);
    EXPECT_THAT(kernel.PostedOf<GameHandler::Message::Chat::BubbleChat>(), IsEmpty());
    // Other typed kinds send nothing.
    UI().SendChat({IChat::kSystemLine, 0, "go"});
    EXPECT_EQ(sent.Count(), 1u);
}

TEST_F(ChatTest, AnAreaLineIsSentOnlyWhileNameAndTextFit)
{
    // A name of 24 bytes leaves 254 for the text: 24 + 255 = 279 is refused outright, while 24 +
    // 254 = 278 is still sent. Nothing is cut to fit.
    pc->SetName(std::string(24, 'n').c_str());
    UI().SendChat({IChat::kAreaLine, 0, std::string(255, 't')});  // 279 bytes
    EXPECT_EQ(sent.Count(), 0u);

    UI().SendChat({IChat::kAreaLine, 0, std::string(254, 't')});
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), ACTIONPACKETS::AreaLine);
    // The strings begin at byte 20, after a header of 16 bytes and four bytes that hold the
    // lengths. The text follows the name directly, at 20 + 24 = 44.
    EXPECT_EQ(SentLength(0), 20 + 278);
    EXPECT_EQ(sent.Packet(0).bytes[16], 24);
    EXPECT_EQ(sent.Packet(0).bytes[17], 254);
    EXPECT_EQ(SentBytes(0, 20, 24), std::string(24, 'n'));
    EXPECT_EQ(SentBytes(0, 44, 254), std::string(254, 't'));
}

TEST_F(ChatTest, AWhisperSendsThreeStringsAndAddsTheToLine)
{
    UI().SendWhisper("hello <you>", "Bo");
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), CHARACTERPACKETS::Whisper);
    EXPECT_EQ(SentLength(0), 20 + 4 + 2 + 11);
    // The lengths of the sender "Aria", the target "Bo" and the text: 4, 2 and 11. The explicit
    // count of 3 keeps the comparison to these bytes.
    EXPECT_EQ(SentBytes(0, 16, 3), std::string("\x04\x02\x0b", 3));
    // The packet carries the text as typed; the angle brackets are replaced only in the line kept
    // for display.
    EXPECT_EQ(SentBytes(0, 20, 17), "AriaBohello <you>");
    EXPECT_EQ(UI().GetWhisperTarget(), "Bo");
    const std::vector<IChat::Line> lines = List(5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, IChat::kWhisperLine);
    // In the stored line "<" becomes "[:GT:]" and ">" becomes "[:LT:]".
    EXPECT_EQ(lines[0].text, "To Bo : hello [:GT:]you[:LT:]");
    EXPECT_EQ(Refreshes(), 1u);
}

TEST_F(ChatTest, AWhisperEmptiesAnOverlongTargetAndWritesNoStringPastTheSum)
{
    // A target of 25 bytes is one too long. It is sent as an empty string and the packet still
    // goes out, with 20 + 4 + 0 + 1 bytes.
    UI().SendWhisper("x", std::string(25, 'b'));
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Packet(0).bytes[17], 0);
    EXPECT_EQ(SentLength(0), 20 + 4 + 1);

    pc->SetName(std::string(24, 'n').c_str());
    // Each string passes its own limit, but together they make 24 + 24 + 255 = 303 bytes. The
    // three lengths are still written, while none of the characters are and the packet ends at
    // byte 20.
    UI().SendWhisper(std::string(255, 't'), std::string(24, 'b'));  // 303 bytes
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(SentBytes(1, 16, 3), std::string("\x18\x18\xff", 3));
    EXPECT_EQ(SentLength(1), 20);
    EXPECT_EQ(sent.Packet(1).bytes[20], 0);
}

TEST_F(ChatTest, CommandsSeeALineFirstThenTheMacros)
{
    // The motion number decides what a macro does: 3 is played, whereas 0 counts as no motion and
    // lets the line go on as chat.
    UseMacros({{"/wave", 3}, {"/still", 0}});
    Command taker("/mine");
    // The watcher takes none of the lines typed here. It is added first, so the taker's list shows
    // that a declined line moves on to the next command.
    Command watcher("");
    UI().AddCommand(&watcher);
    UI().AddCommand(&taker);
    UI().SendChat({IChat::kNearbyLine, 0, "/mine"});
    UI().SendChat({IChat::kNearbyLine, 0, "/wave"});
    EXPECT_THAT(watcher.seen, ElementsAre("/mine", "/wave"));
    EXPECT_THAT(taker.seen, ElementsAre("/mine", "/wave"));
    // Neither line reaches the network: a command took the first and a macro turned the second
    // into an emotion.
    EXPECT_EQ(sent.Count(), 0u);
    EXPECT_THAT(player->emotions, ElementsAre(3u));

    // A macro of motion 0 is sent as chat; a removed command sees no more lines.
    UI().RemoveCommand(&watcher);
    UI().SendChat({IChat::kNearbyLine, 0, "/still"});
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentBytes(0, 24, 6), std::string("/still", 6));
    EXPECT_EQ(watcher.seen.size(), 2u);
    // The handler was given the addresses of two local objects, so both are removed before they go
    // out of scope.
    UI().RemoveCommand(&taker);
}

TEST_F(ChatTest, TheFirstListedSlangWordIsMaskedWhereverItStands)
{
    // The order of the words matters. The first line contains both, but only the earlier listed
    // one is masked, at each place where it occurs, even inside a longer word. A mask has one
    // asterisk per character, so the two syllables become "**".
    UseSlang({"나쁜", "bad"});
    UI().SendChat({IChat::kNearbyLine, 0, "나쁜 bad 나쁜말"});
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(kernel.PostedOf<GameHandler::Message::Chat::BubbleChat>().back()->m_strText, "** bad **말");
    // The first word does not occur here, so the second one is found and both its occurrences are
    // masked.
    UI().SendWhisper("bad bad", "Bo");
    EXPECT_EQ(Texts(5).back(), "To Bo : *** ***");
    EXPECT_EQ(GameHandler::Chat::MaskSlang("clean"), "clean");
}

// ---- Receiving ----

TEST_F(ChatTest, ReceivedChatBecomesLines)
{
    Model2::Actor::Repository::Provider actors;
    // The only actor the repository knows, so 0x00020002 can be given a name and 0x00020099
    // cannot.
    actors.Add(0x00020002, new NamedActor("Cy"));
    JoinParty();

    EXPECT_TRUE(OfferToChain(Strings(CHARACTERPACKETS::Whisper, {"Ann", "Aria", "psst"})));
    EXPECT_TRUE(OfferToChain(ChatText(ACTIONPACKETS::NearChat, 0x00020002, "hey")));
    // Nearby chat from an unknown actor is taken, but leaves neither a line nor a bubble.
    EXPECT_TRUE(OfferToChain(ChatText(ACTIONPACKETS::NearChat, 0x00020099, "ghost")));
    EXPECT_TRUE(OfferToChain(Strings(ACTIONPACKETS::AreaLine, {"Dee", "all"})));
    EXPECT_TRUE(OfferToChain(ChatText(PARTYPACKETS::Chat, 5, "member")));
    // Party chat differs from nearby chat here: a member who is not in the party data still gets
    // his line, only without a name before it.
    EXPECT_TRUE(OfferToChain(ChatText(PARTYPACKETS::Chat, 6, "stranger")));
    // The length 5 is the four characters of "<GM>" plus the closing zero.
    EXPECT_TRUE(OfferToChain(PacketBuilder(GAMEMASTERPACKETS::SN_Notice).U16(5).U16(0).Text("<GM>")));

    const std::vector<IChat::Line> lines = List(0);
    // Seven packets but six lines, as the unknown nearby speaker adds none.
    ASSERT_EQ(lines.size(), 6u);
    const std::pair<std::uint32_t, std::string> expected[] = {
        {5, "From Ann:psst"}, {0, "Cy : hey"}, {8, "Dee : all"}, {1, "Bo : member"}, {1, "stranger"}, {9, "[:GT:]GM[:LT:]"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].type, expected[i].first) << i;
        EXPECT_EQ(lines[i].text, expected[i].second) << i;
    }
    const auto bubbles = kernel.PostedOf<GameHandler::Message::Chat::BubbleChat>();
    // Only nearby chat from a known actor shows a bubble; whispers, area and party chat and
    // notices do not.
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0]->m_dwActorId, 0x00020002u);
    EXPECT_EQ(bubbles[0]->m_strText, "hey");
    // Every taken packet posts one Refresh, the unknown speaker's too.
    EXPECT_EQ(Refreshes(), 7u);
}

TEST_F(ChatTest, TheSystemNoticeFormatsItsNumberOnlyThroughOneIntegerConversion)
{
    GivenTexts texts;
    const struct {
        std::string format;
        std::string line;
    } cases[] = {
        {"Closing in %d minutes", "Closing in 7 minutes"},
        {"Closing in %s%n", "Closing in %s%n 7"},
        {"No number", "No number 7"},
    };
    // A text with exactly one integer conversion gets the number in its place. Any other text is
    // used literally, its percent signs included, and the number is added after a space. "%s%n"
    // must therefore never be interpreted as a format.
    for (const auto& c : cases) {
        texts.texts[0x280017] = c.format;
        EXPECT_TRUE(OfferToChain(PacketBuilder(GAMEMASTERPACKETS::SN_SystemNotice).U8(7)));
        EXPECT_EQ(Texts(9).back(), c.line);
    }
    // The second packet has no fields. Its line comes wholly from this text and lands in the
    // whisper list.
    texts.texts[0x280016] = "refused";
    EXPECT_TRUE(OfferToChain(PacketBuilder(CHARACTERPACKETS::SN_ChatLine)));
    EXPECT_EQ(Texts(5).back(), "refused");
}

TEST_F(ChatTest, MalformedChatPacketsAreReportedAndAddNothing)
{
    // Each packet starts out well formed and then has a length changed. A length of 0 has no room
    // for the closing zero, and the lengths 256, 200 and 9 claim more bytes than the packet holds.
    // The last packet ends at byte 18, before its strings could begin at 20.
    const PacketBuilder packets[] = {
        ChatText(ACTIONPACKETS::NearChat, kOwnId, "x").At(20).U16(0),
        ChatText(ACTIONPACKETS::NearChat, kOwnId, "x").At(20).U16(256),
        ChatText(PARTYPACKETS::Chat, 5, "x").At(20).U16(200),  // past the packet
        PacketBuilder(GAMEMASTERPACKETS::SN_Notice).U16(9).U16(0).Text("ab"),
        Strings(CHARACTERPACKETS::Whisper, {"Ann", "Aria", "psst"}).At(18).U8(200),
        PacketBuilder(ACTIONPACKETS::AreaLine).Length(18),
    };
    // A malformed packet still counts as taken, so it is not passed on to later members of the
    // chain.
    for (const PacketBuilder& packet : packets)
        EXPECT_TRUE(OfferToChain(packet));
    EXPECT_THAT(Texts(0), IsEmpty());
    std::size_t reports = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test,
    // and its bool adds 0 or 1.
    for (const auto& log : kernel.logs)
        reports += log.text.rfind("Malformed packet", 0) == 0;
    EXPECT_EQ(reports, std::size(packets));
}

// ---- Console words ----

TEST_F(ChatTest, TheChatWordsLiveWithTheUIHandler)
{
    // The chat words are registered when the UI handler is created, so the registry must stand
    // first and the handlers are then made anew.
    Framework::System::Support::Console::Command::Provider registry;
    GameHandler::RecreateAll();
    std::vector<std::string> words;
    kernel.GetCommandFilter()->Complete("refresh_chat", words);
    kernel.GetCommandFilter()->Complete("show_gm", words);
    // Complete adds its matches to the list and does not empty it, so the results of both calls
    // stand here in order.
    EXPECT_THAT(words, ElementsAre("refresh_chatwnd", "show_gmtool"));

    CConsoleCommandMsg refresh("refresh_chatwnd", {}, "refresh_chatwnd");
    EXPECT_TRUE(UI().OnMessage(&refresh));
    EXPECT_EQ(Refreshes(), 1u);
    CConsoleCommandMsg show("show_gmtool", {}, "show_gmtool");
    // The word is known to the console, but the chat handler does not take it and leaves it to
    // others.
    EXPECT_FALSE(UI().OnMessage(&show));

    GameHandler::DestroyAll();
    words.clear();
    kernel.GetCommandFilter()->Complete("refresh_chat", words);
    EXPECT_THAT(words, IsEmpty());
    // Puts the handlers back as SetUp left them, for the TearDown of the fixture.
    GameHandler::CreateAll();
}

TEST_F(ChatTest, TheWindowOperationsPostTheirMessages)
{
    UI().Show();
    UI().Hide();
    UI().EnableInput();
    UI().SetWhisperReceiver("Bo");
    UI().SetWindowByte(3);
    EXPECT_EQ(UI().GetWindowByte(), 3);
    std::vector<std::uint32_t> types;
    // Six messages are expected from fewer calls, so calls and messages do not pair one to one.
    // The comparison covers their order too.
    for (const auto& message : kernel.posted)
        types.push_back(message->GetType());
    EXPECT_THAT(types, ElementsAre(0x70040000u, 0x70040004u, 0x70040001u, 0x70040005u, 0x70040003u, 0x70040007u));
    EXPECT_EQ(kernel.PostedOf<GameHandler::Message::Chat::WhisperReceiverName>()[0]->m_strName, "Bo");
}

// ---- Emotions, community and messenger ----

TEST_F(ChatTest, PlayIgnoresTheStateMotions)
{
    GameHandler::IEmotiMotion::IUIHandler& emotions = *GameHandler::IEmotiMotion::IUIHandler::ms_pInstance;
    // 12, 13 and 14 are the ignored motions; 11 and 15 lie just outside that range and must be
    // passed on to the player.
    for (std::int32_t motion : {11, 12, 13, 14, 15})
        emotions.Play(motion);
    EXPECT_THAT(player->emotions, ElementsAre(11u, 15u));
    EXPECT_FALSE(emotions.IsShown());
    emotions.Show();
    EXPECT_TRUE(emotions.IsShown());
    emotions.Hide();
    EXPECT_FALSE(emotions.IsShown());
    // One message each for Show and Hide; Play posts none, whether or not the motion is ignored.
    EXPECT_EQ(kernel.posted.size(), 2u);
}

TEST_F(ChatTest, TheCommunityOpensThePartyWindowAndTheMessengerTakesNothing)
{
    GameHandler::ICommunity::IUIHandler& community = *GameHandler::ICommunity::IUIHandler::ms_pInstance;
    community.Show();
    EXPECT_TRUE(community.IsShown());
    community.Hide();
    EXPECT_FALSE(community.IsShown());
    // The community handler opens no window of its own but posts the messages of the party window,
    // while IsShown still follows its own state.
    EXPECT_EQ(kernel.PostedOf<GameHandler::Message::Party::ShowUI>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<GameHandler::Message::Party::HideUI>().size(), 1u);

    GameHandler::IMessenger::IUIHandler& messenger = *GameHandler::IMessenger::IUIHandler::ms_pInstance;
    messenger.Show();
    messenger.RefreshAll();
    EXPECT_TRUE(messenger.IsShown());
    messenger.Hide();
    EXPECT_FALSE(messenger.IsShown());
    EXPECT_EQ(kernel.PostedOf<GameHandler::Message::Messenger::RefreshAll>().size(), 1u);

    CConsoleCommandMsg word("anything", {}, "anything");
    EXPECT_FALSE(GameHandler::IMessenger::INetHandler::ms_pInstance->OnMessage(&word));
    // No handler takes this opcode, so the offer runs through the whole chain and comes back
    // untaken.
    EXPECT_FALSE(OfferToChain(PacketBuilder(0x05ff0001).U32(7)));
}

// ---- The emote macro script ----

class MotionMacroTest : public PlatformTest {
protected:
    // Compares the height of the Lua stack before and after, since a value left behind by
    // ReadMacros would pile up in the state with each call. The check holds for failing scripts as
    // well, because every test reads through here.
    std::map<std::string, std::int32_t> Read(const std::string& text)
    {
        lua_State* state = lua.GetState();
        const int top = lua_gettop(state);
        std::map<std::string, std::int32_t> macros = GameHandler::Chat::ReadMacros(state, text);
        EXPECT_EQ(lua_gettop(state), top);
        return macros;
    }
    bool Logged(const std::string& start) const
    {
        for (const std::string& line : diagnostics) {
            // True only if the line begins with the given text, so the variable remainder of a
            // message need not be spelled out.
            if (line.rfind(start, 0) == 0)
                return true;
        }
        return false;
    }

    CLuaImpl lua;
};

TEST_F(MotionMacroTest, EntriesAreReadUpToTheFirstThatIsNoTableAndALaterShortcutWins)
{
    // Prepares the Lua state that Read then uses, so it must come first.
    lua.Init();
    const auto macros = Read("emotimotion = {\n"
                             "  { shortcut = '/bow', motion = 2 },\n"
                             "  { shortcut = '/wave', motion = 3.9 },\n"
                             "  { shortcut = '/bow', motion = 5 },\n"
                             "  { shortcut = 7, motion = 1 },\n"
                             "  { shortcut = '/none' },\n"
                             "  { shortcut = '/big', motion = 1e12 },\n"
                             "  'end',\n"
                             "  { shortcut = '/after', motion = 1 },\n"
                             "}\n");
    // 3.9 is cut to 3, 1e12 is held at the largest 32-bit value, and the second "/bow" replaces
    // the 2 with 5. A shortcut that is no string and an entry without a motion are skipped, but
    // the bare string 'end' stops the reading, so "/after" is missing.
    EXPECT_EQ(macros, (std::map<std::string, std::int32_t>{{"/big", 2147483647}, {"/bow", 5}, {"/wave", 3}}));
    EXPECT_TRUE(Logged("Read Emotimotion Macro. /bow - 5"));
}

TEST_F(MotionMacroTest, AFailingScriptOrAMissingTableGivesNoMacros)
{
    lua.Init();
    const char* scripts[] = {
        "emotimotion = {",                                    // does not load
        "error('stop')",                                      // fails
        "emotimotion = 3",                                    // no table
        "io.write('x') emotimotion = {}",                     // no io in the data environment
        "while true do end",                                  // runs past its budget
    };
    for (const char* script : scripts) {
        // Emptied for each script, so that every one must log its own error and cannot pass on
        // that of the one before.
        diagnostics.clear();
        // The endless loop must be stopped by the budget, or this call would not return.
        EXPECT_THAT(Read(script), IsEmpty()) << script;
        EXPECT_TRUE(Logged("Lua motion_macro.lua error! ")) << script;
    }
    // Nothing the script set reaches the state's globals.
    Read("emotimotion = {} leaked = 1");
    // The assignment stayed in the environment the script ran in, so the lookup of the global
    // pushes nil, which is popped again below.
    lua_getglobal(lua.GetState(), "leaked");
    EXPECT_TRUE(lua_isnil(lua.GetState(), -1));
    lua_pop(lua.GetState(), 1);
}

TEST_F(MotionMacroTest, WithoutTheScriptTheMapIsEmpty)
{
    GameHandler::Chat::MotionMacro macros;
    EXPECT_THAT(macros.GetMacros(), IsEmpty());
    // An unknown shortcut is reported as not played, and an empty map is no error.
    EXPECT_FALSE(macros.Play("/bow"));
}

} // namespace
