// A window of real controls on the real stage: built from its layout with the program's draw
// back ends, drawn as panel dolls into one frame, and pressed through the stage's mouse and the
// collision facade's panel picks.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/dollstage/dollstage.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/inputmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/ui/uihandler.h"
#include "module/ui/window.h"
#include "module/uihandler/draw/provider.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "renderer_double.h"
#include "share/collision/facade.h"

namespace {

using Framework::UI::IWindow;
using testing::ElementsAre;

// Keeps the rectangles of the panels of the last frame it was given.
class FrameKeeper final : public RendererDouble {
public:
    void Update(const SFrameDescription& frame) override
    {
        panels.clear();
        for (const SPanelInstance& panel : frame.panels)
            panels.push_back(Util::Format("%d %d %d %d", panel.left, panel.top, panel.right, panel.bottom));
    }

    std::vector<std::string> panels;
};

// Writes the button events it is offered as "TYPE NAME SUBTYPE PARAMETER".
class ButtonEvents final : public Framework::UI::IUIHandler {
public:
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override
    {
        if (type == Framework::UI::IControl::kButton)
            lines.push_back(Util::Format("%d %s %d %d", type, name.c_str(), subtype, parameter));
        return false;
    }

    std::vector<std::string> lines;
};

class ControlsOnStageTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<RecordingKernel>();
        console = std::make_unique<Framework::System::Support::Console::Provider>();
        renderer = std::make_unique<FrameKeeper>();
        facade = std::make_unique<Framework::Collision::Facade::Provider>();
        stage.reset(CreateDollStage());
        draws = std::make_unique<Framework::UIHandler::Draw::Factory>();
        construct = std::make_unique<Framework::UI::Construct::Provider>();
    }

    void TearDown() override
    {
        if (window != nullptr)
            IWindow::IFactory::ms_pInstance->DestroyWindow(window);
        Pump();
        construct.reset();
        draws.reset();
        stage.reset();
        facade.reset();
        renderer.reset();
        console.reset();
        kernel.reset();
        PlatformTest::TearDown();
    }

    // Hands every posted message, as the main loop does, to the stage and, when it does not take
    // it, to the interface's window handler, until nothing more is posted.
    void Pump()
    {
        while (!kernel->posted.empty()) {
            std::vector<std::unique_ptr<Framework::System::IMessage>> batch = std::move(kernel->posted);
            kernel->posted.clear();
            for (const auto& message : batch) {
                if (!stage->OnMessage(message.get()) && IWindow::IHandler::ms_pInstance != nullptr)
                    IWindow::IHandler::ms_pInstance->OnMessage(message.get());
            }
        }
    }

    // The input source's mouse event at the position, through the stage.
    void MouseInput(std::uint32_t kind, std::int32_t x, std::int32_t y)
    {
        MouseRecord mouse;
        mouse.x = x;
        mouse.y = y;
        CMouseEventMsgInDS input(kind, mouse);
        stage->OnMessage(&input);
        Pump();
    }

    Framework::System::Message::Allocator pool;
    std::unique_ptr<RecordingKernel> kernel;
    std::unique_ptr<Framework::System::Support::Console::Provider> console;
    std::unique_ptr<FrameKeeper> renderer;
    std::unique_ptr<Framework::Collision::Facade::Provider> facade;
    std::unique_ptr<IDollStage> stage;
    std::unique_ptr<Framework::UIHandler::Draw::Factory> draws;
    std::unique_ptr<Framework::UI::Construct::Provider> construct;
    ButtonEvents events;
    IWindow* window = nullptr;
};

TEST_F(ControlsOnStageTest, ABuiltWindowDrawsItsPanelsAndItsButtonClicks)
{
    window = IWindow::IBuilder::ms_pInstance->Build({
        "<window> name w rect 100 100 400 300 </window>",
        "<panel> id back rect 0 0 300 200",
        "  <button> id ok rect 20 30 80 24 layer 1 <title> text OK </title> </button>",
        "  <label> id caption rect 20 70 100 16 layer 1 <title> text hello </title> </label>",
        "</panel>",
    });
    ASSERT_NE(window, nullptr);
    window->SetHandler(&events);
    Pump();
    stage->RenderFrame();
    EXPECT_THAT(renderer->panels, testing::UnorderedElementsAre("100 100 400 300", "120 130 200 154", "120 170 220 186"));

    MouseInput(CMouseEventMsgInDS::kLeftDown, 150, 140);
    MouseInput(CMouseEventMsgInDS::kLeftUp, 151, 141);
    // The press, the cursor entering the button (the mouse tells it after the press), the click.
    EXPECT_THAT(events.lines, ElementsAre("1 ok 0 0", "1 ok 4 " + std::to_string(150 * 65536 + 140),
                                          "1 ok 1 " + std::to_string(151 * 65536 + 141)));
}

} // namespace
