// The game scene's mouse handler: drags of no window slide the camera, the wheel zooms it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "camera_fake.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/model2/event/eventhandler/mousehandler.h"
#include "module/system/message/message.h"

namespace {

using Framework::ModelCenter::Model2::Event::EventHandler::CMouseEventHandler;

// The environment supplies a camera that writes its calls to a log, and the handler is driven
// through `OnMessage` alone.
class MouseHandlerTest : public ::testing::Test {
protected:
    // A drag from the cursor at (1, 2) to (3, 4); a press on a panel makes its source the owner.
    CDragNDropMsg Drag(std::uint32_t owner, std::uint32_t button, std::uint32_t dropped)
    {
        PressRecord press;
        press.state = PressRecord::kHeld;
        press.button = static_cast<std::int32_t>(button);
        // The kind of pick under the press decides whether a window owns the drag, and not the
        // source id: a ground press below still carries the source 77.
        press.pickKind = owner != 0 ? MouseRecord::kPanel : MouseRecord::kGround;
        MouseRecord mouse;
        // The four coordinates are all different, so the log line "1 2 3 4" shows that previous
        // and current places are passed in that order.
        mouse.previousX = 1;
        mouse.previousY = 2;
        mouse.x = 3;
        mouse.y = 4;
        return CDragNDropMsg(owner != 0 ? owner : 77, dropped, press, mouse);
    }

    Framework::System::Message::Allocator pool;
    FakeEnvironment environment;
    CMouseEventHandler handler;
};

TEST_F(MouseHandlerTest, DragsOfNoWindowSlideTheCamera)
{
    struct Case {
        std::uint32_t owner;
        std::uint32_t button;
        std::uint32_t dropped;
        bool taken;
        std::vector<std::string> calls;
    };
    // With button 3, `dropped` 1 updates the slide and 0 or 2 calls `Slide`. Button 2 gives an
    // update for `dropped` 0. Button 1, or a drag owned by a window, is left to others and the
    // camera stays still.
    const Case cases[] = {
        {0, 3, 1, true, {"UpdateSlide 1 2 3 4"}},
        {0, 3, 0, true, {"Slide 1 2 3 4"}},
        {0, 3, 2, true, {"Slide 1 2 3 4"}},
        {0, 2, 0, true, {"UpdateSlide 1 2 3 4"}},
        {0, 1, 1, false, {}},
        {5, 3, 1, false, {}},
        {5, 2, 0, false, {}},
    };
    for (const Case& c : cases) {
        // Cleared for each case because the fake camera adds to one log.
        environment.camera.log.clear();
        CDragNDropMsg drag = Drag(c.owner, c.button, c.dropped);
        EXPECT_EQ(handler.OnMessage(&drag), c.taken) << c.owner << " " << c.button << " " << c.dropped;
        EXPECT_EQ(environment.camera.log, c.calls) << c.owner << " " << c.button << " " << c.dropped;
    }
}

TEST_F(MouseHandlerTest, WheelZoomsUnlessItTurnsOverAWindow)
{
    MouseRecord ground;
    ground.pickKind = MouseRecord::kGround;
    // A default mouse record counts as no window. Each wheel unit moves the zoom by -0.001: -240
    // gives +0.24, and the later 120 takes 0.12 off again.
    CMouseWheelMsg out(-240, MouseRecord{});
    EXPECT_TRUE(handler.OnMessage(&out));
    EXPECT_FLOAT_EQ(environment.camera.zoom, 0.24f);

    CMouseWheelMsg in(120, ground);
    EXPECT_TRUE(handler.OnMessage(&in));
    EXPECT_FLOAT_EQ(environment.camera.zoom, 0.12f);

    MouseRecord panel;
    panel.pickKind = MouseRecord::kPanel;
    CMouseWheelMsg overWindow(120, panel);
    // Over a panel the message is not taken, so a window can use the wheel, and the zoom keeps its
    // value.
    EXPECT_FALSE(handler.OnMessage(&overWindow));
    EXPECT_FLOAT_EQ(environment.camera.zoom, 0.12f);
}

// Leaves out the fixture on purpose: without the fake environment there is no camera, and the
// handler must decline the wheel instead of reaching for one.
TEST(MouseHandlerWithoutCamera, TakesNothing)
{
    Framework::System::Message::Allocator pool;
    CMouseEventHandler handler;
    CMouseWheelMsg wheel(120, MouseRecord{});
    EXPECT_FALSE(handler.OnMessage(&wheel));
    // A message that is neither a drag nor a wheel turn is declined as well.
    CForceDragCancelMsgInDS other;
    EXPECT_FALSE(handler.OnMessage(&other));
}

} // namespace
