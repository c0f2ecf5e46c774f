// The map windows: the minimap's place, party markers and edge indicators, clock strip and
// buttons; the big map's creature markers, opacity and close; the NPC markers and the map click
// of both.

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "camera_fake.h"
#include "character_connect.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/party/provider.h"
#include "module/modelcenter/model2/gamefield/igamefield.h"
#include "module/ui/control/event.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/uihandler/handler/common/mapwnd.h"
#include "module/uihandler/handler/common/minimapwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "player_stub.h"
#include "share/logicobject/creature/pc/provider.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::GameHandler::IMinimap;
using Framework::GameHandler::IParty;
using Framework::UI::IControl;
using Framework::UI::Rect;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::Common::ClockStrip;
using Framework::UIHandler::Handler::Common::ClockStripAt;
using Framework::UIHandler::Handler::Common::MapAlpha;
using Framework::UIHandler::Handler::Common::MapWnd;
using Framework::UIHandler::Handler::Common::MinimapWnd;
using testing::ElementsAre;
using testing::IsEmpty;

// The minimap UI handler: the player's actor, the zone picture 7 for every map, the big map's
// state; show and hide go into the log.
class FakeMinimap final : public IMinimap::IUIHandler {
public:
    // The log belongs to the fixture and is held by reference, so it has to outlive this object.
    // Registering here lets the windows find the handler without being given it.
    explicit FakeMinimap(std::vector<std::string>& log) : m_Log(log) { Register(this); }
    ~FakeMinimap() override { Unregister(); }
    void ShowBigmap() override { m_Log.push_back("show bigmap"); }
    void HideBigmap() override { m_Log.push_back("hide bigmap"); }
    bool IsBigmapOpen() const override { return bigmapOpen; }
    Framework::ModelCenter::Model2::IActor* GetPlayerActor() const override { return actor; }
    // The answer is the same for whatever map is asked, so the big map's background must end up
    // with picture 7.
    std::uint32_t ZoneImage(std::uint32_t) const override { return 7; }

    Framework::ModelCenter::Model2::IActor* actor = nullptr;
    // A plain switch for the test: HideBigmap logs the call but leaves this value as it is, so a
    // second close still sees an open big map.
    bool bigmapOpen = true;

private:
    std::vector<std::string>& m_Log;
};

// The NPC table: the entries the test gives, whatever file it is handed.
class FakeNpcs final : public IMinimap::INPCLocation {
public:
    FakeNpcs() { Register(this); }
    ~FakeNpcs() override { Unregister(); }
    void Load(Framework::IStorage::IReader*) override { ++loads; }
    // Starts a new walk by setting the cursor back to 0, so two windows can read the same table
    // one after the other. With no entries the first call already returns null.
    const IMinimap::NPCLocation* First() override
    {
        m_Next = 0;
        return Next();
    }
    // Hands out pointers into the vector, which stay valid while the test leaves entries alone.
    // Null marks the end, and further calls keep returning null because the cursor stops at the
    // size.
    const IMinimap::NPCLocation* Next() override { return m_Next < entries.size() ? &entries[m_Next++] : nullptr; }

    std::vector<IMinimap::NPCLocation> entries;
    int loads = 0;

private:
    std::size_t m_Next = 0;
};

// Stands in for the current map. The tests use name for the map label, text as the NPC table's
// file name and map id 12 as the picture index of pan_map.
class FakeField final : public Framework::ModelCenter::Model2::IGameField {
public:
    void Open() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void GetName(std::string& value) const override { value = name; }
    void GetText(std::string& value) const override { value = text; }
    void GetSize(std::int32_t& width, std::int32_t& height) const override { width = height = 0; }
    std::uint16_t GetMapId() const override { return 12; }

    std::string name = "Field";
    std::string text;
};

// Adds the message handler to the inherited answers, whose privilege field the click test changes
// between cases.
class ConnectAs final : public ConnectAnswers {
public:
    bool OnMessage(Framework::System::IMessage*) override { return false; }
};

