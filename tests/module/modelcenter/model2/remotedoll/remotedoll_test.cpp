// The remote-doll bridge: creation, batching, flags, the controller's records and serials, and
// the bodies, seen through what reaches the kernel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/message/dollmsg.h"
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "platform/debug.h"
#include "recording_kernel.h"

namespace {

using Framework::ModelCenter::Model2::RemoteDoll::CRemoteBodyMgr;
using Framework::ModelCenter::Model2::RemoteDoll::CRemoteController;
using Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll;
using Framework::ModelCenter::Model2::RemoteDoll::IDNONE;

// Serves as owner and doll alike: CreateHuman takes it as its first argument, and the doll then
// answers it as its own id and addresses its messages to it.
constexpr std::uint32_t kActor = 0x1234;
// Passed in once at creation, this value must come out in three places: the create message, the
// main body's link command and the body the manager keeps.
const DollCategory kMonsterCategory{DollCategory::MONSTER, 57};

// The type numbers of one doll-command message's commands, in order.
std::vector<std::uint32_t> Types(const CDollCommandMsg& message)
{
    std::vector<std::uint32_t> types;
    for (const auto& command : message.GetCommands())
        types.push_back(command->GetType());
    return types;
}

// Fetches one command as its concrete type. The type number is compared before the cast, with
// EXPECT because a gtest ASSERT cannot stand in a function that returns a value. at() throws on an
// index past the end, so a batch that is too short fails the test instead of being read out of
// range. The reference points into the message and is good only while that message lives.
template <typename Command>
const Command& As(const CDollCommandMsg& message, std::size_t index)
{
    const TDoll::ICommand* command = message.GetCommands().at(index).get();
    EXPECT_EQ(command->GetType(), Command::kType);
    return static_cast<const Command&>(*command);
}

// Gives each test a fresh message pool and a kernel that records what is posted. Dolls are locals
// of the tests, so they are destroyed before these members, and the destroy message a created doll
// posts from its destructor still finds both in place.
class RemoteDollTest : public ::testing::Test {
protected:
    // Position, direction and the two display bytes get different numbers, so that swapped
    // arguments show up in the create message. The doll is created pickable (the true), which the
    // flag test relies on. Each call posts a create message and then a batch, so tests that count
    // later messages clear the kernel first.
    void Create(CRemoteDoll& doll, float factor = 1.0f)
    {
        doll.CreateHuman(kActor, {3.0f, 4.0f}, {0.0f, 1.0f}, 0.0f, factor, kMonsterCategory, CRemoteDoll::kClassCreature, true, 5, 6);
    }
    // Picks out the doll-command messages only; create, destroy and flag messages are of other
    // types and have to be looked for separately. The pointers refer to recorded messages, so they
    // must not be used after kernel.posted is cleared.
    std::vector<const CDollCommandMsg*> Batches() const { return kernel.PostedOf<CDollCommandMsg>(); }

