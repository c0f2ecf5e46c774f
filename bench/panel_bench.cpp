// Speed of the interface panels' frame collection: 500 visible panels, each showing an image of
// the image table and two text lines, collected into the frame through the render-unit registry
// as the stage does every frame. The measuring stick copies 500 prebuilt panel records with two
// text references each into a reserved vector. Both sides run in the same process in alternating
// batches; the benchmark reports both and their ratio (collect / copy).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "data_installation.h"
#include "dds_file.h"
#include "module/dollstage/doll/panel.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/imagetable/imagetable.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/dollstage/sketch.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/driverkernel.h"

namespace {

namespace PanelMsg = Framework::DollStage::Message::Panel;

constexpr std::uint32_t kPanels = 500;
constexpr std::uint32_t kFirstPanel = 0x600000;

void BM_PanelCollectVsRecordCopy(benchmark::State& state)
{
    CDriverKernel kernel;
    DataInstallation data(Framework::DriverKernel::Data::Loader::RootFolder());
    data.Write("Texture/ui.dds", Writers::DdsOf(Platform::D3DFMT_A8R8G8B8, 4, 4, std::vector<std::uint32_t>(16, 0xffffffffu)));
    data.Write("UI/Com/ImageTable.txt", "button,0,ui.dds,0,0,4,4,1,1,1,1\n");
    Framework::DollStage::ImageTable::ImageString names;
    Framework::DollStage::ImageTable::Provider table;
    Framework::DollStage::Sketch::CSketchBook book;

    std::vector<std::unique_ptr<Framework::DollStage::Doll::CPanel>> panels;
    for (std::uint32_t i = 0; i < kPanels; ++i) {
        const std::uint32_t id = kFirstPanel + i;
        auto& panel = panels.emplace_back(std::make_unique<Framework::DollStage::Doll::CPanel>(id));
        panel->Attach();
        PanelDesc desc;
        desc.id = id;
        desc.left = static_cast<std::int32_t>(i % 20) * 40;
        desc.top = static_cast<std::int32_t>(i / 20) * 24;
        desc.right = desc.left + 40;
        desc.bottom = desc.top + 24;
        desc.clipRight = 1024;
        desc.clipBottom = 768;
        desc.layer = static_cast<std::int32_t>(i % 7);
        desc.imageId = static_cast<std::int32_t>(names.FindId("button"));
        PanelMsg::Update update(desc);
        PanelMsg::Text text(id);
        text.Add({"Label " + std::to_string(i), 2, 2, 0, 0xFFFFFFFF});
        text.Add({"second line", 2, 14, 0, 0xFFC0C0C0});
        panel->OnMessage(&update);
        panel->OnMessage(&text);
    }

    SFrameDescription frame;
    book.Collect(frame);
    if (frame.panels.size() != kPanels || frame.panels.front().texture == nullptr || frame.panels.front().texts.size() != 2) {
        state.SkipWithError("the panels did not collect their images and texts");
        return;
    }

    // The copy side: the records the panels collected, prebuilt, with their text references.
    const std::vector<SPanelInstance> prebuilt = frame.panels;
    std::vector<SPanelInstance> copies;
    copies.reserve(kPanels);

    const auto collectSide = [&] {
        frame.panels.clear();
        book.Collect(frame);
        benchmark::DoNotOptimize(frame.panels.data());
    };
    const auto copySide = [&] {
        copies.clear();
        for (const SPanelInstance& record : prebuilt)
            copies.push_back(record);
        benchmark::DoNotOptimize(copies.data());
    };
    CompareSides(state, 20, "collect", collectSide, "copy", copySide);
    frame.panels.clear();
    panels.clear();
}
BENCHMARK(BM_PanelCollectVsRecordCopy)->Unit(benchmark::kMicrosecond);

} // namespace