// A panel's line of a window layout.
std::string PanelLine(const std::string& id, int left, int top, int width, int height, const std::string& extra = "")
{
    // The four numbers are left, top, width and height, while the Rect values in the expectations
    // are left, top, right and bottom. A panel at 0 170 with size 512 45 therefore reads back as
    // {0, 170, 512, 215}.
    return Util::Format("<panel> id %s rect %d %d %d %d %s</panel>", id.c_str(), left, top, width, height, extra.c_str());
}

// Takes the window's own lines by value and appends the controls that both map windows look up by
// the same names, so each layout begins with its own window line.
std::vector<std::string> CommonLines(std::vector<std::string> lines)
{
    // The map is 512 by 512 and starts at 20, 20. The minimap replaces that place when it scrolls.
    // The colour's top byte, 80, is the opacity that the big map overwrites from the options.
    lines.push_back(PanelLine("pan_map", 20, 20, 512, 512, "<image> screen map index 0 color 80ffffff </image> "));
    lines.push_back(PanelLine("pan_pointArrow", 0, 0, 14, 21));
    lines.emplace_back("<label> id lbl_mapName rect 0 0 100 20 </label>");
    for (int i = 0; i < 6; ++i)
        lines.push_back(PanelLine("pan_party_" + std::to_string(i), 0, 0, 8, 6));
    return lines;
}

class MapWindowsTest : public WindowHandlersTest {
protected:
    // Puts both layouts on the shelf and connects the player and his actor before a test opens a
    // window, since a window is built from its layout when the factory creates it.
    MapWindowsTest()
    {
        // The background has a colour of its own, ff112233, so that the opacity test can tell
        // whether the buttons touch it.
        std::vector<std::string> big = CommonLines(
            {"<window> name bigmap rect 0 0 600 600 </window>",
             PanelLine("pan_map_bg", 0, 0, 560, 560, "<image> screen frame index 0 color ff112233 </image> ")});
        for (const char* button : {"btn_close", "btn_plus", "btn_minus"})
            big.push_back(Util::Format("<button> id %s rect 0 0 10 10 </button>", button));
        shelf.PutScript("UI/Game2/ui_mapwnd.txt", big);
        // The visible part is 160 by 160, which puts its centre at 80, 80. The two time bars are
        // 512 wide and lie side by side, and sun and moon differ in width, so a moved icon's right
        // edge shows which panel was measured.
        std::vector<std::string> small = CommonLines(
            {"<window> name minimap rect 0 0 200 200 </window>", PanelLine("pan_minimap_bg", 0, 0, 160, 160),
             PanelLine("pan_minimap", 0, 0, 160, 160), "<label> id lbl_position rect 0 0 100 20 </label>",
             PanelLine("pan_timebar1", 0, 170, 512, 45), PanelLine("pan_timebar2", 512, 170, 512, 45),
             PanelLine("pan_time_sun", 0, 160, 42, 34), PanelLine("pan_time_moon", 0, 160, 36, 34)});
        for (int i = 0; i < 6; ++i)
            small.push_back(PanelLine("pan_partyindicate_" + std::to_string(i), 0, 0, 12, 10));
        for (const char* button : {"btn_minimap_show", "btn_minimap_hide", "btn_bigmap_show", "btn_bigmap_hide"})
            small.push_back(Util::Format("<button> id %s rect 0 0 10 10 </button>", button));
        shelf.PutScript("UI/Game2/ui_minimapwnd.txt", small);
        me->SetName("Me");
        player.pc = me;
        minimap.actor = &actor;
        Stand(100.0f, 300.0f);
    }
    // Gives back the creature made by the field initialiser below, while the factory it came from
    // still exists.
    ~MapWindowsTest() override { pcs.Release(1, me); }

