// The item slot grid: its cells for the items it is given, its presses in tenths of a cell, the
// colour mode and the player's cool-down on the cells of items that have one.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "item_cell_fixture.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/ui/control.h"
#include "module/ui/control/item.h"
#include "module/ui/control/itemslot.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/icooltime.h"
#include "share/logicobject/creature/pc/provider.h"

namespace {

namespace PanelMsg = Framework::DollStage::Message::Panel;
using Framework::UI::Rect;
using Framework::UI::Control::Item;
using Framework::UI::Control::ItemSlot;
using Framework::UI::Control::ItemSlotEntry;
using ItemCells::RowItem;
using testing::ElementsAre;
using testing::IsEmpty;

// The local player: the character the test gives it, or none.
class LocalPlayer final : public Framework::ModelCenter::Model2::IGameUser {
public:
    // While this object lives it is the registered game user through which the grid reaches the
    // player; a null pc stands for having no local player.
    LocalPlayer() { Register(this); }
    ~LocalPlayer() override { Unregister(); }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return pc; }
    Framework::ModelCenter::Model2::IActor* GetActor() const override { return nullptr; }

    Framework::Creature::IPC* pc = nullptr;
};

// A grid named N of 32-pixel cells at (10, 10).
std::vector<std::string> GridLayout(bool enabled = true)
{
    // 320 by 192 pixels hold ten columns and six rows. With enable false the grid leaves presses
    // untaken and raises no event.
    return {"<window> name w rect 0 0 600 400",
            std::string("<itemslot> id N rect 10 10 320 192 cellsize 32 32 enable ") + (enabled ? "true" : "false") +
                " </itemslot>",
            "</window>"};
}

class ItemSlotTest : public ItemCells::ItemCellTest {
protected:
    void SetUp() override
    {
        Build(GridLayout());
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // Grid() without a null check.
        ASSERT_NE(Grid(), nullptr);
    }
    ItemSlot* Grid() const { return ControlNamed<ItemSlot>("N"); }
    std::size_t CoolDownEffects() const
    {
        // Scene 10 is the cool-down effect; the glow messages that setting an item posts through
        // the same class are left out of the count.
        std::size_t count = 0;
        for (const PanelMsg::Effect* effect : Posted<PanelMsg::Effect>())
            count += effect->m_nScene == 10 ? 1 : 0;
        return count;
    }
};

TEST_F(ItemSlotTest, EachItemGetsACellAtItsPlaceNamedByGridColumnAndRow)
{
    RowItem sword(40, 2, 3, 4);
    RowItem potion(12, 1, 1, 1);
    // An entry is item, column, row and dim flag. Column 9 and row 4 start at 9 x 32 = 288 and 4 x
    // 32 = 128, and the sword's two by three cells add 64 and 96. The right edge of 352 passes the
    // grid's width of 320 and is not cut.
    Grid()->SetItems({{&sword.item, 9, 4, 0}, {&potion.item, 0, 0, 0}}, false);
    EXPECT_EQ(Grid()->GetCellCount(), 2u);
    EXPECT_EQ(Named("N_9_4")->GetDesc().rect, (Rect{288, 128, 288 + 64, 128 + 96}));
    EXPECT_EQ(Named("N_9_4")->GetDesc().layer, 100);
    EXPECT_EQ(Named("N_9_4")->GetParent(), Named("N"));
    Item* cell = Grid()->GetCell(9, 4);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetItem(), &sword.item);
    EXPECT_EQ(cell->GetItemIndex(), 40);
    EXPECT_EQ(cell->GetBlock().cellsAcross, 2);
    EXPECT_EQ(cell->GetBlock().cellsDown, 3);
    EXPECT_FALSE(Posted<PanelMsg::Item>().empty());
    EXPECT_EQ(Posted<PanelMsg::Item>().back()->m_strName, "Item\\0012.txt");

    Grid()->SetItems({}, false);
    EXPECT_EQ(Grid()->GetCellCount(), 0u);
    EXPECT_EQ(window->FindByName("N_9_4"), nullptr);
    EXPECT_EQ(window->FindByName("N_0_0"), nullptr);
    EXPECT_THAT(Named("N")->GetChildren(), IsEmpty());
}

