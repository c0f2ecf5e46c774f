// Speed of the heads-up windows' ticks with unchanged values, each against the same lookups and
// setter calls made directly, in the same run:
// - a main toolbar tick with six quick slots and three belt cells (toolbar / direct, at most 1.5);
// - a minimap tick with six party markers (minimap / direct, at most 1.5).

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "actor_stubs.h"
#include "camera_fake.h"
#include "compare.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/party/provider.h"
#include "module/modelcenter/model2/gamefield/igamefield.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/processbar.h"
#include "module/ui/control/quickslot.h"
#include "module/uihandler/draw/provider.h"
#include "module/uihandler/handler/common/minimapwnd.h"
#include "module/uihandler/handler/maintoolbar/provider.h"
#include "module/uihandler/handler/wndtools.h"
#include "player_stub.h"
#include "recording_kernel.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/icooltime.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/level/flyweight/container.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicobject/article/skill/observer/list.h"
#include "share/logicobject/article/skill/provider.h"
#include "share/logicobject/article/skill/state/factory.h"
#include "share/logicobject/creature/pc/provider.h"
#include "texture_shelf.h"
#include "toolbar_layout.h"
#include "ui_text.h"

namespace {

using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Composite = Framework::UI::IControl::IComposite;

// Messages, the kernel with a measurer, the controls with their draw provider, the layouts and a
// player character with its articles.
struct HeadsUp {
    // Gives the character a name and hands it to the player stub. The name matters later: the
    // minimap's direct side tells the player's own party entry by it.
    HeadsUp()
    {
        kernel.SetTextMeasurer(&measurer);
        pc = pcs.Create(1, nullptr);
        pc->SetName("Me");
        player.pc = pc;
    }
    // The character belongs to the factory, so it is returned under the id it was created with
    // while the factory still exists.
    ~HeadsUp() { pcs.Release(1, pc); }

    // The order of these members counts: the message pool is built first and destroyed last,
    // around everything that may post messages.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    Framework::UIHandler::Draw::Factory draws;
    Framework::UI::Construct::Provider construct;
    TextureShelf shelf;
    Framework::Article::Factory::Provider articles;
    Framework::Creature::PC::Factory pcs;
    Framework::Creature::IPC* pc = nullptr;
    StubPlayer player;
};

// ---- The main toolbar ----

constexpr std::array<const char*, 6> kSlots = {"slot_0", "slot_1", "slot_2", "slot_3", "slot_4", "slot_5"};
// Entry i is the label of belt place 15 + i.
constexpr std::array<const char*, 3> kCounts = {"lbl_item0", "lbl_item1", "lbl_item2"};

// Stands in for the program's toolbar handler and answers from fixed values, so that nothing
// changes between ticks. It registers itself for its own lifetime, so it has to be made before the
// toolbar is ticked and outlive it.
class BenchBar final : public Framework::GameHandler::IMainToolBar::IUIHandler {
public:
    BenchBar() { Register(this); }
    ~BenchBar() override { Unregister(); }
    std::uint8_t GetRunMode() const override { return 1; }
    // Only the middle of the three belt cells (places 15, 16 and 17) holds something, so both the
    // text "4" and the empty text are exercised.
    int CountBeltItem(std::uint32_t place) const override { return place == 16 ? 4 : 0; }
    Framework::Article::ISkill* GetSlotSkill(std::uint32_t position) const override { return position < 6 ? slots[position] : nullptr; }

