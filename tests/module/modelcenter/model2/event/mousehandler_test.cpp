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

class MouseHandlerTest : public ::testing::Test {
protected:
    CDragNDropMsg Drag(std::uint32_t owner, std::uint32_t button, std::uint32_t phase)
    {
        CDragNDropMsg drag;
        drag.m_dwOwner = owner;
        drag.m_dwButton = button;
        drag.m_dwPhase = phase;
        drag.m_fA[0] = 1.0f;
        drag.m_fA[1] = 2.0f;
        drag.m_fB[0] = 3.0f;
        drag.m_fB[1] = 4.0f;
        return drag;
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
        std::uint32_t phase;
        bool taken;
        std::vector<std::string> calls;
    };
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
        environment.camera.log.clear();
        CDragNDropMsg drag = Drag(c.owner, c.button, c.phase);
        EXPECT_EQ(handler.OnMessage(&drag), c.taken) << c.owner << " " << c.button << " " << c.phase;
        EXPECT_EQ(environment.camera.log, c.calls) << c.owner << " " << c.button << " " << c.phase;
    }
}

TEST_F(MouseHandlerTest, WheelZoomsUnlessItTurnsOverAWindow)
{
    CMouseWheelMsg out(-240, 0);
    EXPECT_TRUE(handler.OnMessage(&out));
    EXPECT_FLOAT_EQ(environment.camera.zoom, 0.24f);

    CMouseWheelMsg in(120, 1);
    EXPECT_TRUE(handler.OnMessage(&in));
    EXPECT_FLOAT_EQ(environment.camera.zoom, 0.12f);

    CMouseWheelMsg overWindow(120, CMouseWheelMsg::kOwnerWindow);
    EXPECT_FALSE(handler.OnMessage(&overWindow));
    EXPECT_FLOAT_EQ(environment.camera.zoom, 0.12f);
}

TEST(MouseHandlerWithoutCamera, TakesNothing)
{
    Framework::System::Message::Allocator pool;
    CMouseEventHandler handler;
    CMouseWheelMsg wheel(120, 0);
    EXPECT_FALSE(handler.OnMessage(&wheel));
    CForceDragCancelMsgInDS other;
    EXPECT_FALSE(handler.OnMessage(&other));
}

} // namespace