    // World x runs down the map and world y runs across it. Standing at (100, 300) therefore means
    // 300 pixels from the map's left edge and 100 from its top.
    void Stand(float x, float y) { actor.state.position = {x, y}; }
    // The player "Me" (id 1) and the members at the places, named "P2", "P3", ..., all on one map.
    void Form(const std::vector<std::pair<float, float>>& places)
    {
        party.ClearMembers();
        party.SetMyID(1);
        std::vector<IParty::PartyMemberInfo> members(places.size() + 1);
        // Entry 0 is the player, whose id matches SetMyID, and he gets no place here. Entry i
        // takes places[i - 1], and its marker is pan_party_i: the first given place belongs to P2
        // and to pan_party_1. The layouts hold six such panels, so at most five places make sense.
        for (std::size_t i = 0; i < members.size(); ++i) {
            members[i].dwId = static_cast<std::uint32_t>(i + 1);
            members[i].strName = i == 0 ? "Me" : "P" + std::to_string(i + 1);
            members[i].strMapName = "Field";
            if (i > 0) {
                members[i].fX = places[i - 1].first;
                members[i].fY = places[i - 1].second;
            }
            party.AddMember(members[i]);
        }
    }
    template <typename Wnd>
    Wnd* OpenWindow()
    {
        // The window is created by its id and then looked up in the registry. A failed creation or
        // a window of another type gives null, which the tests assert before going on.
        Factory().Create(Wnd::kId);
        return dynamic_cast<Wnd*>(Registry().Find(Wnd::kId));
    }
    static bool Tick(Framework::UI::IUIHandler& wnd)
    {
        // The minimap and the big map do their periodic work on this message. The result is passed
        // on because a window is expected to answer false and leave the tick to others.
        CTimeMsg tick(16, 0, 0);
        return wnd.OnMessage(&tick);
    }
    static Rect RectOf(const Framework::UI::IUIHandler& wnd, const std::string& name)
    {
        // A missing composite gives a rectangle of -1s, which matches none of the expected places,
        // so the comparison fails instead of the test crashing.
        IControl::IComposite* composite = FindComposite(wnd, name);
        return composite != nullptr ? composite->GetDesc().rect : Rect{-1, -1, -1, -1};
    }
    static bool Visible(const Framework::UI::IUIHandler& wnd, const std::string& name)
    {
        // A composite that doesn't exist counts as not visible.
        IControl::IComposite* composite = FindComposite(wnd, name);
        return composite != nullptr && composite->GetDesc().visible;
    }
    static std::string LabelText(const Framework::UI::IUIHandler& wnd, const std::string& name)
    {
        auto* label = FindControl<Framework::UI::Control::Label>(wnd, name);
        return label != nullptr ? label->GetTitle().text : "<none>";
    }
    static bool Click(Framework::UI::IUIHandler& wnd, const std::string& name, std::int32_t x, std::int32_t y)
    {
        // The coordinates are relative to the panel: a click at 300, 100 on pan_map is expected to
        // mean just that map point, although the panel itself starts at 20, 20.
        Framework::UI::Control::Event::Click click(IControl::kPanel, name, x, y);
        return wnd.OnControlEvent(&click);
    }
    // The angles of the Rotate messages posted for the composite.
    std::vector<float> Turns(const Framework::UI::IUIHandler& wnd, const std::string& name) const
    {
        std::vector<float> angles;
        // The name must exist in the window, as the composite is used without a null check.
        // Messages are matched by this id because the kernel's list holds the rotations of other
        // panels too.
        const auto id = static_cast<std::uint32_t>(FindComposite(wnd, name)->GetId());
        for (const auto* rotate : kernel.PostedOf<Framework::DollStage::Message::Panel::Rotate>())
            if (rotate->GetPanelId() == id)
                angles.push_back(rotate->m_fAngle);
        return angles;
    }

    // Declared before minimap, which takes a reference to it.
    std::vector<std::string> calls;
    FakeMinimap minimap{calls};
    FakeNpcs npcs;
    FakeField field;
    ConnectAs connect;
    FakeSystemEnvironment environment;
    StubActor actor{0, 1};
    Framework::GameHandler::Party::Reference party;
    Framework::Creature::PC::Factory pcs;
    // The initialiser calls pcs, so the factory has to be declared above this field.
    Framework::Creature::IPC* me = pcs.Create(1, nullptr);
    StubPlayer player;
};

