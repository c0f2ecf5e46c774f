// The stage's mouse: picks under the cursor, button presses and drags, Escape and the forced
// cancel, the cursor entering and leaving dolls, the wheel, the published cursor information and
// the cursor shapes its render unit draws.

#include <gmock/gmock.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/sketch.h"
#include "module/dollstage/stagesetting/mouse.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "player_stub.h"
#include "recording_kernel.h"
#include "share/collision/facade.h"
#include "share/collision/map.h"

namespace MouseTesting {

using Framework::Collision::Hit;
using Framework::DollStage::DollClass;
using Framework::DollStage::IDoll;
using Framework::DollStage::StageSetting::Mouse;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The collision facade: the test scripts what a pick through each cursor position hits.
class ScriptedFacade final : public Framework::Collision::IFacade {
public:
    // The facade registers itself as the current one, and the mouse reaches it that way: no test
    // passes it to the mouse.
    ScriptedFacade() { Register(this); }
    ~ScriptedFacade() override { Unregister(); }

    // The lookup takes the exact cursor position, so a neighbouring pixel misses. On a miss the
    // hit is left untouched.
    bool Pick(const Framework::Collision::Ray& ray, Hit& hit) override
    {
        // The kind is noted before the lookup, so rays that hit nothing are recorded too.
        rayKinds.push_back(ray.kind);
        const auto found = picks.find({ray.screenX, ray.screenY});
        if (found == picks.end())
            return false;
        hit = found->second;
        return true;
    }
    bool HitTest(const Framework::Collision::Ray&) override { return false; }
    bool PickGround(const Framework::Collision::Ray&, Hit&) override { return false; }
    float GetHeight(const Framework::Collision::GroundPosition&) override { return 0.0f; }
    bool GetGroundKind(const Framework::Collision::GroundPosition&, std::uint32_t&) override { return false; }
    float GetRadius(std::uint32_t) override { return 0.0f; }
    bool FindPath(const Framework::Collision::Cell&, const Framework::Collision::Cell&,
                  std::vector<Framework::Collision::GroundPosition>&) override
    {
        return false;
    }
    Framework::Collision::MoveResult MoveBy(Framework::Collision::MoveState&, float&) override
    {
        return Framework::Collision::MoveResult::NONE;
    }
    Framework::Collision::WalkResult WalkPoints(std::span<const Framework::Collision::GroundPosition>,
                                                Framework::Collision::WalkState&) override
    {
        return Framework::Collision::WalkResult::WALKED;
    }

    std::map<std::pair<int, int>, Hit> picks;
    std::vector<std::uint32_t> rayKinds;
};

// The map's collision face: every cell is walkable but the blocked ones.
class ScriptedMap final : public Framework::Collision::IMap {
public:
    // Unlike the facade, a map exists only in tests that create one. Without it the mouse treats
    // ground cells as walkable.
    ScriptedMap() { Register(this); }
    ~ScriptedMap() override { Unregister(); }
    bool HitTest(const Framework::Collision::Ray&) override { return false; }
    bool Pick(const Framework::Collision::Ray&, Hit&) override { return false; }
    bool GetHeight(const Framework::Collision::GroundPosition&, float&) override { return false; }
    bool GetGroundKind(const Framework::Collision::GroundPosition&, std::uint32_t&) override { return false; }
    bool IsMovableCell(const Framework::Collision::Cell& cell) override { return !blocked.contains({cell.x, cell.y}); }

