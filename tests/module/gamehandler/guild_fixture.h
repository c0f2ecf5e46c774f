#pragma once
// The guild feature under test: every game-handler family the registry makes, over the own
// character "Hero" (1000 DIL) that a local player stand-in hands out, an option record, a slang
// word file ("darn" and the two-character Hangul word "한글") and the numbered text table
// ("<type>:<category>:<code>"). The chat lines and the inventory refresh are recorded by fakes; the
// guild window messages (0x7032NNNN) are recorded by the kernel.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "capturing_sender.h"
#include "character_world.h"
#include "fixed_options.h"
#include "inven_ui_stub.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/fillter.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "numbered_text.h"
#include "packet_builder.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/logicobject/article/item/ibag.h"
#include "texture_shelf.h"

namespace GuildFixture {

namespace GH = Framework::GameHandler;
using Grade = GH::IGuild::GuildGrade;
using Member = GH::IGuild::GuildMemberRecord;
using GuildRecord = GH::IGuild::GuildRecord;

// "한" and "글" in UTF-8.
inline const std::string kHan = "\xED\x95\x9C";
inline const std::string kGeul = "\xEA\xB8\x80";

class Player final : public Framework::ModelCenter::Model2::IGameUser {
public:
    Player() { Register(this); }
    ~Player() override { Unregister(); }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return pc; }
    Framework::ModelCenter::Model2::IActor* GetActor() const override { return actor; }
    std::uint32_t GetServant() const override { return servant; }
    void SetServant(std::uint32_t id) override { servant = id; }
    bool IsServantTargeting() const override { return targeting; }
    void SetServantTargeting(bool on) override { targeting = on; }

    Framework::Creature::IPC* pc = nullptr;
    Framework::ModelCenter::Model2::IActor* actor = nullptr;  // the player's own actor, none by default
    std::uint32_t servant = 0;
    bool targeting = false;
};

class ChatLines final : public GH::IChat::IUIHandler {
public:
    ChatLines() { Register(this); }
    ~ChatLines() override { Unregister(); }
    void AddLine(std::uint32_t kind, const std::string& text) override { lines.push_back(std::to_string(kind) + "|" + text); }

    std::vector<std::string> lines;
};

class Inventory final : public InvenUIStub {
public:
    Inventory() { Register(this); }
    ~Inventory() override { Unregister(); }
    void Refresh() override { ++refreshes; }

    int refreshes = 0;
};

class GuildTest : public CharacterWorldTest {
protected:
    void SetUp() override
    {
        CharacterWorldTest::SetUp();
        ASSERT_TRUE(pc->LoadInfoRecord(Record()));
        player.pc = pc;
        clock.SetServer(1000000);  // the time Expected stamps
        shelf.PutScript(GH::Fillter::kSlangFile, {"darn", kHan + kGeul, "heck"});
        GH::CreateAll();
        kernel.posted.clear();
    }
    void TearDown() override
    {
        DestroyAll();
        CharacterWorldTest::TearDown();
    }
    // The registry's destroy-all, which must leave the fakes alone.
    void DestroyAll()
    {
        if (GH::IChat::IUIHandler::ms_pInstance == &chat)
            GH::IChat::IUIHandler::ms_pInstance = nullptr;
        if (GH::IInven::IUIHandler::ms_pInstance == &inventory)
            GH::IInven::IUIHandler::ms_pInstance = nullptr;
        GH::DestroyAll();
    }

    static GH::IGuild::IUIHandler& UI() { return *GH::IGuild::IUIHandler::ms_pInstance; }
    static GH::IGuild::IReference& Data() { return *GH::IGuild::IReference::ms_pInstance; }
    static bool Waiting() { return GH::IWait::ms_pInstance->IsBlocked(GH::E_TYPE::GUILD); }
    static void Release() { GH::IWait::ms_pInstance->Release(GH::E_TYPE::GUILD); }
    static std::int32_t State() { return GH::IGameState::ms_pInstance->GetState(); }

    // The request as it must go out: the header with the server time, the payload as built.
    static PacketBuilder Expected(std::uint32_t opcode) { return std::move(PacketBuilder(opcode).Time(1000000)); }
    // Runs the console line through the command filter and offers its message to the chain;
    // false when the console refused it.
    bool Console(const std::string& line)
    {
        std::unique_ptr<CConsoleCommandMsg> command(kernel.GetCommandFilter()->Parse(line));
        if (command == nullptr)
            return false;
        EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(command.get())) << line;
        return true;
    }
    // Offers the packet to the whole chain: true when taken.
    static bool Offer(const PacketBuilder& packet) { return Inject(*GH::IProcess::ms_pInstance, packet); }
    // A packet of the organisation service: its 8 unread leading bytes are skipped.
    static PacketBuilder Org(std::uint32_t opcode) { return std::move(PacketBuilder(opcode).Skip(8)); }

    // The ids of the messages posted, in order; ClearPosted forgets them.
    std::vector<std::uint32_t> Posted() const
    {
        std::vector<std::uint32_t> ids;
        for (const auto& message : kernel.posted)
            ids.push_back(message->GetType());
        return ids;
    }
    void ClearPosted() { kernel.posted.clear(); }
    std::uint32_t SentOpcode(std::size_t index) const { return Network::PacketHeader::GetOpcode(sent.Packet(index)); }
    std::uint16_t SentLength(std::size_t index) const { return Network::PacketHeader::GetLength(sent.Packet(index)); }
    // The zero-terminated text at the request's payload offset.
    std::string SentText(std::size_t index, std::uint32_t at) const
    {
        return reinterpret_cast<const char*>(sent.Packet(index).bytes + 16 + at);
    }
    std::uint32_t Money() { return *Of<Framework::Article::IItem::IBag>().GetAccount()->Get(); }

    // The guild with "Hero" in the grade, whose rights are given, and the master "Boss"; the
    // grades' rights as given, grade 0 all rights.
    void JoinAs(std::uint8_t grade, std::uint32_t rights)
    {
        UI().SetJoined(true);
        GuildRecord record = Data().GetRecord();
        record.stGrades[0].dwRights = 0xFFFFFFFF;
        record.stGrades[grade].dwRights = rights;
        Data().SetRecord(record);
        Data().AddMember({"Boss", 1, 0, 1});
        Data().AddMember({"Hero", 1, grade, 1});
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i < Data().MemberCount(); ++i)
            names.push_back(Data().GetMember(i).strName);
        return names;
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::System::Support::Console::Command::Provider words;
    SetClock clock;
    CSenderSelector selector;
    CapturingSender& sent = CapturingSender::InstallIn(selector);
    NumberedText texts;
    FixedOptions options;
    TextureShelf shelf;
    Player player;
    ChatLines chat;
    Inventory inventory;
};

} // namespace GuildFixture
