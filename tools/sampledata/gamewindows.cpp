// The set's game windows: the layouts of every window the game scene and its handlers open, with
// the names and kinds each handler looks for, drawn with the pictures of the image table
// (uiimages.cpp); and the layouts of the question boxes. The windows that stay where their layout
// puts them cling to the screen's edges and fit an 800 x 600 screen; those the window manager
// places (at remembered places or in the middle) are laid out from the top left.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "layouttext.h"
#include "sampledata.h"

namespace SampleData {

namespace {
// Inside a name of their own: the set's files are built as one unit.
namespace GameLayouts {

// The vertical scroll bar "<owner>_scroll" of a text view, tree or list of the height, at its right
// (from the top of what it lies in).
void AddScroll(LayoutText& layout, const std::string& owner, int x, int height, bool endButton = false, int top = 0)
{
    const std::string name = owner + "_scroll";
    layout.Open("vscroll", name, x, top, 16, height, "maxvalue 0 buttontick 1")
        .Add("button", name + "_upbtn", 0, 0, 16, 16, LayoutText::Looks("btn"))
        .Add("button", name + "_downbtn", 0, height - (endButton ? 32 : 16), 16, 16, LayoutText::Looks("btn"))
        .Add("panel", name + "_bar", 0, 16, 16, 24, "moveable true intersect true " + LayoutText::Picture("btn", 1));
    if (endButton)
        layout.Add("button", name + "_endbtn", 0, height - 16, 16, 16, LayoutText::Looks("btn"));
    layout.Close();
}

// The heads-up bar along the bottom: name, class and level, hit points, mana and experience, six
// skill slots, three belt cells and the buttons of the other windows.
std::string MainToolBar(Captions& captions)
{
    LayoutText bar(captions, "maintoolbar", -400, -92, 400, 0, "center bottom", LayoutText::kUnderWindows);
    bar.Back(800, 92)
        .Add("panel", "pan_pcname", 10, 8, 130, 16, LayoutText::Title())
        .Add("panel", "pan_class", 144, 6, 20, 20, LayoutText::Picture("cls", 80))
        .Add("panel", "pan_pclevel", 168, 8, 60, 16, LayoutText::Title());
    const char* const bars[] = {"hp", "mp"};
    for (int i = 0; i < 2; ++i) {
        bar.Add("label", std::string("lbl_") + bars[i], 10, 29 + i * 26, 200, 16)
            .Add("processbar", bars[i], 10, 46 + i * 26, 200, 8, "maxsize 200 " + LayoutText::Picture("bar", 1 + i));
    }
    bar.Add("label", "lbl_exp", 690, 75, 100, 16)
        .Add("processbar", "exp", 230, 82, 450, 6, "maxsize 450 " + LayoutText::Picture("bar", 3));
    bar.Button("btn_slot_up", 224, 28, 16, 18, "")
        .Button("btn_slot_down", 224, 50, 16, 18, "");
    // Each skill slot over a cell of its own, so that an empty one shows where a skill goes (the
    // slot draws its frame only round a skill).
    for (int i = 0; i < 6; ++i) {
        const std::string slot = "slot_" + std::to_string(i);
        bar.Add("panel", "pan_" + slot, 244 + i * 40, 28, 36, 36, "intersect false " + LayoutText::Picture("slot", 1))
            .Open("quickslot", slot, 244 + i * 40, 28, 36, 36)
            .Add("panel", slot + "_skill", 2, 2, 32, 32)
            .Add("panel", slot + "_cool", 2, 2, 32, 32)
            .Add("panel", slot + "_grd", 0, 0, 36, 36, LayoutText::Picture("skill_line", 100))
            .Close();
    }
    // The belt's three places, named above them, each with the count of its item below it.
    bar.Caption("lbl_belt", 496, 8, 116, "Belt", "align center");
    for (int i = 0; i < 3; ++i) {
        const std::string cell = "item" + std::to_string(i);
        bar.ItemCell(cell, 496 + i * 40, 28, 36, 36, "cellsize 36 36").Add("label", "lbl_" + cell, 496 + i * 40, 64, 36, 16);
    }
    const char* const buttons[][2] = {{"btn_char", "Char"}, {"btn_inv", "Bag"},    {"btn_quest", "Quest"},
                                      {"btn_party", "Party"}, {"btn_system", "Menu"}, {"btn_help", "Help"},
                                      {"btn_run", "Run"},     {"btn_cam", "View"},    {"btn_pcstore", "Stall"}};
    for (std::size_t i = 0; i < std::size(buttons); ++i)
        bar.Button(buttons[i][0], 624 + static_cast<int>(i % 3) * 56, 6 + static_cast<int>(i / 3) * 22, 54, 20, buttons[i][1]);
    return bar.Text();
}

// The chat above the heads-up bar: the channel tabs, the text view and the hidden input line.
std::string ChatWindow(Captions& captions)
{
    LayoutText chat(captions, "chat", 0, -300, 360, -96, "left bottom", LayoutText::kUnderWindows);
    const char* const tabs[][2] = {{"btn_normal", "All"}, {"btn_party", "Party"}, {"btn_guild", "Guild"},
                                   {"btn_guildmember", "Officer"}, {"btn_pcstore", "Stall"}};
    for (int i = 0; i < 5; ++i)
        chat.Button(tabs[i][0], i * 62, 0, 60, 18, tabs[i][1]);
    chat.Button("btn_resize", 338, 0, 20, 18, "");
    chat.Open("textbox", "textview", 0, 20, 360, 156, "chattype 1 lineheight 16 margin 4 4 " + LayoutText::Picture("wnd", 0));
    AddScroll(chat, "textview", 344, 156, true);
    chat.Close()
        .Group("pan_text", 0, 180, 360, 22, "visible false " + LayoutText::Picture("wnd", 0))
        .Add("edit", "edit_text", 4, 3, 352, 16, "maxlength 255 color ffffffff")
        .Close();
    return chat.Text();
}

// One speech bubble.
std::string ChatBubble(Captions& captions)
{
    LayoutText bubble(captions, "bubble", 0, 0, 160, 48, "left top", LayoutText::kUnderWindows);
    bubble.Add("panel", "pan_middle", 0, 0, 160, 48, LayoutText::Picture("wnd", 0))
        // Lines of the handler's 16 pixels from the box's corner: the handler sizes the box to its text.
        .Add("textbox", "textbox", 4, 4, 152, 40, "margin 0 0 lineheight 16 color ffffffff");
    return bubble.Text();
}

// The row of status icons at the top left.
std::string StatusWindow(Captions& captions)
{
    LayoutText status(captions, "status", 4, 4, 472, 20, "left top", LayoutText::kUnderWindows);
    for (int i = 0; i < 39; ++i)
        status.Add("panel", "pan_status_" + std::to_string(i), i * 12, 0, 12, 12, "visible false " + LayoutText::Picture("icon", 0));
    return status.Text();
}

// The party markers of a map, hidden, and on the minimap their edge indicators.
void AddPartyMarkers(LayoutText& layout, bool indicators)
{
    const int size = static_cast<int>(kMapMarkerSize);
    for (int i = 0; i < 6; ++i)
        layout.Add("panel", "pan_party_" + std::to_string(i), 0, 0, size, size,
                   "visible false " + LayoutText::Picture("mainbar_minimap", kPartyMarker));
    if (indicators)
        for (int i = 0; i < 6; ++i)
            layout.Add("panel", "pan_partyindicate_" + std::to_string(i), 0, 0, 12, 10,
                       "visible false " + LayoutText::Picture("mainbar_minimap", kPartyIndicator));
}

// The minimap at the top right: the map name, the map scrolled on dark ground under a round frame
// with the player's arrow in the middle, the place, the day's clock strip and the fold and big-map
// buttons. The name and the place lie on dark plates, so that they read on any sky.
std::string MinimapWindow(Captions& captions)
{
    LayoutText minimap(captions, "minimap", -184, 4, -4, 240, "right top", LayoutText::kUnderWindows);
    minimap.Add("panel", "pan_nameplate", 4, 0, 148, 16, "intersect false " + LayoutText::Picture("wnd", 0))
        .Caption("lbl_mapName", 10, 0, 140, "")
        .Button("btn_minimap_hide", 156, 0, 20, 16, "-")
        .Button("btn_minimap_show", 156, 0, 20, 16, "+", "visible false")
        .Open("panel", "pan_minimap", 10, 18, 160, 160, "border true " + LayoutText::Picture("wnd", 1))
        .Open("panel", "pan_map", 0, 0, 512, 512, "border true " + LayoutText::Picture("minimap", kStartMap));
    AddPartyMarkers(minimap, true);
    minimap.Close()
        .Add("panel", "pan_minimap_bg", 0, 0, 160, 160, LayoutText::Picture("mainbar_minimap", 110))
        .Add("panel", "pan_pointArrow", 73, 70, 14, 21, LayoutText::Picture("arrow", 0))
        .Close()
        .Add("panel", "pan_placeplate", 4, 180, 126, 16, "intersect false " + LayoutText::Picture("wnd", 0))
        .Caption("lbl_place", 10, 180, 50, "Position")
        .Caption("lbl_position", 62, 180, 66, "")
        .Button("btn_bigmap_show", 134, 180, 36, 16, "Map")
        .Button("btn_bigmap_hide", 134, 180, 36, 16, "Map", "visible false")
        .Open("panel", "pan_clock", 10, 200, 160, 34, "border true " + LayoutText::Picture("bar", 0))
        .Add("panel", "pan_timebar1", 0, 0, 512, 34, LayoutText::Picture("timebar", 0))
        .Add("panel", "pan_timebar2", 512, 0, 512, 34, LayoutText::Picture("timebar", 0))
        .Add("panel", "pan_time_sun", 0, 0, 42, 34, LayoutText::Picture("timebar", 1))
        .Add("panel", "pan_time_moon", 0, 0, 36, 34, "visible false " + LayoutText::Picture("timebar", 2))
        .Close();
    return minimap.Text();
}

// The big map: a title bar with the map's round sign (its frame picture, as on the minimap), its
// name and the buttons that make the map fainter and bolder and close it; right under it the
// whole current map, edged by its border, with the arrow and the party. The bar and the map fill
// the window: nothing lies under the map but the world, which shows through it as it fades, and
// no strip of the world shows between them.
std::string BigMapWindow(Captions& captions)
{
    LayoutText map(captions, "bigmap", 0, 0, 512, 540);
    map.Add("panel", "pan_back", 0, 0, 512, 28, "intersect false " + LayoutText::Picture("wnd", 1))
        .Add("panel", "pan_map_bg", 8, 4, 20, 20, LayoutText::Picture("mainbar_minimap", 110))
        .Caption("lbl_mapName", 34, 6, 280, "")
        .Button("btn_minus", 412, 5, 24, 18, "-", "tooltip Fainter")
        .Button("btn_plus", 440, 5, 24, 18, "+", "tooltip Bolder")
        .Button("btn_close", 472, 5, 30, 18, "X")
        .Open("panel", "pan_map", 0, 28, 512, 512, "border true " + LayoutText::Picture("minimap", kStartMap))
        .Add("panel", "pan_pointArrow", 0, 0, 14, 21, LayoutText::Picture("arrow", 0));
    AddPartyMarkers(map, false);
    map.Close();
    return map.Text();
}

// The current target's name and health, and the player pop-up's open and close buttons. The game
// shows the window from its start, with or without a target: no frame lies behind, so that without
// a target (no name, an empty bar) nothing shows.
std::string TargetWindow(Captions& captions)
{
    LayoutText target(captions, "target", -120, 24, 120, 72, "center top", LayoutText::kUnderWindows);
    target.Add("label", "lbl_name", 10, 6, 170, 16)
        .Add("processbar", "processbar_hp", 10, 28, 170, 8, "maxsize 170 " + LayoutText::Picture("bar", 1))
        .Group("pan_showpcpop", 186, 4, 50, 40)
        .Button("btn_showpcpop", 0, 0, 50, 18, "More")
        .Button("btn_closepcpop", 0, 20, 50, 18, "Less", "visible false")
        .Close();
    return target.Text();
}

// The actions on another player, beside the target's window (right of its buttons, level with its
// top), where the player's eye is when he asks for them: two rows of three, clear of the tips under
// the target's window and of the minimap at the right.
std::string PlayerPopUp(Captions& captions)
{
    constexpr int kButtonWidth = 60, kButtonHeight = 20, kGap = 3, kMargin = 5;
    constexpr int kWidth = 2 * kMargin + 3 * kButtonWidth + 2 * kGap, kHeight = 2 * kMargin + 2 * kButtonHeight + kGap;
    LayoutText popUp(captions, "pcpop", 124, 24, 124 + kWidth, 24 + kHeight, "center top");
    popUp.Back(kWidth, kHeight);
    const char* const actions[][2] = {{"btn_trade", "Trade"},   {"btn_party", "Invite"}, {"btn_whisper", "Whisper"},
                                      {"btn_friend", "Friend"}, {"btn_follow", "Follow"}, {"btn_inviteguild", "Guild"}};
    for (int i = 0; i < 6; ++i)
        popUp.Button(actions[i][0], kMargin + (i % 3) * (kButtonWidth + kGap), kMargin + (i / 3) * (kButtonHeight + kGap), kButtonWidth,
                     kButtonHeight, actions[i][1]);
    return popUp.Text();
}

// The servant's portrait, name, health and commands.
std::string ServantWindow(Captions& captions)
{
    LayoutText servant(captions, "servant", 4, 60, 214, 130, "left top", LayoutText::kUnderWindows);
    servant.Back(210, 70)
        .Add("panel", "pan_servant", 6, 6, 40, 40, LayoutText::Picture("servant", 0))
        .Add("label", "lbl_name", 52, 6, 150, 16)
        .Add("processbar", "bar_hp", 52, 26, 150, 8, "maxsize 150 " + LayoutText::Picture("bar", 4))
        .Group("pan_shortcommand", 52, 38, 26, 26)
        .Add("panel", "pan_curcommand", 0, 0, 26, 26, "intersect true " + LayoutText::Picture("servant", 10))
        .Close()
        .Group("pan_command", 52, 38, 140, 26, "visible false");
    const char* const commands[] = {"btn_attack", "btn_free", "btn_call", "btn_stop", "btn_destroy"};
    for (int i = 0; i < 5; ++i)
        servant.Add("button", commands[i], i * 28, 0, 26, 26,
                    LayoutText::Picture("servant", 10 + i, "none") + " " + LayoutText::Picture("servant", 10 + i, "over") + " " +
                        LayoutText::Picture("servant", 10 + i, "down"));
    servant.Close();
    return servant.Text();
}

// The line of tips under the target, room for the two lines a tip may have.
std::string MiniHelpWindow(Captions& captions)
{
    LayoutText help(captions, "minihelp", -220, 80, 220, 120, "center top", LayoutText::kUnderWindows);
    help.Add("label", "lbl_help", 0, 0, 440, 18, "align center");
    return help.Text();
}

// The part the item windows share at their left: the worn places, each named above its frame (a
// hand on either side, the helmet, coat, trousers, gloves and boots between them and the four
// rings below those), the weapon sets' and the pages' tabs, the bag of two pages of 10 x 5 cells,
// the money and the drop button; with the window's frame of the width and height, its title and its
// close button. The places 6 and 7 take nothing and are not shown.
LayoutText& AddBag(LayoutText& layout, const std::string& title, int width, int height = 430)
{
    layout.Back(width, height).Caption("lbl_title", 12, 6, 200, title).Button("btn_exit", width - 34, 4, 26, 18, "X");
    // The places' columns: seven of kPlace across; a name's line above each frame.
    constexpr int kPlace = 42, kGap = 4, kLeft = 7, kTop = 28, kFrameTop = kTop + LayoutText::kLineHeight, kFrame = 64;
    constexpr int kSecondTop = kFrameTop + kFrame + kGap;
    const auto place = [&layout](int number, const char* name, int x, int y, int h, const char* cells) {
        const std::string id = "suititem_" + std::to_string(number);
        layout.Caption(id + "_name", x, y - LayoutText::kLineHeight, kPlace, name, "align center")
            .ItemCell(id, x, y, kPlace, h, std::string("cellsize ") + cells + " type suit");
    };
    // The hands take a weapon of up to 2 x 4 cells, the body's places up to 2 x 3, a ring one.
    const int hands = kSecondTop + kFrame - kFrameTop;
    place(4, "Hand", kLeft, kFrameTop, hands, "20 32");
    place(5, "Hand", kLeft + 6 * (kPlace + kGap), kFrameTop, hands, "20 32");
    const char* const body[] = {"Head", "Coat", "Pants", "Gloves", "Boots"};
    for (int i = 0; i < 5; ++i)
        place(8 + i, body[i], kLeft + (i + 1) * (kPlace + kGap), kFrameTop, kFrame, "20 20");
    // The rings, centred under the body's five places.
    const int ringsLeft = kLeft + (kPlace + kGap) + (5 * kPlace + 4 * kGap - (4 * kPlace + 3 * kGap)) / 2;
    for (int i = 0; i < 4; ++i)
        place(i, "Ring", ringsLeft + i * (kPlace + kGap), kSecondTop + LayoutText::kLineHeight, kFrame - LayoutText::kLineHeight, "32 32");
    for (int number : {6, 7})
        layout.Add("item", "suititem_" + std::to_string(number), kLeft, kFrameTop, kPlace, kFrame, "visible false cellsize 20 20 type suit");
    // The tabs under the places, the bag's 10 x 5 cells of 32 under them, and the money.
    constexpr int kTabs = kSecondTop + kFrame + 6;
    constexpr int kBag = kTabs + 20 + 6;
    layout.Tab("tab_chang_weapon", kLeft, kTabs, 142, 20, "Set 1", "Set 2")
        .Tab("tab_chang_bag", kLeft + 6 * (kPlace + kGap) + kPlace - 134, kTabs, 134, 20, "Page 1", "Page 2")
        .ItemGrid("slotbag", 6, kBag, 10, 5, 32);
    constexpr int kMoney = kBag + 5 * 32 + 10;
    return layout.Caption("lbl_coins", 12, kMoney + 3, 60, kMoneyName)
        .Add("label", "lbl_money", 76, kMoney + 3, 150, 16, "align right")
        .Button("btn_drop", 246, kMoney, 80, 22, "Drop");
}

// The bag on its own.
std::string InventoryWindow(Captions& captions)
{
    // Narrow enough to fit a screen of 1024 at the place the window manager first opens it (692),
    // and as high as the bag's part.
    LayoutText inventory(captions, "inventory", 0, 0, 332, 410);
    return AddBag(inventory, "Inventory", 332, 410).Text();
}

// The trade: the bag, both offers with the partner's name and both sums, the offer, cancel and
// the two confirmations.
std::string TradeWindow(Captions& captions)
{
    LayoutText trade(captions, "trade", 0, 0, 680, 430);
    AddBag(trade, "Trade", 680)
        .Add("label", "lbl_tradername", 350, 30, 200, 16)
        .Add("itemslot", "slottrader", 350, 50, 320, 128, "cellsize 32 32 " + LayoutText::Picture("slot", 1))
        .Add("label", "lbl_tradermoney", 350, 182, 200, 16, "align right")
        .Button("btn_confirm", 560, 180, 110, 20, "Partner ready")
        .Caption("lbl_mine", 350, 210, 200, "Your offer")
        .Add("itemslot", "slotme", 350, 230, 320, 128, "cellsize 32 32 " + LayoutText::Picture("slot", 1))
        .Add("label", "lbl_mymoney", 350, 362, 200, 16, "align right")
        .Button("btn_myConfirm", 560, 360, 110, 20, "You are ready")
        .Button("btn_ok", 480, 392, 90, 24, "Agree")
        .Button("btn_cancel", 576, 392, 90, 24, "Cancel");
    return trade.Text();
}

// The repair: the bag, the items to repair, the cost and the repair button.
std::string RepairWindow(Captions& captions)
{
    LayoutText repair(captions, "repair", 0, 0, 680, 430);
    AddBag(repair, "Repair", 680)
        .Add("itemslot", "slotRepair", 350, 30, 320, 320, "cellsize 32 32 " + LayoutText::Picture("slot", 1))
        .Caption("lbl_costs", 350, 362, 60, "Cost")
        .Add("label", "lbl_repairCost", 410, 362, 120, 16, "align right")
        .Button("btn_slotRepair", 560, 392, 110, 24, "Repair chosen");
    return repair.Text();
}

// The improvement: the bag, the item and the stone, the cost, the button and its effect.
std::string UpgradeWindow(Captions& captions)
{
    LayoutText upgrade(captions, "upgrade", 0, 0, 560, 430);
    AddBag(upgrade, "Improve", 560)
        .Add("item", "upgrade_item", 360, 40, 64, 96, "cellsize 32 32 " + LayoutText::Picture("slot", 0))
        .Add("item", "stone_item", 450, 72, 32, 32, "cellsize 32 32 " + LayoutText::Picture("slot", 0))
        .Add("panel", "pan_effect", 360, 150, 180, 150)
        .Caption("lbl_costs", 360, 320, 60, "Cost")
        .Add("label", "lbl_cost", 420, 320, 120, 16, "align right")
        .Button("btn_strength", 420, 392, 120, 24, "Improve");
    return upgrade.Text();
}

// A dealer's goods on five pages.
std::string StoreWindow(Captions& captions)
{
    LayoutText store(captions, "store", 0, 0, 340, 420);
    store.Back(340, 420).Caption("lbl_title", 12, 6, 200, "Shop").Button("btn_exit", 306, 4, 26, 18, "X");
    for (int tab = 0; tab < 5; ++tab)
        store.Button("btn_tab" + std::to_string(tab), 10 + tab * 64, 28, 62, 20, "Page " + std::to_string(tab + 1));
    store.Add("itemslot", "slotitemlist", 10, 54, 320, 320, "cellsize 32 32 " + LayoutText::Picture("slot", 1))
        .Button("btn_close", 250, 386, 80, 24, "Close");
    return store.Text();
}

// The storage on two pages with its coins.
std::string StorageWindow(Captions& captions)
{
    LayoutText storage(captions, "storage", 0, 0, 340, 420);
    storage.Back(340, 420).Caption("lbl_title", 12, 6, 200, "Storage").Button("btn_exit", 306, 4, 26, 18, "X");
    for (int tab = 0; tab < 2; ++tab)
        storage.Button("btn_tab" + std::to_string(tab), 10 + tab * 64, 28, 62, 20, "Page " + std::to_string(tab + 1));
    storage.Add("itemslot", "slotitem", 10, 54, 320, 320, "cellsize 32 32 " + LayoutText::Picture("slot", 1))
        .Caption("lbl_coins", 12, 390, 96, std::string("Stored ") + kMoneyName)
        .Add("label", "lbl_money", 110, 390, 80, 16, "align right")
        .Button("btn_payment", 200, 386, 130, 24, std::string("Take ") + kMoneyName);
    return storage.Text();
}

// A player's stall: its goods, the owner, the takings, the name and the open, close and take
// buttons.
std::string StallWindow(Captions& captions)
{
    LayoutText stall(captions, "stall", 0, 0, 340, 330);
    stall.Back(340, 330)
        .Add("label", "lbl_pcname", 12, 6, 200, 16)
        .Button("btn_exit", 306, 4, 26, 18, "X")
        .Edit("edt_storename", 12, 28, 316, 18, 30)
        .Add("itemslot", "itemlist", 10, 52, 320, 160, "cellsize 32 32 " + LayoutText::Picture("slot", 1))
        .Group("pan_store_2", 10, 220, 320, 40)
        .Caption("lbl_takings", 2, 2, 80, "Takings")
        .Add("label", "lbl_imcome", 90, 2, 120, 16, "align right")
        .Button("btn_get", 220, 0, 100, 22, "Take")
        .Close()
        .Button("btn_open", 90, 290, 110, 24, "Open stall")
        .Button("btn_close", 210, 290, 110, 24, "Close stall");
    return stall.Text();
}

// An NPC's words with their choices.
std::string DialogWindow(Captions& captions)
{
    LayoutText dialog(captions, "dialog", 0, 0, 360, 260);
    // The text box has its scroll bar: the answers stand as buttons under the text only in a text
    // box that scrolls; they take its titles (light blue, brighter under the cursor). The texts
    // break their own lines.
    dialog.Back(360, 260).Open("textbox", "textbox", 10, 10, 340, 210,
                               "buttonwidth 300 lineheight 18 margin 6 6 color ffe8e8e8 "
                               "<title> state none color ffa8d0ff </title> <title> state over color ffffffc0 </title> "
                               "<title> state down color ffd8d8d8 </title>");
    AddScroll(dialog, "textbox", 324, 210);
    dialog.Close().Button("btn_exit", 270, 228, 80, 24, "Farewell");
    return dialog.Text();
}

// The question before the skills are unlearnt.
std::string SkillResetWindow(Captions& captions)
{
    LayoutText reset(captions, "skillreset", 0, 0, 320, 180);
    reset.Back(320, 180)
        .Add("textbox", "textbox", 12, 12, 296, 120, "margin 4 4 color ffe8e8e8")
        .Button("btn_yes", 70, 144, 80, 24, "Unlearn")
        .Button("btn_no", 170, 144, 80, 24, "Keep");
    return reset.Text();
}

// The system menu in the middle of the screen.
std::string SystemWindow(Captions& captions)
{
    LayoutText menu(captions, "system", -100, -114, 100, 114, "center center");
    menu.Back(200, 228).Heading("lbl_title", 10, 10, 180, "Menu");
    const char* const buttons[][2] = {{"btn_option", "Options"}, {"btn_charselect", "Characters"}, {"btn_logout", "Log out"},
                                      {"btn_exit", "Quit"},      {"btn_cancel", "Back"}};
    for (int i = 0; i < 5; ++i)
        menu.Button(buttons[i][0], 20, 44 + i * 34, 160, 28, buttons[i][1]);
    return menu.Text();
}

// The options: the screen, sound and game pages with their check marks, radio choices, display
// modes and sliders.
std::string OptionWindow(Captions& captions)
{
    LayoutText option(captions, "option", -200, -180, 200, 180, "center center");
    option.Back(400, 360).Caption("lbl_title", 14, 8, 200, "Options");
    const char* const pages[][2] = {{"screen", "Screen"}, {"sound", "Sound"}, {"game", "Game"}};
    for (int i = 0; i < 3; ++i)
        option.Button(std::string("btn_") + pages[i][0], 14 + i * 84, 30, 80, 22, pages[i][1]);
    // A check mark with its caption; the mark shows over the box when set.
    const auto check = [&option](const std::string& name, int y, const std::string& text) {
        option.Add("panel", name, 20, y, 16, 16, "intersect true " + LayoutText::Picture("check", 0))
            .Add("panel", name + "_check", 20, y, 16, 16, "visible false " + LayoutText::Picture("check", 1))
            .Caption("lbl_" + name.substr(4), 42, y, 200, text);
    };
    // A slider with its bar.
    const auto slider = [&option](const std::string& name, int y, const std::string& text) {
        option.Caption("lbl_" + name.substr(4), 20, y, 120, text)
            .SlideBar(name, 140, y, 220, 16, 0, 100, 12);
    };
    option.Group("pan_screen", 0, 60, 400, 250);
    option.Caption("lbl_display", 20, 10, 110, "Display")
        .Combo("com_display", 140, 8, 160);
    check("pan_winmode", 40, "In a window");
    check("pan_shadow", 64, "Shadows");
    check("pan_bloom", 88, "Glow");
    check("pan_water", 112, "Water reflections");
    check("pan_specular", 136, "Shine");
    slider("sld_gamma", 170, "Brightness");
    option.Close().Group("pan_sound", 0, 60, 400, 250, "visible false");
    slider("sld_sound", 20, "Music");
    slider("sld_effect", 50, "Effects");
    option.Close().Group("pan_game", 0, 60, 400, 250, "visible false");
    check("pan_minihelp", 10, "Show tips");
    check("pan_trade", 34, "Refuse trades");
    check("pan_party", 58, "Refuse party invitations");
    check("pan_guild", 82, "Refuse guild invitations");
    // Two radio groups under their labels: the hit traces shown (the choice's number is the trace
    // mode: none, the player's own hits, every hit) and when a click acts (the number is the
    // control type: as the button is released, as it is pressed).
    const char* const traces[] = {"None", "My hits", "All hits"};
    const char* const controls[] = {"On release", "On press"};
    option.Caption("lbl_trace", 20, 104, 200, "Hit traces")
        .Caption("lbl_control", 20, 148, 200, "A mouse click acts");
    const auto radio = [&option](const std::string& group, int n, int y, const char* text) {
        option.Add("panel", "pan_" + group + "_" + std::to_string(n), 20 + n * 120, y, 16, 16,
                   "intersect true " + LayoutText::Picture("check", 0))
            .Caption("lbl_" + group + "_" + std::to_string(n), 40 + n * 120, y, 96, text);
    };
    for (int n = 0; n < 3; ++n)
        radio("trace", n, 122, traces[n]);
    for (int n = 0; n < 2; ++n)
        radio("control", n, 166, controls[n]);
    option.Add("panel", "pan_trace_check", 20, 122, 16, 16, LayoutText::Picture("check", 1))
        .Add("panel", "pan_control_check", 20, 166, 16, 16, LayoutText::Picture("check", 1))
        .Close()
        .Button("btn_ok", 150, 326, 76, 24, "OK")
        .Button("btn_cancel", 232, 326, 76, 24, "Cancel")
        .Button("btn_exit", 370, 6, 24, 18, "X");
    return option.Text();
}

// The death notice.
std::string DeathWindow(Captions& captions)
{
    LayoutText death(captions, "death", 0, 0, 240, 90);
    death.Back(240, 90).Caption("lbl_message", 20, 16, 200, "You have fallen.").Button("btn_rebirth", 60, 50, 120, 26, "Rise again");
    return death.Text();
}

// The height of the three character pages.
constexpr int kPageHeight = 456;
// The first of the twelve icons the emotion buttons show, one each (past the skills' icons).
constexpr int kEmotionIcons = 40;

// The page buttons the three character pages share, along their bottom.
void AddCharacterPages(LayoutText& layout, int height)
{
    layout.Button("btn_state", 10, height - 30, 80, 22, "State")
        .Button("btn_skill", 94, height - 30, 80, 22, "Skills")
        .Button("btn_action", 178, height - 30, 80, 22, "Actions")
        .Button("btn_exit", 276, 4, 24, 18, "X");
}

// The character's state: name, guild, level, points, the four stats with their raise buttons, the
// attack and defence values, the resistances and the bars. The window leaves its disposition and
// player-kill labels unwritten, so the page has no rows for them.
std::string StateWindow(Captions& captions)
{
    LayoutText state(captions, "state", 0, 0, 304, kPageHeight);
    state.Back(304, kPageHeight)
        .Add("panel", "pan_guildmarkbg", 12, 8, 24, 24, LayoutText::Picture("guildbg", 0))
        .Add("panel", "pan_guildmark", 12, 8, 24, 24, LayoutText::Picture("guildicon", 0))
        .Add("label", "lbl_guild", 42, 6, 160, 16)
        .Add("label", "lbl_name", 42, 22, 160, 16);
    // Caption and value rows.
    const char* const rows[][2] = {
        {"lbl_level", "Level"},       {"lbl_exp", "Experience"},  {"lbl_peerage", "Rank"},     {"lbl_advpoint", "Honour"},
        {"lbl_statpoint", "Points"},  {"lbl_str", "Strength"},    {"lbl_dex", "Dexterity"},  {"lbl_con", "Vitality"},
        {"lbl_spr", "Spirit"},        {"lbl_damage", "Damage"},   {"lbl_magicdamage", "Magic"}, {"lbl_damagerate", "Accuracy"},
        {"lbl_defense", "Defence"},   {"lbl_fire", "Fire"},       {"lbl_ice", "Ice"},        {"lbl_lightning", "Lightning"},
        {"lbl_poison", "Poison"},     {"lbl_curse", "Curse"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const int y = 44 + static_cast<int>(i) * 16;
        const std::string name = rows[i][0];
        state.Caption("cap_" + name.substr(4), 14, y, 100, rows[i][1]).Add("label", name, 120, y, 120, 16);
    }
    const char* const raises[] = {"btn_str", "btn_dex", "btn_con", "btn_spr"};
    for (int i = 0; i < 4; ++i)
        state.Button(raises[i], 250, 44 + (5 + i) * 16, 18, 15, "+");
    state.Caption("cap_hp", 14, 388, 30, "HP")
        .Add("label", "lbl_hp", 180, 388, 110, 16)
        .Add("processbar", "pro_hp", 44, 392, 130, 8, "maxsize 130 " + LayoutText::Picture("bar", 1))
        .Add("processbar", "pro_shield", 44, 400, 130, 3, "maxsize 130 " + LayoutText::Picture("bar", 4))
        .Caption("cap_mp", 14, 404, 30, "MP")
        .Add("label", "lbl_mp", 180, 404, 110, 16)
        .Add("processbar", "pro_mp", 44, 408, 130, 8, "maxsize 130 " + LayoutText::Picture("bar", 2));
    AddCharacterPages(state, kPageHeight);
    return state.Text();
}

// The skill tree with its class tabs and the points left.
std::string SkillWindow(Captions& captions)
{
    LayoutText skill(captions, "skill", 0, 0, 304, kPageHeight);
    skill.Back(304, kPageHeight);
    for (int tab = 1; tab <= 5; ++tab)
        // The window writes the tab's name 11 below its top: a line of the text boxes' font and
        // as much room below it as above.
        skill.Button("btn_skill_tab_" + std::to_string(tab), 8 + (tab - 1) * 58, 24, 56, 36, "");
    skill.Caption("cap_point", 12, 6, 80, "Points").Add("label", "lbl_point", 96, 6, 60, 16);
    skill.Open("skilltree", "skill_tree", 12, 62, 280, 332);
    AddScroll(skill, "skill_tree", 264, 332);
    skill.Close();
    AddCharacterPages(skill, kPageHeight);
    return skill.Text();
}

// The emotion buttons, each with its picture (one of the icons, an emotion's own) in the middle.
std::string EmotionWindow(Captions& captions)
{
    LayoutText emotion(captions, "emotion", 0, 0, 304, kPageHeight);
    emotion.Back(304, kPageHeight).Caption("lbl_title", 12, 6, 200, "Actions");
    for (int n = 10; n <= 21; ++n) {
        const std::string name = "emo_" + std::to_string(n);
        const int at = n - 10;
        emotion.Open("emoti", name, 16 + (at % 4) * 68, 40 + (at / 4) * 68, 60, 60, LayoutText::Looks("emotion"))
            .Add("panel", name + "_emoti", 12, 12, 36, 36, "intersect true " + LayoutText::Picture("icon", kEmotionIcons + at))
            .Close();
    }
    AddCharacterPages(emotion, kPageHeight);
    return emotion.Text();
}

// The help: three tabs of topics, the page text with its title and the page arrows.
std::string HelpWindow(Captions& captions)
{
    LayoutText help(captions, "help", 0, 0, 520, 400);
    help.Back(520, 400).Button("btn_close", 486, 4, 26, 18, "X");
    for (int tab = 1; tab <= 3; ++tab) {
        help.Button("btn_tab" + std::to_string(tab), 10 + (tab - 1) * 70, 26, 68, 22, kHelpTabs[tab - 1])
            .Group("pan_tab" + std::to_string(tab), 10, 52, 150, 330, tab == 1 ? "" : "visible false");
        // The topic buttons are named by the help table's topics.
        int number = 0;
        for (const HelpTopic& topic : HelpTopics()) {
            if (topic.tab == tab) {
                help.Button("btn_sub_" + std::to_string(tab) + "_" + std::to_string(number + 1), 0, number * 26, 150, 22, topic.name);
                ++number;
            }
        }
        help.Close();
    }
    help.Add("panel", "pan_title", 226, 26, 284, 40, LayoutText::Picture("wnd", 0) + " " + LayoutText::Title())
        .Add("textbox", "textbox", 170, 72, 340, 280, "margin 6 6 color ffe8e8e8")
        .Button("btn_leftArrow", 300, 362, 30, 22, "<")
        .Add("label", "lbl_pageNum", 336, 366, 60, 16, "align center")
        .Button("btn_rightArrow", 400, 362, 30, 22, ">");
    return help.Text();
}

// The quests: the tree of titles and steps, the text and the tabs.
std::string QuestWindow(Captions& captions)
{
    LayoutText quest(captions, "quest", 0, 0, 520, 400);
    quest.Back(520, 400).Button("btn_exit", 486, 4, 26, 18, "X");
    // The first tab lists the quests under way and the third the finished ones; the second has no
    // list of its own, so the layout leaves it out.
    quest.Button("tab_quest_1", 10, 26, 68, 22, "Current").Button("tab_quest_3", 80, 26, 68, 22, "Done");
    // The tree's lines: a title in the headings' colour right of its plus or minus, its steps
    // below it set in, each in the colour of its state (under way, not yet open, done but not
    // reported, passed); the chosen line on the checked button's picture.
    const auto line = [](const char* state, int left, const char* color) {
        return std::string("<title> state ") + state + " position " + std::to_string(left) + " 2 color " + color + " </title> ";
    };
    quest.Open("treectrl", "quest_tree", 10, 52, 230, 330,
               "nodeheight 20 nodewidth 212 offset 20 btnsize 12 " + LayoutText::Picture("tree", 0, "plus") + " " +
                   LayoutText::Picture("tree", 1, "minus") + " " + LayoutText::Picture("btn", 5, "check") + " " +
                   line("head", 2, "ffffe0a0") + line("sub", 12, "ffe8e8e8") + line("unknown", 12, "ff9a9a9a") +
                   line("finish", 12, "ffa8f0a8") + line("complete", 12, "ff9ab0c8") + line("over", 2, "ffffffc0"));
    AddScroll(quest, "quest_tree", 214, 330);
    quest.Close()
        .Add("textbox", "textbox", 250, 52, 260, 300, "margin 6 6 color ffe8e8e8 " + LayoutText::Picture("wnd", 0))
        .Button("btn_cancel", 400, 360, 110, 24, "Give up");
    return quest.Text();
}

// The party sheet: the member slot and empty slot the sheet copies, the party name, the loot rule
// and the leader's and members' buttons.
std::string PartyWindow(Captions& captions)
{
    LayoutText party(captions, "party", 0, 0, 300, 420);
    party.Back(300, 420)
        .Open("slotctrl", "pcinfoslot_0", 10, 30, 280, 44,
              "visible false " + LayoutText::Picture("slot", 2, "none") + " " + LayoutText::Picture("slot", 3, "down") +
                  " <classimage> key swordman screen cls index 80 </classimage> <classimage> key archeress screen cls index 81 "
                  "</classimage> <classimage> key sorceress screen cls index 82 </classimage> <classimage> key summoner "
                  "screen cls index 83 </classimage>")
        .Add("panel", "pcinfoslot_0_classtype_panel", 4, 4, 20, 20)
        .Add("panel", "pcinfoslot_0_level_panel", 28, 4, 40, 16, LayoutText::Title())
        .Add("panel", "pcinfoslot_0_pcname_panel", 72, 4, 120, 16, LayoutText::Title())
        .Add("panel", "pcinfoslot_0_mapname_panel", 72, 22, 120, 16, LayoutText::Title())
        .Button("pcinfoslot_0_forceleave_btn", 250, 4, 24, 18, "X")
        .Add("processbar", "pcinfoslot_0_hp_processbar", 4, 36, 270, 4, "maxsize 270 " + LayoutText::Picture("bar", 1))
        .Close()
        .Open("slotctrl", "emptyslot_0", 10, 30, 280, 44, "visible false " + LayoutText::Picture("slot", 2, "none"))
        .Add("panel", "emptyslot_0_classtype_panel", 4, 4, 20, 20)
        .Add("panel", "emptyslot_0_level_panel", 28, 4, 40, 16, LayoutText::Title())
        .Add("panel", "emptyslot_0_pcname_panel", 72, 4, 120, 16, LayoutText::Title())
        .Add("panel", "emptyslot_0_mapname_panel", 72, 22, 120, 16, LayoutText::Title())
        .Add("button", "emptyslot_0_forceleave_btn", 250, 4, 24, 18, "visible false")
        .Add("processbar", "emptyslot_0_hp_processbar", 4, 36, 270, 4, "maxsize 270 visible false")
        .Close()
        .Add("panel", "panel_partyname", 12, 6, 200, 18, LayoutText::Title())
        .Combo("combo_partyitemway", 12, 300, 140, {"Free for all", "In turns"}, 0)
        .Add("label", "lbl_partyitemway", 160, 302, 130, 16);
    const char* const buttons[][2] = {{"btn_partyname", "Name"},      {"btn_partyleadertrust", "Lead"}, {"btn_partyunion", "Form"},
                                      {"btn_partydisband", "Disband"}, {"btn_partysecession", "Leave"}, {"tab_guild", "Guild"}};
    for (int i = 0; i < 6; ++i)
        party.Button(buttons[i][0], 10 + (i % 3) * 94, 334 + (i / 3) * 28, 90, 24, buttons[i][1]);
    party.Button("btn_exit", 266, 4, 26, 18, "X");
    return party.Text();
}

// The party members' health down the left side, from the template entry "state0".
std::string PartyStateWindow(Captions& captions)
{
    LayoutText state(captions, "partystate", 4, 140, 130, 460, "left top", LayoutText::kUnderWindows);
    state.Open("partystate", "state0", 0, 0, 120, 40, "maxstate 3 visible false")
        .Add("panel", "state0_bg", 0, 0, 120, 40, LayoutText::Picture("wnd", 0))
        .Add("panel", "state0_pcname", 24, 2, 92, 16, LayoutText::Title())
        .Add("panel", "state0_level", 24, 18, 40, 14, LayoutText::Title())
        .Add("panel", "state0_class", 2, 2, 20, 20)
        .Add("processbar", "state0_hp", 4, 34, 112, 4, "maxsize 112 " + LayoutText::Picture("bar", 1))
        .Close();
    for (int i = 0; i < 8; ++i)
        state.Add("panel", "pan_status_" + std::to_string(i), i * 12, 300, 12, 12, "visible false " + LayoutText::Picture("icon", 0));
    return state.Text();
}

// The guild: its name, count, level and honour, the mark, the notice, nine member rows with their
// sortable columns, and the pop-ups of a member, of the management and of the functions.
std::string GuildWindow(Captions& captions)
{
    LayoutText guild(captions, "guild", 0, 0, 440, 440);
    guild.Back(440, 440)
        .Add("panel", "pan_markback", 12, 8, 32, 32, LayoutText::Picture("guildbg", 0))
        .Add("panel", "pan_markfront", 12, 8, 32, 32, LayoutText::Picture("guildicon", 0))
        .Add("label", "lbl_guildName", 52, 8, 200, 16)
        .Add("label", "lbl_memberCnt", 52, 24, 90, 16)
        .Add("label", "lbl_guildLevel", 150, 24, 90, 16)
        .Add("label", "lbl_advanNum", 250, 24, 90, 16)
        .Button("btn_exit", 406, 4, 26, 18, "X")
        .Add("textbox", "textbox", 12, 46, 416, 60, "margin 4 4 color ffe8e8e8 " + LayoutText::Picture("wnd", 0));
    const char* const columns[][2] = {{"name", "Name"}, {"class", "Class"}, {"rank", "Rank"}, {"conn", "Online"}};
    for (int i = 0; i < 4; ++i) {
        const std::string column = std::string("btn_col_") + columns[i][0];
        for (const char* suffix : {"", "_asc", "_desc"})
            guild.Button(column + suffix, 12 + i * 100, 112, 98, 18, columns[i][1], *suffix == '\0' ? "" : "visible false");
    }
    for (int row = 0; row < 9; ++row) {
        const std::string n = std::to_string(row);
        const int y = 132 + row * 24;
        guild.Add("button", "btn_record_" + n, 12, y, 400, 22, LayoutText::Looks("btn"))
            .Add("label", "lbl_recName_" + n, 16, y + 3, 96, 16)
            .Add("label", "lbl_recClass_" + n, 116, y + 3, 96, 16)
            .Add("label", "lbl_recGrade_" + n, 216, y + 3, 96, 16)
            .Add("label", "lbl_recConn_" + n, 316, y + 3, 96, 16);
    }
    AddScroll(guild, "memList", 414, 216, false, 132);
    guild.Button("btn_manage", 12, 354, 90, 22, "Manage")
        .Button("btn_func", 106, 354, 90, 22, "More")
        .Button("tab_party", 340, 354, 90, 22, "Party")
        .Group("pan_memberPop", 0, 0, 101, 120, "visible false " + LayoutText::Picture("wnd", 0))
        .Add("panel", "pan_memberPop_bgM", 0, 12, 101, 96)
        .Add("panel", "pan_memberPop_bgB", 0, 108, 101, 12);
    const char* const member[][2] = {{"btn_chgGrade", "Grade"}, {"btn_kick", "Expel"},   {"btn_whisper", "Whisper"},
                                     {"btn_curPos", "Where"},   {"btn_desc", "Details"}, {"btn_delegate", "Hand over"}};
    for (int i = 0; i < 6; ++i)
        guild.Button(member[i][0], 13, 12 + i * 16, 75, 16, member[i][1]);
    guild.Add("panel", "pan_seperator_0", 4, 46, 93, 2, LayoutText::Picture("bar", 0))
        .Add("panel", "pan_seperator_1", 4, 94, 93, 2, LayoutText::Picture("bar", 0))
        .Close()
        .Group("pan_managePop", 12, 300, 100, 50, "visible false " + LayoutText::Picture("wnd", 0))
        .Button("btn_power", 4, 4, 92, 20, "Grades")
        .Button("btn_notice", 4, 26, 92, 20, "Notice")
        .Close()
        .Group("pan_funcPop", 106, 260, 100, 92, "visible false " + LayoutText::Picture("wnd", 0))
        .Button("btn_minilist", 4, 4, 92, 20, "Short list")
        .Button("btn_state", 4, 26, 92, 20, "State")
        .Button("btn_advanture", 4, 48, 92, 20, "Honour")
        .Button("btn_secede", 4, 70, 92, 20, "Leave")
        .Close();
    return guild.Text();
}

// The guild's small windows: the name of a new guild, the notice, a member's grade, a member's
// details, the mark choice and its confirmation, and the grades' rights.
void AddGuildChildren(Files& files, Captions& captions, const std::string& folder)
{
    LayoutText name(captions, "guildname", 0, 0, 300, 120);
    name.Back(300, 120)
        .Caption("lbl_message", 16, 12, 268, "The name of the new guild:")
        .Edit("edit_text", 30, 40, 240, 20, 16)
        .Button("btn_yes", 60, 84, 80, 24, "Found")
        .Button("btn_no", 160, 84, 80, 24, "Cancel");
    files[folder + "ui_nameInputWnd.txt"] = name.Text();

    LayoutText notice(captions, "guildnotice", 0, 0, 320, 220);
    notice.Back(320, 220)
        .Add("textbox", "textbox", 10, 10, 300, 160,
             "inputmode true maxlength 200 margin 4 4 color ffe8e8e8 " + LayoutText::Picture("wnd", 0))
        .Button("btn_regist", 10, 184, 90, 24, "Post")
        .Button("btn_deleteAll", 110, 184, 90, 24, "Clear")
        .Button("btn_exit", 220, 184, 90, 24, "Close");
    files[folder + "ui_noticewnd.txt"] = notice.Text();

    LayoutText grade(captions, "guildgrade", 0, 0, 260, 120);
    grade.Back(260, 120)
        .Add("label", "lbl_memberName", 12, 10, 236, 16)
        .Combo("combo_grade", 12, 36, 160)
        .Button("btn_ok", 40, 84, 80, 24, "Set")
        .Button("btn_exit", 140, 84, 80, 24, "Cancel");
    files[folder + "ui_chgGradewnd.txt"] = grade.Text();

    LayoutText info(captions, "guildmember", 0, 0, 260, 150);
    info.Back(260, 150);
    const char* const details[][2] = {{"lbl_memberName", "Name"}, {"lbl_class", "Class"}, {"lbl_grade", "Grade"},
                                      {"lbl_peerage", "Rank"},    {"lbl_level", "Level"}};
    for (int i = 0; i < 5; ++i) {
        const std::string label = details[i][0];
        info.Caption("cap_" + label.substr(4), 12, 10 + i * 20, 80, details[i][1]).Add("label", label, 96, 10 + i * 20, 150, 16);
    }
    info.Button("btn_exit", 170, 116, 80, 24, "Close");
    files[folder + "ui_memberInfownd.txt"] = info.Text();

    LayoutText marks(captions, "guildmarks", 0, 0, 520, 300);
    marks.Back(520, 300)
        .Caption("lbl_backs", 20, 8, 200, "Backgrounds")
        .Open("panel", "pan_markbg", 20, 26, 480, 72)
        .Add("panel", "pan_bgCursor", 0, 0, 24, 24, LayoutText::Picture("slot", 3))
        .Close()
        .Button("btn_bgLeft", 20, 102, 30, 20, "<")
        .Button("btn_bgRight", 470, 102, 30, 20, ">")
        .Caption("lbl_icons", 20, 128, 200, "Signs")
        .Open("panel", "pan_mark", 20, 146, 480, 72)
        .Add("panel", "pan_iconCursor", 0, 0, 24, 24, LayoutText::Picture("slot", 3))
        .Close()
        .Button("btn_iconLeft", 20, 222, 30, 20, "<")
        .Button("btn_iconRight", 470, 222, 30, 20, ">")
        .Add("panel", "pan_guildMarkBg", 20, 252, 32, 32, LayoutText::Picture("guildbg", 0))
        .Add("panel", "pan_guildMark", 20, 252, 32, 32, LayoutText::Picture("guildicon", 0))
        .Button("btn_regist", 320, 260, 90, 24, "Choose")
        .Button("btn_exit", 416, 260, 90, 24, "Cancel");
    files[folder + "ui_markselectwnd.txt"] = marks.Text();

    LayoutText confirm(captions, "guildmarkconfirm", 0, 0, 260, 120);
    confirm.Back(260, 120)
        .Add("panel", "pan_markBg", 114, 12, 32, 32, LayoutText::Picture("guildbg", 0))
        .Add("panel", "pan_markIcon", 114, 12, 32, 32, LayoutText::Picture("guildicon", 0))
        .Caption("lbl_message", 16, 50, 228, "Take this mark?")
        .Button("btn_yes", 40, 84, 80, 24, "Yes")
        .Button("btn_no", 140, 84, 80, 24, "No")
        .Button("btn_exit", 230, 4, 24, 18, "X");
    files[folder + "ui_markconfirmwnd.txt"] = confirm.Text();

    LayoutText grades(captions, "guildgrades", 0, 0, 360, 320);
    grades.Back(360, 320);
    for (int i = 0; i < 10; ++i)
        grades.Button("btn_list_" + std::to_string(i), 12, 12 + i * 24, 110, 22, "Grade " + std::to_string(i + 1));
    const char* const rights[] = {"Invite",    "Expel",  "Grades",   "Notice",    "Officer chat", "Marks",
                                  "Storage",   "Levels", "Alliance", "War",       "Funds",        "Disband"};
    for (int i = 0; i < 12; ++i)
        grades.Add("button", "btn_check_" + std::to_string(i), 140, 12 + i * 20, 16, 16,
                   LayoutText::Picture("check", 0, "none") + " " + LayoutText::Picture("check", 1, "check"))
            .Caption("lbl_right_" + std::to_string(i), 162, 12 + i * 20, 180, rights[i]);
    grades.Edit("edit_gradeName", 140, 260, 140, 20, 16)
        .Button("btn_apply", 140, 288, 90, 24, "Apply")
        .Button("btn_exit", 250, 288, 90, 24, "Close");
    files[folder + "ui_gradewnd.txt"] = grades.Text();
}

// The game master's tool and its message lines.
void AddMasterTools(Files& files, Captions& captions, const std::string& folder)
{
    LayoutText tool(captions, "gmtool", 0, 0, 420, 420);
    tool.Back(420, 420).Add("label", "lbl_userinfo", 12, 8, 300, 16).Button("btn_view", 320, 6, 90, 20, "Tools");
    tool.Group("pan_bg", 0, 30, 420, 390, "visible false");
    const char* const edits[] = {"edit_text1",   "edit_text2", "edit_text3",   "edit_count",
                                 "edit_kickmin", "edit_exit",  "edit_exitmin", "edit_posname"};
    for (int i = 0; i < 8; ++i)
        tool.Edit(edits[i], 12, 8 + i * 30, 200, 20, 64);
    const char* const buttons[][2] = {{"btn_send", "Notice"},        {"btn_clear", "Clear"},          {"btn_setpos", "Summon"},
                                      {"btn_return", "Return"},      {"btn_userinfo", "Count"},       {"btn_regencycle", "Regen"},
                                      {"btn_playercount", "Players"}, {"btn_resetmaxplayer", "Max players"},
                                      {"btn_resetmaxpc", "Max chars"}, {"btn_finishgame", "Finish"}, {"btn_exit", "Hide"}};
    for (int i = 0; i < 11; ++i)
        tool.Button(buttons[i][0], 230, 8 + i * 30, 170, 24, buttons[i][1]);
    tool.Close();
    files[folder + "ui_gmtoolwnd.txt"] = tool.Text();

    LayoutText message(captions, "gmmessage", -200, 110, 200, 190, "center top", LayoutText::kUnderWindows);
    for (int i = 0; i < 4; ++i)
        message.Add("label", "lbl_text" + std::to_string(i), 0, i * 20, 400, 18, "align center");
    files[folder + "ui_gmmessagewnd.txt"] = message.Text();
}

// The developer console: its output lines over the command line.
std::string ConsoleWindow(Captions& captions)
{
    LayoutText console(captions, "console", 0, 0, 640, 300);
    console.Back(640, 300)
        .Add("textbox", "text_out", 6, 6, 628, 260, "lineheight 16 margin 2 2 maxlength 2000 color ffd0ffd0")
        .Edit("edit_command", 6, 274, 628, 20, 200);
    return console.Text();
}

// The tool-tip frame of nine parts around its text, at its least size: each part shows its own
// piece of the frame (picture "tip", index row x 3 + column). The window stretches the centre
// column and moves the right one to the box's right edge, so the left column is as wide as the
// least box (135) less the right column (59) and the least centre (20). The tip stands in front of
// every window.
std::string ToolTipWindow(Captions& captions)
{
    LayoutText tip(captions, "tooltip", 0, 0, 135, 44, "left top", LayoutText::kOverWindows);
    const char* const rows[] = {"top", "middle", "bottom"};
    const char* const columns[] = {"left", "center", "right"};
    const int top[] = {0, 9, 35}, height[] = {9, 26, 9}, left[] = {0, 56, 76}, width[] = {56, 20, 59};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            tip.Add("panel", std::string("pan_") + rows[r] + "_" + columns[c], left[c], top[r], width[c], height[r],
                    LayoutText::Picture("tip", r * 3 + c));
    // Lines 16 pixels apart: the window makes the box 16 pixels high a line.
    tip.Add("textbox", "textbox", 10, 9, 115, 26, "lineheight 16 margin 0 0 color ffffffff");
    return tip.Text();
}

// The queue before entering the game, with its way out.
std::string WaitingWindow(Captions& captions)
{
    LayoutText wait(captions, "waiting", 0, 0, 300, 100);
    wait.Back(300, 100)
        .Add("label", "lbl_text", 16, 16, 268, 36, "multiline true align center")
        .Button("btn_cancel", 110, 64, 80, 24, "Cancel");
    return wait.Text();
}

// The number of pieces left of the worn stack.
std::string StackCountWindow(Captions& captions)
{
    LayoutText stack(captions, "stackcount", -160, -120, -100, -100, "right bottom", LayoutText::kUnderWindows);
    stack.Add("label", "lbl_stock", 0, 0, 60, 18, "align right");
    return stack.Text();
}

// A question box: its text (shown in "pan_text" when the asker gives one, else the fixed caption),
// an input line, a running time bar, and yes and no.
struct Box {
    const char* file;
    const char* caption;  // null: the asker's text in "pan_text"
    bool edit;
    bool time;
    const char* yes;  // null: no buttons
    const char* no;   // null: no "no" button
    bool digits = false;  // the input line takes digits only: a count or an amount
};

std::string BoxLayout(Captions& captions, const Box& box)
{
    // Rows from the top: the text (a caption's lines, or the asker's one line), the input line, the
    // time bar and the buttons, each with its room below.
    constexpr int kWidth = 360, kTextWidth = kWidth - 32, kButtonWidth = 100;
    const std::string caption = box.caption != nullptr ? box.caption : "";
    const int lines = 1 + static_cast<int>(std::count(caption.begin(), caption.end(), '\\'));
    int y = 20;
    const int textTop = y;
    y += lines * LayoutText::kLineHeight + 12;
    const int editTop = y;
    y += box.edit ? 28 + 12 : 0;
    const int barTop = y;
    y += box.time ? 8 + 12 : 0;
    const int buttonTop = y;
    y += box.yes != nullptr ? 30 + 16 : 4;
    LayoutText layout(captions, "box", 0, 0, kWidth, y, "left top", "modal true");
    layout.Back(kWidth, y);
    if (box.caption != nullptr)
        layout.Add("label", "lbl_message", 16, textTop, kTextWidth, lines * LayoutText::kLineHeight,
                   "multiline true align center " + layout.Title(box.caption));
    else
        layout.Add("panel", "pan_text", 16, textTop, kTextWidth, LayoutText::kLineHeight + 4, "<title> color ffe8e8e8 position 4 2 </title>");
    if (box.edit)
        layout.Edit("edit_text", 60, editTop, kWidth - 120, 28, 12, box.digits ? "align center input_type 2" : "align center");
    if (box.time)
        layout.Group("pan_track", 16, barTop, kTextWidth, 8, LayoutText::Picture("bar", 0))
            .Add("processbar", "processbar", 1, 1, kTextWidth - 2, 6, "maxsize " + std::to_string(kTextWidth - 2) + " " + LayoutText::Picture("bar", 3))
            .Close();
    if (box.yes != nullptr)
        layout.Button("btn_yes", box.no != nullptr ? kWidth / 2 - 8 - kButtonWidth : (kWidth - kButtonWidth) / 2, buttonTop, kButtonWidth, 30, box.yes);
    if (box.no != nullptr)
        layout.Button("btn_no", kWidth / 2 + 8, buttonTop, kButtonWidth, 30, box.no);
    return layout.Text();
}

constexpr Box kBoxes[] = {
    // The modal questions.
    {"ui_exitwaittime.txt", "Leaving when the bar is full.", false, true, "Now", "Stay"},
    {"ui_errorbox.txt", nullptr, false, false, "OK", nullptr},
    {"ui_partyinvitation.txt", nullptr, false, true, "Join", "Decline"},
    {"ui_joinguild.txt", nullptr, false, true, "Join", "Decline"},
    {"ui_disbandguild.txt", "Disband the guild?", false, false, "Yes", "No"},
    {"ui_tradeask.txt", nullptr, false, true, "Trade", "Decline"},
    {"ui_tradeinvitation.txt", nullptr, false, true, "Cancel", nullptr},
    // The deletion goes out only when the word of the text table (30, 27) is typed in.
    {"ui_chardelete.txt", "To delete this character for good,\\type the word delete below.", true, false, "Delete", "Keep"},
    // The item windows' boxes.
    {"ui_dropmoney.txt", "How much DIL to drop?", true, false, "Drop", "Cancel", true},
    {"ui_sendmoney.txt", "How much DIL to offer?", true, false, "Offer", "Cancel", true},
    {"ui_savemoney.txt", "How much DIL to store?", true, false, "Store", "Cancel", true},
    {"ui_paymentmoney.txt", "How much DIL to take out?", true, false, "Take", "Cancel", true},
    {"ui_stackcount.txt", "How many to take?", true, false, "Split", "Cancel", true},
    {"ui_socket.txt", "Set the stone into this item?", false, false, "Set", "Cancel"},
    {"ui_sellitem.txt", "Sell this item?", false, false, "Sell", "Cancel"},
    // The shop and the stall buy the good asked about as it is listed: the box asks no count.
    {"ui_buyitem.txt", "Buy this item?", false, false, "Buy", "Cancel"},
    {"ui_sellprice.txt", "The price of this item?", true, false, "Offer", "Cancel", true},
    {"ui_upgradeprogress.txt", "Improving the item...", false, true, nullptr, nullptr},
    // The party's and the guild's questions.
    {"ui_partyleadertrust.txt", "Hand the lead to this member?", false, false, "Yes", "No"},
    // The quest window's question before a quest is given up.
    {"ui_giveupquest.txt", "Give up this quest?", false, false, "Yes", "No"},
    {"ui_partyunion.txt", "The new party's name:", true, false, "Form", "Cancel"},
    {"ui_partydisband.txt", "Disband the party?", false, false, "Yes", "No"},
    {"ui_partysecession.txt", "Leave the party?", false, false, "Yes", "No"},
    {"ui_partyname.txt", "The party's new name:", true, false, "Rename", "Cancel"},
    {"ui_secedeguild.txt", "Leave the guild?", false, false, "Yes", "No"},
    {"ui_kickguild.txt", nullptr, false, false, "Expel", "Keep"},
    {"ui_delegateguild.txt", "Type \"hand over\" to hand the guild to this member.", true, false, "Yes", "No"},
    // The login window's refusals.
    {"ui_login_id_error.txt", "Please enter an account name.", false, false, "OK", nullptr},
    {"ui_login_passwd_error.txt", "Please enter the password.", false, false, "OK", nullptr},
};

// The texts the game windows read from the text table, in a file of their own: the restored
// health and mana lines (category 40, codes 1 and 2), the experience gained (3, followed by the
// amount and " Exp]") and the level reached (4), the heads-up bar's tool-tips (7 to 14) and the
// belt's use (24), the action names (50) and the servant's commands (400).
std::string WindowTexts()
{
    return StringCategory(40, {{1, "Your health is restored."},
                               {2, "Your mana is restored."},
                               {3, "[You gain "},
                               {4, "You have reached a new level!"},
                               {7, "Character (C)"},
                               {8, "Quests (Q)"},
                               {9, "Bag (I)"},
                               {10, "Party (P)"},
                               {11, "Camera"},
                               {12, "Menu (Esc)"},
                               {13, "Help (H)"},
                               {14, "Walk or run (R)"},
                               {15, "No stall may be kept on this map."},
                               {20, "Your stall: lay out your wares"},
                               {21, "Your stall is open"},
                               {24, "You drink from your belt."}}) +
           StringCategory(50, {{1, "Wave"},
                               {2, "Bow"},
                               {3, "Cheer"},
                               {4, "Laugh"},
                               {5, "Cry"},
                               {6, "Sit"},
                               {7, "Clap"},
                               {8, "Nod"},
                               {9, "Shake head"},
                               {10, "Dance"},
                               {11, "Point"},
                               {12, "Salute"}}) +
           StringCategory(400, {{1, "Attack"}, {2, "Free"}, {4, "Come back"}, {5, "Stop"}, {6, "Dismiss"}});
}

} // namespace GameLayouts
} // namespace

void AddGameWindows(Files& files, Captions& captions)
{
    using namespace GameLayouts;
    // The windows' texts join the text table's list (written before).
    files["Data/string/windows.txt"] = WindowTexts();
    files["Data/string/list.txt"] += "NORMAL,string/windows.txt\n";
    const std::string folder = "Data/UI/Game2/";
    files[folder + "ui_maintoolbar.txt"] = MainToolBar(captions);
    files[folder + "ui_chatwnd.txt"] = ChatWindow(captions);
    files[folder + "ui_ChatBubble.txt"] = ChatBubble(captions);
    files[folder + "ui_statuswnd.txt"] = StatusWindow(captions);
    files[folder + "ui_minimapwnd.txt"] = MinimapWindow(captions);
    files[folder + "ui_mapwnd.txt"] = BigMapWindow(captions);
    files[folder + "ui_targetpop.txt"] = TargetWindow(captions);
    files[folder + "ui_pcpopwnd.txt"] = PlayerPopUp(captions);
    files[folder + "ui_servantwnd.txt"] = ServantWindow(captions);
    files[folder + "MiniHelp/ui_minihelpwnd.txt"] = MiniHelpWindow(captions);
    files[folder + "ui_invenwnd.txt"] = InventoryWindow(captions);
    files[folder + "ui_tradewnd.txt"] = TradeWindow(captions);
    files[folder + "ui_repairwnd.txt"] = RepairWindow(captions);
    files[folder + "ui_upgradewnd.txt"] = UpgradeWindow(captions);
    files[folder + "ui_storewnd.txt"] = StoreWindow(captions);
    files[folder + "ui_storagewnd.txt"] = StorageWindow(captions);
    files[folder + "Auction/ui_auctionwnd.txt"] = StallWindow(captions);
    files[folder + "ui_dialog.txt"] = DialogWindow(captions);
    files[folder + "MsgBox/ui_skillreset.txt"] = SkillResetWindow(captions);
    files[folder + "SystemWnd/ui_systemwnd.txt"] = SystemWindow(captions);
    files[folder + "Option/ui_optionwnd.txt"] = OptionWindow(captions);
    files[folder + "ui_deathwnd.txt"] = DeathWindow(captions);
    files[folder + "CharWindow/ui_statewnd.txt"] = StateWindow(captions);
    files[folder + "CharWindow/ui_skillwnd.txt"] = SkillWindow(captions);
    files[folder + "CharWindow/ui_emotionwnd.txt"] = EmotionWindow(captions);
    files[folder + "ui_infownd.txt"] = HelpWindow(captions);
    files[folder + "ui_quest.txt"] = QuestWindow(captions);
    files[folder + "ui_partyinfo.txt"] = PartyWindow(captions);
    files[folder + "ui_partystate.txt"] = PartyStateWindow(captions);
    files[folder + "ui_tooltip.txt"] = ToolTipWindow(captions);
    files[folder + "ui_stackcountwnd.txt"] = StackCountWindow(captions);
    files[folder + "ui_testManagewnd.txt"] = WaitingWindow(captions);
    files[folder + "Guild/ui_guildwnd.txt"] = GuildWindow(captions);
    AddGuildChildren(files, captions, folder + "Guild/");
    AddMasterTools(files, captions, folder + "GMTool/");
    files["Data/UI/Console/UI_Main.txt"] = ConsoleWindow(captions);
    for (const Box& box : kBoxes)
        files[folder + "MsgBox/" + box.file] = BoxLayout(captions, box);
}

} // namespace SampleData