// Checks the scroll arithmetic. With the player at (100, 300) and the centre at 80, the map's left
// edge is 80 - 300 = -220 and its top is 80 - 100 = -20. Adding the size of 512 gives 292 and 492.
TEST_F(MapWindowsTest, TheMinimapScrollsSoThatThePlayerStandsAtItsCentre)
{
    MinimapWnd* wnd = OpenWindow<MinimapWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(Tick(*wnd));
    EXPECT_EQ(RectOf(*wnd, "pan_map"), (Rect{-220, -20, 292, 492}));
    EXPECT_EQ(LabelText(*wnd, "lbl_position"), "100 : 300");
    EXPECT_EQ(LabelText(*wnd, "lbl_mapName"), "Field");
    EXPECT_THAT(traps, IsEmpty());

    // The same place draws nothing again; an empty map name skips the place.
    FindControl<Framework::UI::Control::Label>(*wnd, "lbl_position")->SetText("kept");
    // The label was overwritten by hand, so if the window drew the unchanged place once more, the
    // text would become "100 : 300" again.
    Tick(*wnd);
    EXPECT_EQ(LabelText(*wnd, "lbl_position"), "kept");
    // With no map name the label stays untouched although the player has moved, yet the new x of
    // 10 is still taken over.
    field.name.clear();
    Stand(10.0f, 20.0f);
    Tick(*wnd);
    EXPECT_EQ(LabelText(*wnd, "lbl_position"), "kept");
    EXPECT_EQ(wnd->GetPlayerX(), 10);
}

// Each row gives a window, a privilege and a click, then whether the click is taken and which
// command runs. Being taken and running a command are separate: a permitted click outside the map
// is swallowed without a command.
TEST_F(MapWindowsTest, AMapClickJumpsOnlyForThePrivilegesOfItsWindowAndOnlyInsideTheMap)
{
    struct Case {
        std::int32_t window;
        std::uint32_t privilege;
        std::int32_t x, y;
        bool taken;
        const char* line;
    };
    // The command names world x first, so a click at 300, 100 becomes "setposition 100 300". On
    // the big map 0 and 512 both lie outside, which makes 1 to 511 the usable range across.
    // Privilege 2 is enough for the minimap but not for the big map.
    const Case cases[] = {
        {MapWnd::kId, 1, 300, 100, true, "setposition 100 300"},
        {MapWnd::kId, 1, 0, 100, true, nullptr},
        {MapWnd::kId, 1, 300, 512, true, nullptr},
        {MapWnd::kId, 2, 300, 100, false, nullptr},
        {MapWnd::kId, 0, 300, 100, false, nullptr},
        {MinimapWnd::kId, 2, 5, 6, true, "setposition 6 5"},
        {MinimapWnd::kId, 1, 5, 6, true, "setposition 6 5"},
        {MinimapWnd::kId, 0, 5, 6, false, nullptr},
    };
    MapWnd* big = OpenWindow<MapWnd>();
    MinimapWnd* small = OpenWindow<MinimapWnd>();
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    for (const Case& c : cases) {
        // Cleared per row, so that a command left from the previous case can't satisfy this one.
        kernel.executed.clear();
        connect.privilege = c.privilege;
        // The cast gives both branches of the conditional the common base type, as the two window
        // classes are otherwise unrelated here.
        Framework::UI::IUIHandler& wnd = c.window == MapWnd::kId ? static_cast<Framework::UI::IUIHandler&>(*big) : *small;
        EXPECT_EQ(Click(wnd, "pan_map", c.x, c.y), c.taken) << c.window << " " << c.privilege << " " << c.x;
        EXPECT_EQ(kernel.executed, c.line != nullptr ? std::vector<std::string>{c.line} : std::vector<std::string>{})
            << c.window << " " << c.privilege << " " << c.x;
    }
    // Even with the privilege, a click on the background panel is not taken: the jump belongs to
    // pan_map.
    connect.privilege = 1;
    EXPECT_FALSE(Click(*big, "pan_map_bg", 300, 100));
}

