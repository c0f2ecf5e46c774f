// The personal store window over the real window builder and controls, with a recording store:
// what each state shows, what each click and box answer asks of the store, and the boxes it opens.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "item_windows_fixture.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/message.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/common/pcstorewnd.h"
#include "module/uihandler/handler/wndtools.h"

namespace {

using namespace ItemWindows;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::Auction::PCStoreWnd;
namespace AM = GH::Message::Auction;

class RecordingStore final : public GH::IAuction {
public:
    // The log belongs to the fixture and is shared, so requests to the store stand in it in the
    // order in which they were made.
    explicit RecordingStore(Strings& log) : m_Log(log) { Register(this); }
    ~RecordingStore() override { Unregister(); }
    void SetStoreAllowed(std::uint8_t) override {}
    std::uint32_t GetState() const override { return state; }
    void OpenStore(const std::string& name) override { m_Log.push_back("open " + name); }
    void CloseStore() override { m_Log.push_back("close"); }
    void StorePlace(const Place& place) override { m_Log.push_back("place " + Of(place)); }
    // Starts the walk again from the first entry, and NextStoreItem goes on from there until it
    // returns null. There is a single position for the whole store, so two walks can't run at the
    // same time.
    IItem* FirstStoreItem() override
    {
        m_Next = 0;
        return NextStoreItem();
    }
    IItem* NextStoreItem() override { return m_Next < items.size() ? items[m_Next++].second : nullptr; }
    // Page 9 is this fake's mark for an item that the walk returns but that has no place. The
    // search then gives false and leaves `place` as it was.
    bool FindStoreItem(const IItem* item, Place& place) override
    {
        for (const auto& [at, stored] : items) {
            if (stored == item && at.byPage != 9) {
                place = at;
                return true;
            }
        }
        return false;
    }
    std::uint32_t GetIncome() override { return 4321; }
    void TakeIncome() override { m_Log.push_back("income"); }
    // The angle brackets are there to show that a visited store's name is displayed as text and
    // not read as markup.
    std::string GetStoreName() const override { return "A<b>"; }

    std::uint32_t state = kReady;
    std::vector<std::pair<Place, IItem*>> items;

private:
    Strings& m_Log;
    std::size_t m_Next = 0;
};

// Builds on the item window fixture and adds the store's layout. `store` writes into the inherited
// log, which exists before it and is destroyed after it.
class PCStoreWindowTest : public ItemWindowFixture {
protected:
    void SetUp() override
    {
        // The base has to be set up first, and the script must be stored before a test opens the
        // window.
        ItemWindowFixture::SetUp();
        shelf.PutScript("UI/Game2/Auction/ui_auctionwnd.txt",
                        {"<window> name auction rect 0 0 400 400 </window>",
                         "<itemslot> id itemlist rect 0 0 320 160 cellsize 32 32 </itemslot>",
                         "<label> id lbl_pcname rect 0 170 100 20 </label>", "<label> id lbl_imcome rect 0 190 100 20 </label>",
                         "<edit> id edt_storename rect 0 210 100 20 </edit>", "<button> id btn_open rect 0 240 20 20 </button>",
                         "<button> id btn_close rect 20 240 20 20 </button>", "<button> id btn_get rect 40 240 20 20 </button>",
                         "<button> id btn_exit rect 60 240 20 20 </button>", "<panel> id pan_store_2 rect 0 270 100 40 </panel>"});
    }
    std::string LabelText(const PCStoreWnd& window, const std::string& name)
    {
        auto* label = Find<Framework::UI::Control::Label>(window, name);
        return label != nullptr ? label->GetTitle().text : "<none>";
    }
    // The name must be one from the layout, because the control found is used directly; the same
    // goes for Enabled.
    bool Visible(const PCStoreWnd& window, const std::string& name) { return window.GetWindow()->FindByName(name)->GetDesc().visible; }
    bool Enabled(const PCStoreWnd& window, const std::string& name) { return window.GetWindow()->FindByName(name)->IsEnabled(); }
    // The prices posted.
    std::vector<std::uint32_t> Prices() const
    {
        // Gives the posted prices in order. An empty list means that no answer was sent, which is
        // not the same as a posted price of 0.
        std::vector<std::uint32_t> prices;
        for (const auto* answer : kernel.PostedOf<AM::AnswerPrice>())
            prices.push_back(answer->m_dwPrice);
        return prices;
    }