    std::array<Framework::Article::ISkill*, 6> slots = {};
};

// Sets up a character, six skills and a belt, lets the toolbar settle with one tick, then compares
// further ticks with the same lookups and setters written out. The locals declared before the
// toolbar are destroyed after it, so its data outlives it.
void BM_ToolBarTickAgainstDirectCalls(benchmark::State& state)
{
    using namespace Framework::Article;
    using namespace Framework::UI::Control;
    HeadsUp ui;
    ui.shelf.PutScript("UI/Game2/ui_maintoolbar.txt", ToolBarLayout());
    Level::Flyweight::Container levels;
    // The row for level 10, whose 1000 points are what the experience is measured against: the 250
    // set below make 25 percent.
    levels.Insert({10, 1000, {}});
    Skill::Flyweight::Container rows;
    Skill::Memento::Factory mementos;
    Skill::State::Factory states;
    Skill::CreateFacade::Provider skills;
    Skill::Observer::List observers;
    BenchBar bar;
    // Makes six skills with indices 40 to 45, each from its own row and each created at level 1.
    // The row is inserted before the skill that names it is created.
    for (std::uint16_t i = 0; i < 6; ++i) {
        ISkill::IFlyweight::Stock stock;
        stock.wIndex = static_cast<std::uint16_t>(40 + i);
        stock.wIconIndex = i;
        // Two entries make index 1, the level used below, a valid one.
        stock.vLevels.SetSize(2);
        rows.Insert(stock);
        bar.slots[i] = skills.Create(ISkill::Word(stock.wIndex, 1));
    }
    // These values give the label "250 / 400" with a bar at 62.5 percent, and 60 of 100 for the
    // other bar.
    IState* values = ui.pc->GetArticleOf<IState::IManager>()->GetState(0);
    values->SetMaxHP(400.0f);
    values->SetHP(250.0f);
    values->SetMaxMP(100.0f);
    values->SetMP(60.0f);
    ui.pc->GetArticleOf<ILevel::IManager>()->GetValue()->SetLevel(10);
    ui.pc->GetArticleOf<ILevel::IManager>()->SetExp(250);

    Framework::UIHandler::Handler::MainToolBar::Provider toolbar;
    CTimeMsg tick(16, 0, 0);
    // The first tick writes all texts and bars outside the measurement, so the measured ones meet
    // unchanged values.
    toolbar.OnMessage(&tick);
    // Checks one text and the last slot's icon, so that a toolbar which failed to load or fill
    // does not pass for a fast one. The null test comes before the second lookup is used.
    if (FindControl<Label>(toolbar, "lbl_hp")->GetTitle().text != "250 / 400" || FindControl<QuickSlotCtrl>(toolbar, "slot_5") == nullptr ||
        !FindControl<QuickSlotCtrl>(toolbar, "slot_5")->HasIcon()) {
        state.SkipWithError("the toolbar shows nothing");
        return;
    }
    Framework::Creature::IPC* pc = ui.pc;
    // Plays the part of a blink deadline for the time comparison at the end of the direct side.
    std::uint32_t nextBlink = 1000;
    CompareSides(
        state, 100, "toolbar",
        [&] {
            toolbar.OnMessage(&tick);
            // Both sides empty the record of posted messages every time, so that it does not grow
            // over the run and the clearing costs each of them the same.
            ui.kernel.posted.clear();
        },
        "direct",
        [&] {
            // The direct side begins here. It finds each control by its id again on every pass, so
            // the lookups are part of its cost.
            const IState* current = pc->GetArticleOf<IState::IManager>()->GetState(Clock::ServerTime());
            const StateRecord& record = *current->GetRecord();
            FindControl<Label>(toolbar, "lbl_hp")->SetText(Util::Format("%d / %d", Math::TruncSaturate(record.fHP), Math::TruncSaturate(record.fMaxHP)));
            FindControl<ProcessBar>(toolbar, "hp")->SetPercent(record.fHP / record.fMaxHP * 100.0f);
            FindControl<Label>(toolbar, "lbl_mp")->SetText(Util::Format("%d / %d", Math::TruncSaturate(record.fMP), Math::TruncSaturate(record.fMaxMP)));
            FindControl<ProcessBar>(toolbar, "mp")->SetPercent(record.fMP / record.fMaxMP * 100.0f);
            auto* level = pc->GetArticleOf<ILevel::IManager>();
            const std::uint32_t needed = levels.Find(level->GetValue()->GetLevel())->Get()->dwExp;
            // Widened to 64 bits before the multiplication, as 32 bits would overflow from
            // 42,949,673 points on. Here 250 * 100 / 1000 gives "EXP 25%"; the bar below takes the
            // unrounded percentage.
            FindControl<Label>(toolbar, "lbl_exp")->SetText(Util::Format("EXP %u%%", static_cast<std::uint32_t>(std::uint64_t{level->GetExp()} * 100 / needed)));
            FindControl<ProcessBar>(toolbar, "exp")->SetPercent(static_cast<float>(level->GetExp()) / static_cast<float>(needed) * 100.0f);
            FindControl<Panel>(toolbar, "pan_pclevel")
                ->SetText(Util::Format("Lv.%d", static_cast<int>(pc->GetArticleOf<ILevel::IManager>()->GetValue()->GetLevel())));
            for (std::uint32_t i = 0; i < 3; ++i) {
                const int count = bar.CountBeltItem(15 + i);
                // A count of zero clears the label instead of showing "0": the three cells become
                // "", "4" and "".
                FindControl<Label>(toolbar, kCounts[i])->SetText(count != 0 ? Util::Format("%d", count) : std::string());
            }
            auto* cool = pc->GetArticleOf<ICoolTime::IManager>();
            // Brings the cool times up to the current time before one is asked whether it is
            // ready.
            cool->Update(Clock::ServerTime());
            benchmark::DoNotOptimize(cool->Get(0)->IsReady());
            for (std::uint32_t i = 0; i < 6; ++i) {
                auto* slot = FindControl<QuickSlotCtrl>(toolbar, kSlots[i]);
                // Ends the cool time display of a slot only while its skill is idle.
                if (bar.GetSlotSkill(i)->GetStateCode() == ISkill::IDLE)
                    slot->EndCoolTime();
            }
            // The signed difference keeps the order right when the 32-bit clock wraps: a time of 5
            // against a deadline of 0xFFFFFFFB gives +10, so the deadline has passed.
            benchmark::DoNotOptimize(static_cast<std::int32_t>(Clock::ServerTime() - nextBlink) < 0);
            ui.kernel.posted.clear();
        });
}
BENCHMARK(BM_ToolBarTickAgainstDirectCalls)->Unit(benchmark::kMicrosecond);

// ---- The minimap ----

constexpr std::array<const char*, 6> kMarkers = {"pan_party_0", "pan_party_1", "pan_party_2", "pan_party_3", "pan_party_4", "pan_party_5"};
// Shown in place of the marker of the same index when the member lies beyond the minimap's edge.
constexpr std::array<const char*, 6> kIndicators = {"pan_partyindicate_0", "pan_partyindicate_1", "pan_partyindicate_2",
                                                    "pan_partyindicate_3", "pan_partyindicate_4", "pan_partyindicate_5"};

// Registers itself like the toolbar's handler and supplies the actor the minimap is centred on.
// The actor is borrowed: the benchmark owns it and sets it before the first tick.
class BenchMinimap final : public Framework::GameHandler::IMinimap::IUIHandler {
public:
    BenchMinimap() { Register(this); }
    ~BenchMinimap() override { Unregister(); }
    void ShowBigmap() override {}
    void HideBigmap() override {}
    bool IsBigmapOpen() const override { return false; }
    Framework::ModelCenter::Model2::IActor* GetPlayerActor() const override { return actor; }