// Follows two markers through a clear and a reuse. Message coordinates are 128 times the map's, so
// 128 * 100 and 128 * 200 mean map point (100, 200), drawn 200 across and 100 down.
TEST_F(MapWindowsTest, CreatureMarkersAreReusedFromNumberZeroAfterAClear)
{
    MapWnd* wnd = OpenWindow<MapWnd>();
    ASSERT_NE(wnd, nullptr);
    // The temporary message lives until the end of the full expression, which covers the OnMessage
    // call but nothing after it.
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Minimap::BigmapUnit>(1, 128 * 100, 128 * 200).get()));
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Minimap::BigmapUnit>(9, 128 * 10, 128 * 20).get()));
    IControl::IComposite* first = FindComposite(*wnd, "con_creature_0");
    ASSERT_NE(first, nullptr);
    // The marker hangs under pan_map, so its rectangle is relative to the map. It is 10 by 10 and
    // centred: 200 - 5 = 195 and 100 - 5 = 95.
    EXPECT_EQ(first->GetParent(), FindComposite(*wnd, "pan_map"));
    EXPECT_EQ(RectOf(*wnd, "con_creature_0"), (Rect{195, 95, 205, 105}));
    // A first argument of 1 selects picture 131, while the 9 of the second unit falls back to 130.
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "con_creature_0")->GetImage().index, 131);
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "con_creature_1")->GetImage().index, 130);
    EXPECT_EQ(wnd->GetCreatureMarkerCount(), 2u);

    // Clearing hides the markers instead of destroying them, which is why the pointer in first may
    // still be compared below.
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Minimap::BigmapUnitClear>().get()));
    EXPECT_FALSE(Visible(*wnd, "con_creature_0"));
    EXPECT_FALSE(Visible(*wnd, "con_creature_1"));
    // The next unit takes number zero again. The same composite must come back visible, with its
    // place and its picture both replaced, here from 131 to 130, while number one stays hidden
    // until a second unit arrives.
    wnd->OnMessage(std::make_unique<GM::Minimap::BigmapUnit>(0, 128 * 300, 128 * 40).get());
    EXPECT_EQ(FindComposite(*wnd, "con_creature_0"), first);
    EXPECT_TRUE(Visible(*wnd, "con_creature_0"));
    EXPECT_FALSE(Visible(*wnd, "con_creature_1"));
    EXPECT_EQ(RectOf(*wnd, "con_creature_0"), (Rect{35, 295, 45, 305}));
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "con_creature_0")->GetImage().index, 130);
}

// With the player at (100, 100) the visible part of the map runs from 20 to 180 both ways. The
// three members lie beyond it, inside it and at a negative place.
TEST_F(MapWindowsTest, AMemberOutsideTheMinimapShowsATurnedIndicatorOnItsEdgeAndNoMarker)
{
    Stand(100.0f, 100.0f);
    Form({{100.0f, 300.0f}, {110.0f, 120.0f}, {-1.0f, 100.0f}});
    MinimapWnd* wnd = OpenWindow<MinimapWnd>();
    ASSERT_NE(wnd, nullptr);
    Tick(*wnd);
    // P2, 200 across: clamped to the right edge (100 + 80 - 12), turned toward him.
    EXPECT_TRUE(Visible(*wnd, "pan_partyindicate_1"));
    // These are map coordinates, like those of the markers. The left edge is held at 168, so the
    // 12 wide indicator ends at 180, and the top is the member's own 100.
    EXPECT_EQ(RectOf(*wnd, "pan_partyindicate_1"), (Rect{168, 100, 180, 110}));
    EXPECT_FALSE(Visible(*wnd, "pan_party_1"));
    const std::vector<float> turns = Turns(*wnd, "pan_partyindicate_1");
    ASSERT_EQ(turns.size(), 1u);
    // The result is minus a quarter turn. With a first argument other than zero, the sign of the
    // second one's zero makes no difference.
    EXPECT_FLOAT_EQ(turns[0], std::atan2(-1.0f, -0.0f));
    // P3 inside: the marker centred on him, no indicator.
    EXPECT_TRUE(Visible(*wnd, "pan_party_2"));
    // P3 at (110, 120) is 120 across and 110 down. Half of the 8 by 6 marker is taken off: 120 - 4
    // = 116 and 110 - 3 = 107.
    EXPECT_EQ(RectOf(*wnd, "pan_party_2"), (Rect{116, 107, 124, 113}));
    EXPECT_FALSE(Visible(*wnd, "pan_partyindicate_2"));
    // The player himself, a negative place and the empty entries: both hidden.
    for (int i : {0, 3, 4, 5}) {
        EXPECT_FALSE(Visible(*wnd, "pan_party_" + std::to_string(i))) << i;
        EXPECT_FALSE(Visible(*wnd, "pan_partyindicate_" + std::to_string(i))) << i;
    }
}