    // Declared before the kernel and therefore destroyed after it, so the recorded messages can go
    // while their pool still exists.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
};

// Commands need a doll to be addressed to, so until CreateHuman they are held. Creation then posts
// the create message first and a single batch second, with the main body's link in front of the
// held commands, since these may refer to a body that has to exist by then.
TEST_F(RemoteDollTest, CommandsSentBeforeCreationFollowTheCreateMessageInOneBatchAfterTheMainBody)
{
    CRemoteDoll doll;
    EXPECT_EQ(doll.GetDollId(), IDNONE);
    doll.SendCommand(std::make_unique<TDoll::CEffectCmd>());
    // One command is held outside a batch and one inside, to show that closing a batch before
    // creation posts nothing either and that both end up in the same message in the order sent.
    doll.BeginBatch();
    doll.SendCommand(std::make_unique<TDoll::CSlideCmd>());
    doll.EndBatch();
    EXPECT_TRUE(kernel.posted.empty());

    Create(doll, 1.5f);

    ASSERT_EQ(kernel.posted.size(), 2u);
    // The type number and then the create kind are asserted before the casts below, as all create
    // messages share one type number and differ only by kind.
    ASSERT_EQ(kernel.posted[0]->GetType(), 0x20020001u);
    const auto& create = static_cast<const ICreateDollMsg&>(*kernel.posted[0]);
    ASSERT_EQ(create.GetCreateKind(), ICreateDollMsg::kHuman);
    const auto& human = static_cast<const CCreateHumanDollMsg&>(create);
    EXPECT_EQ(human.GetParentId(), 0u);
    EXPECT_EQ(human.GetDollId(), kActor);
    EXPECT_EQ(human.m_dwBodyCode, 1u);
    EXPECT_EQ(human.m_byIntersectable, 1);
    EXPECT_EQ(human.m_fPosition[0], 3.0f);
    EXPECT_EQ(human.m_fPosition[1], 4.0f);
    EXPECT_EQ(human.m_fDirection[1], 1.0f);
    EXPECT_EQ(human.m_fFactor, 1.5f);
    EXPECT_EQ(human.m_Category, kMonsterCategory);
    EXPECT_EQ(human.m_dwClassWord, 1u);
    EXPECT_EQ(human.m_byDisplayA, 5);
    EXPECT_EQ(human.m_byDisplayB, 6);

    ASSERT_EQ(kernel.posted[1]->GetType(), CDollCommandMsg::kType);
    const auto& batch = static_cast<const CDollCommandMsg&>(*kernel.posted[1]);
    EXPECT_EQ(batch.GetDollId(), kActor);
    EXPECT_EQ(Types(batch), (std::vector<std::uint32_t>{TDoll::kCreateLinkedBody, TDoll::kEffect, TDoll::kSlide}));
    const auto& link = As<TDoll::CCreateLinkedBodyCmd>(batch, 0);
    EXPECT_EQ(link.body, "MainBody");
    EXPECT_EQ(link.bone, "");
    EXPECT_EQ(link.boneIndex, 0);
    EXPECT_EQ(link.word, 4u);
    EXPECT_EQ(link.category, kMonsterCategory);
    // The category and the factor must also stay with the doll's own parts: the controller puts
    // its factor into later SetPosition commands without being given it again.
    EXPECT_EQ(doll.GetBodyMgr()->FindMainBody()->GetCategory(), kMonsterCategory);
    EXPECT_EQ(doll.GetController()->GetFactor(), 1.5f);
}

// Even with nothing held, creation still posts a batch, holding just the link.
TEST_F(RemoteDollTest, TheMainBodyLinkIsTheFirstCommandWhenNothingWasSentBefore)
{
    CRemoteDoll doll;
    Create(doll);
    ASSERT_EQ(Batches().size(), 1u);
    EXPECT_EQ(Types(*Batches()[0]), (std::vector<std::uint32_t>{TDoll::kCreateLinkedBody}));
}

// Only the outermost EndBatch posts. Here the effect is sent at depth one, the slide at depth two,
// and the inner EndBatch posts nothing; the third command joins them, and the last EndBatch sends
// all three in one message.
TEST_F(RemoteDollTest, NestedBatchesPostOnceAtTheOutermostEndAndAnEmptyBatchPostsNothing)
{
    CRemoteDoll doll;
    Create(doll);
    kernel.posted.clear();

    // A pair with no command in between must not produce a message without commands.
    doll.BeginBatch();
    doll.EndBatch();
    EXPECT_TRUE(kernel.posted.empty());

    doll.BeginBatch();
    doll.SendCommand(std::make_unique<TDoll::CEffectCmd>());
    doll.BeginBatch();
    doll.SendCommand(std::make_unique<TDoll::CSlideCmd>());
    doll.EndBatch();
    EXPECT_TRUE(kernel.posted.empty());
    doll.SendCommand(std::make_unique<TDoll::CDestroyLinkedBodyCmd>());
    doll.EndBatch();

    ASSERT_EQ(kernel.posted.size(), 1u);
    EXPECT_EQ(Types(*Batches()[0]),
              (std::vector<std::uint32_t>{TDoll::kEffect, TDoll::kSlide, TDoll::kDestroyLinkedBody}));

    // Outside a batch every command goes on its own.
    doll.SendCommand(std::make_unique<TDoll::CEffectCmd>());
    doll.SendCommand(std::make_unique<TDoll::CEffectCmd>());
    // One message from the nested batch plus one for each of the two single commands.
    EXPECT_EQ(Batches().size(), 3u);
}

// The setters compare with the doll's current state and post only on a difference, so callers may
// repeat a value freely without flooding the kernel.
TEST_F(RemoteDollTest, FlagsPostOnlyWhenTheyChange)
{
    CRemoteDoll doll;
    // A new doll is visible, not pickable and collides: these post nothing, even before creation.
    doll.SetVisible(true);
    doll.SetIntersectable(false);
    doll.SetActiveCollision(true);
    EXPECT_TRUE(kernel.posted.empty());

    Create(doll); // pickable from the create message on
    kernel.posted.clear();
    // Creation has already changed the stored flag to true, so this repeats the current value
    // although false was set before creation.
    doll.SetIntersectable(true);
    EXPECT_TRUE(kernel.posted.empty());

    doll.SetVisible(false);
    doll.SetVisible(false);
    doll.SetIntersectable(false);
    doll.SetActiveCollision(false);
    doll.SetActiveCollision(false);

    // Five calls, but the second SetVisible and the second SetActiveCollision repeat a value,
    // which leaves three messages. Each flag has a message type of its own and is not sent as a
    // doll command.
    ASSERT_EQ(kernel.posted.size(), 3u);
    const auto visible = kernel.PostedOf<Framework::DollStage::Message::Human::Visible>();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0]->GetDollId(), kActor);
    EXPECT_EQ(visible[0]->m_byVisible, 0);
    const auto pick = kernel.PostedOf<CChangeIntersectableMsg>();
    ASSERT_EQ(pick.size(), 1u);
    EXPECT_EQ(pick[0]->GetDollId(), kActor);
    EXPECT_EQ(pick[0]->m_byFlag, 0);
    const auto collision = kernel.PostedOf<CActiveCollisionMsg>();
    ASSERT_EQ(collision.size(), 1u);
    EXPECT_EQ(collision[0]->m_byFlag, 0);
    EXPECT_FALSE(doll.IsVisible());
    EXPECT_FALSE(doll.IsIntersectable());
    EXPECT_FALSE(doll.IsActiveCollision());
}

