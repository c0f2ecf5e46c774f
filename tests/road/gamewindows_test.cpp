// The game scene's windows on the sample data set: entering the game opens the permanent windows
// with every control their handlers look for, the inventory key shows the bag, the system menu's
// exit asks with its box, the party sheet forms a party under the name typed into its box, every
// other window of the game builds from its layout without a report, and the pictures the layouts name come from the image table; every item of the item table shows
// its picture and its description in the bag, and the tool-tip draws one frame around its text.

#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/panel.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/imagetable.h"
#include "module/modelcenter/connect/command/local.h"
#include "module/modelcenter/connect/memento.h"
#include "module/renderer/rendercontext/itemmeshdrawer.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/minimap.h"
#include "module/ui/control/button.h"
#include "module/ui/control/item.h"
#include "module/ui/control/itemslot.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/label.h"
#include "module/ui/control/textbox.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/channelselectwnd.h"
#include "module/uihandler/handler/common/charwnd.h"
#include "module/uihandler/handler/common/msgboxwnd.h"
#include "module/uihandler/handler/common/tooltipwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/handlers.h"
#include "missing_text.h"
#include "road_driver.h"
#include "road_fixture.h"
#include "sampledata.h"
#include "share/logicobject/article/iitem.h"
#include "platform/input.h"
#include "platform/window.h"
#include "sampledata.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/packet/catalogue.h"

namespace {

using Road::Driver;
namespace Cmd = Model::Connect::State::Command;

// The windows the game scene opens on entry, with the controls their handlers need.
struct Opened {
    std::int32_t id;
    std::vector<std::string> controls;
};

const std::vector<Opened>& EntryWindows()
{
    static const std::vector<Opened> windows = {
        {6, {"btn_normal", "btn_guildmember", "textview", "textview_scroll_endbtn", "pan_text", "edit_text"}},
        {7, {"pan_pcname", "pan_class", "hp", "lbl_exp", "slot_0", "slot_5_grd", "item2", "lbl_item2", "btn_inv", "btn_system"}},
        {26, {"pan_status_0", "pan_status_38"}},
        {28, {"lbl_mapName", "pan_map", "pan_minimap_bg", "pan_pointArrow", "pan_timebar2", "pan_partyindicate_5"}},
        {27, {"lbl_name", "processbar_hp", "pan_showpcpop", "btn_showpcpop", "btn_closepcpop"}},
        {39, {"lbl_help"}},
    };
    return windows;
}

class GameWindowsTest : public RoadDriverTest {
protected:
    void SetUp() override
    {
        RoadDriverTest::SetUp();
        if (HasFatalFailure())
            return;
        road->login.startCharacters = {{"Wanderer", Demo::InfoPart(1, 4, Road::Installation::kMap)}};
    }

    // From the start through the login, the selection and the channel into the game scene; with
    // the world, the game server plays its features (the NPC, the monster, the items) there.
    void EnterTheGame(bool withTheWorld = false)
    {
        ASSERT_TRUE(road->RunUntil([this] { return road->LoginWindow() != nullptr; })) << road->SceneName();
        auto* login = road->LoginWindow();
        ASSERT_TRUE(Driver::Click(login, "groupbtn_" + std::to_string(Road::Installation::kGroup)));
        ASSERT_TRUE(Driver::Type(login, "edt_account", "visitor"));
        ASSERT_TRUE(Driver::Type(login, "edt_password", "any"));
        ASSERT_TRUE(Driver::Click(login, "btn_login"));
        ASSERT_TRUE(road->RunUntil([] { return Driver::OpenWindow(kChannelWindow) != nullptr; })) << road->SceneName();
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kChannelWindow), "btn_channel_" + std::to_string(Road::Installation::kChannel)));
        for (int pass = 0; pass < 5; ++pass)
            road->Pass();
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kSelectWindow), "btn_connect"));
        ASSERT_TRUE(road->RunUntil([this] { return dynamic_cast<Cmd::WaitEnter*>(road->Connection().GetCommand()) != nullptr; }))
            << road->SceneName();
        if (withTheWorld)
            road->game.Enter();
        else
            road->game.Send(0x050D0007);
        ASSERT_TRUE(road->RunUntil([this] { return road->SceneName() == "SceneGame2"; })) << road->SceneName();
        // A few ticks: the handlers look for their controls on the ticks too.
        for (int pass = 0; pass < 20; ++pass)
            road->Pass();
    }

    // No captured line reports a missing control, a window or box that cannot be built, a layout,
    // the image table or a texture that cannot be read, or a text the text table lacks.
    void ExpectNoReport() const
    {
        EXPECT_THAT(traps, testing::IsEmpty());
        for (const std::string& line : Captured()) {
            for (const char* report : {" has no ", " lacks ", " is missing", "no box layout", "cannot be built", "not a control",
                                       "Empty File", "Image table line"})
                EXPECT_EQ(line.find(report), std::string::npos) << line;
            const bool layoutOrTexture = line.find(" ui/") != std::string::npos || line.find(".dds") != std::string::npos;
            EXPECT_FALSE(TellsOfAnUnreadFile(line) && layoutOrTexture) << line;
            EXPECT_FALSE(TellsOfAMissingText(line)) << line;
        }
    }

    // The panel doll that draws the composite, or null.
    static const Framework::DollStage::Doll::CPanel* PanelOf(const Framework::UI::IControl::IComposite& composite)
    {
        auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
        return dolls != nullptr ? dynamic_cast<const Framework::DollStage::Doll::CPanel*>(dolls->Find(static_cast<std::uint32_t>(composite.GetId())))
                                : nullptr;
    }

    // The window's marker of the name is drawn whole and opaque with one of the pictures of
    // "mainbar_minimap" from first to last, centred on the map point (x down, y across the map
    // panel) and in front of every other picture of the window it shares pixels with.
    static void ExpectMarkerDrawn(Framework::UI::IUIHandler& window, const std::string& name, std::int32_t x, std::int32_t y,
                                  std::int32_t first, std::int32_t last)
    {
        SCOPED_TRACE(name);
        using Framework::UIHandler::Handler::FindComposite;
        const Framework::UI::IControl::IComposite* map = FindComposite(window, "pan_map");
        const Framework::UI::IControl::IComposite* marker = FindComposite(window, name);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(marker, nullptr) << "the marker exists";
        const std::optional<SPanelInstance> drawn = Driver::DrawnPanel(*marker);
        ASSERT_TRUE(drawn.has_value()) << "the marker is drawn";
        const Framework::UI::Rect& at = map->GetState().rect;
        constexpr auto kSize = static_cast<std::int32_t>(SampleData::kMapMarkerSize);
        EXPECT_EQ(drawn->left, at.left + y - kSize / 2) << "on the point";
        EXPECT_EQ(drawn->top, at.top + x - kSize / 2) << "on the point";
        EXPECT_EQ(drawn->right - drawn->left, kSize);
        EXPECT_EQ(drawn->bottom - drawn->top, kSize);
        EXPECT_TRUE(drawn->clipLeft == drawn->left && drawn->clipTop == drawn->top && drawn->clipRight == drawn->right &&
                    drawn->clipBottom == drawn->bottom)
            << "whole, nothing cut away";
        EXPECT_EQ(drawn->color >> 24, 0xFFu) << "opaque, whatever the map's see-through level";
        auto* images = Framework::DollStage::IImageTable::ms_pInstance;
        auto* names = Framework::DollStage::IImageTable::IImageString::ms_pInstance;
        const auto* panel = dynamic_cast<const Framework::UI::Control::Panel*>(marker->GetControl());
        ASSERT_TRUE(images != nullptr && names != nullptr && panel != nullptr);
        const Framework::UI::ImageInfo picture = panel->GetImage();
        EXPECT_EQ(static_cast<std::uint32_t>(picture.imageId), names->FindId("mainbar_minimap"));
        EXPECT_TRUE(picture.index >= first && picture.index <= last) << picture.index;
        const auto source = images->GetRect({static_cast<std::uint32_t>(picture.imageId), static_cast<std::uint32_t>(picture.index)});
        EXPECT_GT(source.right, source.left) << "the set has the picture";
        EXPECT_NE(drawn->texture, nullptr);
        EXPECT_TRUE(drawn->sourceLeft == source.left && drawn->sourceTop == source.top && drawn->sourceRight == source.right &&
                    drawn->sourceBottom == source.bottom)
            << "its own picture of the atlas";
        const auto walk = [&](const auto& self, const Framework::UI::IControl::IComposite& composite) -> void {
            for (const Framework::UI::IControl::IComposite* child : composite.GetChildren()) {
                if (child == nullptr || child == marker || !child->GetState().visible)
                    continue;
                if (const std::optional<SPanelInstance> other = Driver::DrawnPanel(*child);
                    other.has_value() && std::max(other->clipLeft, drawn->clipLeft) < std::min(other->clipRight, drawn->clipRight) &&
                    std::max(other->clipTop, drawn->clipTop) < std::min(other->clipBottom, drawn->clipBottom)) {
                    EXPECT_LT(other->order, drawn->order) << child->GetName() << " drawn over the marker";
                }
                self(self, *child);
            }
        };
        walk(walk, *window.GetWindow()->GetComposite());
    }

    static constexpr std::int32_t kSelectWindow = Framework::UIHandler::Handler::Common::CharSelectWnd::kId;
    static constexpr std::int32_t kChannelWindow = Framework::UIHandler::Handler::Common::ChannelSelectWnd::kId;
};

