// The main body of human dolls: its reports to the game model, the fade in and out, drawing and
// bounds, the hold fraction of an animation, the order in which commands are offered, the
// messages it takes for its doll with the trail settings, and picking in the doll's local space.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "action_rows.h"
#include "body_doubles.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/human/body.h"
#include "module/dollstage/doll/human/director.h"
#include "module/dollstage/doll/human/proxy.h"
#include "module/dollstage/doll/human/transform.h"
#include "module/dollstage/doll/linked/animdesc.h"
#include "module/dollstage/doll/linked/gatebody.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "set_clock.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "stage_data_fixture.h"

namespace HumanBodyTesting {

namespace Human = Framework::DollStage::Doll::Human;
namespace Linked = Framework::DollStage::Doll::Linked;
using BodyDoubles::CallLog;
using BodyDoubles::ConstructDouble;
using BodyDoubles::CullCamera;
using BodyDoubles::LinkedBodyDouble;
using Human::CHumanBody;
using testing::ElementsAre;

// Messages addressed to this id are the ones the body should take; tests use kDoll + 1 for a doll
// that is not its own.
constexpr std::uint32_t kDoll = 42;
// SetUp inserts its action row under this same kind and type, so the body made from CreateMessage
// finds the hold fractions through it. Changing one without the other makes kHeld behave like
// kPlain.
constexpr DollCategory kCategory{DollCategory::MONSTER, 5};
const TDoll::AnimationKey kHeld{0, 3, 0};  // holds its last pose for the last quarter
const TDoll::AnimationKey kPlain{0, 4, 0}; // no action entry

// A message of any id addressed to a doll.
class AddressedMessage final : public Framework::System::Message::IDelivery {
public:
    // The message has no payload fields. Tests therefore send it to kDoll itself only under
    // 0x20010035 and 0x20010099, and use the ids of concrete messages only with a foreign address.
    AddressedMessage(std::uint32_t type, std::uint32_t doll) : IDelivery(doll), m_type(type) {}
    std::uint32_t GetType() const override { return m_type; }

private:
    std::uint32_t m_type;
};

// These values are the starting state that several tests rely on: the doll stands at x 3, z 4,
// raised by 0.5, facing +z at scale 1. The first tick must report nothing as long as nothing
// differs from them.
std::unique_ptr<CCreateHumanDollMsg> CreateMessage()
{
    auto message = std::make_unique<CCreateHumanDollMsg>(kDoll);
    message->m_dwBodyCode = 1;
    message->m_fPosition[0] = 3.0f;
    message->m_fPosition[1] = 4.0f;
    message->m_fDirection[0] = 0.0f;
    message->m_fDirection[1] = 1.0f;
    message->m_fValue = 0.5f;
    message->m_fFactor = 1.0f;
    message->m_Category = kCategory;
    return message;
}

// The command's value is the height offset and its factor the scale, in the same roles as m_fValue
// and m_fFactor in the create message.
TDoll::CSetPositionCmd PlaceAt(float x, float z, float directionX, float directionZ, float heightOffset, float scale)
{
    TDoll::CSetPositionCmd command;
    command.positionX = x;
    command.positionZ = z;
    command.directionX = directionX;
    command.directionZ = directionZ;
    command.value = heightOffset;
    command.factor = scale;
    return command;
}

// The serial comes back in the events the animation causes, and seconds is the length of one loop,
// so 250 ms of a 1 second animation is phase 0.25.
TDoll::CAnimationCmd Play(std::uint32_t serial, const TDoll::AnimationKey& key, float seconds)
{
    TDoll::CAnimationCmd command;
    command.serial = serial;
    command.key = key;
    command.seconds = seconds;
    return command;
}

class HumanBodyTest : public StageDataTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the rest builds on the stage data and the kernel it
        // provides. The clock starts at 1000 to agree with the member now, from which Frame counts
        // on.
        StageDataTest::SetUp();
        clock.Set(1000);
        // The container takes ownership of the row through release(). The first entry gives kHeld
        // its fraction of 0.25; the second is negative on purpose, for the case where a fraction
        // must be ignored.
        actions.Insert(TestFiles::ActionRowOf(kCategory.kind, kCategory.type, "monster5",
                                              {{{0, 3, 0}, "", 0, 0, 0.25f}, {{0, 6, 0}, "", 0, 0, -0.5f}})
                           .release());
        made = Human::CreateHumanBody(*CreateMessage());
        // body is only a borrowed view of the object that made owns. The fatal assertion keeps a
        // test from running with a null pointer, since a fatal failure in SetUp skips the test's
        // own code.
        body = dynamic_cast<CHumanBody*>(made.get());
        ASSERT_NE(body, nullptr);
    }

    void TearDown() override
    {
        // Member destructors run only after TearDown, so without this reset the body would outlive
        // whatever the base fixture takes down.
        made.reset();
        StageDataTest::TearDown();
    }

    // A linked body made through the gate body; in the log from now on.
    LinkedBodyDouble* Attach(const std::string& name)
    {
        // The double is prepared before the command runs, under the same name, so that it is there
        // when the gate body asks for a linked body. Clearing the log afterwards leaves out the
        // entries of the creation itself.
        LinkedBodyDouble* linked = construct.Prepare(name);
        TDoll::CCreateLinkedBodyCmd command;
        command.body = name;
        EXPECT_TRUE(body->Execute(command));
        log.clear();
        return linked;
    }

    void Tick(std::uint32_t elapsed)
    {
        // A tick advances animation, reports and trail by the elapsed milliseconds but leaves the
        // set clock alone. The fade is driven by Frame instead, so a test that needs both must
        // call both.
        CTimeMsg tick(elapsed, 0, 0);
        EXPECT_FALSE(body->OnMessage(&tick)) << "the tick is never taken";
    }

    // Collects the doll into a fresh frame the milliseconds after the last one.
    SFrameDescription Frame(std::uint32_t elapsed)
    {
        // The clock is set to an absolute time, so the elapsed parts are summed here. Even a doll
        // out of view must yield exactly one mesh instance, which the check below holds for each
        // frame.
        now += elapsed;
        clock.Set(now);
        SFrameDescription frame;
        body->Collect(frame);
        EXPECT_EQ(frame.meshes.size(), 1u);
        return frame;
    }

    // The result covers everything posted since the test began, so the sizes checked are running
    // totals and not counts per tick.
    std::vector<const CNotifyDollInfoMsg*> Reports() const { return kernel->PostedOf<CNotifyDollInfoMsg>(); }

    // The log is declared before construct, which is given a reference to it at initialization;
    // members are initialized in the order of declaration.
    CallLog log;
    SetClock clock;
    std::uint32_t now = 1000;
    // Held by pointer so that a test can destroy the camera while the body lives on.
    std::unique_ptr<CullCamera> camera = std::make_unique<CullCamera>();
    ConstructDouble construct{log};
    Framework::Article::Action::Flyweight::Container actions;
    Linked::AnimDesc::Factory descriptions;
    std::unique_ptr<Human::IMainBody> made;
    CHumanBody* body = nullptr;
};

