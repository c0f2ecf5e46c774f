// Speed of the draw provider's SetText with the markup: a tool-tip of three marked-up lines with
// an inline image (four runs), drawn with a measurer of 7 pixels per byte, against the least any
// reader of the markup needs: one pass over the text that finds the runs between the tags and
// the line ends and measures each run once with the same measurer (copied into one reused buffer
// for its terminating zero). Every SetText
// differs from the one before (two colours in turn), so each one posts its runs and image list.
// Both sides run in the same process in alternating batches; the benchmark reports both and their
// ratio (settext / measure).

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "module/dollstage/imagetable/imagetable.h"
#include "module/system/message/message.h"
#include "module/uihandler/draw/provider.h"
#include "recording_kernel.h"
#include "ui_text.h"

namespace {

void BM_MarkupSetTextVsMeasureRuns(benchmark::State& state)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    kernel.SetTextMeasurer(&measurer);
    Framework::DollStage::ImageTable::ImageString names;
    names.GetOrAddId("icon");
    Framework::UIHandler::Draw::Provider draw;
    draw.Init({});
    draw.CreatePanel(7);
    draw.Update({1, 0, {100, 100, 300, 160}, {100, 100, 300, 160}, 0, 0, 0});

    Framework::UI::TitleInfo title;
    title.x = 4;
    title.y = 4;
    title.text = "<color=FFD700>Sword of the North\\"
                 "<img screen=icon index=2 width=16 height=16><color=FF6060>Attack</color> 120 - 150\\"
                 "<font=3>Requires level 40</font>";
    title.font = 2;
    title.lineHeight = 16;
    title.multiline = true;
    std::uint32_t colours[2] = {0xFFFFFFFF, 0xFFFFFFFE};
    int turn = 0;

    std::string run;
    const auto setTextSide = [&] {
        title.color = colours[turn ^= 1];
        draw.SetText(title);
        kernel.posted.clear();
    };
    const auto measureSide = [&] {
        std::int64_t total = 0;
        std::size_t runBegin = 0;
        bool inTag = false;
        const std::string& text = title.text;
        for (std::size_t at = 0; at <= text.size(); ++at) {
            const char c = at < text.size() ? text[at] : '\\';
            if (inTag) {
                if (c == '>') {
                    inTag = false;
                    runBegin = at + 1;
                }
                continue;
            }
            if (c != '<' && c != '\\')
                continue;
            if (at > runBegin) {
                run.assign(text, runBegin, at - runBegin);
                int width = 0;
                int height = 0;
                kernel.MeasureText(2, run.c_str(), width, height);
                total += width;
            }
            inTag = c == '<';
            runBegin = at + 1;
        }
        benchmark::DoNotOptimize(total);
    };
    CompareSides(state, 20, "settext", setTextSide, "measure", measureSide);
    kernel.posted.clear();
}
BENCHMARK(BM_MarkupSetTextVsMeasureRuns)->Unit(benchmark::kMicrosecond);

} // namespace