TEST_F(GameWindowsTest, EnteringTheGameOpensThePermanentWindowsWithTheirControls)
{
    EnterTheGame();
    for (const Opened& window : EntryWindows()) {
        SCOPED_TRACE(window.id);
        Framework::UI::IUIHandler* handler = Driver::OpenWindow(window.id);
        ASSERT_NE(handler, nullptr);
        ASSERT_NE(handler->GetWindow(), nullptr) << "built from its layout";
        for (const std::string& control : window.controls)
            EXPECT_NE(Framework::UIHandler::Handler::FindComposite(*handler, control), nullptr) << control;
    }
    EXPECT_NE(Driver::OpenWindow(32), nullptr) << "the chat bubbles";
    // The bar's tool-tips are texts of the set's text table.
    const auto* bag = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Button>(*Driver::OpenWindow(7), "btn_inv");
    ASSERT_NE(bag, nullptr);
    EXPECT_THAT(bag->GetProperty().tooltip, testing::HasSubstr("Bag (I)"));

    // The layouts' pictures are images of the table.
    auto* images = Framework::DollStage::IImageTable::ms_pInstance;
    auto* names = Framework::DollStage::IImageTable::IImageString::ms_pInstance;
    ASSERT_NE(images, nullptr);
    ASSERT_NE(names, nullptr);
    for (const auto& [image, index] : {std::pair{"wnd", 0u}, std::pair{"btn", 1u}, std::pair{"bar", 1u},
                                       std::pair{"minimap", std::uint32_t{Road::Installation::kMap}}}) {
        const std::uint32_t id = names->FindId(image);
        EXPECT_NE(id, 0u) << image;
        const auto rect = images->GetRect({id, index});
        EXPECT_GT(rect.right, rect.left) << image;
    }
    ExpectNoReport();
}

TEST_F(GameWindowsTest, TheInventoryKeyShowsTheBagAndTheSystemMenuAsksBeforeLeaving)
{
    EnterTheGame();
    constexpr std::uint32_t kKeyI = 'I';
    constexpr std::int32_t kInventory = 8;
    ASSERT_EQ(Driver::OpenWindow(kInventory), nullptr);
    Driver::PressKey(kKeyI);
    road->Pass();
    Framework::UI::IUIHandler* bag = Driver::OpenWindow(kInventory);
    ASSERT_NE(bag, nullptr) << "the inventory key shows the bag";
    for (const char* control : {"slotbag", "suititem_0", "suititem_12", "tab_chang_bag", "lbl_money", "btn_exit", "btn_drop"})
        EXPECT_NE(Framework::UIHandler::Handler::FindComposite(*bag, control), nullptr) << control;
    Driver::PressKey(kKeyI);
    road->Pass();
    EXPECT_EQ(Driver::OpenWindow(kInventory), nullptr) << "and hides it again";

    // The keys of the character, skill, party, quest, help and big-map windows show them.
    for (const auto& [key, window] : {std::pair{'C', 15}, std::pair{'K', 14}, std::pair{'P', 3}, std::pair{'Q', 4},
                                      std::pair{'H', 21}, std::pair{'M', 29}}) {
        Driver::PressKey(static_cast<std::uint32_t>(key));
        road->Pass();
        EXPECT_NE(Driver::OpenWindow(window), nullptr) << key;
    }

    // Escape closes them one by one, then opens the system menu; its exit asks with the waiting box.
    constexpr std::uint32_t kEscape = 27;
    for (int press = 0; press < 10 && Driver::OpenWindow(Framework::UI::IUIHandler::IReference::kSystemWindow) == nullptr; ++press) {
        Driver::PressKey(kEscape);
        road->Pass();
    }
    for (std::int32_t window : {15, 14, 3, 4, 21, 29})
        EXPECT_EQ(Driver::OpenWindow(window), nullptr) << window;
    Framework::UI::IUIHandler* menu = Driver::OpenWindow(Framework::UI::IUIHandler::IReference::kSystemWindow);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Driver::Click(menu, "btn_exit"));
    ASSERT_TRUE(road->RunUntil([] { return Driver::OpenWindow(Framework::UIHandler::Handler::Common::MsgBoxWnd::kId) != nullptr; }));
    auto* box = dynamic_cast<Framework::UIHandler::Handler::Common::MsgBoxWnd*>(
        Driver::OpenWindow(Framework::UIHandler::Handler::Common::MsgBoxWnd::kId));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(road->RunUntil([box] { return box->IsOpen(); }));
    EXPECT_NE(box->GetWindow()->FindByName("processbar"), nullptr);
    // Its yes leaves at once: the game server hears the leave.
    ASSERT_TRUE(Driver::Click(box, "btn_yes"));
    EXPECT_TRUE(road->RunUntil([this] {
        const std::vector<std::uint32_t>& requests = road->game.Requests();
        return std::find(requests.begin(), requests.end(), 0x04000006u) != requests.end();
    }));
    ExpectNoReport();
}