// Six of the nine are the components of position, direction and velocity; the others are
// placement, height and the scale in m_fReserved. The label height travels with a report but does
// not cause one.
TEST_F(HumanBodyTest, ReportsOnlyWhenOneOfTheNineValuesChanges)
{
    Tick(16);
    EXPECT_TRUE(Reports().empty()) << "the create message's values are known";

    // A taller body alone reports nothing.
    Attach("body")->box = {{-0.5f, 0.0f, -0.5f}, {0.5f, 3.0f, 0.5f}};
    Tick(16);
    EXPECT_FLOAT_EQ(body->GetBodyHeight(), 3.0f);
    EXPECT_TRUE(Reports().empty());

    // The height offset 0.25 shows up as both placement and height, while the label height is the
    // box height 3 times the scale 2.
    body->Execute(PlaceAt(5.0f, 6.0f, 1.0f, 0.0f, 0.25f, 2.0f));
    Tick(16);
    ASSERT_EQ(Reports().size(), 1u);
    const CNotifyDollInfoMsg& info = *Reports()[0];
    EXPECT_EQ(info.m_dwID, kDoll);
    EXPECT_EQ(info.m_Position, (Platform::Vector2{5.0f, 6.0f}));
    EXPECT_EQ(info.m_Direction, (Platform::Vector2{1.0f, 0.0f}));
    EXPECT_EQ(info.m_Velocity, (Platform::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(info.m_fPlacement, 0.25f);
    EXPECT_EQ(info.m_fHeight, 0.25f);
    EXPECT_FLOAT_EQ(info.m_fLabelHeight, 6.0f) << "the body height at scale 2";
    EXPECT_EQ(info.m_fReserved, 2.0f);
    Tick(16);
    EXPECT_EQ(Reports().size(), 1u);

    // The comparison is exact: one step of the float is a change.
    body->Execute(PlaceAt(std::nextafter(5.0f, 6.0f), 6.0f, 1.0f, 0.0f, 0.25f, 2.0f));
    Tick(16);
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(HumanBodyTest, EventsCarryTheSerialOfTheAnimation)
{
    // The loop lasts 0.5 s. After 0.3 s nothing has ended, at 0.6 s the end is passed, and 0.9 s
    // is still short of 1.0 s, where a second loop would end, so exactly one event is due.
    body->Execute(Play(9, kPlain, 0.5f));
    Tick(300);
    EXPECT_TRUE(kernel->PostedOf<CNotifyDollEventMsg>().empty());
    Tick(300);
    Tick(300);
    ASSERT_EQ(kernel->PostedOf<CNotifyDollEventMsg>().size(), 1u) << "told once";
    const CNotifyDollEventMsg& ended = *kernel->PostedOf<CNotifyDollEventMsg>()[0];
    EXPECT_EQ(ended.m_dwID, kDoll);
    EXPECT_EQ(ended.m_dwSerial, 9u);
    EXPECT_EQ(ended.m_dwKind, CNotifyDollEventMsg::kAnimationEnd);
}

TEST_F(HumanBodyTest, MovementEventsBecomeReachedAndBlocked)
{
    auto transform = std::make_unique<Human::Transfrom::CAnimTransform>(nullptr);
    // The raw pointer is kept because ownership moves into the body below. It stays valid as long
    // as mover lives.
    Human::Transfrom::CAnimTransform* moving = transform.get();
    // The director gets the transform's address while the unique_ptr still holds it; after the
    // move, get() would give null.
    auto director = std::make_unique<Human::Anim::CHumanDirector>(transform.get());
    director->Execute(Play(11, kPlain, 1.0f));
    CHumanBody mover(kDoll, 1, kCategory, 0,
                    {std::move(director), std::move(transform), std::make_unique<Human::Proxy::CHumanProxy>(),
                     std::make_unique<Linked::CGateBody>()});
    // Events 0, 1 and 2 are posted as kinds 1, 2 and 3. Events 3 and 7 have no counterpart and
    // must be dropped, and the posted ones carry serial 11 of the animation the director is
    // playing.
    for (std::uint32_t event : {0u, 1u, 2u, 3u, 7u})
        moving->RaiseMovementEvent(event);
    const auto events = kernel->PostedOf<CNotifyDollEventMsg>();
    ASSERT_EQ(events.size(), 3u) << "events 0, 1 and 2 only";
    for (std::uint32_t index = 0; index < 3; ++index) {
        EXPECT_EQ(events[index]->m_dwID, kDoll);
        EXPECT_EQ(events[index]->m_dwSerial, 11u);
        EXPECT_EQ(events[index]->m_dwKind, index + 1);
    }
}

TEST_F(HumanBodyTest, ProxyPostsNothingWithoutOwnerAndOnlyKnownEventKinds)
{
    struct Owner final : Human::IHumanProxyOwner {
        // An id other than kDoll proves that the proxy asks its owner for the id.
        std::uint32_t GetDollId() const override { return 77; }
    } owner;
    Human::Proxy::CHumanProxy proxy;
    Human::DollState moved;
    moved.position = {1.0f, 2.0f};
    proxy.Report(moved, 1.0f);
    // Kind 0 is a kind the proxy posts once it has an owner, so the missing owner alone explains
    // the silence here.
    proxy.NotifyEvent(1, 0);
    EXPECT_TRUE(kernel->posted.empty()) << "no owner";

    proxy.SetOwner(&owner);
    // The state reported without an owner must not count as known, or this repeat would post
    // nothing. The second call differs only in label height, which does not cause a report.
    proxy.Report(moved, 1.0f);
    proxy.Report(moved, 2.0f);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0]->m_dwID, 77u);
    EXPECT_EQ(Reports()[0]->m_Position, (Platform::Vector2{1.0f, 2.0f}));
    // Kinds 0 and 3 pass; 4 and the largest value are beyond the known range. The second posted
    // event being kind 3 shows that the first was kind 0.
    for (std::uint32_t kind : {0u, 3u, 4u, 0xFFFFFFFFu})
        proxy.NotifyEvent(5, kind);
    const auto events = kernel->PostedOf<CNotifyDollEventMsg>();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]->m_dwKind, 3u);
}