TEST_F(ItemSlotTest, ASecondItemForAPlaceIsSkippedAndAnItemWithoutDataGetsAnEmptyCell)
{
    RowItem first(40, 2, 2, 4);
    RowItem second(41, 1, 1, 4);
    Framework::Article::Item::Provider bare; // no row
    ForgetPosted();
    // Four entries give three cells: the second finds (1, 1) occupied, while the bare item and the
    // null item each get a cell. Without a row there is no size to read, so the bare item's cell
    // is one by one, and its index stays 0, which posts no model.
    Grid()->SetItems({{&first.item, 1, 1, 0}, {&second.item, 1, 1, 0}, {&bare, 5, 0, 0}, {nullptr, 6, 0, 0}}, false);
    EXPECT_EQ(Grid()->GetCellCount(), 3u);
    EXPECT_EQ(Named("N")->GetChildren().size(), 3u) << "the second item of a place makes no cell";
    EXPECT_EQ(Grid()->GetCell(1, 1)->GetItem(), &first.item);
    EXPECT_EQ(Named("N_5_0")->GetDesc().rect, (Rect{160, 0, 192, 32}));
    EXPECT_EQ(Grid()->GetCell(5, 0)->GetItemIndex(), 0);
    EXPECT_EQ(Grid()->GetCell(5, 0)->GetItem(), &bare);
    EXPECT_EQ(Posted<PanelMsg::Item>().size(), 1u) << "only the item with a row shows a model";

    Grid()->SetItems({}, false);
    EXPECT_THAT(Named("N")->GetChildren(), IsEmpty());
}

TEST_F(ItemSlotTest, PressesAreReportedInTenthsOfACell)
{
    // The press lies 45 pixels right and 70 down from the grid's corner. In tenths of a 32-pixel
    // cell that is 450 / 32 = 14 and 700 / 32 = 21, rounded down, packed with the horizontal part
    // in the upper 16 bits.
    EXPECT_TRUE(Mouse("N", 1, 10 + 45, 10 + 70));
    EXPECT_TRUE(Mouse("N", 3, 10 + 45, 10 + 70));
    EXPECT_TRUE(Mouse("N", CMouseEventMsg::kEnter, 20, 20)) << "every kind on the grid is taken";
    EXPECT_THAT(events.lines, ElementsAre("10 N 1 " + std::to_string((14 << 16) | 21), "10 N 2 0"));

    Build(GridLayout(false));
    EXPECT_FALSE(Mouse("N", 1, 20, 20));
    EXPECT_THAT(events.lines, IsEmpty());
}

TEST_F(ItemSlotTest, ACellSizeOfZeroGivesZeroForThatAxis)
{
    // The zero width must not be divided by: the horizontal part becomes 0 and the vertical part
    // is 21, so the packed value is plain 21. The layout has no enable word and the press is still
    // taken, so a grid is enabled by default.
    Build({"<window> name w rect 0 0 600 400", "<itemslot> id N rect 0 0 320 192 cellsize 0 32 </itemslot>", "</window>"});
    EXPECT_TRUE(Mouse("N", 1, 45, 70));
    EXPECT_THAT(events.lines, ElementsAre("10 N 1 21"));
}

TEST_F(ItemSlotTest, ColourModeTintsEachModelByItsDimFlag)
{
    RowItem a(40, 1, 1, 4);
    RowItem b(41, 1, 1, 4);
    RowItem c(42, 1, 1, 4);
    ForgetPosted();
    // The flag is not a plain yes or no: 1 dims the model, while 0 and 2 both give the plain
    // colour.
    Grid()->SetItems({{&a.item, 0, 0, 1}, {&b.item, 1, 0, 0}, {&c.item, 2, 0, 2}}, true);
    std::vector<std::uint32_t> colours;
    for (const PanelMsg::ItemColor* colour : Posted<PanelMsg::ItemColor>())
        colours.push_back(colour->m_dwColor);
    EXPECT_THAT(colours, ElementsAre(ItemSlot::kDimColor, ItemSlot::kPlainColor, ItemSlot::kPlainColor));

    ForgetPosted();
    // Outside colour mode the dim flag of 1 is ignored and no colour message goes out.
    Grid()->SetItems({{&a.item, 0, 0, 1}}, false);
    EXPECT_THAT(Posted<PanelMsg::ItemColor>(), IsEmpty());
}