// The game windows' tests run in a few suites side by side, each test entering the game anew:
// together they take long on a busy machine. The other windows and the party sheet:
class OtherWindowsTest : public GameWindowsTest {};

TEST_F(OtherWindowsTest, EveryOtherGameWindowBuildsFromItsLayoutWithoutAReport)
{
    EnterTheGame();
    // The NPC dialog, the party windows, quests, the item windows, tool-tip, player pop-up,
    // character pages, help, target, big map, game master's tool, system menu, servant, waiting
    // window, death, options, stall, skill reset, the guild's windows and the console: each made
    // as the window manager makes it (unless the scene opened it already), then taken down again.
    auto* factory = Framework::UI::IUIHandler::IFactory::ms_pInstance;
    ASSERT_NE(factory, nullptr);
    for (std::int32_t id : {1,  2,  3,  4,  8,  9,  10, 11, 12, 13, 14, 15, 21, 24, 27, 29, 33, 35,
                            36, 37, 38, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 54}) {
        SCOPED_TRACE(id);
        const bool open = Driver::OpenWindow(id) != nullptr;
        Framework::UI::IUIHandler* handler = open ? Driver::OpenWindow(id) : factory->Create(id);
        ASSERT_NE(handler, nullptr);
        EXPECT_NE(handler->GetWindow(), nullptr) << "built from its layout";
        for (int pass = 0; pass < 3; ++pass)
            road->Pass();
        if (!open)
            factory->Destroy(id);
    }
    ExpectNoReport();
}

// The party sheet's "form" asks for the new party's name in its box; the name typed there goes to
// the game server with the create request.
TEST_F(OtherWindowsTest, ThePartySheetFormsAPartyUnderTheNameTypedIntoItsBox)
{
    EnterTheGame();
    Driver::PressKey('P');
    road->Pass();
    Framework::UI::IUIHandler* sheet = Driver::OpenWindow(3);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(Driver::Click(sheet, "btn_partyunion"));
    ASSERT_TRUE(road->RunUntil([] { return Driver::OpenWindow(Framework::UIHandler::Handler::Common::MsgBoxWnd::kId) != nullptr; }));
    auto* box = dynamic_cast<Framework::UIHandler::Handler::Common::MsgBoxWnd*>(
        Driver::OpenWindow(Framework::UIHandler::Handler::Common::MsgBoxWnd::kId));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(road->RunUntil([box] { return box->IsOpen(); }));
    ASSERT_TRUE(Driver::Type(box, "edit_text", "Wanderers"));
    ASSERT_TRUE(Driver::Click(box, "btn_yes"));
    static constexpr std::uint32_t kCreateParty = 0x05100001;
    EXPECT_TRUE(road->RunUntil([this] {
        const std::vector<std::uint32_t>& requests = road->game.Requests();
        return std::find(requests.begin(), requests.end(), kCreateParty) != requests.end();
    }));
    ExpectNoReport();
}

// A rectangle of screen pixels: left, top, right, bottom.
struct Box {
    float left, top, right, bottom;
};

