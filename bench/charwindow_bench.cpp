// Speed of the character state page: one tick of the page with unchanged values (it reads the
// player's sheet and writes its 22 labels, two mark panels and two bars again) against the same 33
// composite lookups and setter calls made directly with the texts ready (tick / direct, at most
// 1.5).

#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "module/controller/message/timemsg.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/processbar.h"
#include "module/ui/window.h"
#include "module/uihandler/draw/provider.h"
#include "module/uihandler/handler/charwindow/statewnd.h"
#include "player_stub.h"
#include "recording_kernel.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/creature/pc/provider.h"
#include "texture_shelf.h"
#include "ui_text.h"

namespace {

// The order matters: texts[i] is read from kLabels[i] and written back to the same label, so both
// loops must walk this one array.
constexpr const char* kLabels[] = {"lbl_guild", "lbl_name", "lbl_level", "lbl_exp", "lbl_peerage", "lbl_advpoint",
                                   "lbl_statpoint", "lbl_str", "lbl_dex", "lbl_con", "lbl_spr", "lbl_damage",
                                   "lbl_magicdamage", "lbl_damagerate", "lbl_defense", "lbl_hp", "lbl_mp", "lbl_fire",
                                   "lbl_ice", "lbl_lightning", "lbl_poison", "lbl_curse"};
constexpr const char* kButtons[] = {"btn_state", "btn_skill", "btn_action"};
constexpr const char* kPanels[] = {"pan_guildmark", "pan_guildmarkbg"};
constexpr const char* kBars[] = {"pro_hp", "pro_mp"};
// Names the direct side looks up without calling a setter. With them the lookups add up to 3
// buttons + 4 unwritten + 2 panels + 22 labels + 2 bars = 33, of which 26 are followed by a
// setter.
constexpr const char* kUnwritten[] = {"pro_shield", "lbl_disposition", "lbl_pk", "lbl_pvp"};

// Builds a page from a generated layout, lets one tick fill it, copies out what it shows, then
// times further ticks against writing those copies straight into the same controls.
void BM_StateWindowTickAgainstDirectSetters(benchmark::State& state)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    kernel.SetTextMeasurer(&measurer);
    Framework::UIHandler::Draw::Factory draws;
    Framework::UI::Construct::Provider construct;
    TextureShelf shelf;
    // The layout needs a control for each name in the arrays above, because the direct side uses
    // the results of FindByName on panels, labels and bars without a null check.
    std::vector<std::string> layout = {"<window> name state rect 0 0 300 400 </window>"};
    for (const char* name : kButtons)
        layout.push_back(Util::Format("<button> id %s rect 0 380 20 20 </button>", name));
    for (const char* name : kPanels)
        layout.push_back(Util::Format("<panel> id %s rect 0 0 16 16 </panel>", name));
    for (const char* name : kLabels)
        layout.push_back(Util::Format("<label> id %s rect 0 20 100 16 </label>", name));
    for (const char* name : kBars)
        layout.push_back(Util::Format("<processbar> id %s rect 0 40 100 10 </processbar>", name));
    layout.push_back("<processbar> id pro_shield rect 0 40 100 10 </processbar>");
    // These three and pro_shield make up kUnwritten, so a name added there needs a control here as
    // well.
    for (const char* name : {"lbl_disposition", "lbl_pk", "lbl_pvp"})
        layout.push_back(Util::Format("<label> id %s rect 0 20 100 16 </label>", name));
    shelf.PutScript("UI/Game2/CharWindow/ui_statewnd.txt", layout);

    Framework::Article::Factory::Provider articles;
    Framework::Creature::PC::Factory characters;
    Framework::Creature::IPC* pc = characters.Create(1, nullptr);
    pc->SetName("Wanderer");
    // The check after the first tick looks for this level as the text "31".
    pc->GetArticleOf<Framework::Article::ILevel::IManager>()->GetValue()->SetLevel(31);
    StubPlayer player;
    player.pc = pc;
    Framework::UIHandler::Handler::CharWindow::StateWnd window;
    // One message object serves the first tick and all the timed ones, so its values stay the same
    // throughout.
    CTimeMsg tick(16, 0, 0);
    window.OnMessage(&tick);
    const auto* level = dynamic_cast<Framework::UI::Control::Label*>(window.GetWindow()->FindByName("lbl_level")->GetControl());
    // The cast gives null if the control is not a label. The text proves that the tick carried the
    // player's level to the page, so an empty page is not timed.
    if (level == nullptr || level->GetTitle().text != "31") {
        state.SkipWithError("the page did not show the player");
        return;
    }

    // The texts the page shows now, ready for the direct side.
    std::vector<std::string> texts;
    // Read after the first tick and kept as strings, which leaves the direct side no values to
    // format while it is timed.
    for (const char* name : kLabels)
        texts.push_back(dynamic_cast<Framework::UI::Control::Label*>(window.GetWindow()->FindByName(name)->GetControl())->GetTitle().text);
    std::vector<Framework::UI::ImageInfo> marks;
    for (const char* name : kPanels)
        marks.push_back(dynamic_cast<Framework::UI::Control::Panel*>(window.GetWindow()->FindByName(name)->GetControl())->GetImage());
    Framework::UI::IWindow& shown = *window.GetWindow();
    // Drops what the setup and first tick posted, so the count read in the timed part starts from
    // zero.
    kernel.posted.clear();

    // Each iteration runs 50 ticks and 50 direct passes, so 10 iterations divide each side's total
    // time by 500 operations.
    CompareSides(
        state, 50, "tick",
        [&] {
            window.OnMessage(&tick);
            benchmark::DoNotOptimize(kernel.posted.size());
        },
        "direct",
        [&] {
            // The result is handed to DoNotOptimize because nothing else uses it, and an unused
            // lookup could otherwise be removed.
            for (const char* name : kButtons)
                benchmark::DoNotOptimize(shown.FindByName(name));
            for (const char* name : kUnwritten)
                benchmark::DoNotOptimize(shown.FindByName(name));
            for (std::size_t i = 0; i < std::size(kPanels); ++i)
                dynamic_cast<Framework::UI::Control::Panel*>(shown.FindByName(kPanels[i])->GetControl())->SetImage(marks[i]);
            for (std::size_t i = 0; i < std::size(kLabels); ++i)
                dynamic_cast<Framework::UI::Control::Label*>(shown.FindByName(kLabels[i])->GetControl())->SetText(texts[i]);
            // Both bars get a fixed 50, unlike the texts and images, which are copied from the
            // page.
            for (const char* name : kBars)
                dynamic_cast<Framework::UI::Control::ProcessBar*>(shown.FindByName(name)->GetControl())->SetPercent(50.0f);
        });
    // Released under the id 1 it was created with, after the last tick that reads it through the
    // player.
    pc->Reset();
    characters.Release(1, pc);
}
BENCHMARK(BM_StateWindowTickAgainstDirectSetters)->Unit(benchmark::kMicrosecond);

} // namespace