// A move is one batch of two commands, the path first and its animation second, so both reach the
// doll together.
TEST_F(RemoteDollTest, MoveToCarriesThePathFlagsInTheirOrder)
{
    struct Case {
        std::uint8_t p, q, r;
        std::uint8_t flags[4];
    };
    // The four stored bytes are p, the opposite of r, q, and r itself. With p 7 and q 9, r 0 gives
    // 7, 1, 9, 0 and r 1 gives 7, 0, 9, 1; the two cases differ only in the second and fourth
    // byte.
    const Case cases[] = {
        {7, 9, 0, {7, 1, 9, 0}},
        {7, 9, 1, {7, 0, 9, 1}},
    };
    for (const Case& c : cases) {
        // A new doll for each case brings a new controller, so the one move made here has serial 1
        // both times.
        CRemoteDoll doll;
        Create(doll);
        // Drops the create message and the link batch and, in the second round, also the destroy
        // message that the first round's doll posted when it went out of scope.
        kernel.posted.clear();
        doll.GetController()->MoveTo({2, 2, 1}, 10.0f, {8.0f, -3.0f}, c.p, c.q, c.r);

        ASSERT_EQ(Batches().size(), 1u);
        const CDollCommandMsg& batch = *Batches()[0];
        EXPECT_EQ(Types(batch), (std::vector<std::uint32_t>{TDoll::kPathFindMove, TDoll::kMoveAnimation}));
        const auto& path = As<TDoll::CPathFindMoveCmd>(batch, 0);
        EXPECT_EQ(path.destinationX, 8.0f);
        EXPECT_EQ(path.destinationZ, -3.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(path.flags[i], c.flags[i]) << "r " << int(c.r) << " byte " << i;
        const auto& animation = As<TDoll::CMoveAnimationCmd>(batch, 1);
        EXPECT_EQ(animation.serial, 1u);
        EXPECT_EQ(animation.key, (TDoll::AnimationKey{2, 2, 1}));
        EXPECT_EQ(animation.speed, 10.0f);
        EXPECT_EQ(animation.flag, 1);
        kernel.posted.clear();
    }
}

// The serial numbers the moves: their animation commands carry it. SetPosition, Slide and Split
// must leave it alone, or the numbers of successive moves would have gaps.
TEST_F(RemoteDollTest, OnlyTheMovesRaiseTheSerialByOne)
{
    CRemoteDoll doll;
    Create(doll);
    CRemoteController& controller = *doll.GetController();
    EXPECT_EQ(controller.GetSerial(), 0u);

    struct Step {
        const char* name;
        void (*run)(CRemoteController&);
        std::uint32_t raise;
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Step.
    const Step steps[] = {
        {"MoveTo", [](CRemoteController& c) { c.MoveTo({}, 5.0f, {1.0f, 1.0f}, 1, 0, 0); }, 1},
        {"MoveAlong", [](CRemoteController& c) { c.MoveAlong({}, 5.0f, {0.0f, 1.0f}, 1); }, 1},
        {"MoveDirection", [](CRemoteController& c) { c.MoveDirection({}, {0.0f, 1.0f}, 0.5f, 3, 2.0f); }, 1},
        {"SetPosition", [](CRemoteController& c) { c.SetPosition({1.0f, 2.0f}, {0.0f, 1.0f}, 0.0f); }, 0},
        {"Slide", [](CRemoteController& c) { c.Slide({1.0f, 0.0f}, 5.0f, 0.2f); }, 0},
        {"Split", [](CRemoteController& c) { c.Split("a", "b", {1, 2}, 3, 4, 5, 6, 7); }, 0},
    };
    // All steps run on the same controller, so each is measured against the serial just before it,
    // not against a fixed number; after the last step it stands at 3.
    for (const Step& step : steps) {
        const std::uint32_t before = controller.GetSerial();
        step.run(controller);
        EXPECT_EQ(controller.GetSerial(), before + step.raise) << step.name;
    }
}

// Each controller call here posts one batch, and the arguments are mostly distinct so that a value
// in the wrong field is noticed. The factor 2.5 is given only at creation and has to turn up in
// the position command.
TEST_F(RemoteDollTest, ControllerRecordsCarryTheirFields)
{
    CRemoteDoll doll;
    Create(doll, 2.5f);
    kernel.posted.clear();
    CRemoteController& controller = *doll.GetController();

    controller.MoveDirection({0, 6, 4}, {0.6f, 0.8f}, 0.75f, 3, 1.25f);
    controller.MoveAlong({1, 2, 0}, 4.0f, {1.0f, 0.0f}, 1);
    controller.SetPosition({5.0f, 6.0f}, {0.0f, -1.0f}, 0.5f);
    controller.Slide({2.0f, 0.0f}, 10.0f, 0.2f);
    controller.Split("body", "piece", {11, 12}, 1, 2, 3, 4, 5);

    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 5u);

    // MoveDirection and MoveAlong share this command type and are told apart by mode: 1 here, 0
    // for MoveAlong. This one fills count and value from its last two arguments, 3 and 1.25, and
    // leaves flag 0.
    const auto& direction = As<TDoll::CDirectionMoveCmd>(*batches[0], 0);
    EXPECT_EQ(direction.directionX, 0.6f);
    EXPECT_EQ(direction.mode, 1);
    EXPECT_EQ(direction.flag, 0);
    EXPECT_EQ(direction.count, 3);
    EXPECT_EQ(direction.value, 1.25f);
    const auto& animation = As<TDoll::CAnimationCmd>(*batches[0], 1);
    EXPECT_EQ(animation.serial, 1u);
    EXPECT_EQ(animation.key, (TDoll::AnimationKey{0, 6, 4}));
    EXPECT_EQ(animation.seconds, 0.75f);

    // MoveAlong goes the other way round: its last argument lands in flag, while count 0 and value
    // 1.0 are not taken from the call.
    const auto& along = As<TDoll::CDirectionMoveCmd>(*batches[1], 0);
    EXPECT_EQ(along.mode, 0);
    EXPECT_EQ(along.flag, 1);
    EXPECT_EQ(along.count, 0);
    EXPECT_EQ(along.value, 1.0f);
    // The second move on this controller, after the serial 1 of MoveDirection.
    EXPECT_EQ(As<TDoll::CMoveAnimationCmd>(*batches[1], 1).serial, 2u);

    const auto& place = As<TDoll::CSetPositionCmd>(*batches[2], 0);
    EXPECT_EQ(place.positionX, 5.0f);
    EXPECT_EQ(place.positionZ, 6.0f);
    EXPECT_EQ(place.directionZ, -1.0f);
    EXPECT_EQ(place.value, 0.5f);
    // Comes from the controller, which got it at creation; SetPosition has no argument for it.
    EXPECT_EQ(place.factor, 2.5f);

    const auto& slide = As<TDoll::CSlideCmd>(*batches[3], 0);
    EXPECT_EQ(slide.directionX, 2.0f);
    EXPECT_EQ(slide.a, 10.0f);
    EXPECT_EQ(slide.b, 0.2f);

    const auto& split = As<TDoll::CSplitCmd>(*batches[4], 0);
    EXPECT_EQ(split.name1, "body");
    EXPECT_EQ(split.name2, "piece");
    EXPECT_EQ(split.pair[0], 11u);
    EXPECT_EQ(split.pair[1], 12u);
    // The second and third of the five numbers change places on the way into the command: 1, 2, 3,
    // 4, 5 is stored as 1, 3, 2, 4, 5. The pair before them keeps its order.
    const std::uint32_t stored[] = {1, 3, 2, 4, 5};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(split.words[i], stored[i]) << i;
    // Not one of the arguments passed above; Split supplies it itself.
    EXPECT_EQ(split.last, 1025u);
}

// A destroy message may only follow a create message, so a doll that never got an id releases
// silently, and a created one posts exactly one, however often it is released.
TEST_F(RemoteDollTest, ReleaseDestroysOnlyACreatedDoll)
{
    {
        CRemoteDoll doll;
        doll.SendCommand(std::make_unique<TDoll::CEffectCmd>()); // held, never posted
        doll.Release();
    }
    EXPECT_TRUE(kernel.posted.empty());

    CRemoteDoll doll;
    Create(doll);
    kernel.posted.clear();
    doll.Release();
    // Release puts the doll back into its state before creation: no id, and null from both
    // getters, so callers must not expect a body manager or controller after it.
    EXPECT_EQ(doll.GetDollId(), IDNONE);
    EXPECT_EQ(doll.GetBodyMgr(), nullptr);
    EXPECT_EQ(doll.GetController(), nullptr);
    ASSERT_EQ(kernel.posted.size(), 1u); // the bodies go without detaching
    const auto destroyed = kernel.PostedOf<CDestroyDollMsg>();
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0]->GetDollId(), kActor);
    doll.Release();
    EXPECT_EQ(kernel.posted.size(), 1u);

    {
        // The destructor releases as well, so leaving the scope is enough to destroy the doll.
        // That makes two destroy messages: one from the explicit Release above and one from here.
        CRemoteDoll owned;
        Create(owned);
    }
    EXPECT_EQ(kernel.PostedOf<CDestroyDollMsg>().size(), 2u);
}