    RecordingStore store{log};
};

TEST_F(PCStoreWindowTest, RefreshShowsWhatTheStateAllows)
{
    IItem* sword = Make(Items::kSword);
    // Both items come up in the walk, but the potion's page 9 makes FindStoreItem fail for it, so
    // the window may list only the sword.
    store.items = {{{0, 2, 1}, sword}, {{9, 0, 0}, Make(Items::kPotion)}};
    auto* window = Open<PCStoreWnd>(PCStoreWnd::kId);
    ASSERT_NE(window, nullptr);
    using Framework::UIHandler::Handler::GameText;
    // A store that is ready shows game text 20, and one that is selling shows 21. Open is offered
    // only while ready and close only while selling, and the income can't be taken during the
    // sale.
    EXPECT_EQ(LabelText(*window, "lbl_pcname"), GameText(0, 40, 20));
    EXPECT_EQ(LabelText(*window, "lbl_imcome"), "4321");
    EXPECT_TRUE(Visible(*window, "btn_open"));
    EXPECT_FALSE(Visible(*window, "btn_close"));
    EXPECT_TRUE(Enabled(*window, "btn_get"));
    ASSERT_EQ(window->GetItems().size(), 1u) << "an item without a place is left out";
    EXPECT_EQ(window->GetItems()[0].item, sword);

    // The window doesn't follow the state by itself; the refresh message makes it read the store
    // again.
    store.state = GH::IAuction::kSell;
    EXPECT_TRUE(window->OnMessage(std::make_unique<AM::PCStoreRefresh>().get()));
    EXPECT_EQ(LabelText(*window, "lbl_pcname"), GameText(0, 40, 21));
    EXPECT_FALSE(Visible(*window, "btn_open"));
    EXPECT_TRUE(Visible(*window, "btn_close"));
    EXPECT_FALSE(Enabled(*window, "btn_get"));

    // Visiting: the owner's panel hides, the store's name shows; the buttons stay as they were.
    store.state = GH::IAuction::kBuy;
    window->Refresh();
    EXPECT_FALSE(Visible(*window, "pan_store_2"));
    EXPECT_EQ(LabelText(*window, "lbl_pcname"), "A[:GT:]b[:LT:]");
    // Close is still visible from the selling state before, since a visit doesn't touch the
    // buttons.
    EXPECT_TRUE(Visible(*window, "btn_close"));

    // No store: only the income changes.
    store.state = GH::IAuction::kNone;
    // The label already shows the income, so it is overwritten first; otherwise "4321" below
    // wouldn't prove that the refresh wrote it again.
    Find<Framework::UI::Control::Label>(*window, "lbl_imcome")->SetText("x");
    window->Refresh();
    EXPECT_EQ(LabelText(*window, "lbl_imcome"), "4321");
    EXPECT_EQ(LabelText(*window, "lbl_pcname"), "A[:GT:]b[:LT:]");
}

TEST_F(PCStoreWindowTest, ButtonsAndCellsAskTheStore)
{
    auto* window = Open<PCStoreWnd>(PCStoreWnd::kId);
    ASSERT_NE(window, nullptr);
    // The open button sends whatever stands in this box as the store's name, so it is filled
    // before the click.
    Find<Framework::UI::Control::Edit>(*window, "edt_storename")->SetText("Stall");
    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_open", 1, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_get", 1, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_close", 1, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_exit", 1, 0));
    EXPECT_FALSE(window->OnEvent(IControl::kButton, "btn_other", 1, 0));
    // The two numbers in the cell's name become the place on page 0: "itemlist_3_2" gives "place 0
    // 3 2".
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "itemlist_3_2", 1, 0));
    // The slot control is 320 wide with cells of 32, which makes ten columns, 0 to 9. Column 10 is
    // refused, and so is a name whose column isn't a number.
    EXPECT_FALSE(window->OnEvent(IControl::kItem, "itemlist_10_2", 1, 0)) << "outside the store grid";
    EXPECT_FALSE(window->OnEvent(IControl::kItem, "itemlist_x_2", 1, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kItemSlot, "itemlist", 1, 35 << 16 | 12)) << "an empty cursor: taken, nothing";
    inven.cursor = Make(Items::kSword); // 1 x 3
    // The same event as before, with 35 in the upper and 12 in the lower 16 bits of the parameter,
    // but now an item on the cursor turns it into a place request.
    EXPECT_TRUE(window->OnEvent(IControl::kItemSlot, "itemlist", 1, 35 << 16 | 12));
    EXPECT_TRUE(window->OnClose());
    // The close button, the exit button and OnClose each lead to a "close". The refused events and
    // the click with an empty cursor leave nothing in the log.
    EXPECT_EQ(log, (Strings{"open Stall", "income", "close", "close", "place 0 3 2", "place 0 3 0", "close"}));
}

TEST_F(PCStoreWindowTest, TheBoxesOpenOnTheQuestionsAndAnswerTheStore)
{
    auto* window = Open<PCStoreWnd>(PCStoreWnd::kId);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->OnMessage(std::make_unique<AM::AskPrice>().get()));
    EXPECT_TRUE(window->OnMessage(std::make_unique<AM::AskBuy>().get()));
    EXPECT_FALSE(window->OnMessage(std::make_unique<AM::AnswerBuy>().get()));
    // The codes are in hexadecimal here. Their low bytes, 00 for the price and 01 for the
    // purchase, are the codes with which the answers come back below.
    EXPECT_EQ(Boxes(), (Strings{"0C00 ui_sellprice.txt 41", "0C01 ui_buyitem.txt 41"}));

    struct Case {
        std::string text;
        std::vector<std::uint32_t> posted;
    };
    // Only the leading digits count, so "12ab" gives 12, and text without any gives a price of 0.
    // The limit of 1000000000 is itself allowed; a higher number is taken but posts nothing, even
    // one too large for 32 bits.
    const Case cases[] = {{"250", {250}}, {"abc", {0}}, {"12ab", {12}}, {"1000000000", {1000000000}}, {"1000000001", {}}, {"99999999999", {}}};
    for (const Case& c : cases) {
        kernel.posted.clear();
        EXPECT_TRUE(window->OnModalResult(PCStoreWnd::kId, 0, 1, c.text)) << c.text;
        EXPECT_EQ(Prices(), c.posted) << c.text;
    }
    kernel.posted.clear();
    // A cancelled box is not taken, and neither is an answer for another owner or with an unknown
    // code. None of the three may post a price.
    EXPECT_FALSE(window->OnModalResult(PCStoreWnd::kId, 0, 0, "250")) << "cancelled";
    EXPECT_FALSE(window->OnModalResult(7, 0, 1, "250"));
    EXPECT_FALSE(window->OnModalResult(PCStoreWnd::kId, 5, 1, "250"));
    EXPECT_TRUE(kernel.posted.empty());
    // Code 1 belongs to the purchase box; confirming it posts one AnswerBuy message.
    EXPECT_TRUE(window->OnModalResult(PCStoreWnd::kId, 1, 1, ""));
    EXPECT_EQ(kernel.PostedOf<AM::AnswerBuy>().size(), 1u);
}

} // namespace