TEST_F(HumanBodyTest, FreshDollFadesInAtLeastOneStepAFrame)
{
    body->SetVisible(true);
    EXPECT_EQ(body->GetAlpha(), 70u);
    SMeshInstance instance = Frame(1).meshes[0];
    EXPECT_EQ(instance.fadeAlpha, 71) << "a millisecond still takes one step";
    EXPECT_EQ(instance.late, 1);

    // 100 ms frames rise by 11: 255 after 17 frames, about 1.7 seconds.
    std::uint32_t frames = 0;
    std::uint32_t last = body->GetAlpha();
    // The count starts from 71: sixteen steps of 11 give 247, and the seventeenth would give 258
    // and is capped at 255. The limit of 100 frames ends the loop if the fade ever stalls.
    while (body->GetAlpha() < 255 && frames < 100) {
        instance = Frame(100).meshes[0];
        ++frames;
        EXPECT_EQ(instance.fadeAlpha, std::min(last + 11, 255u));
        EXPECT_EQ(instance.late, 1) << "blended while it rises";
        last = instance.fadeAlpha;
    }
    EXPECT_EQ(frames, 17u);
    // The frame that reaches 255 is still drawn as blended; late drops to 0 only on the following
    // one, which is why one more frame is collected.
    instance = Frame(100).meshes[0];
    EXPECT_EQ(instance.fadeAlpha, 255);
    EXPECT_EQ(instance.late, 0);
    EXPECT_EQ(instance.kind, 1u) << "the shadow value";
    EXPECT_FALSE(body->IsFading());
}