class ItemSlotCoolTimeTest : public ItemSlotTest {
protected:
    void SetUp() override
    {
        ItemSlotTest::SetUp();
        player.pc = &pc;
        ASSERT_NE(CoolTime(), nullptr);
    }
    Framework::Article::ICoolTime* CoolTime()
    {
        auto* manager = pc.GetArticleOf<Framework::Article::ICoolTime::IManager>();
        return manager != nullptr ? manager->Get(0) : nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the article factory outlives
    // the character, and the registered player with its pointer to pc goes first.
    Framework::Article::Factory::Provider articles;
    Framework::Creature::PC::Provider pc;
    LocalPlayer player;
};

TEST_F(ItemSlotCoolTimeTest, OnlyItemsOfKindsOneAndTwoGetAnOverlay)
{
    RowItem potion(12, 1, 1, 1);
    RowItem ring(13, 1, 1, 2);
    RowItem sword(40, 1, 2, 4);
    Grid()->SetItems({{&potion.item, 0, 0, 0}, {&sword.item, 1, 0, 0}}, false);
    EXPECT_FALSE(Grid()->GetCell(0, 0)->HasCoolTimePanel()) << "cool time not enabled";

    // The items are given again after the switch, so the overlays checked here belong to cells
    // built with cool time enabled. The last RowItem argument is the kind: 1 and 2 get an overlay,
    // 4 does not.
    Grid()->EnableCoolTime(true);
    Grid()->SetItems({{&potion.item, 0, 0, 0}, {&ring.item, 2, 0, 0}, {&sword.item, 1, 0, 0}}, false);
    EXPECT_TRUE(Grid()->GetCell(0, 0)->HasCoolTimePanel());
    EXPECT_TRUE(Grid()->GetCell(2, 0)->HasCoolTimePanel());
    EXPECT_FALSE(Grid()->GetCell(1, 0)->HasCoolTimePanel());
    EXPECT_EQ(Grid()->GetCell(0, 0)->GetCoolTimePanel()->GetName(), "pan_cooltime");
}

TEST_F(ItemSlotCoolTimeTest, EachCoolDownStartsTheEffectsOnceAndAgainAfterAnIdleSpell)
{
    RowItem potion(12, 1, 1, 1);
    RowItem ring(13, 1, 1, 2);
    RowItem sword(40, 1, 2, 4);
    Grid()->EnableCoolTime(true);
    Grid()->SetItems({{&potion.item, 0, 0, 0}, {&ring.item, 1, 0, 0}, {&sword.item, 2, 0, 0}}, false);
    ForgetPosted();

    // Start takes the begin and the end. At 1500 the effect gets the length 4000 - 1000 = 3000 and
    // the 500 already gone as its start time; the update at 2000 finds both overlays started and
    // posts nothing.
    CoolTime()->Start(1000, 4000);
    clock.SetServer(1500);
    Grid()->UpdateCoolTime();
    clock.SetServer(2000);
    Grid()->UpdateCoolTime();
    EXPECT_EQ(CoolDownEffects(), 2u) << "one per overlay, the sword has none";
    const auto effects = Posted<PanelMsg::Effect>();
    EXPECT_EQ(effects[0]->m_nDuration, 3000);
    EXPECT_EQ(effects[0]->m_nStartTime, 500);
    EXPECT_EQ(effects[0]->GetPanelId(), static_cast<std::uint32_t>(Grid()->GetCell(0, 0)->GetCoolTimePanel()->GetId()));

    // 4100 is past the end at 4000. This update clears the started flags; with them still set,
    // PlayCoolTimeEffect would ignore the next cool-down.
    clock.SetServer(4100);
    Grid()->UpdateCoolTime(); // idle: the cells may start again
    EXPECT_FALSE(Grid()->GetCell(0, 0)->IsCoolTimeEffectStarted());
    CoolTime()->Start(5000, 6000);
    clock.SetServer(5200);
    Grid()->UpdateCoolTime();
    EXPECT_EQ(CoolDownEffects(), 4u);
    EXPECT_EQ(Posted<PanelMsg::Effect>().back()->m_nDuration, 1000);
    EXPECT_EQ(Posted<PanelMsg::Effect>().back()->m_nStartTime, 200);
}

TEST_F(ItemSlotCoolTimeTest, WithoutALocalPlayerTheCoolTimeIsLeftAlone)
{
    RowItem potion(12, 1, 1, 1);
    Grid()->EnableCoolTime(true);
    Grid()->SetItems({{&potion.item, 0, 0, 0}}, false);
    CoolTime()->Start(1000, 4000);
    clock.SetServer(1500);
    // The cool-down is running and the cell has its overlay, so the missing player is what holds
    // the effect back.
    player.pc = nullptr;
    ForgetPosted();
    Grid()->UpdateCoolTime();
    Grid()->UpdateCoolTime();
    EXPECT_EQ(CoolDownEffects(), 0u);

    // The server time is still 1500, inside the cool-down, and the player is back, so now the
    // switch alone stops the effect.
    player.pc = &pc;
    Grid()->EnableCoolTime(false);
    Grid()->UpdateCoolTime();
    EXPECT_EQ(CoolDownEffects(), 0u) << "cool time not enabled";
}

} // namespace
