// The NPC actor: its body meshes from the model description in one batch, its stand pose, the
// quest icon it asks for and shows, the doll reports it takes, and what its destruction removes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "creature_stand_ins.h"
#include "data_installation.h"
#include "effect_recorders.h"
#include "model_parts.h"
#include "platform_fixture.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/model2/actor/iactorstate.h"
#include "module/modelcenter/model2/actor/simple/npc.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "recording_kernel.h"
#include "share/logicobject/creature/npc/flyweight/container.h"

namespace {

namespace Model2 = Framework::ModelCenter::Model2;
using Model2::Actor::CNPC;

constexpr std::uint32_t kNPC = 0x00500001;
// The one number that SetUp gives a row in the NPC table. A test that needs an NPC without a row
// uses 13.
constexpr std::uint16_t kSmith = 12;

// Fixture for an NPC actor that runs against recorders: what the actor posts ends up in kernel,
// its effect calls in events and effects, and the logic object it gives back in pool. The tests
// drive the actor through OnMessage and RefreshDoll, then compare those records.
class NPCActorTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        backend->SetModulePath(data->Root() + "bin/talmire"); // files are read only inside the installation
        Framework::Creature::NPC::Stock row;
        row.wIndex = kSmith;
        row.szName = "Old Smith";
        row.szBody = "Npc\\smith.txt";
        table.Insert(row);
        selector.InstallSender();
        // The path of a body description is this property followed by the row's szBody.
        // "Property\" and "Npc\smith.txt" therefore have to lead to the file that the first test
        // writes as Property/Npc/smith.txt, with the backslashes taken as separators.
        kernel.GetPropertyManager()->SetValue("path_property", "Property\\");
    }

    void TearDown() override
    {
        // Reset before the base tear-down, the reverse of SetUp. Left to the member destructors,
        // the installation would go only after the platform fixture had been torn down.
        data.reset();
        PlatformTest::TearDown();
    }

    // An NPC of the table number whose doll is created.
    std::unique_ptr<CNPC> Make(std::uint16_t number)
    {
        // The fixture keeps the logic object and the actor gets a bare pointer. The object thus
        // outlives the actor, and its address can still be compared after the actor is destroyed.
        logic.push_back(std::make_unique<StandIn::NPC>(number));
        auto npc = std::make_unique<CNPC>(kNPC, logic.back().get());
        npc->GetRemoteDoll()->CreateHuman(kNPC, {10.0f, 20.0f}, {0.0f, 1.0f}, 0.0f, 1.0f, {DollCategory::NPC, number},
                                          Model2::RemoteDoll::CRemoteDoll::kClassCharacter, true, 1, 1);
        // Drops what creating the doll posted, so that index 0 in a test's PostedOf list is the
        // first message the test itself caused. A second Make in the same test also starts the
        // count anew.
        kernel.posted.clear();
        return npc;
    }

    // The doll-command messages posted, each as its commands' type numbers.
    std::vector<std::vector<std::uint32_t>> Batches() const
    {
        // The outer list has one entry for each posted message and the inner list one for each
        // command in it, both in order. {{kMesh}, {kSetPosition}} means two messages, whereas
        // {{kMesh, kSetPosition}} would be a single one.
        std::vector<std::vector<std::uint32_t>> batches;
        for (const CDollCommandMsg* message : kernel.PostedOf<CDollCommandMsg>()) {
            batches.emplace_back();
            for (const auto& command : message->GetCommands())
                batches.back().push_back(command->GetType());
        }
        return batches;
    }

    std::vector<std::uint32_t> SentOpcodes() const
    {
        std::vector<std::uint32_t> sent;
        for (const CSendPacketMsg* message : kernel.PostedOf<CSendPacketMsg>())
            sent.push_back(Network::PacketHeader::GetOpcode(*message->m_pPacket));
        return sent;
    }

    // Declared first, so it is built before the other members and destroyed after them, the kernel
    // with its recorded messages included.
    std::unique_ptr<Framework::System::Message::Allocator> messages = std::make_unique<Framework::System::Message::Allocator>();
    RecordingKernel kernel;
    std::unique_ptr<DataInstallation> data;
    Framework::Creature::NPC::Flyweight::Container table;
    StandIn::Pool<Framework::Creature::INPC, StandIn::NPC> pool;
    std::vector<std::unique_ptr<StandIn::NPC>> logic;
    RecordingEventEffect events;
    RecordingEffectReference effects;
    CSenderSelector selector;
    ModelParts::Log log;
    ModelParts::Takers takers;
    ModelParts::GameUser player{log, takers, nullptr};
};

