// The inventory and trade windows over the real window builder and controls, with items of the
// standard item sheets and recording window logics of the inventory and the trade: what each
// click, box result and refresh asks of them and shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "item_windows_fixture.h"
#include "chat_lines.h"
#include "fixed_options.h"
#include "inven_ui_stub.h"
#include "item_articles.h"
#include "item_rules.h"
#include "item_sheets.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/trade.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/ui/control/button.h"
#include "module/ui/control/item.h"
#include "module/ui/control/itemslot.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/common/tradewnd.h"
#include "module/uihandler/handlers.h"
#include "numbered_text.h"
#include "recording_kernel.h"
#include "texture_shelf.h"
#include "ui_controls.h"
#include "ui_text.h"

namespace {

using namespace ItemWindows;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::Common::CellUnderPointer;
using Framework::UIHandler::Handler::Common::InvenWnd;
using Framework::UIHandler::Handler::Common::ItemWnd;
using Framework::UIHandler::Handler::Common::ReadAmount;
using Framework::UIHandler::Handler::Common::ReadStackCount;
using Framework::UIHandler::Handler::Common::TradeWnd;

// The trade's window logic: both sides the test gives, every request written into the log.
class RecordingTrade final : public GH::ITrade::IUIHandler {
public:
    // Writes into the same log as the inventory, so one expected list shows the order of calls
    // across both.
    explicit RecordingTrade(Strings& log) : m_Log(log) { Register(this); }
    ~RecordingTrade() override { Unregister(); }

    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Close() override { m_Log.push_back("close"); }
    void Ok() override { m_Log.push_back("ok"); }
    void Cancel() override { m_Log.push_back("cancel"); }
    void OfferMoney(std::uint32_t amount) override { m_Log.push_back("offer " + std::to_string(amount)); }
    void RemoveItem(const GH::ITrade::TradePlace& place) override { m_Log.push_back("remove " + Of(place)); }
    std::string GetPartnerName() const override { return partnerName; }
    // The money getters return three different amounts, so a label fed from the wrong one shows up
    // in the test.
    std::uint32_t GetPartnerMoney() const override { return 1500; }
    std::uint32_t GetPartnerCount() const override { return static_cast<std::uint32_t>(partner.size()); }
    // at() throws on an index past the end, so a window that walks beyond GetPartnerCount fails
    // the test instead of reading stray memory.
    GH::ITrade::TradeEntry GetPartnerEntry(std::uint32_t index) const override { return partner.at(index); }
    std::uint8_t GetPartnerOk() const override { return partnerOk; }
    std::uint32_t GetRemainingMoney() const override { return 2000000; }
    std::uint32_t GetOwnMoney() const override { return 300; }
    std::uint32_t GetOwnCount() const override { return static_cast<std::uint32_t>(own.size()); }
    GH::ITrade::TradeEntry GetOwnEntry(std::uint32_t index) const override { return own.at(index); }
    std::uint8_t GetOwnOk() const override { return ownOk; }

    std::string partnerName = "Aria";
    std::vector<GH::ITrade::TradeEntry> own;
    std::vector<GH::ITrade::TradeEntry> partner;
    // Ok() and Cancel() only log and do not touch these flags; a test sets them itself and then
    // asks for a redraw.
    std::uint8_t ownOk = 0;
    std::uint8_t partnerOk = 0;

private:
    Strings& m_Log;
};

// Adds the trade logic and both layouts to the shared fixture. Opening a window is left to each
// test, because the items and flags it should show have to be set first.
class ItemWindowsTest : public ItemWindowFixture {
protected:
    void SetUp() override
    {
        ItemWindowFixture::SetUp();
        // The scripts have to be on the shelf before a window is opened, since its controls are
        // built from them. The inventory needs nothing beyond the shared controls.
        shelf.PutScript("UI/Game2/ui_invenwnd.txt", Layout("inven", {}));
        shelf.PutScript("UI/Game2/ui_tradewnd.txt",
                        Layout("trade", {"<itemslot> id slotme rect 330 0 320 160 cellsize 32 32 </itemslot>",
                                         "<itemslot> id slottrader rect 330 170 320 160 cellsize 32 32 </itemslot>",
                                         "<label> id lbl_tradername rect 0 400 100 20 </label>",
                                         "<label> id lbl_tradermoney rect 0 420 100 20 </label>",
                                         "<label> id lbl_mymoney rect 0 440 100 20 </label>",
                                         "<button> id btn_ok rect 200 400 20 20 </button>",
                                         "<button> id btn_cancel rect 220 400 20 20 </button>",
                                         "<button> id btn_confirm rect 240 400 20 20 </button>",
                                         "<button> id btn_myConfirm rect 260 400 20 20 </button>"}));
    }