// Where the bag draws the panel's item: the box of its mesh's points, placed as the item drawer
// places a still item on a screen of the size.
Box PictureOf(const Framework::DollStage::Doll::CPanel& panel, float width, float height)
{
    SPanelItemInstance still = panel.GetItem()->instance;
    still.transform = Platform::MatrixIdentity();
    const Platform::Matrix place =
        ItemMeshDrawer::PlaceItem(still, panel.GetDesc().left, panel.GetDesc().top, width, height, {1.0f / width, 1.0f / height, 0.001f});
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    const auto* mesh = still.mesh;
    for (std::uint32_t part = 0; part < mesh->GetSubsetCount(); ++part)
        for (const auto& vertex : mesh->GetSubset(part)->vecVertex) {
            const Platform::Vector3 at = Platform::Vec3TransformCoord(
                {std::bit_cast<float>(vertex.values[0]), std::bit_cast<float>(vertex.values[1]), std::bit_cast<float>(vertex.values[2])}, place);
            const float x = (at.x + 1.0f) / 2.0f * width, y = (1.0f - at.y) / 2.0f * height;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    return box;
}

// The items' pictures and descriptions and the tool-tip's frame:
class ItemWindowsTest : public GameWindowsTest {};

// Every item of the item table, laid into the bag's grid: its cell draws its picture inside its
// cells and at least half as wide or high as they are, and its tool-tip is its type's template
// filled with its lines: its name, without a text the table lacks.
TEST_F(ItemWindowsTest, EveryItemOfTheSetShowsItsPictureAndItsDescriptionInTheBag)
{
    EnterTheGame();
    Driver::PressKey('I');
    road->Pass();
    Framework::UI::IUIHandler* bag = Driver::OpenWindow(8);
    ASSERT_NE(bag, nullptr);
    auto* grid = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::ItemSlot>(*bag, "slotbag");
    ASSERT_NE(grid, nullptr);
    auto* rows = Framework::Article::Item::IFlyweight::IContainer::ms_pInstance;
    auto* pool = Framework::Article::IItem::IFactory::ms_pInstance;
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(pool, nullptr);
    std::vector<Framework::Article::IItem*> items;
    std::vector<Framework::UI::Control::ItemSlotEntry> entries;
    for (const Framework::Article::Item::IFlyweight* row = rows->First(); row != nullptr; row = rows->Next()) {
        Framework::Article::ItemRecord record;
        record.wIndex = row->Get()->wIndex;
        record.byStackCount = row->Get()->stStock.bStack != 0 ? 2 : 0;
        record.bStackable = row->Get()->stStock.bStack;
        Framework::Article::IItem* item = pool->Create(1, nullptr);
        ASSERT_TRUE(item->Open(record)) << record.wIndex;
        items.push_back(item);
        entries.push_back({item, static_cast<std::int32_t>(entries.size()), 0});
    }
    EXPECT_EQ(items.size(), 7u) << "the two swords, the arrows, the potion, the whetstone, the temper stone and the coat";
    grid->SetItems(entries, false);
    for (int pass = 0; pass < 3; ++pass)
        road->Pass();

    for (const Framework::UI::Control::ItemSlotEntry& entry : entries) {
        const Framework::Article::Item::STOCK& row = *entry.item->GetRow();
        SCOPED_TRACE(row.strName.c_str());
        const auto* cell = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Item>(
            *bag, "slotbag_" + std::to_string(entry.column) + "_0");
        ASSERT_NE(cell, nullptr);
        for (const char* missing : {"Category Error", "Type Error"})
            EXPECT_THAT(cell->GetTooltip(), testing::Not(testing::HasSubstr(missing)));
        EXPECT_THAT(cell->GetTooltip(), testing::StartsWith("<center>"));
        EXPECT_THAT(cell->GetTooltip(), testing::HasSubstr(row.strName.c_str()));

        const Framework::DollStage::Doll::CPanel* panel = PanelOf(*cell->GetComposite());
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->GetItem(), nullptr) << "the item's model description, mesh and texture pack";
        const Box picture = PictureOf(*panel, 1024.0f, 768.0f);
        const Framework::UI::Rect& cells = cell->GetComposite()->GetState().rect;
        EXPECT_GE(picture.left, static_cast<float>(cells.left));
        EXPECT_GE(picture.top, static_cast<float>(cells.top));
        EXPECT_LE(picture.right, static_cast<float>(cells.right));
        EXPECT_LE(picture.bottom, static_cast<float>(cells.bottom));
        EXPECT_TRUE(2.0f * (picture.right - picture.left) >= static_cast<float>(cells.right - cells.left) ||
                    2.0f * (picture.bottom - picture.top) >= static_cast<float>(cells.bottom - cells.top))
            << picture.left << " " << picture.top << " " << picture.right << " " << picture.bottom;
    }
    grid->SetItems({}, false);
    for (Framework::Article::IItem* item : items)
        pool->Release(1, item);
    ExpectNoReport();
}

// The bag's places and cells:
class BagWindowsTest : public GameWindowsTest {};