    Framework::ModelCenter::Model2::IActor* actor = nullptr;
};

// A field that is just a name and a map id. The name equals the map name given to the party
// members below, which puts them on the player's map.
class BenchField final : public Framework::ModelCenter::Model2::IGameField {
public:
    void Open() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void GetName(std::string& value) const override { value = "Field"; }
    void GetText(std::string& value) const override { value.clear(); }
    void GetSize(std::int32_t& width, std::int32_t& height) const override { width = height = 0; }
    std::uint16_t GetMapId() const override { return 3; }
};

// Writes the window's script with the controls that the direct side looks up by id. The sizes feed
// its arithmetic: a background 160 wide, markers of 8 by 6 and indicators of 12 by 10.
std::vector<std::string> MinimapLayout()
{
    std::vector<std::string> lines = {"<window> name minimap rect 0 0 200 200 </window>", "<panel> id pan_minimap_bg rect 0 0 160 160 </panel>",
                                      "<panel> id pan_minimap rect 0 0 160 160 </panel>", "<panel> id pan_map rect 0 0 512 512 </panel>",
                                      "<panel> id pan_pointArrow rect 73 70 14 21 </panel>", "<label> id lbl_mapName rect 0 0 100 20 </label>",
                                      "<label> id lbl_position rect 0 0 100 20 </label>", "<panel> id pan_timebar1 rect 0 170 512 45 </panel>",
                                      "<panel> id pan_timebar2 rect 512 170 512 45 </panel>", "<panel> id pan_time_sun rect 0 160 42 34 </panel>",
                                      "<panel> id pan_time_moon rect 0 160 36 34 </panel>"};
    for (std::size_t i = 0; i < 6; ++i) {
        lines.push_back(Util::Format("<panel> id %s rect 0 0 8 6 </panel>", kMarkers[i]));
        lines.push_back(Util::Format("<panel> id %s rect 0 0 12 10 </panel>", kIndicators[i]));
    }
    for (const char* button : {"btn_minimap_show", "btn_minimap_hide", "btn_bigmap_show", "btn_bigmap_hide"})
        lines.push_back(Util::Format("<button> id %s rect 0 0 10 10 </button>", button));
    return lines;
}

// The rectangle and visibility, set only when they differ.
void PlaceDirectly(Composite& composite, const Framework::UI::Rect& rect, bool visible)
{
    // Works on a copy, so a change of both rectangle and visibility reaches the control in a
    // single SetDesc. With unchanged values the cost is the copy and two comparisons.
    Framework::UI::ControlDesc desc = composite.GetDesc();
    if (desc.rect != rect || desc.visible != visible) {
        desc.rect = rect;
        desc.visible = visible;
        composite.SetDesc(desc);
    }
}

// Places a player at (200, 200) with a party of six around it, ticks the minimap once and compares
// further ticks with the same work written out. Script, field, environment, actor and party all
// stand before the window is made.
void BM_MinimapTickAgainstDirectCalls(benchmark::State& state)
{
    using Framework::UIHandler::Handler::Common::ClockStripAt;
    HeadsUp ui;
    ui.shelf.PutScript("UI/Game2/ui_minimapwnd.txt", MinimapLayout());
    BenchField field;
    FakeSystemEnvironment environment;
    // Early afternoon, which is why the direct side shows the sun and hides the moon.
    environment.hour = 14.0f;
    StubActor actor(Framework::ModelCenter::Model2::AT_PC, 1);
    actor.state.position = {200.0f, 200.0f};
    BenchMinimap minimap;
    minimap.actor = &actor;
    Framework::GameHandler::Party::Reference party;
    party.SetMyID(1);
    // The first entry is the player's own. The next four lie within 80 units of the player on both
    // axes and get a marker; the last is 220 away in its second coordinate and gets an indicator
    // at the edge.
    const float places[6][2] = {{200, 200}, {210, 190}, {180, 230}, {240, 215}, {160, 170}, {200, 420}};
    for (std::uint32_t i = 0; i < 6; ++i) {
        Framework::GameHandler::IParty::PartyMemberInfo member;
        member.dwId = i + 1;
        // The first member carries the character's own name, by which it is skipped below.
        member.strName = i == 0 ? "Me" : Util::Format("Member%u", i);
        member.strMapName = "Field";
        member.fX = places[i][0];
        member.fY = places[i][1];
        party.AddMember(member);
    }
    Framework::UIHandler::Handler::Common::MinimapWnd minimap28;
    CTimeMsg tick(16, 0, 0);
    minimap28.OnMessage(&tick);
    // Checks one member inside the minimap and the one outside it, so both ways of showing a
    // member are known to work before they are timed.
    if (!FindComposite(minimap28, "pan_party_3")->GetDesc().visible || !FindComposite(minimap28, "pan_partyindicate_5")->GetDesc().visible) {
        state.SkipWithError("the party is not shown");
        return;
    }
    // Drops what the first tick posted, so that both sides start from an empty record.
    ui.kernel.posted.clear();
    const Framework::Creature::IPC* pc = ui.pc;
    // Turns a panel as a posted message that names it by its id, so every call adds an entry to
    // the kernel's record.
    const auto rotate = [](const Composite& composite, float angle) {
        PostMessageToKernel(new Framework::DollStage::Message::Panel::Rotate(static_cast<std::uint32_t>(composite.GetId()), angle));
    };
    CompareSides(
        state, 100, "minimap",
        [&] {
            minimap28.OnMessage(&tick);
            ui.kernel.posted.clear();
        },
        "direct",
        [&] {
            const float hour = environment.GetHour();
            ui.kernel.SetSystemInfo(" Env Time", Util::Format("%f : %f", hour, hour));
            const auto strip = ClockStripAt(hour);
            Composite* first = FindComposite(minimap28, "pan_timebar1");
            Composite* second = FindComposite(minimap28, "pan_timebar2");
            Composite* sun = FindComposite(minimap28, "pan_time_sun");
            Composite* moon = FindComposite(minimap28, "pan_time_moon");
            // The two bars are 512 wide and 45 high and move only sideways: the top edge is read
            // back from the control, the left one comes from the hour.
            PlaceDirectly(*first, {strip.firstBar, first->GetDesc().rect.top, strip.firstBar + 512, first->GetDesc().rect.top + 45}, true);
            PlaceDirectly(*second, {strip.secondBar, second->GetDesc().rect.top, strip.secondBar + 512, second->GetDesc().rect.top + 45}, true);
            PlaceDirectly(*sun, {strip.icon, sun->GetDesc().rect.top, strip.icon + 42, sun->GetDesc().rect.top + 34}, true);
            // The moon keeps its rectangle and is only hidden, so after the first tick this call
            // changes nothing.
            PlaceDirectly(*moon, moon->GetDesc().rect, false);
            const Platform::Vector2 position = actor.GetPosition();
            const Platform::Vector2 facing = actor.GetDirection();
            const std::int32_t x = Math::TruncSaturate(position.x);
            const std::int32_t y = Math::TruncSaturate(position.y);
            auto* arrow = FindControl<Framework::UI::Control::Panel>(minimap28, "pan_pointArrow");
            // The angle is measured from the facing's negated components and taken from a quarter
            // turn: a facing of (0, -1) gives pi / 2.
            rotate(*arrow->GetComposite(), std::numbers::pi_v<float> / 2 - std::atan2(-facing.x, -facing.y));
            auto* members = party.CreateIterator();
            // The name is a fixed array, so its length is bounded by the array's size in case no
            // terminator is found.
            const std::string own(pc->GetInfo()->szName, strnlen(pc->GetInfo()->szName, sizeof(pc->GetInfo()->szName)));
            for (std::size_t i = 0; i < 6; ++i) {
                // Read before the iterator moves on, and the move comes before any continue, so
                // member and control index stay in step. A null member means that the party has
                // fewer than six.
                const auto* member = members->Current();
                members->Next();
                Composite* marker = FindComposite(minimap28, kMarkers[i]);
                Composite* indicator = FindComposite(minimap28, kIndicators[i]);
                if (member == nullptr || member->strName == own) {
                    benchmark::DoNotOptimize(marker->GetDesc().visible || indicator->GetDesc().visible);
                    continue;
                }
                const Framework::UI::Rect& frame = FindComposite(minimap28, "pan_minimap_bg")->GetDesc().rect;
                const std::int32_t half = (frame.right - frame.left) / 2;
                const Framework::UI::Rect& size = indicator->GetDesc().rect;
                // The axes are swapped: a member's fY runs across the minimap and its fX runs
                // down.
                const std::int32_t across = Math::TruncSaturate(member->fY);
                const std::int32_t down = Math::TruncSaturate(member->fX);
                // Half the background is 80. The last member is at 420 across, 220 from the
                // player, so its indicator is pulled back to 200 + 80 - 12 = 268 to lie inside the
                // right edge. The others differ by at most 30 and keep their place.
                const std::int32_t left = across - y > half ? y + half - (size.right - size.left) : across;
                // No limit is needed downwards, as the chosen places stay within 40 of the player
                // on that axis. That leaves x without a use here, hence the DoNotOptimize that
                // keeps its conversion.
                const std::int32_t top = down;
                benchmark::DoNotOptimize(x);
                if (left != across || top != down) {
                    PlaceDirectly(*indicator, {left, top, left + size.right - size.left, top + size.bottom - size.top}, true);
                    const float dx = member->fY - static_cast<float>(left);
                    const float dy = member->fX - static_cast<float>(top);
                    // Not zero here: an indicator that was pulled back lies at least its own width
                    // left of the member. For the last one dx is 152 and dy is 0, which turns it
                    // by a quarter.
                    const float length = std::sqrt(dx * dx + dy * dy);
                    rotate(*indicator, std::atan2(-dx / length, -dy / length));
                    benchmark::DoNotOptimize(marker->GetDesc().visible);
                    continue;
                }
                benchmark::DoNotOptimize(indicator->GetDesc().visible);
                const Framework::UI::Rect& rect = marker->GetDesc().rect;
                const std::int32_t width = rect.right - rect.left;
                const std::int32_t height = rect.bottom - rect.top;
                // Centres the marker on the member: the one at 190 across and 210 down gets its
                // left edge at 190 - 4 = 186 and its top at 210 - 3 = 207.
                const std::int32_t markerLeft = Math::TruncSaturate(member->fY - static_cast<float>(width / 2));
                const std::int32_t markerTop = Math::TruncSaturate(member->fX - static_cast<float>(height / 2));
                PlaceDirectly(*marker, {markerLeft, markerTop, markerLeft + width, markerTop + height}, true);
            }
            // The iterator is created anew on every pass and has to be given back to the party
            // that made it.
            party.ReleaseIterator(members);
            ui.kernel.posted.clear();
        });
}
BENCHMARK(BM_MinimapTickAgainstDirectCalls)->Unit(benchmark::kMicrosecond);

} // namespace
