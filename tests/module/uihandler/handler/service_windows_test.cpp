// The storage, shop, upgrade and repair windows over the real window builder and controls, with
// recording window logics of their features: what each click, box result, tick and refresh asks
// of them and shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "item_windows_fixture.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/gamehandler/repair.h"
#include "module/gamehandler/shop.h"
#include "module/gamehandler/storage.h"
#include "module/gamehandler/upgrade.h"
#include "module/ui/control/button.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/common/repairwnd.h"
#include "module/uihandler/handler/common/shopwnd.h"
#include "module/uihandler/handler/common/storagewnd.h"
#include "module/uihandler/handler/common/upgradewnd.h"
#include "share/logicobject/article/item/shop/iflyweight.h"

namespace {

using namespace ItemWindows;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::Common::ItemWnd;
using Framework::UIHandler::Handler::Common::RepairWnd;
using Framework::UIHandler::Handler::Common::StorageWnd;
using Framework::UIHandler::Handler::Common::StoreWnd;
using Framework::UIHandler::Handler::Common::UpgradeWnd;

// Opens the real windows against recorders that stand in for the game logic. Each recorder
// registers itself as the logic of its feature, feeds the window from public fields that a test
// sets, and appends the window's requests as text to a log shared by all four. A test fills the
// fields, opens the window, sends it events, box results or messages, then compares labels,
// buttons, the log and the boxes asked for. As the log is one ordered list, comparing it whole
// also proves that nothing else was requested.
class RecordingStorage final : public GH::IStorage::IUIHandler {
public:
    // Registering in the constructor and unregistering in the destructor keeps the interface from
    // pointing at a dead recorder.
    explicit RecordingStorage(Strings& log) : m_Log(log) { Register(this); }
    ~RecordingStorage() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    bool IsShown() const override { return true; }
    // Restarts the walk and returns its first entry, so a redraw can list the items again from the
    // beginning.
    GH::IStorage::StorageEntry FirstItem() override
    {
        m_Next = 0;
        return NextItem();
    }
    // Past the last item it returns a default entry, which marks the end. With two items the third
    // call gives the empty one, and so does any later call until FirstItem.
    GH::IStorage::StorageEntry NextItem() override { return m_Next < items.size() ? items[m_Next++] : GH::IStorage::StorageEntry{}; }
    std::uint32_t GetMoney() override { return 1234567; }
    std::uint8_t GetPage() const override { return page; }
    // Only logs the request; the page field stays as the test set it.
    void SetPage(std::uint8_t shown) override { m_Log.push_back("storage page " + std::to_string(shown)); }
    void CQ_Change(const GH::IStorage::StoragePlace& place) override { m_Log.push_back("storage move " + Of(place)); }
    void CQ_LOADMONEY(std::uint32_t amount) override { m_Log.push_back("withdraw " + std::to_string(amount)); }
    void CQ_Close() override { m_Log.push_back("storage close"); }

    std::vector<GH::IStorage::StorageEntry> items;
    std::uint8_t page = 0;

private:
    // A reference to the fixture's log, which must outlive the recorder.
    Strings& m_Log;
    std::size_t m_Next = 0;
};

// Plays both shop interfaces with one object, so the goods and the shop index come from the same
// place. Selling prices and opening are stubs, as these tests only look at buying, selling and
// closing.
class RecordingShop final : public GH::IShop::IUIHandler, public GH::IShop::IReference {
public:
    explicit RecordingShop(Strings& log) : m_Log(log)
    {
        // Both bases have a Register, so each call must name its base. The destructor undoes them
        // in reverse order.
        GH::IShop::IUIHandler::Register(this);
        GH::IShop::IReference::Register(this);
    }
    ~RecordingShop() override
    {
        GH::IShop::IReference::Unregister();
        GH::IShop::IUIHandler::Unregister();
    }
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(goods.size()); }
    // at() throws on a bad index, so a window that reads past GetCount fails the test instead of
    // reading stray memory.
    GH::IShop::ShopEntry GetEntry(std::uint32_t index) const override { return goods.at(index); }
    // The count is logged as well, since it tells a direct purchase (x1) from one confirmed in the
    // box.
    void CQ_Buy(const GH::IShop::ShopEntry& entry, std::uint8_t count) override
    {
        m_Log.push_back("buy " + Of(entry.stPlace) + " x" + std::to_string(count));
    }
    void CQ_Sell() override { m_Log.push_back("sell"); }
    bool CQ_Close() override
    {
        m_Log.push_back("shop close");
        return true;
    }
    std::uint32_t GetSellPrice(const IItem*) override { return 0; }
    bool FindPrice(const IItem*, std::uint32_t&) override { return false; }
    void Refresh() override {}
    void Open(std::uint32_t, std::uint16_t) override {}
    void Close() override {}
    std::uint32_t GetNpcId() const override { return 3; }
    std::uint16_t GetShopIndex() const override { return shop; }