TEST_F(NPCActorTest, TheBodyEntriesBecomeOneMeshCommandInOneBatchThenTheStandPose)
{
    // The four body lines cover the forms the reader meets: values split by a space, values split
    // by a tab, an entry with one value, and an entry with a third value. The last keeps its first
    // two values and loses "extra".
    data->Write("Property/Npc/smith.txt", "scale 2\nbody smith.msh smith.tpack\nbody\tapron.msh apron.tpack\nbody lonely.msh\n"
                                "body hammer.msh tools.tpack extra\n");
    const auto npc = Make(kSmith);
    npc->RefreshDoll();
    EXPECT_EQ(Batches(), (std::vector<std::vector<std::uint32_t>>{{TDoll::kMesh}, {TDoll::kSetPosition}, {TDoll::kDirectionMove, TDoll::kAnimation}}));
    // The casts here and below rely on the type numbers just compared, which fix the command found
    // at each index.
    const auto& mesh = static_cast<const TDoll::CMeshCommand&>(*kernel.PostedOf<CDollCommandMsg>()[0]->GetCommands()[0]);
    EXPECT_EQ(mesh.body, "MainBody");
    EXPECT_EQ(mesh.mode, TDoll::CMeshCommand::kReplace);
    EXPECT_EQ(mesh.parts, (std::vector<MeshPartDesc>{{"smith.msh", "smith.tpack", 0xFF}, {"apron.msh", "apron.tpack", 0xFF},
                                                     {"hammer.msh", "tools.tpack", 0xFF}}))
        << "an entry with one value is skipped";
    const auto& stand = static_cast<const TDoll::CAnimationCmd&>(*kernel.PostedOf<CDollCommandMsg>()[2]->GetCommands()[1]);
    EXPECT_EQ(stand.key, (TDoll::AnimationKey{0, 1, 0}));
    EXPECT_FLOAT_EQ(stand.seconds, 1.0f) << "without an action entry";

    // Without a row (or a description) the body gets an empty list.
    const auto nameless = Make(13);
    // A doll with no body parts still gets its mesh command, here with an empty list, so the
    // command can be read at index 0 as before.
    nameless->RefreshDoll();
    ASSERT_FALSE(kernel.PostedOf<CDollCommandMsg>().empty());
    EXPECT_TRUE(static_cast<const TDoll::CMeshCommand&>(*kernel.PostedOf<CDollCommandMsg>()[0]->GetCommands()[0]).parts.empty());
}

TEST_F(NPCActorTest, TheQuestIconIsAskedForWithAPlayerAndShownForThisNPC)
{
    const auto npc = Make(kSmith);
    CTimeMsg tick(16, 1000, 1000);
    // OnMessage answers false for a tick even when the tick makes the actor send its request, so
    // the tick stays available to other takers.
    EXPECT_FALSE(npc->OnMessage(&tick));
    EXPECT_TRUE(SentOpcodes().empty()) << "no player actor yet";
    StubActor own(Model2::AT_PC, 1);
    player.actor = &own;
    EXPECT_FALSE(npc->OnMessage(&tick));
    EXPECT_EQ(SentOpcodes(), (std::vector<std::uint32_t>{0x05050005}));

    // Asked again 2000 ms after the notice, which is never taken.
    CNotifyNPCIconMsg notice;
    EXPECT_FALSE(npc->OnMessage(&notice));
    // The first tick after the notice starts the wait: 5000 starts it, 6999 is 1999 ms later and
    // sends nothing, 7000 is 2000 ms later and sends. With the request from before the notice that
    // makes two packets.
    for (const std::uint32_t now : {5000u, 6999u, 7000u}) {
        CTimeMsg later(16, now, now);
        npc->OnMessage(&later);
    }
    EXPECT_EQ(SentOpcodes().size(), 2u);

    // Builds the icon answer: the NPC's id in four bytes at offset 16 and the icon in the byte at
    // offset 20, so a whole answer is 21 bytes long.
    const auto answer = [](std::uint32_t id, std::uint8_t icon, std::uint16_t length = 21) {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(0x05050006, length);
        Network::PutU32(*packet, 16, id);
        packet->bytes[20] = icon;
        return std::make_unique<CReceivePacketMsg>(0x05050006u, packet);
    };
    EXPECT_FALSE(npc->OnMessage(answer(0x00500002, 3).get())) << "another NPC's icon";
    EXPECT_TRUE(npc->OnMessage(answer(kNPC, 3).get()));
    // The list holds a single call, which also proves that the answer meant for the other NPC
    // fired nothing. The icon number 3 is passed on as the second value.
    EXPECT_EQ(events.calls, (std::vector<EffectCall>{{"FireEvent", {18, 3, 0, 0, kNPC}}}));
    EXPECT_EQ(kernel.printed, (std::vector<std::string>{"Receive NPC Icon 3(Old Smith)"}));
    // At length 20 the packet ends just before the icon byte. The actor still answers true because
    // the id is its own, but it fires no event and writes one log line instead.
    EXPECT_TRUE(npc->OnMessage(answer(kNPC, 4, 20).get())) << "a short answer is reported and taken";
    EXPECT_EQ(events.calls.size(), 1u);
    EXPECT_EQ(kernel.logs.size(), 1u);
}