// The bag: each worn place stands in its own frame under its name, and a sword drawn in a hand
// stays inside the hand's frame; each cell of the page has its frame; all of them lie whole inside
// the window's frame. A place keeps its frame after the pointer passed over it (its own picture
// is the pointer's tint, clear again), and a click anywhere on the window's background with an
// item held neither drops it nor walks; a click on a free cell lays it there.
TEST_F(BagWindowsTest, TheBagShowsItsPlacesAndCellsWholeAndKeepsAClickOnIt)
{
    EnterTheGame(true);
    Driver::PressKey('I');
    road->Pass();
    Framework::UI::IUIHandler* bag = Driver::OpenWindow(8);
    ASSERT_NE(bag, nullptr);
    const Framework::UI::Rect window = bag->GetWindow()->GetComposite()->GetState().rect;
    // The window's frame is two pixels wide.
    constexpr std::int32_t kRim = 2;
    const auto shownWhole = [&](const std::string& name) {
        const Framework::UI::IControl::IComposite* composite = Framework::UIHandler::Handler::FindComposite(*bag, name);
        ASSERT_NE(composite, nullptr) << name;
        EXPECT_TRUE(composite->GetState().visible) << name;
        const Framework::UI::Rect& rect = composite->GetState().rect;
        EXPECT_TRUE(rect.left >= window.left + kRim && rect.top >= window.top + kRim && rect.right <= window.right - kRim &&
                    rect.bottom <= window.bottom - kRim)
            << name << " at " << rect.left << "," << rect.top << "-" << rect.right << "," << rect.bottom;
    };
    const auto rectOf = [&](const std::string& name) {
        const Framework::UI::IControl::IComposite* composite = Framework::UIHandler::Handler::FindComposite(*bag, name);
        return composite != nullptr ? composite->GetState().rect : Framework::UI::Rect{};
    };

    const std::pair<int, const char*> places[] = {{0, "Ring"},   {1, "Ring"},  {2, "Ring"},   {3, "Ring"},   {4, "Hand"},  {5, "Hand"},
                                                  {8, "Head"},   {9, "Coat"}, {10, "Pants"}, {11, "Gloves"}, {12, "Boots"}};
    for (const auto& [number, name] : places) {
        const std::string place = "suititem_" + std::to_string(number);
        SCOPED_TRACE(place);
        shownWhole(place);
        shownWhole(place + "_frame");
        EXPECT_EQ(rectOf(place + "_frame"), rectOf(place));
        const auto* label = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Label>(*bag, place + "_name");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetTitle().text, name);
        const Framework::UI::Rect above = rectOf(place + "_name");
        EXPECT_EQ(above.bottom, rectOf(place).top) << "the name right above the frame";
        EXPECT_EQ(above.left, rectOf(place).left);
        EXPECT_EQ(above.right, rectOf(place).right);
    }
    for (int number : {6, 7}) {
        const auto* hidden = Framework::UIHandler::Handler::FindComposite(*bag, "suititem_" + std::to_string(number));
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(hidden->GetState().visible) << "the places that take nothing";
    }
    shownWhole("slotbag");
    EXPECT_EQ(rectOf("slotbag").bottom - rectOf("slotbag").top, 5 * 32) << "the bag's five rows";
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 10; ++column)
            shownWhole("slotbag_frame_" + std::to_string(column) + "_" + std::to_string(row));
    for (const char* control : {"tab_chang_weapon", "tab_chang_bag", "lbl_money", "btn_drop", "btn_exit"})
        shownWhole(control);

    // The sword as the bag shows it worn in a hand: its picture inside the hand's frame.
    auto* hand = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Item>(*bag, "suititem_4");
    ASSERT_NE(hand, nullptr);
    hand->SetItemIndex(SampleData::kItemSword, SampleData::kSwordCellsAcross, SampleData::kSwordCellsDown);
    for (int pass = 0; pass < 3; ++pass)
        road->Pass();
    const Framework::DollStage::Doll::CPanel* drawn = PanelOf(*hand->GetComposite());
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(drawn->GetItem(), nullptr);
    const Box sword = PictureOf(*drawn, 1024.0f, 768.0f);
    const Framework::UI::Rect hold = rectOf("suititem_4");
    EXPECT_TRUE(sword.left >= static_cast<float>(hold.left) && sword.top >= static_cast<float>(hold.top) &&
                sword.right <= static_cast<float>(hold.right) && sword.bottom <= static_cast<float>(hold.bottom))
        << sword.left << " " << sword.top << " " << sword.right << " " << sword.bottom;
    hand->SetItemIndex(0, 1, 1);

    // The pointer over the coat's place and away again: its own picture is clear, its frame shows.
    const Platform::WindowHandle screen = backend->Windows().begin()->first;
    const auto pointAt = [&](std::int32_t x, std::int32_t y) {
        backend->QueueInput(screen, Platform::WM_MOUSEMOVE, 0, Platform::MakeLParam(x, y));
        for (int pass = 0; pass < 3; ++pass)
            road->Pass();
    };
    const auto clickAt = [&](std::int32_t x, std::int32_t y) {
        pointAt(x, y);
        backend->QueueInput(screen, Platform::WM_LBUTTONDOWN, Platform::MK_LBUTTON, Platform::MakeLParam(x, y));
        backend->QueueInput(screen, Platform::WM_LBUTTONUP, 0, Platform::MakeLParam(x, y));
        for (int pass = 0; pass < 10; ++pass)
            road->Pass();
    };
    const Framework::UI::Rect coat = rectOf("suititem_9");
    pointAt((coat.left + coat.right) / 2, (coat.top + coat.bottom) / 2);
    pointAt(window.left - 40, window.top + 40);
    const Framework::DollStage::Doll::CPanel* tint = PanelOf(*Framework::UIHandler::Handler::FindComposite(*bag, "suititem_9"));
    const Framework::DollStage::Doll::CPanel* frame = PanelOf(*Framework::UIHandler::Handler::FindComposite(*bag, "suititem_9_frame"));
    ASSERT_NE(tint, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(tint->GetDesc().color & 0xFF000000u, 0u) << "the tint is clear";
    EXPECT_NE(frame->GetDesc().imageId, 0);
    EXPECT_EQ(frame->GetDesc().color, 0u) << "the frame drawn as its picture is";

    // The sword held: clicks on the window's background, below the bag's last row and beside the
    // places, keep it held and send nothing; a click on a free cell lays it there.
    auto* inventory = Framework::GameHandler::IInven::IUIHandler::ms_pInstance;
    ASSERT_NE(inventory, nullptr);
    inventory->CQPick_Inven({0, 0, 0});
    ASSERT_TRUE(road->RunUntil([inventory] { return inventory->GetCursorItem() != nullptr; }));
    ASSERT_EQ(inventory->GetCursorItem()->GetIndex(), SampleData::kItemSword);
    const std::size_t requests = road->game.Requests().size();
    const Framework::UI::Rect cells = rectOf("slotbag");
    for (const auto& [x, y] : {std::pair{(cells.left + cells.right) / 2, cells.bottom + 4}, std::pair{window.left + 4, window.bottom - 5},
                               std::pair{(window.left + window.right) / 2, cells.top - 3}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        clickAt(x, y);
        ASSERT_NE(inventory->GetCursorItem(), nullptr) << "still held";
        EXPECT_EQ(road->game.Requests().size(), requests) << "nothing sent";
    }
    clickAt(cells.left + 5 * 32 + 16, cells.top + 32 + 16);
    ASSERT_TRUE(road->RunUntil([inventory] { return inventory->GetCursorItem() == nullptr; }));
    auto* reference = Framework::GameHandler::IInven::IReference::ms_pInstance;
    ASSERT_NE(reference, nullptr);
    const Framework::Article::IItem* laid = reference->GetBagItem({0, 5, 0});
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid->GetIndex(), SampleData::kItemSword);
    EXPECT_EQ(std::count(road->game.Requests().begin(), road->game.Requests().end(), ITEMPACKETS::CQDrop_Item), 0);
    ExpectNoReport();
}