TEST_F(HumanBodyTest, DeadDollSinksToSixtyFiveWithoutShadow)
{
    body->SetVisible(true);
    // The fade in has to finish first, since the expected values below count down from 255.
    while (body->IsFading())
        Frame(500);
    EXPECT_TRUE(body->Execute(TDoll::CDeathEffectCmd()));
    std::uint32_t last = 255;
    // Each 100 ms frame sinks by 8: 23 frames bring 255 to 71, and the 24th would give 63 and is
    // held at 65. The remaining frames check that the value stays there. As last never falls below
    // 65, the unsigned subtraction cannot wrap.
    for (int frame = 0; frame < 40; ++frame) {
        const SMeshInstance instance = Frame(100).meshes[0];
        EXPECT_EQ(instance.fadeAlpha, std::max(last - 8, 65u));
        EXPECT_EQ(instance.late, 1);
        EXPECT_EQ(instance.kind, 0u);
        last = instance.fadeAlpha;
    }
    EXPECT_EQ(last, 65u);
}

TEST_F(HumanBodyTest, ComingIntoViewBeyondTheRingStartsAtFifty)
{
    body->SetVisible(true);
    while (body->IsFading())
        Frame(500);
    // The start value is chosen when the doll changes from hidden to visible, so it is hidden
    // first and the camera is switched before it is shown again.
    body->SetVisible(false);
    camera->beyond = true;
    body->SetVisible(true);
    EXPECT_EQ(body->GetAlpha(), 50u);
    EXPECT_TRUE(body->IsFading());
    EXPECT_EQ(camera->lastRadius, 10.0f);
    EXPECT_EQ(camera->lastPosition, body->GetOrientedBox().center);

    // Beyond the ring it stays translucent without shadow; inside it rises again.
    SMeshInstance instance = Frame(100).meshes[0];
    // One step of 11 from 50 would give only 61, so beyond the ring the alpha is lifted straight
    // to 65. Back inside, the normal step applies: 65 + 11 = 76, and the shadow returns before the
    // doll is opaque.
    EXPECT_EQ(instance.fadeAlpha, 65);
    EXPECT_EQ(instance.kind, 0u);
    camera->beyond = false;
    instance = Frame(100).meshes[0];
    EXPECT_EQ(instance.fadeAlpha, 76);
    EXPECT_EQ(instance.kind, 1u);

    // Staying in view beyond the ring does not restart the fade.
    camera->beyond = true;
    body->SetVisible(true);
    EXPECT_EQ(body->GetAlpha(), 76u);
}