// Creating again without a Release in between posts a second create message and starts a new
// controller. From then on a BeginBatch and EndBatch pair no longer gathers commands: the two sent
// below arrive as two messages.
TEST_F(RemoteDollTest, ASecondCreationLeavesEveryCommandOnItsOwn)
{
    CRemoteDoll doll;
    Create(doll);
    Create(doll);
    EXPECT_EQ(kernel.PostedOf<CCreateHumanDollMsg>().size(), 2u);
    kernel.posted.clear();

    doll.BeginBatch();
    doll.SendCommand(std::make_unique<TDoll::CEffectCmd>());
    doll.SendCommand(std::make_unique<TDoll::CSlideCmd>());
    doll.EndBatch();
    EXPECT_EQ(Batches().size(), 2u);
    // The new controller counts from 0 again.
    EXPECT_EQ(doll.GetController()->GetSerial(), 0u);
}

// An owner of IDNONE is reported once, and neither a create message nor the main body's batch is
// posted.
TEST_F(RemoteDollTest, CreationWithoutAnOwnerPostsNothing)
{
    std::vector<std::string> diagnostics;
    Platform::SetDiagnosticHook([&](const char* text) { diagnostics.emplace_back(text); });
    CRemoteDoll doll;
    doll.CreateHuman(IDNONE, {}, {}, 0.0f, 1.0f, kMonsterCategory, 0, false, 0, 0);
    // The hook refers to the local vector, so it has to be taken out before that vector goes.
    Platform::SetDiagnosticHook({});
    EXPECT_TRUE(kernel.posted.empty());
    ASSERT_EQ(diagnostics.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the beginning of the text
    // and leaves the rest of the diagnostic open.
    EXPECT_EQ(diagnostics[0].rfind("m_dwOwnerID != IDNONE", 0), 0u);
}

// The name identifies a body. Adding a name that exists changes nothing and posts nothing, so the
// body keeps its first bone; removing an unknown name is silent too.
TEST_F(RemoteDollTest, BodiesSendTheirCommandsAndKeepOneBodyPerName)
{
    CRemoteDoll doll;
    Create(doll);
    kernel.posted.clear();
    CRemoteBodyMgr& bodies = *doll.GetBodyMgr();

    bodies.RemoveBody("Nowhere");
    EXPECT_TRUE(kernel.posted.empty());

    bodies.AddBody("RWeapon", "Bip01 R Hand", 3, {DollCategory::NONE, 0});
    bodies.AddBody("RWeapon", "Bip01 L Hand", 4, {DollCategory::NONE, 0});
    ASSERT_EQ(Batches().size(), 1u);
    EXPECT_EQ(bodies.FindBody("RWeapon")->GetBoneName(), "Bip01 R Hand");
    const auto& link = As<TDoll::CCreateLinkedBodyCmd>(*Batches()[0], 0);
    EXPECT_EQ(link.bone, "Bip01 R Hand");
    EXPECT_EQ(link.boneIndex, 3);

    // Refers to the body held by the manager, so it must not be used after RemoveBody below.
    auto& weapon = *bodies.FindBody("RWeapon");
    weapon.AddMesh("sword.msh", "sword.tpk", 2);
    weapon.SetMeshes({{"a.msh", "a.tpk", 0}, {"b.msh", "b.tpk", 1}});
    weapon.PlayEffect(100, 1, 2000);
    weapon.AttachEffect("glow", 7, 8, 9);
    bodies.RemoveBody("RWeapon");
    EXPECT_EQ(bodies.FindBody("RWeapon"), nullptr);

    // Six messages in call order: the link, two mesh commands, two effects and the unlink. The
    // second AddBody has none.
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 6u);
    const auto& add = As<TDoll::CMeshCommand>(*batches[1], 0);
    EXPECT_EQ(add.body, "RWeapon");
    EXPECT_EQ(add.mode, TDoll::CMeshCommand::kAdd);
    EXPECT_EQ(add.parts, (std::vector<MeshPartDesc>{{"sword.msh", "sword.tpk", 2}}));
    // AddMesh and SetMeshes send the same command type; only the mode says whether the parts join
    // the present ones or take their place.
    const auto& replace = As<TDoll::CMeshCommand>(*batches[2], 0);
    EXPECT_EQ(replace.mode, TDoll::CMeshCommand::kReplace);
    EXPECT_EQ(replace.parts, (std::vector<MeshPartDesc>{{"a.msh", "a.tpk", 0}, {"b.msh", "b.tpk", 1}}));
    const auto& effect = As<TDoll::CEffectCmd>(*batches[3], 0);
    EXPECT_EQ(effect.a, 100u);
    EXPECT_EQ(effect.c, 2000u);
    const auto& linked = As<TDoll::CCreateLinkedEffectCmd>(*batches[4], 0);
    EXPECT_EQ(linked.name, "glow");
    EXPECT_EQ(linked.b, 8u);
    EXPECT_EQ(As<TDoll::CDestroyLinkedBodyCmd>(*batches[5], 0).body, "RWeapon");
}