// The big map doesn't scroll, so a place is its map point less half the panel. For the 14 by 21
// arrow at (100, 300) that is 300 - 7 = 293 and 100 - 10 = 90, where half of 21 is cut to 10.
TEST_F(MapWindowsTest, TheBigMapPlacesTheArrowAndCentresTheMembersOnItsMap)
{
    Form({{100.0f, 300.0f}});
    actor.state.direction = {0.0f, -1.0f};
    MapWnd* wnd = OpenWindow<MapWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(Tick(*wnd));
    EXPECT_EQ(RectOf(*wnd, "pan_pointArrow"), (Rect{293, 90, 307, 111}));
    EXPECT_EQ(RectOf(*wnd, "pan_party_1"), (Rect{296, 97, 304, 103}));
    EXPECT_TRUE(Visible(*wnd, "pan_party_1"));
    // Slot 0 is the player himself, who is shown by the arrow and not by a party marker.
    EXPECT_FALSE(Visible(*wnd, "pan_party_0"));
    const std::vector<float> turns = Turns(*wnd, "pan_pointArrow");
    ASSERT_EQ(turns.size(), 1u);
    // For the direction (0, -1) the atan2 term is zero, so the arrow is turned by a quarter turn.
    EXPECT_FLOAT_EQ(turns[0], std::numbers::pi_v<float> / 2 - std::atan2(-0.0f, 1.0f));

    // Without the player's actor the tick leaves everything.
    minimap.actor = nullptr;
    // The stub still moves to (0, 0), but the window has no way to reach it, so the arrow must
    // keep its last place.
    Stand(0.0f, 0.0f);
    Tick(*wnd);
    EXPECT_EQ(RectOf(*wnd, "pan_pointArrow"), (Rect{293, 90, 307, 111}));
}

// MapAlpha adds a step to a value and clamps the sum: 250 + 20 = 270 becomes 255, and 70 - 20 = 50
// becomes 60. A step of 0 still lifts a value that is too low.
TEST_F(MapWindowsTest, TheOpacityStaysBetweenSixtyAnd255AndIsKeptInTheCurrentOptions)
{
    EXPECT_EQ(MapAlpha(250, 20), 255);
    EXPECT_EQ(MapAlpha(70, -20), 60);
    EXPECT_EQ(MapAlpha(10, 0), 60);
    EXPECT_EQ(MapAlpha(100, 20), 120);

    // An option below the minimum is corrected as soon as the window opens, both in the options
    // and in the top byte of the map's colour.
    options.record.mapalpha = 10;
    MapWnd* wnd = OpenWindow<MapWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(options.record.mapalpha, 60);
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_map")->GetImage().color >> 24, 60u);
    // Ten steps of 20 from 60 would already reach 260, so the last two presses check that the
    // value stays at 255 and that the button is still taken.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_plus", 1, 0));
    EXPECT_EQ(options.record.mapalpha, 255);
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_map_bg")->GetImage().color, 0xff112233u);
    wnd->OnEvent(IControl::kButton, "btn_minus", 1, 0);
    EXPECT_EQ(options.record.mapalpha, 235);
    // 255 - 20 = 235, which is eb in hex. The lower three bytes keep the ffffff of the layout, so
    // the opacity replaces the top byte alone.
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_map")->GetImage().color, 0xebffffffu);
}