TEST_F(HumanBodyTest, DrawsOnlyInViewWithItsPartsMouseStateAndBox)
{
    Attach("body");
    // The mouse state is set while the doll is out of view and must still be there when it is
    // first drawn.
    body->Execute(TDoll::COnMouseCmd(1));
    SFrameDescription frame = Frame(16);
    EXPECT_EQ(frame.meshes[0].fadeAlpha, 0) << "out of view the instance stays cleared";
    EXPECT_TRUE(frame.meshes[0].bodies.empty());
    EXPECT_TRUE(frame.boxes.empty());

    body->SetVisible(true);
    frame = Frame(16);
    const SMeshInstance& instance = frame.meshes[0];
    EXPECT_EQ(instance.specular, 1) << "the mouse state";
    EXPECT_EQ(instance.kind, 1u);
    // The height offset of 0.5 lands in y, between the x and z of the ground position.
    EXPECT_EQ(instance.position, (Platform::Vector3{3.0f, 0.5f, 4.0f}));
    EXPECT_EQ(instance.scale, 1.0f);
    EXPECT_EQ(instance.isStatic, 0);
    EXPECT_EQ(instance.bodies.size(), 1u);
    ASSERT_EQ(frame.boxes.size(), 1u);
    EXPECT_EQ(frame.boxes[0].color, 0xC0B0F0F0u);
    EXPECT_EQ(frame.boxes[0].axes[1], (Platform::Vector3{0, 1, 0}));
}