    std::vector<GH::IShop::ShopEntry> goods;
    std::uint16_t shop = 0;

private:
    Strings& m_Log;
};

// Holds the state of one upgrade attempt. The test sets can, answered and succeeded by hand, and
// the window reads them on a refresh or a tick and writes answered back through SetAnswered.
class RecordingUpgrade final : public GH::IUpgrade::IUIHandler {
public:
    explicit RecordingUpgrade(Strings& log) : m_Log(log) { Register(this); }
    ~RecordingUpgrade() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void RequestClose() override { m_Log.push_back("upgrade close"); }
    void RequestUpgrade() override { m_Log.push_back("upgrade"); }
    bool CanUpgrade() const override { return can; }
    std::uint32_t GetCost() const override { return 12345; }
    // An empty slot is reported as null rather than as a slot without an item. The pointer leads
    // into this recorder and is valid as long as it lives.
    const GH::IUpgrade::UpgradeSlot* GetUpgradeItem() const override { return item.pItem != nullptr ? &item : nullptr; }
    const GH::IUpgrade::UpgradeSlot* GetStone() const override { return nullptr; }
    // Stores the value instead of logging it, so a test can see that the window has used up the
    // answer.
    void SetAnswered(std::uint8_t value) override { answered = value; }
    std::uint8_t IsAnswered() const override { return answered; }
    std::uint8_t HasSucceeded() const override { return succeeded; }

    bool can = false;
    GH::IUpgrade::UpgradeSlot item;
    std::uint8_t answered = 0;
    std::uint8_t succeeded = 0;

private:
    Strings& m_Log;
};

// Logs marking, unmarking and repairing without changing the chosen list, so what the window lists
// is only what the test put there. The remaining requests do nothing.
class RecordingRepair final : public GH::IRepair::IUIHandler {
public:
    explicit RecordingRepair(Strings& log) : m_Log(log) { Register(this); }
    ~RecordingRepair() override { Unregister(); }
    void RefreshAll() override {}
    void Open() override {}
    void Close() override {}
    std::uint8_t IsOpen() const override { return 1; }
    void RequestClearMarks() override {}
    void RequestMarkSuit(std::uint8_t place, std::uint8_t mark) override
    {
        m_Log.push_back("mark suit " + std::to_string(place) + " " + std::to_string(mark));
    }
    void RequestMarkBag(const GH::IRepair::RepairPlace& place, std::uint8_t mark) override
    {
        m_Log.push_back("mark bag " + Of(place) + " " + std::to_string(mark));
    }
    void Unmark(const GH::IRepair::RepairPlace& place) override { m_Log.push_back("unmark " + Of(place)); }
    void RequestRepairMarked() override { m_Log.push_back("repair"); }
    void RequestRepairSuit() override {}
    void RequestRepairAll() override {}
    void RequestClose() override { m_Log.push_back("repair close"); }
    std::uint32_t GetRepairCost() override { return cost; }
    // Same walk as in the storage recorder: restart, then entries until a default one ends the
    // list.
    GH::IRepair::RepairEntry FirstRepairItem() override
    {
        m_Next = 0;
        return NextRepairItem();
    }
    GH::IRepair::RepairEntry NextRepairItem() override { return m_Next < chosen.size() ? chosen[m_Next++] : GH::IRepair::RepairEntry{}; }
    void ApplyMark() override {}
    bool CanMark(const IItem*, std::uint8_t) override { return true; }