    // Built after the base fixture's members, so the inherited log already exists when its
    // reference is taken.
    RecordingTrade trade{log};
};

TEST(BoxText, AmountsAndStackCountsAreWholeNumbersInTheirRange)
{
    // The upper bound of 1000000000 is itself allowed and one more is not. Signs, blanks, trailing
    // letters and empty text are refused as a whole rather than read in part, and 99999999999, too
    // large for 32 bits, must not wrap round to a valid amount.
    const std::pair<const char*, std::optional<std::uint32_t>> amounts[] = {
        {"0", 0u},           {"1234567", 1234567u}, {"1000000000", 1000000000u}, {"1000000001", std::nullopt},
        {"-1", std::nullopt}, {"+5", std::nullopt}, {"", std::nullopt},          {"12a", std::nullopt},
        {" 5", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const auto& [text, amount] : amounts)
        EXPECT_EQ(ReadAmount(text), amount) << text;
    // 300 does not fit the byte that is returned, so the range has to be checked before the value
    // is narrowed.
    EXPECT_EQ(ReadStackCount("300", 20), std::nullopt);
    EXPECT_EQ(ReadStackCount("0", 20), std::nullopt);
    EXPECT_EQ(ReadStackCount("21", 20), std::nullopt);
    // The whole stack is a valid count, so the bound is inclusive; 21 of 20 is refused above.
    EXPECT_EQ(ReadStackCount("20", 20), std::optional<std::uint8_t>(20));
    EXPECT_EQ(ReadStackCount("1", 1), std::optional<std::uint8_t>(1));
}

TEST(BagCells, TheCursorItemGoesWithItsCentreUnderThePointer)
{
    // Pointer position, item size in cells, and the expected column and row.
    struct Case {
        std::uint16_t x, y;
        std::int32_t w, h;
        std::uint8_t cellX, cellY;
    };
    // Ten pointer units make one cell, so 35 is 3.5. Half the size, rounded down to whole cells,
    // is taken off; the even sizes here then get 0.5 added, and the fraction is dropped. The last
    // row has a single cell, so 9.5 and 4.5 simply become 9 and 4.
    const Case cases[] = {
        {5, 5, 2, 2, 0, 0},    // -0.5 clamped to 0, + 0.5
        {35, 12, 1, 3, 3, 0},  // 3.5 and 1.2 - 1 = 0.2, height 3 keeps the raw value
        {35, 25, 2, 4, 3, 1},  // 3.5 - 1 + 0.5 and 2.5 - 2 + 0.5
        {95, 45, 1, 1, 9, 4},
    };
    for (const Case& c : cases) {
        // The pointer travels in one number, x in the upper 16 bits and y in the lower. The page,
        // 1 here, is passed through to the result unchanged.
        const Place cell = CellUnderPointer(c.x << 16 | c.y, 1, c.w, c.h);
        EXPECT_EQ(Of(cell), Of({1, c.cellX, c.cellY})) << c.x << "," << c.y;
    }
}

TEST_F(ItemWindowsTest, TheInventoryShowsMoneyBagEquipmentAndTheDropButtonOfTheMode)
{
    inven.money = 1234567;
    InBag(Items::kShield, {0, 0, 0});
    InBag(Items::kSword, {0, 4, 1});
    // Lies at column 0, row 0 like the shield but on page 1, so a grid that ignored the page would
    // show it.
    InBag(Items::kRing, {1, 0, 0});
    inven.worn = Make(Items::kHelmet);
    auto* window = Open<InvenWnd>(InvenWnd::kId);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Find<Framework::UI::Control::Label>(*window, "lbl_money")->GetTitle().text, "1,234,567");
    auto* grid = Find<Framework::UI::Control::ItemSlot>(*window, "slotbag");
    EXPECT_EQ(grid->GetCellCount(), 2u) << "page 0 only";
    // The very item is compared, not an equal one: the cell refers to what the inventory returned.
    EXPECT_EQ(Find<Framework::UI::Control::Item>(*window, "suititem_3")->GetItem(), inven.worn);
    EXPECT_EQ(Find<Framework::UI::Control::Item>(*window, "suititem_3")->GetItemIndex(), Items::kHelmet);
    EXPECT_EQ(Find<Framework::UI::Control::Item>(*window, "suititem_0")->GetItem(), nullptr);

    // An item that left the bag leaves the grid at the next redraw.
    inven.bag.erase(inven.bag.begin());
    GM::Inven::RefreshAll refresh;
    // The inventory window takes its redraw message, while a time tick is left for others.
    EXPECT_TRUE(window->OnMessage(&refresh));
    EXPECT_EQ(grid->GetCellCount(), 1u);
    CTimeMsg tick(16, 1000, 1000);
    EXPECT_FALSE(window->OnMessage(&tick));

    auto* drop = Find<Framework::UI::Control::Button>(*window, "btn_drop");
    // A mode and the first of its three button images. The states follow one another, so mode 2
    // uses 90, 91 and 92.
    const std::pair<std::uint32_t, std::int32_t> images[] = {{0, 10}, {2, 90}, {3, 70}};
    for (const auto& [mode, first] : images) {
        inven.mode = mode;
        // The window is not told when the mode changes, so the new images appear only after a
        // redraw.
        window->Refresh();
        EXPECT_TRUE(window->GetWindow()->FindByName("btn_drop")->GetDesc().visible) << mode;
        for (std::int32_t state = 0; state < 3; ++state)
            EXPECT_EQ(drop->GetProperty().images.at(state).index, first + state) << mode;
    }
    // The button is hidden, not just given other images, and it was visible in the three modes
    // before.
    inven.mode = GH::IInven::kShop;
    window->Refresh();
    EXPECT_FALSE(window->GetWindow()->FindByName("btn_drop")->GetDesc().visible);
}

TEST_F(ItemWindowsTest, TheInventoryOpensTheBoxesOfItsModeAndActsOnlyOnYes)
{
    auto* window = Open<InvenWnd>(InvenWnd::kId);
    ASSERT_NE(window, nullptr);
    // Modes 1 and 5 come last and open no box, yet the click still counts as handled.
    for (std::uint32_t mode : {0u, 2u, 3u, 1u, 5u}) {
        inven.mode = mode;
        EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_drop", 1, 0)) << mode;
    }
    // Five clicks, three boxes. The 8 is the owner, the number with which a box's result comes
    // back.
    EXPECT_EQ(Boxes(), (Strings{"0501 ui_dropmoney.txt 8", "0302 ui_sendmoney.txt 8", "0303 ui_savemoney.txt 8"}));

    // A result for another owner is left alone, even with a valid amount and a yes.
    EXPECT_FALSE(window->OnModalResult(10, ItemWnd::kDropMoney, 1, "5"));
    // The next two results belong to this window and are taken, but neither reaches the log: one
    // is not a yes, the other has no readable amount.
    EXPECT_TRUE(window->OnModalResult(8, ItemWnd::kDropMoney, 0, "5"));
    EXPECT_TRUE(window->OnModalResult(8, ItemWnd::kDropMoney, 1, "-1"));
    EXPECT_TRUE(window->OnModalResult(8, ItemWnd::kDropMoney, 1, "250"));
    // The offer goes to the trade logic although it was answered in the inventory window, and the
    // largest amount still passes.
    EXPECT_TRUE(window->OnModalResult(8, ItemWnd::kOfferMoney, 1, "1000000000"));
    EXPECT_EQ(log, (Strings{"drop 250", "offer 1000000000"}));
    log.clear();

    // A bag cell where the cursor's stone would be socketed asks first.
    inven.socketing = true;
    // Only the question is opened here; no pick for 2 1 appears in the log.
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotbag_2_1", 1, 0));
    inven.socketing = false;
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotbag_3_4", 1, 0));
    // The yes picks the cell that was clicked last. The question came from 2 1, but 3 4 has been
    // clicked since, so the log holds 3 4 twice.
    EXPECT_TRUE(window->OnModalResult(8, ItemWnd::kSocket, 1, ""));
    EXPECT_EQ(log, (Strings{"pick 0 3 4", "pick 0 3 4"}));
    EXPECT_EQ(Boxes().back(), "0304 ui_socket.txt 8");
}

TEST_F(ItemWindowsTest, AStackSplitSendsACountWithinTheStack)
{
    // The 20 pieces at column 2, row 1 set the upper bound for the counts answered below.
    InBag(Items::kPotion, {0, 2, 1}, 20);
    auto* window = Open<InvenWnd>(InvenWnd::kId);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotbag_2_1", 13, 0));
    EXPECT_EQ(Boxes(), (Strings{"0405 ui_stackcount.txt 8"}));
    // Zero, more than a byte holds, one more than the stack and plain text: each answer is taken
    // and none is sent.
    for (const char* text : {"0", "300", "21", "x"})
        EXPECT_TRUE(window->OnModalResult(8, ItemWnd::kStackSplit, 1, text)) << text;
    EXPECT_TRUE(log.empty());
    // The stack to split is still remembered after the refused answers, so the valid count goes to
    // 2 1.
    EXPECT_TRUE(window->OnModalResult(8, ItemWnd::kStackSplit, 1, "7"));
    EXPECT_EQ(log, (Strings{"split 0 2 1 7"}));
}

TEST_F(ItemWindowsTest, InventoryClicksGoToTheInventoryLogic)
{
    auto* window = Open<InvenWnd>(InvenWnd::kId);
    ASSERT_NE(window, nullptr);
    // The pointer at 5, 5 lies in the first cell. The click is taken either way, but with an empty
    // cursor nothing reaches the log.
    EXPECT_TRUE(window->OnEvent(IControl::kItemSlot, "slotbag", 1, 5 << 16 | 5));
    EXPECT_TRUE(log.empty()) << "an empty cursor puts nothing";
    inven.cursor = Make(Items::kShield);
    EXPECT_TRUE(window->OnEvent(IControl::kItemSlot, "slotbag", 1, 5 << 16 | 5));
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "suititem_4", 1, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotbag_1_2", 2, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kTabButton, "tab_chang_shield", 1, 1));
    // From here on the window uses page 1 for its cells, although the inventory double still
    // answers page 0.
    EXPECT_TRUE(window->OnEvent(IControl::kTabButton, "tab_chang_bag", 1, 1));
    // The same cell and event as before the tab click; only the page in the log line differs, "use
    // 1 1 2" after "use 0 1 2".
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotbag_1_2", 2, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_exit", 1, 0));
    // Names the window does not know are refused, so the event stays open to others, and nothing
    // is logged for them.
    EXPECT_FALSE(window->OnEvent(IControl::kItem, "other_1", 1, 0));
    EXPECT_FALSE(window->OnEvent(IControl::kButton, "btn_other", 1, 0));
    EXPECT_EQ(log, (Strings{"pick 0 0 0", "suit 4", "use 0 1 2", "swap 1", "page 1", "use 1 1 2", "hide"}));
    // The set is the window's own state: the double's weaponSet is still 0.
    EXPECT_EQ(window->GetWeaponSet(), 1);
    EXPECT_TRUE(window->OnClose());
}