TEST_F(HumanBodyTest, BoundsComeFromTheEightTransformedCorners)
{
    // At creation: the unit box around the doll.
    EXPECT_EQ(body->GetOrientedBox().center, (Platform::Vector3{3.0f, 0.5f, 4.0f}));
    EXPECT_EQ(body->GetBodyHeight(), 1.0f);

    // At scale 2 the box spans 2 in x, 4 in y and 1 in z. Turned to face +x, it covers x 10 ± 0.5
    // and z 20 ± 1, and y runs from the offset 0.5 to 4.5.
    Attach("body")->box = {{-0.5f, 0.0f, -0.25f}, {0.5f, 2.0f, 0.25f}};
    body->Execute(PlaceAt(10.0f, 20.0f, 1.0f, 0.0f, 0.5f, 2.0f));
    Tick(16);  // the bounds follow each advance
    Math::Box box;
    body->GetBounds(box);
    // Facing +x turns the box's x extent onto z.
    const float expected[6] = {9.5f, 0.5f, 19.0f, 10.5f, 4.5f, 21.0f};
    const float got[6] = {box.low.x, box.low.y, box.low.z, box.high.x, box.high.y, box.high.z};
    for (int index = 0; index < 6; ++index)
        EXPECT_NEAR(got[index], expected[index], 1e-5f) << index;
    EXPECT_NEAR(body->GetBodyHeight(), 4.0f, 1e-5f);
    EXPECT_NEAR(body->GetHalfHeight(), 2.0f, 1e-5f);
    const SBoxInstance& oriented = body->GetOrientedBox();
    EXPECT_NEAR(oriented.center.x, 10.0f, 1e-5f);
    // The centre is the offset 0.5 plus half the scaled height of 4. The half extents below are
    // already swapped by the turn, 0.5 in x and 1 in z.
    EXPECT_NEAR(oriented.center.y, 2.5f, 1e-5f);
    EXPECT_NEAR(oriented.halfExtents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(oriented.halfExtents.z, 1.0f, 1e-5f);
}

TEST_F(HumanBodyTest, HoldFractionReachesTheLastPoseEarly)
{
    Attach("body");
    // Linked bodies are updated only while the doll is in view, so the log would stay empty
    // without this.
    body->SetVisible(true);
    body->Execute(Play(1, kHeld, 1.0f));
    EXPECT_EQ(body->GetHoldFraction(), 0.25f);
    EXPECT_EQ(body->GetAnimationKey(), kHeld);
    log.clear();
    // The phase is divided by 1 - 0.25 and capped at 1: 0.375 / 0.75 = 0.5, 0.75 / 0.75 = 1, and
    // 0.9 would give 1.2. The second number in each entry is the elapsed time in seconds, which
    // the hold does not stretch.
    for (std::uint32_t elapsed : {375u, 375u, 150u, 100u})
        Tick(elapsed);
    // 75% of the loop reaches the last pose, which then holds.
    EXPECT_THAT(log, ElementsAre("body update 0.5 0.375", "body update 1 0.375", "body update 1 0.15", "body update 1 0.1"));

    // Without an entry, or with one that is not positive, the phases pass unchanged.
    for (const TDoll::AnimationKey& key : {kPlain, TDoll::AnimationKey{0, 6, 0}}) {
        body->Execute(Play(2, key, 1.0f));
        EXPECT_EQ(body->GetHoldFraction(), 0.0f);
        log.clear();
        Tick(375);
        EXPECT_THAT(log, ElementsAre("body update 0.375 0.375")) << key.kind;
    }
}

TEST_F(HumanBodyTest, AnimationStartedOutOfViewStartsWhenInView)
{
    Attach("body");
    body->Execute(Play(1, kPlain, 1.0f));
    // Time runs on while the doll is hidden although the linked body hears nothing. That is why
    // the update after the second 250 ms is at phase 0.5, with a step of only 0.25 s.
    Tick(250);
    EXPECT_TRUE(log.empty());
    body->SetVisible(true);
    Tick(250);
    // It starts from where it was started; the next advance poses it at the phase it has reached.
    EXPECT_THAT(log, ElementsAre("body play 4 0", "body update 0.5 0.25"));
}

// Each row: a command, whether the body's tree takes it, and whether it reaches the linked body.
TEST_F(HumanBodyTest, CommandsGoToTheBodyThenDirectorTransformAndGate)
{
    LinkedBodyDouble* linked = Attach("sword");
    // Only the mesh command is accepted by the linked body. The split command therefore travels
    // the whole way and comes back untaken, which tells reaching the gate apart from being taken.
    linked->takes = {TDoll::kMesh};
    TDoll::CSlideCmd slide;
    TDoll::CSplitCmd split;
    struct Row {
        const TDoll::ICommand* command;
        bool taken;
        bool reachesGate;
    };
    const TDoll::COnMouseCmd mouse(1);
    const TDoll::CDeathEffectCmd death;
    const TDoll::CAnimationCmd play = Play(3, kPlain, 1.0f);
    const TDoll::CStopAnimationCmd stop;
    const TDoll::CSetPositionCmd place = PlaceAt(1, 1, 0, 1, 0, 1);
    const TDoll::CMeshCommand mesh;
    const Row rows[] = {
        {&mouse, true, false}, {&death, true, false}, {&play, true, false}, {&stop, true, false},
        {&place, true, false}, {&slide, true, false}, {&mesh, true, true},  {&split, false, true},
    };
    for (const Row& row : rows) {
        // An empty log stands for a command that stopped before the gate, so each row needs a
        // fresh one. The doll stays out of view throughout, so the play command adds no entry of
        // its own.
        log.clear();
        EXPECT_EQ(body->Execute(*row.command), row.taken) << row.command->GetType();
        EXPECT_EQ(!log.empty(), row.reachesGate) << row.command->GetType();
    }
    // Death came in the second row, so the later rows also show that a dead doll still takes
    // commands, and that none of them revives it.
    EXPECT_TRUE(body->IsDead());
}

TEST_F(HumanBodyTest, EffectCommandsPlayTheDollsEffectOrPostTheModelEffect)
{
    TDoll::CEffectCmd effect;
    effect.a = 0x00030007;
    effect.b = 2;
    effect.c = 1500;
    EXPECT_TRUE(body->Execute(effect)) << "taken without effect singletons";
    {
        // The double exists only inside this block. The calls before and after it run without
        // effect singletons, while the log belongs to the fixture and can be read once the block
        // has ended.
        BodyDoubles::EffectsDouble effects(log);
        EXPECT_TRUE(body->Execute(effect));
    }
    // 196615 is 0x00030007 in decimal, the command's a passed on whole; b and c appear as 2 and
    // 1500 in the play entry.
    EXPECT_THAT(log, ElementsAre("register 42 42 196615", "play 42 2 0 0 1500"));

    TDoll::CCreateLinkedEffectCmd command;
    command.a = 1;
    command.b = 2;
    command.c = 3;
    command.name = "glow";
    EXPECT_TRUE(body->Execute(command));
    const auto posted = kernel->PostedOf<Framework::DollStage::Message::Effect::ModelEffect>();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->m_dwActor, kDoll);
    EXPECT_THAT(posted[0]->m_dwValue, ElementsAre(1u, 2u, 3u));
    EXPECT_EQ(posted[0]->m_strExtra, "glow");
}