// With no sender the main body is still made, but its link command cannot go out; that one attempt
// gives the one diagnostic.
TEST_F(RemoteDollTest, ABodyWithoutSenderSendsNothingAndSaysSo)
{
    std::vector<std::string> diagnostics;
    Platform::SetDiagnosticHook([&](const char* text) { diagnostics.emplace_back(text); });
    CRemoteBodyMgr bodies;
    bodies.Init(nullptr, kMonsterCategory);
    Platform::SetDiagnosticHook({});
    EXPECT_NE(bodies.FindMainBody(), nullptr);
    EXPECT_TRUE(kernel.posted.empty());
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].rfind("DollCommandSender Not Set", 0), 0u);
}

// Pins the type number of each message, as receivers choose by it, and that doll messages name
// their doll as delivery target.
TEST_F(RemoteDollTest, DollMessagesAreAddressedToTheirDollAndLiveWhereTheirFamilyDoes)
{
    namespace Stage = Framework::DollStage::Message;
    using Framework::System::IMessage;
    using Framework::System::Message::IDelivery;
    using Framework::System::Message::Storage;
    using Framework::System::Message::StorageOf;
    const std::unique_ptr<IMessage> messages[] = {
        std::make_unique<CDollCommandMsg>(kActor),         std::make_unique<CDestroyDollMsg>(kActor),
        std::make_unique<CChangeIntersectableMsg>(kActor, true), std::make_unique<CActiveCollisionMsg>(kActor, false),
        std::make_unique<CDeathEffectMsg>(kActor, 1000),   std::make_unique<CBloodTraceEffectMsg>(kActor),
        std::make_unique<CBloodEffectMsg>(kActor),         std::make_unique<CClearTraceMsg>(kActor),
        std::make_unique<Stage::Human::Visible>(kActor, false), std::make_unique<Stage::Effect::Damage>(kActor),
        std::make_unique<Stage::Effect::Water>(kActor, true),
    };
    // Runs parallel to the messages above, index by index; a message added to one array needs its
    // number at the same place in the other.
    const std::uint32_t types[] = {0x20010010, 0x2001ffff, 0x20010002, 0x20010050, 0x20010041, 0x20010043,
                                   0x20010044, 0x30060035, 0x60060010, 0x60010030, 0x60010031};
    for (std::size_t i = 0; i < std::size(messages); ++i) {
        EXPECT_EQ(messages[i]->GetType(), types[i]);
        ASSERT_TRUE(messages[i]->IsDelivery()) << std::hex << types[i];
        EXPECT_EQ(static_cast<const IDelivery&>(*messages[i]).GetTarget(), kActor) << std::hex << types[i];
    }
    EXPECT_EQ(StorageOf(Stage::Human::Visible::kType), Storage::Heap);
    // Eleven messages are alive here and ten of them come from the pool. The count must be taken
    // while they live and before the create messages and reports below are made, which could
    // change it.
    EXPECT_EQ(pool.Count(), std::size(messages) - 1); // all but the visible message are pooled

    // All three create messages carry one type number, so a receiver has to ask for the kind
    // before casting to the concrete class.
    const std::unique_ptr<ICreateDollMsg> created[] = {std::make_unique<CCreateHumanDollMsg>(kActor),
                                                       std::make_unique<CCreateFieldItemDollMsg>(kActor),
                                                       std::make_unique<CCreateFlyObjectDollMsg>(kActor)};
    const ICreateDollMsg::DollCreateKind kinds[] = {ICreateDollMsg::kHuman, ICreateDollMsg::kFieldItem,
                                                ICreateDollMsg::kFlyObject};
    for (std::size_t i = 0; i < std::size(created); ++i) {
        EXPECT_EQ(created[i]->GetType(), 0x20020001u);
        EXPECT_EQ(created[i]->GetCreateKind(), kinds[i]);
        EXPECT_EQ(created[i]->GetDollId(), kActor);
        EXPECT_EQ(created[i]->GetParentId(), 0u);
    }
    const std::unique_ptr<IMessage> reports[] = {std::make_unique<Stage::Effect::Reset>(),
                                                 std::make_unique<Stage::Effect::NotifyEnd>(kActor),
                                                 std::make_unique<Stage::Effect::ModelEffect>(kActor)};
    const std::uint32_t reportTypes[] = {0x60010010, 0x60010011, 0x60010012};
    for (std::size_t i = 0; i < std::size(reports); ++i)
        EXPECT_EQ(reports[i]->GetType(), reportTypes[i]);
}

} // namespace