    std::vector<GH::IRepair::RepairEntry> chosen;
    // Unsigned over the full range; the repair test raises it past the largest signed value.
    std::uint32_t cost = 1234567;

private:
    Strings& m_Log;
    std::size_t m_Next = 0;
};

// A shop of two tabs whose buttons draw from the images 100 and 200.
constexpr std::uint16_t kTwoTabs = 5;

// Builds a sheet with a header row and one shop row. Four leading columns are followed by a block
// of 18 columns per tab, so the first tab starts at column 4 and the second at 4 + 18 = 22.
// Changing the block width means moving the second tab's cells too.
std::string TwoTabShop()
{
    SheetGrid grid(4 + 18 * 2, 2);
    grid.Set(0, 0, "Index").Set(0, 1, kTwoTabs).Set(1, 1, 500).Set(2, 1, 1000).Set(3, 1, 2);
    grid.Set(4, 1, "100").Set(5, 1, 1000);
    grid.Set(22, 1, "200").Set(23, 1, 900);
    return grid.Text();
}

// Puts the four recorders and the four window layouts in place before a test body runs. The
// control names in the scripts are the ones the windows look up and the tests click.
class ServiceWindowsTest : public ItemWindowFixture {
protected:
    void SetUp() override
    {
        ItemWindowFixture::SetUp();
        // The store window takes its tabs from this table, so it has to be loaded before a test
        // opens the window.
        Load(Index::Shop, TwoTabShop());
        shelf.PutScript("UI/Game2/ui_storagewnd.txt",
                        {"<window> name storage rect 0 0 400 500 </window>",
                         "<itemslot> id slotitem rect 0 0 320 320 cellsize 32 32 </itemslot>",
                         "<button> id btn_tab0 rect 0 330 20 20 </button>", "<button> id btn_tab1 rect 20 330 20 20 </button>",
                         "<label> id lbl_money rect 0 360 100 20 </label>", "<button> id btn_exit rect 100 360 20 20 </button>",
                         "<button> id btn_payment rect 120 360 20 20 </button>"});
        std::vector<std::string> store = {"<window> name store rect 0 0 400 500 </window>",
                                          "<itemslot> id slotitemlist rect 0 0 320 320 cellsize 32 32 </itemslot>",
                                          "<button> id btn_exit rect 100 360 20 20 </button>",
                                          "<button> id btn_close rect 120 360 20 20 </button>"};
        // All five tab buttons are in the layout although the shop has two, so the shop test can
        // see the other three hidden.
        for (int tab = 0; tab < 5; ++tab)
            store.push_back(Util::Format("<button> id btn_tab%d rect %d 330 20 20 </button>", tab, tab * 20));
        shelf.PutScript("UI/Game2/ui_storewnd.txt", store);
        shelf.PutScript("UI/Game2/ui_upgradewnd.txt",
                        Layout("upgrade", {"<item> id upgrade_item rect 400 0 32 96 cellsize 1 3 </item>",
                                           "<item> id stone_item rect 440 0 32 32 cellsize 1 1 </item>",
                                           "<label> id lbl_cost rect 400 100 100 20 </label>",
                                           "<button> id btn_strength rect 400 130 20 20 </button>",
                                           "<panel> id pan_effect rect 400 160 100 100 </panel>"}));
        shelf.PutScript("UI/Game2/ui_repairwnd.txt",
                        Layout("repair", {"<itemslot> id slotRepair rect 330 0 320 448 cellsize 32 32 </itemslot>",
                                          "<label> id lbl_repairCost rect 400 460 100 20 </label>",
                                          "<button> id btn_slotRepair rect 500 460 20 20 </button>"}));
    }
    std::string LabelText(const Framework::UI::IUIHandler& window, const std::string& name)
    {
        auto* label = Find<Framework::UI::Control::Label>(window, name);
        return label != nullptr ? label->GetTitle().text : "<none>";
    }
    // A missing button reads as unchecked, the same as one that is present but not pressed.
    bool Checked(const Framework::UI::IUIHandler& window, const std::string& name)
    {
        auto* button = Find<Framework::UI::Control::Button>(window, name);
        return button != nullptr && button->IsChecked();
    }
    // The control must be in the layout: the result of FindByName is used without a null check.
    bool Visible(const Framework::UI::IUIHandler& window, const std::string& name)
    {
        return window.GetWindow()->FindByName(name)->GetDesc().visible;
    }