TEST_F(HumanBodyTest, MessagesForAnotherDollAreNotTaken)
{
    const std::uint32_t ids[] = {0x20010035, CBloodTraceEffectMsg::kType, CBloodEffectMsg::kType, CClearTraceMsg::kType,
                                 Framework::DollStage::Message::Effect::Damage::kType, Framework::DollStage::Message::Effect::Water::kType};
    for (std::uint32_t id : ids) {
        AddressedMessage other(id, kDoll + 1);
        EXPECT_FALSE(body->OnMessage(&other)) << std::hex << id;
    }
    // The right address is not enough: an id the body does not know is left for others. The next
    // message shows the opposite, an id that is taken from its own doll and was refused above for
    // another.
    AddressedMessage unknown(0x20010099, kDoll);
    EXPECT_FALSE(body->OnMessage(&unknown));
    AddressedMessage ignored(0x20010035, kDoll);
    EXPECT_TRUE(body->OnMessage(&ignored));

    // Water without a wave body is taken and makes nothing to flip.
    Framework::DollStage::Message::Effect::Water dry(kDoll, false);
    EXPECT_TRUE(body->OnMessage(&dry));
    CBloodEffectMsg blood(kDoll);
    EXPECT_TRUE(body->OnMessage(&blood));
    CClearTraceMsg clear(kDoll);
    EXPECT_TRUE(body->OnMessage(&clear));
    Framework::DollStage::Message::Effect::Damage damage(kDoll);
    EXPECT_TRUE(body->OnMessage(&damage));
}

TEST_F(HumanBodyTest, HitMessagesMakeTheirEffectBodiesWhichDrawWithTheDoll)
{
    body->SetVisible(true);
    Framework::DollStage::Message::Effect::Damage damage(kDoll);
    damage.m_dwKind = 2;
    damage.m_dwValue = 12;
    EXPECT_TRUE(body->OnMessage(&damage));
    Framework::DollStage::Message::Effect::Water wet(kDoll, true);
    EXPECT_TRUE(body->OnMessage(&wet));
    SFrameDescription frame = Frame(16);
    ASSERT_EQ(frame.damageNumbers.size(), 1u);
    // The digits run from the lowest place up, so 12 becomes 2, then 1.
    EXPECT_THAT(frame.damageNumbers[0]->digits, ElementsAre(2, 1));
    // The frame holds a raw pointer and does not free it, so whoever receives the frame must
    // delete the number, and must do so before the frame is overwritten below.
    delete frame.damageNumbers[0];

    Tick(500);
    frame = Frame(16);
    EXPECT_TRUE(frame.damageNumbers.empty()) << "without a damage table the number ends at the next tick";
    ASSERT_EQ(frame.mapGeometry.waves.size(), 1u) << "a ring after half a second in the water";
    EXPECT_EQ(frame.mapGeometry.waves[0].x, 3.0f);
}

// Each row: a trace message (enable byte, first and second byte, first and second float), then
// the trail settings after it.
TEST_F(HumanBodyTest, TraceMessagesSetTheTrail)
{
    // The rows build on each other, because the same doll takes them in turn and each expected
    // phase or kept value depends on the row before. They cannot be reordered or run alone.
    struct Row {
        std::uint8_t on, first, second;
        float a, b;
        std::uint32_t mode;
        std::uint8_t phase, byteA, byteB;
        float valueA, valueB;
    };
    // A first byte of 255 means a continuing trail: mode 1, byte A cleared, the second byte and
    // both floats stored. Another value restarts it: mode 2, phase 1, byte A and value A replaced.
    // Switching off resets the values to 0.5 and 1.
    const Row rows[] = {
        {1, 255, 3, 0.7f, 1.5f, 1, 1, 0, 3, 0.7f, 1.5f},  // the first trail byte B
        {1, 255, 4, 0.8f, 1.6f, 1, 2, 0, 4, 0.8f, 1.6f},  // after a non-zero one: phase 2
        {1, 9, 5, 0.9f, 1.7f, 2, 1, 9, 4, 0.9f, 1.6f},    // a restart keeps byte B and value B
        {0, 9, 5, 0.9f, 1.7f, 0, 1, 0, 0, 0.5f, 1.0f},    // off
        {1, 255, 6, 0.1f, 0.2f, 1, 1, 0, 6, 0.1f, 0.2f},  // byte B was cleared: phase 1
    };
    for (const Row& row : rows) {
        CBloodTraceEffectMsg message(kDoll);
        message.m_byOn = row.on;
        message.m_byBloodKind = row.first;
        message.m_bySkill = row.second;
        message.m_fLength = row.a;
        message.m_fScale = row.b;
        EXPECT_TRUE(body->OnMessage(&message));
        const CHumanBody::Trail& trail = body->GetTrail();
        EXPECT_EQ(trail.enabled, row.on);
        EXPECT_EQ(trail.mode, row.mode) << int(row.first);
        EXPECT_EQ(trail.phase, row.phase) << int(row.first);
        EXPECT_EQ(trail.byteA, row.byteA);
        EXPECT_EQ(trail.byteB, row.byteB);
        EXPECT_EQ(trail.valueA, row.valueA);
        EXPECT_EQ(trail.valueB, row.valueB);
    }

    // A restart runs for one tick in view; out of view the trail stops.
    CBloodTraceEffectMsg restart(kDoll);
    restart.m_byOn = 1;
    restart.m_byBloodKind = 2;
    body->OnMessage(&restart);
    body->SetVisible(true);
    Tick(16);
    EXPECT_EQ(body->GetTrail().mode, 1u);
    body->SetVisible(false);
    Tick(16);
    EXPECT_EQ(body->GetTrail().mode, 0u);
}

