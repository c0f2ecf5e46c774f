// Speed of the interface's message routing: a mouse move over a control that takes no mouse
// message, offered to 20 windows of 50 controls each through the window handler, the window
// registry (which also publishes the window and control under the cursor), the windows and their
// composite trees (each window: 10 panels of 4 children each). The measuring stick calls OnMessage
// on the same 1,000 controls in a plain loop. Both sides run in the same process in alternating
// batches; the benchmark reports both and their ratio (route / loop).

#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/manager/systeminformation.h"
#include "module/ui/construct.h"
#include "module/ui/control.h"
#include "module/ui/records.h"
#include "module/ui/window.h"

namespace {

using Framework::UI::IControl;
using Framework::UI::IWindow;

constexpr int kRouteWindows = 20;
constexpr int kRoutePanels = 10;   // per window
constexpr int kRouteChildren = 4;  // per panel

// The controls: two kinds, as a window holds several, each looking at every message and taking
// none. (With one kind the compiler may guess the loop's calls and inline them, which no
// program's mix of controls allows.)
class WindowBenchControl : public IControl {
public:
    void SetTitle(const Framework::UI::TitleInfo&) override {}
    void Update(const Framework::UI::ControlState& state) override { m_State = state; }
    void ApplyProperty(const Framework::UI::ControlProperty&) override {}

    std::uint64_t seen = 0;
};

class WindowBenchLabel final : public WindowBenchControl {
public:
    bool OnMessage(Framework::System::IMessage* message) override
    {
        seen += message != nullptr ? 1 : 0;
        return false;
    }
    std::int32_t GetType() const override { return kLabel; }
};

class WindowBenchButton final : public WindowBenchControl {
public:
    bool OnMessage(Framework::System::IMessage* message) override
    {
        seen += message != nullptr ? 1 : 0;
        hovered = false;
        return false;
    }
    std::int32_t GetType() const override { return kButton; }

    bool hovered = false;
};

// A composite of the name and rectangle attached under the parent, with a bench control.
IControl::IComposite* AddComposite(IControl::IComposite* parent, const std::string& name, Framework::UI::Rect rect,
                                   std::vector<WindowBenchControl*>& controls)
{
    IControl::IComposite* composite = IControl::IFactory::ms_pInstance->CreateComposite();
    Framework::UI::ControlDesc desc;
    desc.name = name;
    desc.rect = rect;
    composite->Create(desc);
    Framework::UI::AttachComposite(parent, composite);
    WindowBenchControl* control = nullptr;
    if (controls.size() % 2 == 0)
        control = new WindowBenchLabel;
    else
        control = new WindowBenchButton;
    IControl::IReference::ms_pInstance->Register(control);
    control->SetComposite(composite);
    composite->SetControl(control);
    controls.push_back(control);
    return composite;
}

void BM_WindowRouteVsControlLoop(benchmark::State& state)
{
    CDriverKernel kernel;
    Framework::UI::Construct::Provider construct;
    std::vector<WindowBenchControl*> controls;
    std::vector<IWindow*> windows;
    for (int w = 0; w < kRouteWindows; ++w) {
        IWindow* window = IWindow::IFactory::ms_pInstance->CreateWindow();
        Framework::UI::WindowDesc desc;
        desc.name = "window" + std::to_string(w);
        desc.state.rect = {w * 10, w * 10, w * 10 + 400, w * 10 + 300};
        window->Create(desc);
        windows.push_back(window);
        for (int p = 0; p < kRoutePanels; ++p) {
            IControl::IComposite* panel =
                AddComposite(window->GetComposite(), "panel" + std::to_string(p), {0, p * 30, 400, p * 30 + 30}, controls);
            for (int c = 1; c < kRouteChildren + 1; ++c)
                AddComposite(panel, "child" + std::to_string(c), {c * 80, 0, c * 80 + 80, 30}, controls);
        }
    }

    // The cursor is over the last control of the last window made.
    const auto target = static_cast<std::uint32_t>(controls.back()->GetComposite()->GetId());
    CMouseEventMsg move(target, 0, MouseRecord{});
    IWindow::IHandler* handler = IWindow::IHandler::ms_pInstance;
    bool taken = handler->OnMessage(&move);
    const auto& published = kernel.GetSystemInformation()->GetEntries();
    const auto under = published.find("window_under_cursor");
    if (taken || controls.size() != 1000 || controls.front()->seen != 1 || controls.back()->seen != 1) {
        state.SkipWithError("the move did not reach every control untaken");
    } else if (under == published.end() || under->second != "window" + std::to_string(kRouteWindows - 1)) {
        state.SkipWithError("the window under the cursor was not published");
    } else {
        const auto routeSide = [&] {
            taken |= handler->OnMessage(&move);
            benchmark::DoNotOptimize(taken);
        };
        const std::vector<IControl*> plain(controls.begin(), controls.end());
        const auto loopSide = [&] {
            for (IControl* control : plain)
                taken |= control->OnMessage(&move);
            benchmark::DoNotOptimize(taken);
        };
        CompareSides(state, 20, "route", routeSide, "loop", loopSide);
    }
    for (IWindow* window : windows)
        IWindow::IFactory::ms_pInstance->DestroyWindow(window);
}
BENCHMARK(BM_WindowRouteVsControlLoop)->Unit(benchmark::kMicrosecond);

} // namespace