// The tool-tip's nine frame parts tile its box without a gap or an overlap, each showing its own
// piece of the frame, and the text box's lines lie inside the frame, for a short text and for an
// item's description of many lines.
TEST_F(ItemWindowsTest, TheToolTipDrawsOneFrameAroundItsText)
{
    EnterTheGame();
    auto* factory = Framework::UI::IUIHandler::IFactory::ms_pInstance;
    ASSERT_NE(factory, nullptr);
    using Framework::UIHandler::Handler::Common::ToolTipWnd;
    const char* const parts[] = {"pan_top_left",     "pan_top_center",    "pan_top_right",     "pan_middle_left",  "pan_middle_center",
                                 "pan_middle_right", "pan_bottom_left",   "pan_bottom_center", "pan_bottom_right"};
    for (const std::string& text : {std::string("Bag (I)"),
                                   std::string("<center><font=3><color=ffffff>Plain Sword</font></color>\\<color=b8c0d0>Sword</color>\\One hand\\"
                                               "Damage 4 - 7\\Classes <set=65>Warden\\ <set=65>Ranger\\\\A plain iron blade, longer than the least box.")}) {
        SCOPED_TRACE(text);
        auto* tip = dynamic_cast<ToolTipWnd*>(factory->Create(ToolTipWnd::kId));
        ASSERT_NE(tip, nullptr);
        ASSERT_NE(tip->GetWindow(), nullptr);
        tip->SetText(text);
        for (int pass = 0; pass < 3; ++pass)
            road->Pass();

        std::vector<Framework::UI::Rect> pieces;
        std::vector<std::int32_t> pictures;
        Box frame{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const char* name : parts) {
            const auto* panel = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Panel>(*tip, name);
            ASSERT_NE(panel, nullptr) << name;
            const Framework::UI::Rect rect = panel->GetComposite()->GetState().rect;
            pieces.push_back(rect);
            pictures.push_back(panel->GetImage().index);
            frame = {std::min(frame.left, static_cast<float>(rect.left)), std::min(frame.top, static_cast<float>(rect.top)),
                     std::max(frame.right, static_cast<float>(rect.right)), std::max(frame.bottom, static_cast<float>(rect.bottom))};
        }
        const Framework::UI::Rect window = tip->GetWindow()->GetState().rect;
        EXPECT_EQ(frame.right - frame.left, static_cast<float>(window.right - window.left));
        EXPECT_EQ(frame.bottom - frame.top, static_cast<float>(window.bottom - window.top));
        std::int64_t area = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            area += std::int64_t{pieces[i].right - pieces[i].left} * (pieces[i].bottom - pieces[i].top);
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(pieces[i].left < pieces[j].right && pieces[j].left < pieces[i].right && pieces[i].top < pieces[j].bottom &&
                             pieces[j].top < pieces[i].bottom)
                    << parts[i] << " overlaps " << parts[j];
        }
        EXPECT_EQ(area, static_cast<std::int64_t>((frame.right - frame.left) * (frame.bottom - frame.top))) << "no gap between the parts";
        EXPECT_EQ(std::set<std::int32_t>(pictures.begin(), pictures.end()).size(), pictures.size()) << "nine pieces of one frame";

        const auto* box = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::TextBox>(*tip, "textbox");
        ASSERT_NE(box, nullptr);
        const Framework::DollStage::Doll::CPanel* drawn = PanelOf(*box->GetComposite());
        ASSERT_NE(drawn, nullptr);
        ASSERT_FALSE(drawn->GetTexts().empty());
        const Framework::UI::Rect& inside = box->GetComposite()->GetState().rect;
        const std::int32_t bottomRow = pieces[6].top;
        for (const PanelTextLine& line : drawn->GetTexts())
            EXPECT_LE(inside.top + line.y + ToolTipWnd::kLineHeight, bottomRow) << line.text;
        factory->Destroy(ToolTipWnd::kId);
    }
    ExpectNoReport();
}

// The pointer on each of the bar's buttons shows the button's tool-tip whole on the screen, its
// text drawn, in front of every window; on the bag's button it stays in front while the keys open
// more windows (away from the pointer, which keeps the tip).
// Apart from the other game windows' tests, which take long enough together.
class BarToolTipTest : public GameWindowsTest {};

TEST_F(BarToolTipTest, TheBarsToolTipsShowWholeInFrontOfEveryWindow)
{
    EnterTheGame();
    using Framework::UI::IControl;
    using Framework::UIHandler::Handler::FindComposite;
    using Framework::UIHandler::Handler::Common::ToolTipWnd;
    Framework::UI::IUIHandler* bar = Driver::OpenWindow(7);
    ASSERT_NE(bar, nullptr);
    const Platform::WindowHandle screenWindow = backend->Windows().begin()->first;
    const Platform::Rect screen = backend->Windows().begin()->second.client;
    const auto visit = [](const IControl::IComposite& root, const std::function<void(const IControl::IComposite&)>& each) {
        const auto walk = [&](const auto& self, const IControl::IComposite& composite) -> void {
            each(composite);
            for (const IControl::IComposite* child : composite.GetChildren())
                if (child != nullptr && child->GetState().visible)
                    self(self, *child);
        };
        walk(walk, root);
    };
    // The text the tip's panels draw, one piece after the other.
    const auto tipText = [&] {
        std::string text;
        Framework::UI::IUIHandler* tip = Driver::OpenWindow(ToolTipWnd::kId);
        if (tip != nullptr && tip->GetWindow() != nullptr)
            visit(*tip->GetWindow()->GetComposite(), [&](const IControl::IComposite& composite) {
                if (const auto* panel = PanelOf(composite))
                    for (const PanelTextLine& line : panel->GetTexts())
                        text += line.text;
            });
        return text;
    };
    // The tip shows whole on the screen and every other window is drawn behind it.
    const auto expectTipInFront = [&](const std::string& when) {
        SCOPED_TRACE(when);
        Framework::UI::IUIHandler* tip = Driver::OpenWindow(ToolTipWnd::kId);
        ASSERT_TRUE(tip != nullptr && tip->GetWindow() != nullptr);
        const IControl::IComposite& tipRoot = *tip->GetWindow()->GetComposite();
        const Framework::UI::Rect box = tipRoot.GetState().rect;
        EXPECT_TRUE(box.left >= screen.left && box.top >= screen.top && box.right <= screen.right && box.bottom <= screen.bottom)
            << "the tip inside the screen: " << box.left << "," << box.top << " " << box.right << "," << box.bottom;
        std::vector<SPanelInstance> tipDrawn;
        visit(tipRoot, [&](const IControl::IComposite& composite) {
            if (std::optional<SPanelInstance> drawn = Driver::DrawnPanel(composite))
                tipDrawn.push_back(*drawn);
        });
        ASSERT_FALSE(tipDrawn.empty()) << "the tip is drawn";
        const std::uint32_t lowest =
            std::min_element(tipDrawn.begin(), tipDrawn.end(), [](const auto& a, const auto& b) { return a.order < b.order; })->order;
        Framework::UI::IWindow::IReference* windows = Framework::UI::IWindow::IReference::ms_pInstance;
        ASSERT_NE(windows, nullptr);
        for (Framework::UI::IWindow* window = windows->First(); window != nullptr; window = windows->Next()) {
            const IControl::IComposite* root = window->GetComposite();
            if (root == nullptr || root == &tipRoot || !root->GetState().visible)
                continue;
            visit(*root, [&](const IControl::IComposite& composite) {
                if (const std::optional<SPanelInstance> other = Driver::DrawnPanel(composite)) {
                    EXPECT_LT(other->order, lowest) << window->GetDesc().name << " " << composite.GetName() << " drawn in front of the tip";
                }
            });
        }
    };
    const auto pointAt = [&](const IControl::IComposite& composite) {
        const Framework::UI::Rect& clip = composite.GetState().clip;
        backend->QueueInput(screenWindow, Platform::WM_MOUSEMOVE, 0, Platform::MakeLParam((clip.left + clip.right) / 2, (clip.top + clip.bottom) / 2));
    };
    const IControl::IComposite* away = FindComposite(*bar, "pan_pcname");
    ASSERT_NE(away, nullptr);
    for (const char* name : {"btn_char", "btn_quest", "btn_inv", "btn_party", "btn_cam", "btn_system", "btn_help", "btn_run"}) {
        SCOPED_TRACE(name);
        const auto* button = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Button>(*bar, name);
        ASSERT_NE(button, nullptr);
        std::string text;  // the tool-tip without its markup
        bool markup = false;
        for (const char c : button->GetProperty().tooltip) {
            markup = c == '<' ? true : c == '>' ? false : markup;
            if (!markup && c != '>')
                text += c;
        }
        ASSERT_FALSE(text.empty());
        pointAt(*away);
        ASSERT_TRUE(road->RunUntil([&] { return tipText().find(text) == std::string::npos; })) << "the last tip gone";
        pointAt(*button->GetComposite());
        ASSERT_TRUE(road->RunUntil([&] { return tipText().find(text) != std::string::npos; }, 50)) << text << " drawn: " << tipText();
        expectTipInFront("over the bar");
    }
    // The bag's tip stays in front of the windows the keys open while it shows.
    const auto* bag = FindComposite(*bar, "btn_inv");
    pointAt(*away);
    pointAt(*bag);
    ASSERT_TRUE(road->RunUntil([&] { return tipText().find("Bag (I)") != std::string::npos; }, 50)) << tipText();
    for (const char key : {'C', 'H'}) {
        Driver::PressKey(static_cast<std::uint32_t>(key));
        for (int pass = 0; pass < 3; ++pass)
            road->Pass();
        ASSERT_NE(tipText().find("Bag (I)"), std::string::npos) << key;
        expectTipInFront(std::string("after the key ") + key);
    }
    ExpectNoReport();
}