// First checks the calculation by itself, then the window that applies it to its panels.
TEST_F(MapWindowsTest, TheClockStripFollowsTheHourAndPublishesIt)
{
    struct Case {
        float hour;
        ClockStrip strip;
    };
    // From 6 to 22 the bars move 32 pixels an hour: at 14 the first stands at -(14 - 6) * 32 =
    // -256. Through the night it is 64 an hour, from 512 at 22 to 192 at 3 and 0 at 6. The sun
    // moves 5 an hour and the moon 16. Both limits, 6 and 22, show the sun, and hours outside the
    // day give a default strip.
    for (const Case& c : {Case{14.0f, {true, -256, 256, true, false, 5}}, Case{23.0f, {true, 448, -64, false, true, 45}},
                          Case{3.0f, {true, 192, -320, false, true, -19}}, Case{6.0f, {true, 0, -512, true, false, 45}},
                          Case{22.0f, {true, 512, 0, true, false, -35}}, Case{24.0f, {}}, Case{-1.0f, {}}}) {
        const ClockStrip strip = ClockStripAt(c.hour);
        EXPECT_EQ(std::make_tuple(strip.shown, strip.firstBar, strip.secondBar, strip.sun, strip.moon, strip.icon),
                  std::make_tuple(c.strip.shown, c.strip.firstBar, c.strip.secondBar, c.strip.sun, c.strip.moon, c.strip.icon))
            << c.hour;
    }

    environment.hour = 14.0f;
    MinimapWnd* wnd = OpenWindow<MinimapWnd>();
    ASSERT_NE(wnd, nullptr);
    Tick(*wnd);
    // The strip's values replace the left edges while the layout's tops and sizes stay: -256 + 512
    // = 256 for the first bar, and 5 + 42 = 47 for the sun.
    EXPECT_EQ(RectOf(*wnd, "pan_timebar1"), (Rect{-256, 170, 256, 215}));
    EXPECT_EQ(RectOf(*wnd, "pan_timebar2"), (Rect{256, 170, 768, 215}));
    EXPECT_EQ(RectOf(*wnd, "pan_time_sun"), (Rect{5, 160, 47, 194}));
    EXPECT_TRUE(Visible(*wnd, "pan_time_sun"));
    EXPECT_FALSE(Visible(*wnd, "pan_time_moon"));
    // The key starts with a space. A missing entry makes at() throw, which fails the test.
    EXPECT_EQ(kernel.GetSystemInformation()->GetEntries().at(" Env Time"), "14.000000 : 14.000000");
    // Changing the hour under the same window checks that a later tick swaps the icons, not just
    // the first one.
    environment.hour = 23.0f;
    Tick(*wnd);
    EXPECT_EQ(RectOf(*wnd, "pan_timebar2").left, -64);
    EXPECT_TRUE(Visible(*wnd, "pan_time_moon"));
    EXPECT_FALSE(Visible(*wnd, "pan_time_sun"));
}