    // The recorders are members, so they are registered before SetUp and before any window opens.
    // They share the log in the base fixture, which is built before them and destroyed after them.
    RecordingStorage storage{log};
    RecordingShop shop{log};
    RecordingUpgrade upgrade{log};
    RecordingRepair repair{log};
};

TEST_F(ServiceWindowsTest, TheStorageShowsItsPageAndMovesThroughTheStorage)
{
    IItem* sword = Make(Items::kSword);
    // One item on page 0 and one on page 1; the first number of a place is its page.
    storage.items = {{{0, 1, 1}, Make(Items::kPotion, 3)}, {{1, 4, 2}, sword}};
    storage.page = 1;
    auto* window = Open<StorageWnd>(StorageWnd::kId);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Checked(*window, "btn_tab1"));
    EXPECT_FALSE(Checked(*window, "btn_tab0"));
    // The potion lies on page 0, so page 1 holds just the sword.
    EXPECT_EQ(window->GetPage(1).size(), 1u);
    EXPECT_EQ(window->GetPage(1)[0].item, sword);
    EXPECT_EQ(LabelText(*window, "lbl_money"), "1,234,567");

    EXPECT_FALSE(window->OnEvent(IControl::kItemSlot, "slotitem", 1, 35 << 16 | 12)) << "an empty cursor moves nothing";
    EXPECT_EQ(log, Strings{});
    inven.cursor = Make(Items::kSword); // 1 x 3
    // The same argument as before, now with an item on the cursor. The answer is false both times,
    // so only the log shows that this click asked for a move.
    EXPECT_FALSE(window->OnEvent(IControl::kItemSlot, "slotitem", 1, 35 << 16 | 12));
    // The place comes from the end of the control's name, 7 and 8, and the page from the storage,
    // giving "1 7 8".
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotitem_7_8", 1, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_tab0", 1, 0));
    EXPECT_FALSE(window->OnEvent(IControl::kButton, "btn_payment", 1, 0));
    // The third argument is the button of the box: 1 confirms and withdraws the typed 250. With 0
    // the next call is still answered true, but no withdrawal is logged.
    EXPECT_TRUE(window->OnModalResult(StorageWnd::kId, 1, 1, "250"));
    EXPECT_TRUE(window->OnModalResult(StorageWnd::kId, 1, 0, "300"));
    // The result belongs to another window's id, so it is left unhandled.
    EXPECT_FALSE(window->OnModalResult(8, 1, 1, "300"));
    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_exit", 1, 0));
    EXPECT_EQ(log, (Strings{"storage move 1 3 0", "storage move 1 7 8", "storage page 0", "withdraw 250", "storage close"}));
    EXPECT_EQ(Boxes(), (Strings{"0701 ui_paymentmoney.txt 12"}));
}