    std::set<std::pair<int, int>> blocked;
};

// A doll with a cursor-shape value.
class ShapedDoll final : public IDoll {
public:
    // The shape is handed out as the doll's user value, which the mouse uses to choose a cursor
    // shape when it enters the doll: 4 gives "talk".
    ShapedDoll(std::uint32_t id, std::uint32_t shape) : m_id(id), m_shape(shape) {}
    std::uint32_t GetId() const override { return m_id; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    std::uint32_t GetUserValue() const override { return m_shape; }
    DollClass GetClass() const override { return DollClass::Human; }

private:
    std::uint32_t m_id;
    std::uint32_t m_shape;
};

// A posted message as a short text: "event <target> <kind>", "drag <source> dropped <flag> button
// <button>", "wheel <delta>", "cancel <button>", "escape", "onmouse <doll> <state>".
std::string Describe(const Framework::System::IMessage& message)
{
    // The type value decides the cast, so each case must name the class that its kType belongs to.
    switch (message.GetType()) {
    case CMouseEventMsg::kType: {
        const auto& event = static_cast<const CMouseEventMsg&>(message);
        // Targets are printed in hexadecimal without a prefix: id 0x50 reads as "event 50 3", and
        // a cursor over nothing as ffffffff.
        return Util::Format("event %x %u", event.GetTarget(), event.m_dwKind);
    }
    case CDragNDropMsg::kType: {
        const auto& drag = static_cast<const CDragNDropMsg&>(message);
        return Util::Format("drag %x dropped %u button %d", drag.GetSource(), drag.m_dwDropped, drag.m_Press.button);
    }
    case CMouseWheelMsg::kType: return Util::Format("wheel %d", static_cast<const CMouseWheelMsg&>(message).m_nDelta);
    case CDragCancelMsg::kType:
        return Util::Format("cancel %d", static_cast<const CDragCancelMsg&>(message).m_Press.button);
    case CCharEscapeMsg::kType: return "escape";
    case CDollCommandMsg::kType: {
        const auto& command = static_cast<const CDollCommandMsg&>(message);
        std::string text;
        // The texts of several commands in one message are joined without a separator. A command
        // that is not a mouse command shows as "other".
        for (const auto& each : command.GetCommands()) {
            const auto* onMouse = dynamic_cast<const TDoll::COnMouseCmd*>(each.get());
            text += onMouse != nullptr ? Util::Format("onmouse %x %u", command.GetDollId(), onMouse->state) : "other";
        }
        return text;
    }
    default: return Util::Format("message %x", message.GetType());
    }
}

// In the posted texts the kind after the target is 0 for a move, 1 for a left press, 3 for a right
// press, 4 for a right release, 7 for entering and 8 for leaving.
constexpr std::uint32_t kEvent = CMouseEventMsgInDS::kState;
constexpr std::uint32_t kLeftDown = CMouseEventMsgInDS::kLeftDown;
constexpr std::uint32_t kLeftUp = CMouseEventMsgInDS::kLeftUp;
constexpr std::uint32_t kRightDown = CMouseEventMsgInDS::kRightDown;
constexpr std::uint32_t kRightUp = CMouseEventMsgInDS::kRightUp;

// A test scripts picks, sends input messages to the mouse and compares what the kernel recorded.
// The mouse is declared last, so it is built after the kernel, sketch book, facade and doll
// provider and destroyed before them.
class MouseTest : public ::testing::Test {
protected:
    // Init runs once all members exist, since it puts the mouse's render unit into the sketch
    // book.
    MouseTest() { mouse.Init(); }