// The maps and the options:
class MapAndOptionsTest : public GameWindowsTest {};

// The minimap's picture fills its round frame around the player standing in its middle, with the
// start map all round; the map's name and the player's position read on plates of their own, the
// position under a caption that says what it is. The big map shows the whole map where nothing
// but the world lies under it, its arrow on the player and a marker on the NPC, and its buttons
// make the map fainter and bolder; it closes by its button.
TEST_F(MapAndOptionsTest, TheMapsShowTheMapAroundThePlayerWithItsMarkers)
{
    EnterTheGame();
    using Framework::UI::Rect;
    using Framework::UIHandler::Handler::FindComposite;
    const auto inside = [](const Rect& inner, const Rect& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
    };
    const auto rectOf = [](Framework::UI::IUIHandler& window, const char* name) {
        const Framework::UI::IControl::IComposite* composite = FindComposite(window, name);
        return composite != nullptr ? composite->GetState().rect : Rect{};
    };
    const auto drawn = [](Framework::UI::IUIHandler& window, const char* name) {
        std::string text;
        const Framework::UI::IControl::IComposite* composite = FindComposite(window, name);
        if (const auto* panel = composite != nullptr ? PanelOf(*composite) : nullptr)
            for (const PanelTextLine& line : panel->GetTexts())
                text += line.text;
        return text;
    };
    // The visible picture panels of the window, but for the named one and those under it.
    const auto plates = [](Framework::UI::IUIHandler& window, const std::string& except) {
        std::vector<std::pair<std::string, Rect>> found;
        const auto walk = [&](const auto& self, const Framework::UI::IControl::IComposite& composite) -> void {
            for (const Framework::UI::IControl::IComposite* child : composite.GetChildren()) {
                if (child == nullptr || !child->GetState().visible || child->GetName() == except)
                    continue;
                if (const auto* panel = dynamic_cast<const Framework::UI::Control::Panel*>(child->GetControl());
                    panel != nullptr && panel->GetImage().imageId != 0)
                    found.emplace_back(child->GetName(), child->GetState().rect);
                self(self, *child);
            }
        };
        walk(walk, *window.GetWindow()->GetComposite());
        return found;
    };
    constexpr std::int32_t kColumn = SampleData::kStartColumn, kRow = SampleData::kStartRow;

    Framework::UI::IUIHandler* minimap = Driver::OpenWindow(28);
    ASSERT_NE(minimap, nullptr);
    const Rect frame = rectOf(*minimap, "pan_minimap");
    const Rect map = rectOf(*minimap, "pan_map");
    EXPECT_TRUE(inside(frame, map)) << "the map picture fills the frame";
    EXPECT_EQ(map.left + kRow, (frame.left + frame.right) / 2) << "the player stands in the middle";
    EXPECT_EQ(map.top + kColumn, (frame.top + frame.bottom) / 2) << "the player stands in the middle";
    const std::int32_t half = (frame.right - frame.left) / 2;
    for (const std::int32_t at : {kColumn, kRow})
        EXPECT_TRUE(at >= half && at + half <= static_cast<std::int32_t>(SampleData::kStartMapSize)) << "the start map all round the minimap";
    for (const char* label : {"lbl_mapName", "lbl_position"}) {
        const Rect text = rectOf(*minimap, label);
        const auto all = plates(*minimap, label);
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& plate) { return inside(text, plate.second); }))
            << label << " lies on a plate of its own";
    }
    EXPECT_EQ(drawn(*minimap, "lbl_mapName"), SampleData::kStartMapName);
    EXPECT_EQ(drawn(*minimap, "lbl_position"), std::to_string(kColumn) + " : " + std::to_string(kRow));
    EXPECT_EQ(drawn(*minimap, "lbl_place"), "Position") << "the figures read as the player's position";
    constexpr std::int32_t kNpcPictures[2] = {SampleData::kNpcMarkers, SampleData::kNpcMarkers + SampleData::kNpcMarkerKinds - 1};
    ExpectMarkerDrawn(*minimap, "pan_npc_0", SampleData::kNpcColumn, SampleData::kNpcRow, kNpcPictures[0], kNpcPictures[1]);

    ASSERT_TRUE(Driver::Click(minimap, "btn_bigmap_show"));
    ASSERT_TRUE(road->RunUntil([] { return Driver::OpenWindow(29) != nullptr; }));
    for (int pass = 0; pass < 5; ++pass)
        road->Pass();
    Framework::UI::IUIHandler* bigmap = Driver::OpenWindow(29);
    const Rect whole = rectOf(*bigmap, "pan_map");
    EXPECT_EQ(whole.right - whole.left, 512);
    EXPECT_EQ(whole.bottom - whole.top, 512);
    for (const auto& [name, rect] : plates(*bigmap, "pan_map"))
        EXPECT_FALSE(std::max(rect.left, whole.left) < std::min(rect.right, whole.right) &&
                     std::max(rect.top, whole.top) < std::min(rect.bottom, whole.bottom))
            << name << " lies under the map";
    const Rect arrow = rectOf(*bigmap, "pan_pointArrow");
    EXPECT_TRUE(inside(arrow, whole));
    EXPECT_EQ((arrow.left + arrow.right) / 2, whole.left + kRow) << "the arrow on the player";
    const Framework::UI::IControl::IComposite* npc = FindComposite(*bigmap, "pan_npc_0");
    ASSERT_NE(npc, nullptr) << "the NPC is marked";
    EXPECT_TRUE(npc->GetState().visible);
    EXPECT_TRUE(inside(npc->GetState().rect, whole));
    EXPECT_EQ(npc->GetState().rect.left + 5, whole.left + SampleData::kNpcRow) << "the marker on the NPC";
    EXPECT_EQ(npc->GetState().rect.top + 5, whole.top + SampleData::kNpcColumn) << "the marker on the NPC";
    ExpectMarkerDrawn(*bigmap, "pan_npc_0", SampleData::kNpcColumn, SampleData::kNpcRow, kNpcPictures[0], kNpcPictures[1]);
    // The title bar and the map fill the window's rows: no strip of the world shows between them.
    const Rect window = bigmap->GetWindow()->GetComposite()->GetState().rect;
    const auto pictures = plates(*bigmap, "");
    for (std::int32_t row = window.top; row < window.bottom; ++row) {
        std::int32_t covered = window.left;
        for (bool grew = true; grew && covered < window.right;) {
            grew = false;
            for (const auto& [name, rect] : pictures)
                if (rect.top <= row && row < rect.bottom && rect.left <= covered && covered < rect.right) {
                    covered = rect.right;
                    grew = true;
                }
        }
        EXPECT_GE(covered, window.right) << "the window's row " << row - window.top << " shows the world from " << covered - window.left;
        if (covered < window.right)
            break;
    }
    // The creatures a game master asks for are marked where they stand: a monster and a player.
    auto* units = Framework::GameHandler::IMinimap::IUIHandler::ms_pInstance;
    ASSERT_NE(units, nullptr);
    constexpr std::uint16_t kWireUnit = 128;
    constexpr std::int32_t kMonster[2] = {SampleData::kStartColumn + 40, SampleData::kStartRow - 60};
    constexpr std::int32_t kPlayer[2] = {SampleData::kStartColumn - 12, SampleData::kStartRow + 20};
    units->AddBigmapUnit(Framework::GameHandler::IMinimap::kMonsterUnit, kMonster[0] * kWireUnit, kMonster[1] * kWireUnit);
    units->AddBigmapUnit(Framework::GameHandler::IMinimap::kPCUnit, kPlayer[0] * kWireUnit, kPlayer[1] * kWireUnit);
    ASSERT_TRUE(road->RunUntil([bigmap] { return FindComposite(*bigmap, "con_creature_1") != nullptr; }));
    road->Pass();
    ExpectMarkerDrawn(*bigmap, "con_creature_0", kMonster[0], kMonster[1], SampleData::kCreatureMarkers, SampleData::kCreatureMarkers);
    ExpectMarkerDrawn(*bigmap, "con_creature_1", kPlayer[0], kPlayer[1], SampleData::kCreatureMarkers + 1, SampleData::kCreatureMarkers + 1);

    const auto* picture = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Panel>(*bigmap, "pan_map");
    ASSERT_NE(picture, nullptr);
    const auto alpha = [picture] { return picture->GetImage().color >> 24; };
    const std::uint32_t before = alpha();
    ASSERT_TRUE(Driver::Click(bigmap, "btn_minus"));
    road->Pass();
    EXPECT_EQ(alpha(), before - 20) << "fainter";
    ExpectMarkerDrawn(*bigmap, "pan_npc_0", SampleData::kNpcColumn, SampleData::kNpcRow, kNpcPictures[0], kNpcPictures[1]);
    ASSERT_TRUE(Driver::Click(bigmap, "btn_plus"));
    road->Pass();
    EXPECT_EQ(alpha(), before) << "bolder";
    ASSERT_TRUE(Driver::Click(bigmap, "btn_close"));
    EXPECT_TRUE(road->RunUntil([] { return Driver::OpenWindow(29) == nullptr || !Driver::OpenWindow(29)->GetWindow()->GetComposite()->GetState().visible; }));
    ExpectNoReport();
}

