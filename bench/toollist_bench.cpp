// Speed of the tool list's scrolling: a list of 20 page rows and 4 columns over 5,000 lines is
// scrolled one line at a time, down to the end and back up. The measuring stick posts the same
// paper messages directly: one text message per column text and one colour message per selection
// bar of the page. Both sides run in the same process in alternating batches, and each operation
// also frees what it posted; the benchmark reports both and their ratio (list / direct), which is
// to stay at most 1.5.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"
#include "module/modelcenter/uimodel/uimanager.h"
#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"

namespace {

constexpr int kPageRows = 20;
constexpr int kColumns = 4;
constexpr int kLines = 5000;

void BM_ToolListScrollVsDirectPapers(benchmark::State& state)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    kernel.GetPropertyManager()->SetValue("display_width", "1024");
    kernel.GetPropertyManager()->SetValue("display_height", "768");
    CUIManager manager;
    auto* window = new CUIWindow();
    window->SetName("lists");
    manager.AddWindow(window, window->GetName());
    auto* list = static_cast<CUIList*>(window->CreateControl(CK_LIST, "list"));
    window->AddControl(list);
    list->ParseScriptLine({"clist_size", std::to_string(kColumns), std::to_string(kPageRows)});
    for (int column = 0; column < kColumns; ++column)
        list->ParseScriptLine({"clist_columnwidth", "60"});
    list->ParseScriptLine({"clist_lineheight", "16"});
    list->ParseScriptLine({"clist_color", "select", "255", "0", "0"});
    list->Apply();
    std::vector<std::vector<std::string>> texts;
    for (int line = 0; line < kLines; ++line) {
        CListLineData data;
        std::vector<std::string> columns;
        for (int column = 0; column < kColumns; ++column)
            columns.push_back("line " + std::to_string(line) + " column " + std::to_string(column));
        for (const std::string& text : columns)
            data.AddColumnText(text);
        texts.push_back(columns);
        list->AddLine(std::move(data));
    }
    list->SelectLine(3);
    // The papers the direct side writes: each row's column texts and selection bar.
    std::vector<std::vector<std::uint32_t>> textPapers;
    std::vector<std::uint32_t> barPapers;
    for (const CUIList::CItemPanel* row : list->GetRows()) {
        std::vector<std::uint32_t> papers;
        for (int column = 0; column < kColumns; ++column) {
            char suffix[16];
            std::snprintf(suffix, sizeof(suffix), "_text_%.2d", column);
            papers.push_back(static_cast<std::uint32_t>(window->FindControlByName(row->GetName() + suffix)->GetId()));
        }
        textPapers.push_back(papers);
        barPapers.push_back(static_cast<std::uint32_t>(window->FindControlByName(row->GetName() + "_selectbar")->GetId()));
    }
    kernel.posted.clear();

    bool down = true;
    const auto listSide = [&] {
        if (!(down ? list->ScrollDown() : list->ScrollUp())) {
            down = !down;
            down ? list->ScrollDown() : list->ScrollUp();
        }
        kernel.posted.clear();
    };
    int first = 0;
    int step = 1;
    const CUICtrlTextInfo info = window->FindControlByName(list->GetRows()[0]->GetName() + "_text_00")->GetTextInfo();
    const auto directSide = [&] {
        if (first + step < 0 || first + step + kPageRows > kLines)
            step = -step;
        first += step;
        for (int row = 0; row < kPageRows; ++row) {
            const std::vector<std::string>& columns = texts[static_cast<std::size_t>(first + row)];
            for (int column = 0; column < kColumns; ++column) {
                auto* message = new Framework::DollStage::Message::Panel::Text(textPapers[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
                PanelTextLine line;
                line.text = columns[static_cast<std::size_t>(column)];
                line.x = info.x;
                line.y = info.y;
                line.font = info.font;
                line.color = info.color;
                message->Add(std::move(line));
                PostMessageToKernel(message);
            }
            const bool selected = first + row == 3;
            PostMessageToKernel(new CPaperColorMsg(barPapers[static_cast<std::size_t>(row)], selected, selected ? 0xffff0000u : 0u));
        }
        kernel.posted.clear();
    };
    CompareSides(state, 200, "list", listSide, "direct", directSide);
    kernel.posted.clear();
}
BENCHMARK(BM_ToolListScrollVsDirectPapers)->Unit(benchmark::kMillisecond);

} // namespace
