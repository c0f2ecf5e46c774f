// Speed of the text box's SetText with automatic line wrapping: 200 lines of 60 characters in a
// box 300 pixels wide (each line wraps once), drawn through the draw provider, against the least
// any wrapping needs: measuring every line once with the same measurer and splitting the text at
// '\'. Both sides run in the same process in alternating batches; the benchmark reports both and
// their ratio (settext / measure).

#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/ui/control/textbox.h"
#include "module/ui/window.h"
#include "module/uihandler/draw/provider.h"
#include "recording_kernel.h"
#include "ui_text.h"

namespace {

void BM_TextBoxSetTextVsMeasureLines(benchmark::State& state)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    kernel.SetTextMeasurer(&measurer);
    Framework::UIHandler::Draw::Factory draws;
    Framework::UI::Construct::Provider construct;
    Framework::UI::IWindow* window = Framework::UI::IWindow::IBuilder::ms_pInstance->Build(
        {"<window> name w rect 0 0 400 400", "<textbox> id t rect 0 0 300 210 autoline true",
         "<vscroll> id t_scroll rect 280 0 20 210", "<button> id t_scroll_upbtn rect 0 0 20 20 </button>",
         "<button> id t_scroll_downbtn rect 0 190 20 20 </button>",
         "<panel> id t_scroll_bar rect 0 20 20 10 moveable true </panel>", "</vscroll> </textbox> </window>"});
    auto* box = window != nullptr ? dynamic_cast<Framework::UI::Control::TextBox*>(
                                        window->FindByName("t")->GetControl())
                                  : nullptr;
    if (box == nullptr) {
        state.SkipWithError("the text box was not built");
        return;
    }

    std::string text;
    for (int line = 0; line < 200; ++line) {
        if (line != 0)
            text += '\\';
        for (int i = 0; i < 60; ++i)
            text += static_cast<char>('a' + (line + i) % 26);
    }

    std::vector<std::string> lines;
    const auto setTextSide = [&] {
        box->SetText(text, false);
        kernel.posted.clear();
    };
    const auto measureSide = [&] {
        lines.clear();
        Util::Split(text, lines, "\\");
        std::int64_t total = 0;
        for (const std::string& line : lines) {
            int width = 0;
            int height = 0;
            kernel.MeasureText(2, line.c_str(), width, height);
            total += width;
        }
        benchmark::DoNotOptimize(total);
    };
    CompareSides(state, 10, "settext", setTextSide, "measure", measureSide);
    Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
}
BENCHMARK(BM_TextBoxSetTextVsMeasureLines)->Unit(benchmark::kMicrosecond);

} // namespace