// Each radio group of the options ("pan_<group>_<n>") stands under a label of its own
// ("lbl_<group>"), which draws its text just above the group's first choice.
TEST_F(MapAndOptionsTest, EveryOptionGroupHasALabelAboveIt)
{
    EnterTheGame();
    auto* factory = Framework::UI::IUIHandler::IFactory::ms_pInstance;
    ASSERT_NE(factory, nullptr);
    Framework::UI::IUIHandler* options = factory->Create(40);
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->GetWindow(), nullptr);
    std::set<std::string> groups;
    const auto walk = [&](const auto& self, const Framework::UI::IControl::IComposite& composite) -> void {
        for (const Framework::UI::IControl::IComposite* child : composite.GetChildren()) {
            if (child == nullptr)
                continue;
            const std::string& name = child->GetName();
            const std::size_t last = name.rfind('_');
            if (name.starts_with("pan_") && last != std::string::npos && last > 4 && last + 1 < name.size() &&
                std::all_of(name.begin() + static_cast<std::ptrdiff_t>(last + 1), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                groups.insert(name.substr(4, last - 4));
            self(self, *child);
        }
    };
    walk(walk, *options->GetWindow()->GetComposite());
    ASSERT_TRUE(Driver::Click(options, "btn_game")) << "the page of the groups";
    for (int pass = 0; pass < 3; ++pass)
        road->Pass();
    EXPECT_EQ(groups, (std::set<std::string>{"control", "trace"}));
    for (const std::string& group : groups) {
        SCOPED_TRACE(group);
        const auto* label = Framework::UIHandler::Handler::FindComposite(*options, "lbl_" + group);
        const auto* first = Framework::UIHandler::Handler::FindComposite(*options, "pan_" + group + "_0");
        ASSERT_NE(label, nullptr) << "the group has a label";
        ASSERT_NE(first, nullptr);
        const auto* panel = PanelOf(*label);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->GetTexts().empty()) << "the label draws its text";
        const Framework::UI::Rect above = label->GetDesc().rect, choice = first->GetDesc().rect;
        EXPECT_LE(above.bottom, choice.top);
        EXPECT_GE(above.bottom, choice.top - 8) << "just above the choices";
        EXPECT_LE(above.left, choice.left);
    }
    factory->Destroy(40);
    ExpectNoReport();
}

} // namespace