TEST_F(HumanBodyTest, PicksInTheDollsLocalSpace)
{
    LinkedBodyDouble* linked = Attach("body");
    linked->hits = true;
    linked->id = 5;
    // The point is in the doll's own space. Scaled by 2 and moved to the doll's place, it must
    // come back as (10, 2, 20).
    linked->point = {0.0f, 1.0f, 0.0f};
    body->Execute(PlaceAt(10.0f, 20.0f, 1.0f, 0.0f, 0.0f, 2.0f));
    Tick(16);

    Linked::IntersectQuery ray;
    ray.kind = 1;
    ray.origin = {10.0f, 1.0f, 10.0f};
    ray.direction = {0.0f, 0.0f, 1.0f};
    Linked::PickResult hit;
    ASSERT_TRUE(body->Intersect(ray, hit));
    EXPECT_EQ(hit.id, 5u);
    EXPECT_NEAR(hit.point.x, 10.0f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 20.0f, 1e-5f);
    // The linked body saw the ray undone by scale 2 and the turn to +x.
    EXPECT_EQ(linked->lastRay.kind, 1u);
    // Relative to the doll the origin is (0, 1, -10); halved it is (0, 0.5, -5), and undoing the
    // turn puts the -5 on x. The direction shrinks to length 0.5 and is not normalized, so a
    // distance counted in steps of the direction is the same in both spaces.
    EXPECT_NEAR(linked->lastRay.origin.x, -5.0f, 1e-5f);
    EXPECT_NEAR(linked->lastRay.origin.y, 0.5f, 1e-5f);
    EXPECT_NEAR(linked->lastRay.origin.z, 0.0f, 1e-5f);
    EXPECT_NEAR(linked->lastRay.direction.x, 0.5f, 1e-5f);
    EXPECT_NEAR(linked->lastRay.direction.z, 0.0f, 1e-5f);

    linked->hits = false;
    EXPECT_FALSE(body->Intersect(ray, hit));

    // A doll of scale 0 has no local space to carry the ray into: nothing is hit.
    linked->hits = true;
    body->Execute(PlaceAt(10.0f, 20.0f, 1.0f, 0.0f, 0.0f, 0.0f));
    Tick(16);
    EXPECT_FALSE(body->Intersect(ray, hit));
}

TEST_F(HumanBodyTest, CullRingNeedsACamera)
{
    camera->beyond = true;
    EXPECT_TRUE(body->IsBeyondCullRing());
    EXPECT_EQ(camera->lastRadius, 10.0f);
}

TEST_F(HumanBodyTest, WithoutACameraTheDollIsInsideTheRing)
{
    // The body was created while a camera existed, so this also shows that it copes with one going
    // away later.
    camera.reset();
    EXPECT_FALSE(body->IsBeyondCullRing());
    EXPECT_EQ(body->GetKind(), Framework::DollStage::Doll::kBodyWhole);
    EXPECT_EQ(body->GetMainBody(), body);
    // The ids are returned as signed values, hence the casts. The gate body must answer with the
    // same id as the main body.
    EXPECT_EQ(body->GetDollId(), static_cast<std::int32_t>(kDoll));
    ASSERT_NE(body->GetGateBody(), nullptr);
    EXPECT_EQ(body->GetGateBody()->GetDollId(), static_cast<std::int32_t>(kDoll));
}

} // namespace HumanBodyTesting