    // The mouse record of the input source at a cursor position.
    static MouseRecord At(int x, int y, std::uint32_t modifiers = 0)
    {
        // Only position and modifiers are set, as an input source would. The mouse adds the pick
        // itself.
        MouseRecord record;
        record.x = x;
        record.y = y;
        record.modifiers = modifiers;
        return record;
    }
    // A pick through the cursor position.
    void Script(int x, int y, std::uint32_t kind, std::uint32_t id, Platform::Vector3 point = {})
    {
        // Kind 1 is a doll, 2 the ground and 3 a panel. Scripting a position again replaces its
        // hit.
        facade.picks[{x, y}] = Hit{kind, id, point};
    }
    // The mouse takes an event at the cursor position.
    void Event(std::uint32_t kind, int x, int y, std::uint32_t modifiers = 0)
    {
        CMouseEventMsgInDS event(kind, At(x, y, modifiers));
        EXPECT_TRUE(mouse.OnMessage(&event));
    }
    // What was posted since the last call, described.
    std::vector<std::string> Posted()
    {
        std::vector<std::string> texts;
        for (const auto& message : kernel.posted)
            texts.push_back(Describe(*message));
        // Clearing drops the recorded messages, so a test that looks into one through PostedOf
        // must do so before it calls this.
        kernel.posted.clear();
        return texts;
    }
    std::string Info(const std::string& key)
    {
        const auto& entries = kernel.GetSystemInformation()->GetEntries();
        const auto found = entries.find(key);
        return found != entries.end() ? found->second : std::string();
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::DollStage::Sketch::CSketchBook book;
    ScriptedFacade facade;
    Framework::DollStage::Doll::Reference::Provider dolls;
    Mouse mouse;
};

// A right press that never gets farther than the drag limit ends as a plain click: a press event
// and a release event, with no drag message.
TEST_F(MouseTest, RightClickWithoutMovementPostsTheTwoEventsAndLeavesThePressIdle)
{
    Script(10, 10, 1, 0x50);
    Event(kRightDown, 10, 10);
    EXPECT_EQ(mouse.GetPress().state, PressRecord::kHeld);
    EXPECT_EQ(mouse.GetPress().button, PressRecord::kRight);
    EXPECT_EQ(mouse.GetPress().dragging, 0);
    EXPECT_EQ(Info("cursor state"), "R-Button Down");
    Event(kEvent, 20, 19); // 13.5 pixels away: no drag yet
    Event(kRightUp, 10, 10);
    // Three messages come from each input. The button or move event goes first, followed by the
    // pair for entering or leaving the doll. The move lands on a position with no pick, so the
    // doll is left and then entered again on release.
    EXPECT_THAT(Posted(), ElementsAre("event 50 3", "event 50 7", "onmouse 50 1", "event ffffffff 0", "event 50 8",
                                      "onmouse 50 0", "event 50 4", "event 50 7", "onmouse 50 1"));
    EXPECT_EQ(mouse.GetPress().state, PressRecord::kIdle);
    EXPECT_EQ(mouse.GetPress().source, MouseRecord::kNone);
    EXPECT_EQ(Info("cursor state"), "Blank");
    EXPECT_THAT(facade.rayKinds, ::testing::Each(1u)) << "picking tests";
}

TEST_F(MouseTest, RightPressDragsOnlyPastFifteenPixels)
{
    Script(100, 100, 2, 9);
    Event(kRightDown, 100, 100);
    Posted();
    // The offsets are 9 and 12, and 81 + 144 = 225 is just 15 squared. The limit itself does not
    // start a drag; the next move gives 100 + 144 = 244 and does.
    Event(kEvent, 109, 112); // exactly 15 pixels
    EXPECT_THAT(Posted(), ElementsAre("event ffffffff 0", "event 9 8", "onmouse 9 0"));
    EXPECT_EQ(mouse.GetPress().dragging, 0);

    Event(kEvent, 110, 112); // farther than 15
    // The move that starts the drag posts the drag alone, with no move event beside it.
    EXPECT_THAT(Posted(), ElementsAre("drag 9 dropped 0 button 2"));
    EXPECT_EQ(mouse.GetPress().dragging, 1);

    Event(kRightUp, 110, 112);
    // Once dragging, the release posts a dropped drag in place of the right release event.
    EXPECT_THAT(Posted(), ElementsAre("drag 9 dropped 1 button 2"));
    EXPECT_EQ(mouse.GetPress().state, PressRecord::kIdle);
}

// A left press over something counts as a drag at once, without the distance limit of the right
// button. Its release is therefore always a drop, even two pixels away.
TEST_F(MouseTest, LeftClickPostsThePressThenADroppedDragFromThePickedSource)
{
    Script(5, 5, 3, 0x600001);
    Event(kLeftDown, 5, 5);
    const PressRecord& press = mouse.GetPress();
    EXPECT_EQ(press.state, PressRecord::kHeld);
    EXPECT_EQ(press.dragging, 1);
    EXPECT_EQ(press.pickKind, 3);
    EXPECT_EQ(press.source, 0x600001u);
    EXPECT_EQ(press.pressX, 5);
    EXPECT_THAT(Posted(), ElementsAre("event 600001 1", "event 600001 7", "onmouse 600001 1"));

    // With no pick left under the cursor, the drop can only get its source from the stored press.
    facade.picks.clear(); // released over nothing
    Event(kLeftUp, 7, 5);
    ASSERT_EQ(kernel.PostedOf<CDragNDropMsg>().size(), 1u);
    const CDragNDropMsg& drop = *kernel.PostedOf<CDragNDropMsg>()[0];
    EXPECT_EQ(drop.GetTarget(), 0x600001u);
    EXPECT_EQ(drop.m_dwDropped, 1u);
    // The message carries both ends: the press record keeps x = 5 while the mouse record has the
    // release at x = 7.
    EXPECT_EQ(drop.m_Press.pressX, 5);
    EXPECT_EQ(drop.m_Mouse.x, 7);
    EXPECT_EQ(drop.GetOwner(), 0x600001u) << "the press picked a panel";
    EXPECT_THAT(Posted(), ElementsAre("drag 600001 dropped 1 button 1", "event 600001 8", "onmouse 600001 0"));
    EXPECT_EQ(mouse.GetPress().state, PressRecord::kIdle);
}

// A left or middle press needs something under the cursor to be held. The right button is held
// regardless.
TEST_F(MouseTest, PressOverNothingHoldsOnlyTheRightButtonWithoutASource)
{
    Event(kLeftDown, 1, 1);
    EXPECT_EQ(mouse.GetPress().state, PressRecord::kIdle);
    Event(CMouseEventMsgInDS::kMiddleDown, 1, 1);
    EXPECT_EQ(mouse.GetPress().state, PressRecord::kIdle);
    Event(kRightDown, 1, 1);
    EXPECT_EQ(mouse.GetPress().state, PressRecord::kHeld);
    EXPECT_EQ(mouse.GetPress().source, 0u);
}

TEST_F(MouseTest, LeftPressWhileTheRightIsHeldFirstEndsTheRightPress)
{
    Script(30, 30, 1, 0x77);
    Event(kRightDown, 30, 30);
    Posted();
    Event(kLeftDown, 30, 30);
    // The held right press is closed with its release event before the left press is reported. The
    // cursor has not left the doll, so no entering is posted again.
    EXPECT_THAT(Posted(), ElementsAre("event 77 4", "event 77 1"));
    EXPECT_EQ(mouse.GetPress().button, PressRecord::kLeft);
    EXPECT_EQ(Info("cursor state"), "L-Button Down");

    // A dragging press ends with its dropped drag before the next press.
    Event(kRightDown, 30, 30);
    // The left press was already dragging, so it is closed by a drop and not by a release event.
    EXPECT_THAT(Posted(), ElementsAre("drag 77 dropped 1 button 1", "event 77 3"));
    EXPECT_EQ(mouse.GetPress().button, PressRecord::kRight);
}

// No button matches 7, so there is nothing to close: the new press posts no release or drop for
// the broken record and simply replaces it.
TEST_F(MouseTest, HeldPressOfNoKnownButtonIsTakenAsIdle)
{
    PressRecord broken;
    broken.state = PressRecord::kHeld;
    broken.button = 7;
    mouse.SetPress(broken);
    Script(2, 2, 1, 0x21);
    Event(kLeftDown, 2, 2);
    EXPECT_THAT(Posted(), ElementsAre("event 21 1", "event 21 7", "onmouse 21 1"));
    EXPECT_EQ(mouse.GetPress().button, PressRecord::kLeft);
    EXPECT_EQ(mouse.GetPress().source, 0x21u);
}

TEST_F(MouseTest, EscapeAndTheForcedCancelEndAHeldPress)
{
    CCharEscapeMsgInDS escape;
    CForceDragCancelMsgInDS cancel;
    EXPECT_TRUE(mouse.OnMessage(&escape));
    EXPECT_TRUE(mouse.OnMessage(&cancel));
    // While nothing is held, Escape is passed on as a message of its own.
    EXPECT_THAT(Posted(), ElementsAre("escape")) << "the forced cancel does nothing while idle";

    Script(1, 1, 2, 4);
    // The two messages have different types, so both are cast to the base for the list to have one
    // element type.
    for (Framework::System::IMessage* message : {static_cast<Framework::System::IMessage*>(&escape),
                                                 static_cast<Framework::System::IMessage*>(&cancel)}) {
        Event(kLeftDown, 1, 1);
        Posted();
        EXPECT_TRUE(mouse.OnMessage(message));
        // With a press held, both messages do the same: they post a cancel for button 1, the left
        // one, and no "escape".
        EXPECT_THAT(Posted(), ElementsAre("cancel 1")) << std::hex << message->GetType();
        EXPECT_EQ(mouse.GetPress().state, PressRecord::kIdle);
    }
    CDestroyDollMsg other(1);
    // A message the mouse does not handle is refused with false, which leaves it to other
    // receivers.
    EXPECT_FALSE(mouse.OnMessage(&other));
}

TEST_F(MouseTest, MovingFromOneDollToAnotherLeavesTheFirstAndEntersTheSecond)
{
    dolls.Register(0xA, new ShapedDoll(0xA, 4));
    Script(1, 1, 1, 0xA);
    Script(2, 2, 1, 0xB); // no doll has this id
    Event(kEvent, 1, 1);
    EXPECT_EQ(mouse.GetShape(), "talk") << "the entered doll's value";
    Event(kEvent, 1, 1);
    Event(kEvent, 2, 2);
    EXPECT_EQ(mouse.GetShape(), "talk") << "an unknown doll leaves the shape";
    // The first move posts three messages, the repeated one only its move event. The third posts
    // five: the move on b, then leaving a, then entering b. Id b gets its messages although no
    // doll is registered for it.
    EXPECT_THAT(Posted(), ElementsAre("event a 0", "event a 7", "onmouse a 1", "event a 0", "event b 0", "event a 8",
                                      "onmouse a 0", "event b 7", "onmouse b 1"));
    EXPECT_EQ(mouse.GetHovered(), 0xBu);

    dolls.Register(0xC, new ShapedDoll(0xC, 11));
    Script(3, 3, 1, 0xC);
    Event(kEvent, 3, 3);
    EXPECT_EQ(mouse.GetShape(), "normal") << "a value beyond the shapes";
}

// The text holds the picked id, the point, the modifiers and the zone. Ctrl shows as 1, Shift as 2
// and neither as 0. The zone comes from x and z, not from the height.
TEST_F(MouseTest, CursorInformationNamesThePickAndItsZone)
{
    Script(40, 40, 1, 0x1234, {40.0f, 2.0f, 24.0f});
    Event(kEvent, 40, 40, MouseRecord::kCtrl);
    EXPECT_EQ(Info("cursor"), "1234 40.000000 2.000000 24.000000 1 zone(2 1)");

    Script(41, 41, 2, 7, {-20.0f, 0.0f, 1e30f});
    Event(kEvent, 41, 41, MouseRecord::kShift);
    // Zone numbers are clamped: x = -20 gives 0, and a z too large for a 32-bit integer gives
    // 2147483647. The expected text is formatted from the same float, whose decimal digits are not
    // exactly those of 1e30.
    EXPECT_EQ(Info("cursor"), Util::Format("7 -20.000000 0.000000 %f 2 zone(0 2147483647)", 1e30f));

    Script(42, 42, 3, 0x600002, {42.0f, 42.0f, 0.0f});
    Event(kEvent, 42, 42);
    EXPECT_EQ(Info("cursor"), "600002 42.000000 42.000000 0.000000 0") << "no zone for a panel";

    Event(kEvent, 43, 43);
    // A miss resets the id and the point instead of keeping those of the last pick.
    EXPECT_EQ(Info("cursor"), "ffffffff 0.000000 0.000000 0.000000 0");
}

// The cell is the point's x and z without their fractions: (10.7, 20.2) lies in cell (10, 20), and
// (11.0, 20.0) in the blocked cell (11, 20).
TEST_F(MouseTest, GroundPicksShowWhetherTheCellCanBeWalked)
{
    Script(1, 1, 2, 0, {10.7f, 0.0f, 20.2f});
    Script(2, 2, 2, 0, {11.0f, 0.0f, 20.0f});
    Event(kEvent, 1, 1);
    EXPECT_EQ(mouse.GetShape(), "normal") << "without a map every cell is walkable";

    ScriptedMap map;
    map.blocked.insert({11, 20});
    StubPlayer player;
    struct Case {
        int at;
        bool servant;
        const char* shape;
    };
    // The cell chooses between normal and restrict, and the player's servant targeting chooses the
    // servant form of either.
    const Case cases[] = {
        {1, false, "normal"}, {2, false, "restrict"}, {1, true, "servantnormal"}, {2, true, "servantrestrict"}};
    for (const Case& c : cases) {
        player.servantTargeting = c.servant;
        // The shape is worked out when the mouse takes an event, so the flag has to be set before
        // this.
        Event(kEvent, c.at, c.at);
        EXPECT_EQ(mouse.GetShape(), c.shape) << c.at << " " << c.servant;
    }
}

// A turn of the wheel also carries a pick: it fills the message's mouse record, enters the doll
// under the cursor and moves the stored cursor, but posts no move event.
TEST_F(MouseTest, WheelPostsItsSignedDeltaWithThePick)
{
    Script(3, 4, 1, 0x99, {1.0f, 2.0f, 3.0f});
    CMouseWheelMsgInDS toward(-120, At(3, 4));
    EXPECT_TRUE(mouse.OnMessage(&toward));
    ASSERT_EQ(kernel.PostedOf<CMouseWheelMsg>().size(), 1u);
    const CMouseWheelMsg& wheel = *kernel.PostedOf<CMouseWheelMsg>()[0];
    EXPECT_EQ(wheel.m_Mouse.pickKind, 1);
    EXPECT_EQ(wheel.m_Mouse.pickId, 0x99u);
    EXPECT_FLOAT_EQ(wheel.m_Mouse.pickPoint[2], 3.0f);
    EXPECT_THAT(Posted(), ElementsAre("wheel -120", "event 99 7", "onmouse 99 1"));
    std::int32_t x = 0, y = 0;
    mouse.GetCursor(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 4));
}

// The pick at (1, 0, 1) falls in the blocked cell (1, 1). The frame must show the position and
// shape left by the last event.
TEST_F(MouseTest, RenderUnitDrawsTheCursorAndItsShape)
{
    Script(6, 8, 2, 0, {1.0f, 0.0f, 1.0f});
    ScriptedMap map;
    map.blocked.insert({1, 1});
    Event(kEvent, 6, 8);
    SFrameDescription frame;
    book.Collect(frame);
    EXPECT_EQ(frame.cursor.x, 6);
    EXPECT_EQ(frame.cursor.y, 8);
    EXPECT_EQ(frame.cursor.name, "restrict");
}

// The mouse sits in an inner block so that it can go while the sketch book lives on. The fixture
// cannot show this, as its mouse lasts for the whole test.
TEST(MouseLifetime, UnitIsDrawnFromInitUntilTheMouseGoes)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::DollStage::Sketch::CSketchBook book;
    {
        Mouse mouse;
        // The constructor alone makes this the current mouse; Init is needed only for the render
        // unit.
        EXPECT_EQ(Framework::DollStage::IStageSetting::IMouse::ms_pInstance, &mouse);
        mouse.Init();
        SFrameDescription frame;
        book.Collect(frame);
        EXPECT_EQ(frame.cursor.name, "normal");
    }
    EXPECT_EQ(Framework::DollStage::IStageSetting::IMouse::ms_pInstance, nullptr);
    SFrameDescription frame;
    // A fresh frame is collected from the same book, so an empty cursor name shows that the unit
    // took itself out.
    book.Collect(frame);
    EXPECT_TRUE(frame.cursor.name.empty()) << "the unit is gone";
}

} // namespace MouseTesting