// Starts with the minimap unfolded and the big map's show button on offer, then folds and unfolds
// it by button and by message, as both ways have to give the same state.
TEST_F(MapWindowsTest, TheMinimapButtonsFoldItAndOpenAndCloseTheBigMap)
{
    MinimapWnd* wnd = OpenWindow<MinimapWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(Visible(*wnd, "btn_minimap_show"));
    EXPECT_TRUE(Visible(*wnd, "btn_bigmap_show"));
    EXPECT_FALSE(Visible(*wnd, "btn_bigmap_hide"));
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_minimap_hide", 1, 0));
    EXPECT_TRUE(Visible(*wnd, "btn_minimap_show"));
    EXPECT_FALSE(Visible(*wnd, "pan_minimap"));
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Minimap::MinimapShow>().get()));
    EXPECT_TRUE(Visible(*wnd, "pan_minimap"));
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Minimap::MinimapHide>().get()));
    EXPECT_FALSE(Visible(*wnd, "btn_minimap_hide"));
    // The fake handler does no more than log the request, so the change of buttons has to come
    // from the minimap window itself.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_bigmap_show", 1, 0));
    EXPECT_TRUE(Visible(*wnd, "btn_bigmap_hide"));
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Minimap::BigmapButton>(1).get()));
    EXPECT_TRUE(Visible(*wnd, "btn_bigmap_show"));
    // A button the window doesn't know is left for others.
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_other", 1, 0));

    // The big map's close shows the minimap's show button again.
    MapWnd* big = OpenWindow<MapWnd>();
    ASSERT_NE(big, nullptr);
    // Hides the show button first, so that finding it visible afterwards proves that the close
    // brought it back. The same is done before OnClose.
    wnd->ShowBigmapButtons(false);
    EXPECT_TRUE(big->OnEvent(IControl::kButton, "btn_close", 1, 0));
    EXPECT_TRUE(Visible(*wnd, "btn_bigmap_show"));
    wnd->ShowBigmapButtons(false);
    EXPECT_TRUE(big->OnClose());
    EXPECT_TRUE(Visible(*wnd, "btn_bigmap_show"));
    // With no big map open there is nothing to close: OnClose isn't taken and adds no further line
    // to the log, which ends with one "hide bigmap" for the button and one for the first OnClose.
    minimap.bigmapOpen = false;
    EXPECT_FALSE(big->OnClose());
    EXPECT_THAT(calls, ElementsAre("show bigmap", "hide bigmap", "hide bigmap"));
}

// Two equal entries must give two markers, numbered from 0, so the second is pan_npc_1.
TEST_F(MapWindowsTest, BothMapsHangAMarkerForEachNpcOfTheMapsTable)
{
    IMinimap::NPCLocation smith;
    smith.fX = 40.7f;
    smith.fY = 60.2f;
    smith.strName = "Smith";
    smith.dwIcon = 3;
    npcs.entries = {smith, smith};
    field.text = "npc_field.csv";
    MapWnd* wnd = OpenWindow<MapWnd>();
    ASSERT_NE(wnd, nullptr);
    // The table is loaded once for the window, not once for each entry.
    EXPECT_EQ(npcs.loads, 1);
    EXPECT_EQ(wnd->GetNpcMarkerCount(), 2u);
    auto* marker = FindControl<Framework::UI::Control::Panel>(*wnd, "pan_npc_1");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetComposite()->GetParent(), FindComposite(*wnd, "pan_map"));
    // The fractions are cut off, giving 60 across and 40 down, and the 10 by 10 marker is centred
    // there: 55 and 35. Rounding 40.7 up would put the top at 36.
    EXPECT_EQ(marker->GetComposite()->GetDesc().rect, (Rect{55, 35, 65, 45}));
    EXPECT_EQ(marker->GetTooltip(), "Smith");
    // The picture is 120 plus the entry's icon, here 3.
    EXPECT_EQ(marker->GetImage().index, 123);
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_map")->GetImage().index, 12);
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_map_bg")->GetImage().index, 7);

    MinimapWnd* small = OpenWindow<MinimapWnd>();
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetNpcMarkerCount(), 2u);
    // The fake table still holds both entries, so the count of 0 comes from the empty file name.
    // The old window is destroyed first because the markers are made while a window is built.
    field.text.clear();
    Factory().Destroy(MapWnd::kId);
    EXPECT_EQ(OpenWindow<MapWnd>()->GetNpcMarkerCount(), 0u);
}

} // namespace
} // namespace WindowHandlers