TEST_F(ItemWindowsTest, ThePointerOverAnItemShowsWhetherThePlayerMayUseIt)
{
    inven.worn = Make(Items::kHelmet);
    auto* window = Open<InvenWnd>(InvenWnd::kId);
    ASSERT_NE(window, nullptr);
    auto* cell = Find<Framework::UI::Control::Item>(*window, "suititem_3");
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "suititem_3", 4, 0));
    EXPECT_EQ(cell->GetImage().color, ItemWnd::kUsableColor);
    // Only the rule changes, without a redraw in between, so the answer must be asked for anew at
    // each pointer event.
    usability.usable = false;
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "suititem_3", 4, 0));
    EXPECT_EQ(cell->GetImage().color, ItemWnd::kUnusableColor);
    EXPECT_FALSE(window->OnEvent(IControl::kItem, "suititem_3", 5, 0)) << "the cell gives its colour back itself";
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "nothing_1_1", 5, 0));
}

TEST_F(ItemWindowsTest, TheTradeWindowShowsBothSidesAndTheirOks)
{
    IItem* offered = InBag(Items::kSword, {0, 0, 0});
    offered->SetTraded(1);
    // The place on the trade side, 2 0, is independent of the item's place in the bag, 0 0.
    trade.own.push_back({offered, {0, 2, 0}});
    trade.partner.push_back({Make(Items::kRing), {0, 5, 1}});
    trade.partnerOk = 1;
    auto* window = Open<TradeWnd>(TradeWnd::kId);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Find<Framework::UI::Control::Label>(*window, "lbl_tradername")->GetTitle().text, "Aria");
    EXPECT_EQ(Find<Framework::UI::Control::Label>(*window, "lbl_tradermoney")->GetTitle().text, "1,500");
    EXPECT_EQ(Find<Framework::UI::Control::Label>(*window, "lbl_mymoney")->GetTitle().text, "300");
    // The bag's money label shows what the trade says is left, not the inventory's money, which is
    // 0 here.
    EXPECT_EQ(Find<Framework::UI::Control::Label>(*window, "lbl_money")->GetTitle().text, "2,000,000");
    EXPECT_NE(Find<Framework::UI::Control::ItemSlot>(*window, "slotme")->GetCell(2, 0), nullptr);
    EXPECT_NE(Find<Framework::UI::Control::ItemSlot>(*window, "slottrader")->GetCell(5, 1), nullptr);
    EXPECT_NE(Find<Framework::UI::Control::ItemSlot>(*window, "slotbag")->GetCell(0, 0), nullptr) << "offered, still in the bag";
    // btn_confirm shows the partner's OK and btn_myConfirm the player's own.
    EXPECT_TRUE(Find<Framework::UI::Control::Button>(*window, "btn_confirm")->IsChecked());
    EXPECT_FALSE(Find<Framework::UI::Control::Button>(*window, "btn_myConfirm")->IsChecked());

    // Any change clears both OKs, and the next redraw shows it; the redraw goes on to others.
    trade.partnerOk = 0;
    trade.ownOk = 1;
    GM::Trade::RefreshAll refresh;
    // Unlike the inventory window with its redraw, the trade window redraws and still returns
    // false.
    EXPECT_FALSE(window->OnMessage(&refresh));
    EXPECT_FALSE(Find<Framework::UI::Control::Button>(*window, "btn_confirm")->IsChecked());
    EXPECT_TRUE(Find<Framework::UI::Control::Button>(*window, "btn_myConfirm")->IsChecked());
    // The OK button follows the player's own flag together with btn_myConfirm.
    EXPECT_TRUE(Find<Framework::UI::Control::Button>(*window, "btn_ok")->IsChecked());

    // A partner's name is shown as written: markup in it is escaped, not read.
    trade.partnerName = "<color=255>A\\b>";
    window->OnMessage(&refresh);
    // Each < becomes [:GT:], each > becomes [:LT:] and the single backslash becomes [:BS:], so no
    // character is left that the label could read as markup.
    EXPECT_EQ(Find<Framework::UI::Control::Label>(*window, "lbl_tradername")->GetTitle().text, "[:GT:]color=255[:LT:]A[:BS:]b[:LT:]");
}

