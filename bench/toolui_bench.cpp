// Speed of the tool UI manager's routing: a tick and a mouse message that no control takes,
// offered through the manager to five shown windows of 100 panels each. The measuring stick calls
// OnMessage of the 500 controls directly with the same two messages. Both sides run in the same
// process in alternating batches; the benchmark reports both and their ratio (manager / loop),
// which is to stay at most 3.

#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/modelcenter/uimodel/uimanager.h"
#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"

namespace {

constexpr int kWindows = 5;
constexpr int kControls = 100;

void BM_ToolUIManagerVsControlLoop(benchmark::State& state)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    kernel.GetPropertyManager()->SetValue("display_width", "1024");
    kernel.GetPropertyManager()->SetValue("display_height", "768");
    CUIManager manager;
    std::vector<CUIControl*> controls;
    for (int w = 0; w < kWindows; ++w) {
        auto* window = new CUIWindow();
        window->SetName("window" + std::to_string(w));
        manager.AddWindow(window, window->GetName());
        for (int c = 0; c < kControls; ++c) {
            CUIControl* control = window->CreateControl(CK_PANEL, "panel" + std::to_string(c));
            window->AddControl(control);
            control->SetEnabled(true);
            control->SetVisible(true);
            controls.push_back(control);
        }
        window->SetVisible(true);
    }
    kernel.posted.clear();

    CTimeMsg tick(16, 0, 0);
    MouseRecord nothing;
    CMouseEventMsg mouse(MouseRecord::kNone, 0, nothing);
    bool taken = false;
    const auto managerSide = [&] {
        taken |= manager.OnMessage(&tick);
        taken |= manager.OnMessage(&mouse);
    };
    const auto loopSide = [&] {
        for (CUIControl* control : controls) {
            taken |= control->OnMessage(&tick);
            taken |= control->OnMessage(&mouse);
        }
    };
    CompareSides(state, 100, "manager", managerSide, "loop", loopSide);
    benchmark::DoNotOptimize(taken);
    if (taken)
        state.SkipWithError("a control took a message meant for none");
    kernel.posted.clear();
}
BENCHMARK(BM_ToolUIManagerVsControlLoop)->Unit(benchmark::kMicrosecond);

} // namespace