TEST_F(NPCActorTest, TheDollsReportsAreTakenForThisNPCOnly)
{
    const auto npc = Make(kSmith);
    CNotifyDollInfoMsg other;
    other.m_dwID = 0x00500002;
    EXPECT_FALSE(npc->OnMessage(&other));
    CNotifyDollInfoMsg info;
    info.m_dwID = kNPC;
    info.m_Position = {30.0f, 40.0f};
    info.m_Direction = {1.0f, 0.0f};
    info.m_fPlacement = 0.25f;
    info.m_fHeight = 3.5f;
    EXPECT_TRUE(npc->OnMessage(&info));
    EXPECT_EQ(npc->GetPosition().x, 30.0f);
    EXPECT_EQ(npc->GetDirection().x, 1.0f);
    EXPECT_EQ(npc->GetState()->GetPlacementValue(), 0.25f);
    EXPECT_EQ(npc->GetHeight(), 3.5f);

    // The end of its animation replays the stand pose where it stands now.
    CNotifyDollEventMsg ended(kNPC, 1, CNotifyDollEventMsg::kAnimationEnd);
    // The replay has to use what the doll last reported: x is 30 from the info message, not the 10
    // given to CreateHuman, and the placement value is 0.25.
    EXPECT_TRUE(npc->OnMessage(&ended));
    ASSERT_EQ(Batches(), (std::vector<std::vector<std::uint32_t>>{{TDoll::kSetPosition}, {TDoll::kDirectionMove, TDoll::kAnimation}}));
    const auto& placed = static_cast<const TDoll::CSetPositionCmd&>(*kernel.PostedOf<CDollCommandMsg>()[0]->GetCommands()[0]);
    EXPECT_EQ(placed.positionX, 30.0f);
    EXPECT_EQ(placed.value, 0.25f);
    CNotifyDollEventMsg arrived(kNPC, 1, CNotifyDollEventMsg::kArrived);
    EXPECT_TRUE(npc->OnMessage(&arrived));
    EXPECT_EQ(Batches().size(), 2u) << "other events replay nothing";
}

TEST_F(NPCActorTest, DestructionRemovesEffectsLabelAndDollAndReturnsTheLogicObject)
{
    auto npc = Make(kSmith);
    // Make has cleared the posted messages, so the counts below hold only what the destructor
    // sends.
    npc.reset();
    EXPECT_EQ(effects.calls, (std::vector<EffectCall>{{"RemoveDoll", {kNPC}}}));
    EXPECT_EQ(kernel.PostedOf<Framework::GameHandler::Message::Chat::DestroyBubble>().size(), 1u);
    ASSERT_EQ(kernel.PostedOf<CDestroyDollMsg>().size(), 1u);
    EXPECT_EQ(pool.returned, (std::vector<Framework::Creature::INPC*>{logic.back().get()}));
}

} // namespace