TEST_F(ServiceWindowsTest, TheShopShowsItsTabsAndBuysAndSells)
{
    shop.shop = kTwoTabs;
    // One article on each tab, by the first number of its place.
    shop.goods = {{Make(Items::kSword), {0, 2, 3}, 100}, {Make(Items::kPotion), {1, 4, 4}, 50}};
    auto* window = Open<StoreWnd>(StoreWnd::kId);
    ASSERT_NE(window, nullptr);
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(Visible(*window, Util::Format("btn_tab%d", tab)), tab < 2) << tab;
    const auto* second = Find<Framework::UI::Control::Button>(*window, "btn_tab1");
    ASSERT_NE(second, nullptr);
    const std::int32_t states[] = {Framework::UI::kImageNone, Framework::UI::kImageOver, Framework::UI::kImageDown, Framework::UI::kImageCheck};
    for (std::int32_t step = 0; step < 4; ++step)
        EXPECT_EQ(second->GetProperty().images.at(states[step]).index, 200 + step);
    EXPECT_TRUE(Checked(*window, "btn_tab0"));

    // Event 2 buys one piece at once. Event 1 on the same article only opens the buy box, and the
    // request follows from its result; the empty text there gives the count 0.
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotitemlist_2_3", 2, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotitemlist_2_3", 1, 0));
    EXPECT_TRUE(window->OnModalResult(StoreWnd::kId, StoreWnd::kBuy, 1, ""));
    EXPECT_EQ(log, (Strings{"buy 0 2 3 x1", "buy 0 2 3 x0"}));

    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_tab1", 1, 0));
    EXPECT_TRUE(Checked(*window, "btn_tab1"));
    EXPECT_FALSE(Checked(*window, "btn_tab0"));
    GM::Shop::RefreshUI refresh;
    // The window shows tab 1 at this point, so a redraw that fell back to the first tab would be
    // caught.
    EXPECT_TRUE(window->OnMessage(&refresh));
    EXPECT_EQ(window->GetShownTab(), 1) << "the redraw keeps the tab";

    log.clear();
    inven.cursor = Make(Items::kShield);
    // With an item on the cursor, a click on an article offers a sale instead of a purchase, and
    // so does a click on the empty slot area. Each opens a sell box, but only the confirmed result
    // logs a sale.
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotitemlist_4_4", 1, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kItemSlot, "slotitemlist", 1, 0));
    EXPECT_TRUE(window->OnModalResult(StoreWnd::kId, StoreWnd::kSell, 1, ""));
    EXPECT_EQ(log, (Strings{"sell"}));
    // Boxes are gathered over the whole test; clearing the log did not drop the buy box from the
    // start.
    EXPECT_EQ(Boxes(), (Strings{"0801 ui_buyitem.txt 9", "0902 ui_sellitem.txt 9", "0902 ui_sellitem.txt 9"}));
    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_exit", 1, 0));
    EXPECT_EQ(log.back(), "shop close");
}

TEST_F(ServiceWindowsTest, TheUpgradeWindowRunsTheProgressBoxAndPlaysTheAnswer)
{
    auto* window = Open<UpgradeWnd>(UpgradeWnd::kId);
    ASSERT_NE(window, nullptr);
    // can was false when the window opened.
    EXPECT_FALSE(window->GetWindow()->FindByName("btn_strength")->GetDesc().enabled);
    EXPECT_EQ(LabelText(*window, "lbl_cost"), "12,345");
    upgrade.can = true;
    GM::Upgrade::RefreshAll redraw;
    // The button follows can only when a refresh arrives. The answer is false although the window
    // has redrawn, so a broadcast would go on to further handlers.
    EXPECT_FALSE(window->OnMessage(&redraw));
    EXPECT_TRUE(window->GetWindow()->FindByName("btn_strength")->GetDesc().enabled);

    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_strength", 1, 0));
    ASSERT_EQ(kernel.PostedOf<GM::MsgBox::ShowUI>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<GM::MsgBox::ShowUI>()[0]->m_dwTime, 2000u);
    EXPECT_EQ(Boxes(), (Strings{"100B ui_upgradeprogress.txt 43"}));
    // A progress box that ends with 0 is handled but asks for nothing; the upgrade is requested
    // only when it ends with 1.
    EXPECT_TRUE(window->OnModalResult(UpgradeWnd::kId, UpgradeWnd::kProgress, 0, ""));
    EXPECT_EQ(log, Strings{});
    EXPECT_TRUE(window->OnModalResult(UpgradeWnd::kId, UpgradeWnd::kProgress, 1, ""));
    EXPECT_EQ(log, (Strings{"upgrade"}));

    CTimeMsg tick(16, 1000, 1000);
    // Drops the posted progress box, so that what follows looks at the ticks alone.
    kernel.posted.clear();
    window->OnMessage(&tick);
    EXPECT_TRUE(kernel.PostedOf<Framework::DollStage::Message::Panel::Effect>().empty()) << "no answer yet";
    upgrade.answered = 1;
    upgrade.succeeded = 1;
    window->OnMessage(&tick);
    // The first tick after the answer plays the effect and sets answered back to 0, so the second
    // finds nothing to play. Without that reset the effect would start again on every tick.
    window->OnMessage(&tick);
    const auto effects = kernel.PostedOf<Framework::DollStage::Message::Panel::Effect>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->GetPanelId(), static_cast<std::uint32_t>(window->GetWindow()->FindByName("pan_effect")->GetId()));
    EXPECT_EQ(effects[0]->m_nScene, UpgradeWnd::kEffectScene);
    EXPECT_EQ(effects[0]->m_nModelKey, 1);
    EXPECT_EQ(effects[0]->m_nDuration, 1000);
    EXPECT_EQ(effects[0]->m_byLoops, 1);
    EXPECT_EQ(effects[0]->m_byOn, 1);
    EXPECT_EQ(upgrade.answered, 0);

    EXPECT_TRUE(window->OnEvent(IControl::kTabButton, "tab_chang_weapon", 1, 1));
    EXPECT_EQ(chat.lines.back().second, "0:40:28");
    // Closing the window also tells the upgrade logic, here without the exit button.
    EXPECT_TRUE(window->OnClose());
    EXPECT_EQ(log.back(), "upgrade close");
}