TEST_F(ItemWindowsTest, TradeClicksOfferTakeBackAndRefuseAWeaponSwap)
{
    auto* window = Open<TradeWnd>(TradeWnd::kId);
    ASSERT_NE(window, nullptr);
    // Three of the four reach the trade logic at once, as "ok", "cancel" and "close". btn_drop
    // first asks for the amount, in a box owned by 10, the trade window's number.
    for (const char* button : {"btn_ok", "btn_cancel", "btn_exit", "btn_drop"})
        EXPECT_TRUE(window->OnEvent(IControl::kButton, button, 1, 0)) << button;
    EXPECT_EQ(Boxes(), (Strings{"0302 ui_sendmoney.txt 10"}));
    EXPECT_TRUE(window->OnModalResult(10, ItemWnd::kOfferMoney, 1, "40"));
    // A click on an offered item takes it back, while the same click in the bag picks the item up
    // from there.
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotme_3_1", 1, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotbag_1_1", 1, 0));
    // With an empty cursor the click is taken but not logged; the same click two lines on, with a
    // ring on the cursor, is.
    EXPECT_TRUE(window->OnEvent(IControl::kItemSlot, "slotme", 1, 15 << 16 | 25));
    inven.cursor = Make(Items::kRing);
    // 15 << 16 | 25 is x 15 and y 25, or 1.5 and 2.5 cells, which gives column 1, row 2 for the
    // ring.
    EXPECT_TRUE(window->OnEvent(IControl::kItemSlot, "slotme", 1, 15 << 16 | 25));
    // The partner's side takes no click, even with an item on the cursor.
    EXPECT_FALSE(window->OnEvent(IControl::kItemSlot, "slottrader", 1, 0));
    EXPECT_EQ(log, (Strings{"ok", "cancel", "close", "offer 40", "remove 0 3 1", "pick 0 1 1", "remove 0 1 2"}));
    log.clear();

    // Both weapon tabs count as handled, but each writes a chat line instead of asking for a swap.
    EXPECT_TRUE(window->OnEvent(IControl::kTabButton, "tab_chang_weapon", 1, 1));
    EXPECT_TRUE(window->OnEvent(IControl::kTabButton, "tab_chang_shield", 1, 1));
    EXPECT_TRUE(log.empty()) << "no swap during a trade";
    ASSERT_EQ(chat.lines.size(), 2u);
    EXPECT_EQ(chat.lines[0].first, 6u);
    EXPECT_EQ(chat.lines[0].second, "0:40:6");
    // The refusal covers the weapon tabs only; turning the bag page still works during a trade.
    EXPECT_TRUE(window->OnEvent(IControl::kTabButton, "tab_chang_bag", 1, 1));
    EXPECT_EQ(log, (Strings{"page 1"}));
}

} // namespace