TEST_F(ServiceWindowsTest, TheRepairWindowChoosesAndListsTheChosenItems)
{
    inven.money = 1234567;
    IItem* helmet = InBag(Items::kHelmet, {0, 2, 1});
    // The same helmet has two places: 2, 1 in the bag and 3, 4 in the repair list. The clicks
    // below use the matching control names.
    repair.chosen = {{helmet, {0, 3, 4}}};
    auto* window = Open<RepairWnd>(RepairWnd::kId);
    ASSERT_NE(window, nullptr);
    // The same number appears twice: the repair cost is shown without separators, the money with
    // them.
    EXPECT_EQ(LabelText(*window, "lbl_repairCost"), "1234567");
    EXPECT_EQ(LabelText(*window, "lbl_money"), "1,234,567");
    ASSERT_EQ(window->GetChosen().size(), 1u);
    EXPECT_EQ(window->GetChosen()[0].pItem, helmet);

    EXPECT_TRUE(window->OnEvent(IControl::kItem, "suititem_3", 1, 0));
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotbag_2_1", 1, 0));
    // Clicking an entry of the repair list takes it out again, while clicks on the suit or the bag
    // mark with 1.
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotRepair_3_4", 1, 0));
    // A click on an empty bag cell is not handled and leaves no entry in the log.
    EXPECT_FALSE(window->OnEvent(IControl::kItemSlot, "slotbag", 1, 35 << 16 | 12));
    EXPECT_TRUE(window->OnEvent(IControl::kButton, "btn_slotRepair", 1, 0));
    // Event 13 on the bag item opens the stack box instead of marking the item a second time.
    EXPECT_TRUE(window->OnEvent(IControl::kItem, "slotbag_2_1", 13, 0));
    EXPECT_TRUE(window->OnModalResult(RepairWnd::kId, ItemWnd::kDropMoney, 1, "5")) << "only the stack box acts";
    EXPECT_EQ(log, (Strings{"mark suit 3 1", "mark bag 0 2 1 1", "unmark 0 3 4", "repair"}));
    EXPECT_EQ(Boxes(), (Strings{"0405 ui_stackcount.txt 42"}));

    EXPECT_TRUE(window->OnEvent(IControl::kTabButton, "tab_chang_shield", 1, 0));
    EXPECT_EQ(chat.lines.back().second, "0:40:6");
    EXPECT_TRUE(window->OnEvent(IControl::kTabButton, "tab_chang_bag", 1, 1));
    EXPECT_EQ(log.back(), "page 1");

    // 2147483648 is one more than the largest signed 32-bit value. Formatted as signed, it would
    // show as -2147483648 and UINT32_MAX as -1.
    for (const auto& [cost, shown] : {std::pair{2147483648u, "2147483648"}, std::pair{UINT32_MAX, "4294967295"}}) {
        repair.cost = cost;
        // The temporary message lives until the end of this statement, long enough for the call.
        window->OnMessage(std::make_unique<GH::Message::Repair::RefreshAll>().get());
        EXPECT_EQ(LabelText(*window, "lbl_repairCost"), shown) << "the largest prices show unsigned";
    }
}

} // namespace
