// The item cell: its model, sockets, glows, count, tooltip, cool-time overlay and mouse handling,
// built from "<item>" layouts with scripted item operations.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "item_cell_fixture.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/ui/control.h"
#include "module/ui/control/item.h"
#include "module/ui/control/panel.h"

namespace {

namespace PanelMsg = Framework::DollStage::Message::Panel;
using Framework::UI::Rect;
using Framework::UI::Control::Item;
using Framework::UI::Control::Panel;
using ItemCells::RowItem;
using testing::ElementsAre;
using testing::IsEmpty;

// A 96 x 128 cell at (10, 20): of the "suit" type, or plain of one 32-pixel cell.
std::vector<std::string> CellLayout(bool suit, bool moveable = false)
{
    // The layout gives a rect as position and size, while the Rect values in the checks hold
    // edges. 96 by 128 is three by four cells of 32, which leaves a smaller model room to be
    // centred.
    std::string cell = "<item> id cell rect 10 20 " + std::string(suit ? "96 128" : "32 32") + " cellsize 32 32";
    if (moveable)
        cell += " moveable true";
    if (suit)
        cell += " type suit";
    return {"<window> name w rect 0 0 400 400", cell + " </item>", "</window>"};
}

// An effect message as "scene key duration start loops on".
std::string EffectLine(const PanelMsg::Effect* effect)
{
    // The expected strings rely on this field order: "10 1 5000 100 1 1" is scene 10, key 1,
    // duration 5000, start 100, loops 1 and on 1.
    return Util::Format("%d %d %d %d %d %d", effect->m_nScene, effect->m_nModelKey, effect->m_nDuration,
                        effect->m_nStartTime, effect->m_byLoops, effect->m_byOn);
}

class ItemTest : public ItemCells::ItemCellTest {
protected:
    Item* Cell() const { return ControlNamed<Item>("cell"); }
    // Sorts the messages by panel id, because the cell's glow and its cool-time overlay post the
    // same message class into one log.
    std::vector<std::string> Effects(const std::string& name)
    {
        std::vector<std::string> lines;
        for (const PanelMsg::Effect* effect : Posted<PanelMsg::Effect>()) {
            if (effect->GetPanelId() == Id(name))
                lines.push_back(EffectLine(effect));
        }
        return lines;
    }
};

// A cell that shows no model has nothing to delete, so index zero stays silent there. After model
// 12 the first zero posts one ItemDel and a repeated zero adds none; the log is not cleared in
// between, so the count is a running total.
TEST_F(ItemTest, ModelIndexZeroPostsNothingUntilAModelWasShown)
{
    Build(CellLayout(false));
    ASSERT_NE(Cell(), nullptr);
    ForgetPosted();
    Cell()->SetItemIndex(0, 1, 1);
    EXPECT_TRUE(kernel.posted.empty());

    Cell()->SetItemIndex(12, 1, 1);
    Cell()->SetItemIndex(0, 1, 1);
    EXPECT_EQ(Posted<PanelMsg::ItemDel>().size(), 1u);
    Cell()->SetItemIndex(0, 1, 1);
    EXPECT_EQ(Posted<PanelMsg::ItemDel>().size(), 1u);
}

TEST_F(ItemTest, ASuitCellCentresTheModelAndNamesItsFile)
{
    Build(CellLayout(true));
    itemFunc.weapons = {12};
    ForgetPosted();
    Cell()->SetItemIndex(12, 2, 3);
    // Half of the room left over on each axis: (96 - 2 x 32) / 2 = 16 across and (128 - 3 x 32) /
    // 2 = 16 down.
    EXPECT_EQ(Cell()->OffsetX(), 16);
    EXPECT_EQ(Cell()->OffsetY(), 16);
    const auto models = Posted<PanelMsg::Item>();
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0]->GetPanelId(), Id("cell"));
    EXPECT_EQ(models[0]->m_nX, 16);
    EXPECT_EQ(models[0]->m_nY, 16);
    EXPECT_EQ(models[0]->m_nWidth, 64);
    EXPECT_EQ(models[0]->m_nHeight, 96);
    // The file name carries the index in decimal, padded to four digits: 12 becomes 0012.
    EXPECT_EQ(models[0]->m_strName, "Item\\0012.txt");
    EXPECT_EQ(models[0]->m_byWeapon, 1);
    EXPECT_EQ(models[0]->m_byAnimate, 0);

    itemFunc.weapons.clear();
    Cell()->SetItemIndex(7, 1, 1);
    EXPECT_EQ(Posted<PanelMsg::Item>().back()->m_byWeapon, 0);
    EXPECT_EQ(Posted<PanelMsg::Item>().back()->m_strName, "Item\\0007.txt");
}

TEST_F(ItemTest, TheStackCountStandsInTheBottomRightCorner)
{
    Build(CellLayout(false));
    RowItem stack(5, 1, 1, 3);
    itemFunc.stackCount = 12;
    struct Case {
        bool stackable;
        bool showCount;
        const char* text;
        std::int32_t x;
        std::int32_t y;
    };
    // A count is written when the item is stackable and showCount is set; otherwise the text is
    // empty and its position goes back to 0, 0. The same cell runs through the cases, so the last
    // two also show that the "12" of the first is taken away.
    for (const Case& c : {Case{true, true, "12", 17, 19}, Case{false, true, "", 0, 0}, Case{true, false, "", 0, 0}}) {
        itemFunc.stackable = c.stackable;
        Cell()->SetItem(&stack.item, c.showCount);
        const Framework::UI::TitleInfo& title = Text("cell");
        EXPECT_EQ(title.text, c.text) << c.stackable << c.showCount;
        EXPECT_EQ(title.x, c.x);
        EXPECT_EQ(title.y, c.y);
        EXPECT_EQ(title.font, 2);
        EXPECT_EQ(title.color, 0xFFFFFFFFu);
    }
}

TEST_F(ItemTest, SocketsArePlacedFromTheirPackedPlacementInOneMessage)
{
    Build(CellLayout(true));
    RowItem sword(40, 2, 3, 4);
    // The index goes in first because it fixes the block of two by three cells, and with it the
    // offset of 16 by which the socket pictures are shifted.
    Cell()->SetItemIndex(40, 2, 3);
    // The first value unpacks to x 4, y 5 and kind 3, the second to x 20, y 40 and kind 7. With
    // the offset of 16 the pictures land at 20, 21 and at 36, 56, and the kind becomes the picture
    // index.
    itemFunc.sockets = {0x00030000u | (5u << 8) | 4u, 0x00070000u | (40u << 8) | 20u};
    ForgetPosted();
    Cell()->SetItem(&sword.item, true);
    const auto pictures = Posted<PanelMsg::AddImg>();
    ASSERT_EQ(pictures.size(), 1u);
    const std::int32_t socket = ImageId("Socket");
    EXPECT_THAT(pictures[0]->m_Images, ElementsAre(PanelImageEntry{16 + 4, 16 + 5, 32, 32, socket, 3},
                                                   PanelImageEntry{16 + 20, 16 + 40, 32, 32, socket, 7}));

    // Without sockets the message is still posted, now with an empty list, instead of being left
    // out.
    itemFunc.sockets.clear();
    ForgetPosted();
    Cell()->SetItem(&sword.item, true);
    ASSERT_EQ(Posted<PanelMsg::AddImg>().size(), 1u);
    EXPECT_THAT(Posted<PanelMsg::AddImg>()[0]->m_Images, IsEmpty());
}

TEST_F(ItemTest, TheGlowComesFromTheTextCodeTheSocketsOrTheUpgrade)
{
    Build(CellLayout(false));
    RowItem item(40, 1, 1, 4);
    struct Case {
        std::uint16_t textCode;
        std::uint32_t socketGlow;
        std::uint32_t upgradeGlow;
        std::vector<std::string> effects;
    };
    // The order of precedence is text code, sockets, upgrade. Code 0x101 gives scene 7 although
    // the other two also offer a glow, and with 0x22 the socket glow 4 wins over 22. A socket glow
    // of 7 counts as none: the old glow is stopped, then upgrade 23 starts, or with upgrade 0
    // nothing follows the stop.
    const Case cases[] = {
        {0x101, 3, 22, {"7 1 2000 0 0 1"}},
        {0x22, 4, 22, {"4 1 2000 0 0 1"}},
        {0x22, 7, 23, {"0 1 0 0 0 0", "23 1 2000 0 0 1"}},
        {0x22, 7, 0, {"0 1 0 0 0 0"}},
    };
    for (const Case& c : cases) {
        itemFunc.textCode = c.textCode;
        itemFunc.socketGlow = c.socketGlow;
        itemFunc.upgradeGlow = c.upgradeGlow;
        ForgetPosted();
        Cell()->SetItem(&item.item, true);
        EXPECT_EQ(Effects("cell"), c.effects) << c.textCode << " " << c.socketGlow << " " << c.upgradeGlow;
    }

    ForgetPosted();
    Cell()->SetItem(nullptr, true);
    EXPECT_EQ(Effects("cell"), std::vector<std::string>{"0 1 0 0 0 0"}) << "no item: the glow stops";
    EXPECT_THAT(Posted<PanelMsg::AddImg>()[0]->m_Images, IsEmpty());
}

TEST_F(ItemTest, TheTooltipIsTheDescriptionWithItsFieldsReplaced)
{
    Build(CellLayout(false));
    RowItem item(40, 1, 1, 4);
    itemFunc.textCode = 0x1234;
    // Field 0 alone has its first member set to 1. It is replaced by its value, the other fields
    // by nothing, although their values are filled in too.
    for (std::size_t i = 0; i < itemFunc.fields.size(); ++i)
        itemFunc.fields[i] = {static_cast<std::uint8_t>(i == 0 ? 1 : 0), "$" + std::to_string(i), "v" + std::to_string(i)};
    Cell()->SetItem(&item.item, true);
    // The text id is the text code added to 0x140000, so 0x1234 gives 141234 in the hexadecimal
    // form that ReplacingText writes.
    std::string expected = "0:141234[$0=v0,";
    // The replacements have to stay in field order: sorted by their strings, $10 would come before
    // $2.
    for (std::size_t i = 1; i < 23; ++i)
        expected += "$" + std::to_string(i) + "=,";
    EXPECT_EQ(Cell()->GetTooltip(), expected + "]");

    Cell()->SetItem(nullptr, true);
    EXPECT_EQ(Cell()->GetTooltip(), "");
}

TEST_F(ItemTest, AnItemWithoutTableDataShowsNothingOfItsOwn)
{
    Build(CellLayout(false));
    // The scripted answers below offer a count of 4 and one socket, so the empty results show that
    // missing table data keeps them from being used. The cell still holds the item pointer.
    Framework::Article::Item::Provider bare; // no row
    itemFunc.stackable = true;
    itemFunc.stackCount = 4;
    itemFunc.sockets = {1};
    ForgetPosted();
    Cell()->SetItem(&bare, true);
    EXPECT_EQ(Cell()->GetItem(), &bare);
    EXPECT_EQ(Text("cell").text, "");
    EXPECT_EQ(Cell()->GetTooltip(), "");
    ASSERT_EQ(Posted<PanelMsg::AddImg>().size(), 1u);
    EXPECT_THAT(Posted<PanelMsg::AddImg>()[0]->m_Images, IsEmpty());
}

TEST_F(ItemTest, TheCursorAnimatesTheModelAndLeavingRestoresThePlainColour)
{
    Build(CellLayout(false));
    Cell()->SetItemIndex(3, 1, 1);
    // This colour is not remembered: leaving puts back kPlainColor, not 0x123456, so a caller that
    // wants its own colour to last must set it again afterwards.
    Cell()->SetColor(0x123456);
    EXPECT_EQ(Drawn("cell").color, 0x123456u);
    ForgetPosted();

    EXPECT_TRUE(Mouse("cell", CMouseEventMsg::kEnter, 15, 25));
    EXPECT_TRUE(Mouse("cell", CMouseEventMsg::kLeave));
    EXPECT_THAT(events.lines, ElementsAre("14 cell 4 " + BasicControls::At(15, 25), "14 cell 5 0"));
    EXPECT_EQ(Drawn("cell").color, Item::kPlainColor);
    const auto animations = Posted<PanelMsg::ItemAni>();
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[0]->m_byAnimate, 1);
    EXPECT_EQ(animations[1]->m_byAnimate, 0);

    EXPECT_FALSE(Mouse("cell", 2)) << "releases are left";
    EXPECT_FALSE(Mouse("cell", 4));
}

TEST_F(ItemTest, ALeftPressRaisesOneOrWithShiftAloneThirteen)
{
    Build(CellLayout(false));
    Cell()->CreateCoolTimePanel();
    struct Case {
        std::uint32_t kind;
        std::uint32_t modifiers;
        const char* event;
    };
    // Shift turns a press of kind 1 into event 13 when it is held alone; with Ctrl as well the
    // event is 1 again. Kind 3 gives event 2 with or without Shift.
    for (const Case& c : {Case{1, 0, "14 cell 1 0"}, Case{1, MouseRecord::kShift, "14 cell 13 0"},
                          Case{1, MouseRecord::kShift | MouseRecord::kCtrl, "14 cell 1 0"}, Case{3, 0, "14 cell 2 0"},
                          Case{3, MouseRecord::kShift, "14 cell 2 0"}}) {
        events.lines.clear();
        EXPECT_TRUE(MouseWith("cell", c.kind, c.modifiers));
        EXPECT_THAT(events.lines, ElementsAre(c.event)) << c.kind << " " << c.modifiers;
    }
    EXPECT_EQ(ControlNamed<Panel>("pan_cooltime")->GetImage().index, 36) << "the press shows the full picture";
}

TEST_F(ItemTest, AMoveableCellReportsVerticalDragMovesAndTakesItsOwnDrop)
{
    Build(CellLayout(false, true));
    EXPECT_FALSE(Drop("cell", true, PressRecord::kLeft, Pointer(20, 30))) << "a drop while not dragging";
    // The last two numbers of Pointer are the previous position. This first step without movement
    // starts the drag, so it is taken but reports nothing.
    EXPECT_TRUE(Drop("cell", false, PressRecord::kLeft, Pointer(20, 30, 20, 30)));
    EXPECT_TRUE(Drop("cell", false, PressRecord::kLeft, Pointer(25, 30, 20, 30)));
    EXPECT_THAT(events.lines, IsEmpty()) << "a sideways move";
    EXPECT_TRUE(Drop("cell", false, PressRecord::kLeft, Pointer(25, 33, 25, 30)));
    EXPECT_THAT(events.lines, ElementsAre("14 cell 7 " + BasicControls::At(25, 33)));
    // The right button is refused even for a vertical move, and it leaves the running drag alone:
    // the left drop after it is still taken.
    EXPECT_FALSE(Drop("cell", false, PressRecord::kRight, Pointer(25, 40, 25, 33)));
    EXPECT_TRUE(Drop("cell", true, PressRecord::kLeft, Pointer(25, 33)));
    EXPECT_FALSE(Drop("cell", true, PressRecord::kLeft, Pointer(25, 33))) << "the drag is over";

    Build(CellLayout(false, false));
    EXPECT_FALSE(Drop("cell", false, PressRecord::kLeft, Pointer(20, 30)));
    EXPECT_FALSE(Drop("cell", true, PressRecord::kLeft, Pointer(20, 30))) << "a fixed cell leaves the release";
}

TEST_F(ItemTest, TheCoolTimeOverlayCoversTheCellsAndPassesPicksThrough)
{
    Build(CellLayout(true));
    // The overlay takes its size from this block: two by three cells of 32 are 64 by 96, not the
    // 96 by 128 of the control.
    Cell()->SetItemIndex(40, 2, 3);
    ForgetPosted();
    EXPECT_FALSE(Cell()->HasCoolTimePanel());
    Cell()->CreateCoolTimePanel();
    ASSERT_TRUE(Cell()->HasCoolTimePanel());
    auto* overlay = Named("pan_cooltime");
    EXPECT_EQ(overlay->GetParent(), Named("cell"));
    EXPECT_EQ(overlay->GetDesc().layer, 100);
    EXPECT_EQ(overlay->GetDesc().rect, (Rect{0, 0, 64, 96}));
    auto* panel = ControlNamed<Panel>("pan_cooltime");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetImage(), (Framework::UI::ImageInfo{0xFFFFFFu, ImageId("cooltime"), 35}));
    const auto picks = Posted<PanelMsg::Intersect>();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0]->GetPanelId(), Id("pan_cooltime"));
    EXPECT_EQ(picks[0]->m_byIntersectable, 0);
}

TEST_F(ItemTest, TheCoolDownEffectStartsOncePerCoolDown)
{
    Build(CellLayout(false));
    ForgetPosted();
    Cell()->PlayCoolTimeEffect(100, 5000);
    EXPECT_TRUE(Posted<PanelMsg::Effect>().empty()) << "no overlay, no cool-down effect";
    // A call without an overlay must not set the started flag, or the first call after
    // CreateCoolTimePanel would be ignored.
    EXPECT_FALSE(Cell()->IsCoolTimeEffectStarted());
    Cell()->CreateCoolTimePanel();
    Cell()->PlayCoolTimeEffect(100, 5000);
    Cell()->PlayCoolTimeEffect(200, 5000);
    EXPECT_THAT(Effects("pan_cooltime"), ElementsAre("10 1 5000 100 1 1"));
    // The flag is what blocks a restart. The caller clears it, as the grid's UpdateCoolTime does
    // once the player's cool-down is idle.
    Cell()->SetCoolTimeEffectStarted(false);
    Cell()->PlayCoolTimeEffect(300, 6000);
    EXPECT_THAT(Effects("pan_cooltime"), ElementsAre("10 1 5000 100 1 1", "10 1 6000 300 1 1"));
}

TEST_F(ItemTest, TheCoolTimePictureFollowsTheFractionStillToRun)
{
    Build(CellLayout(false));
    Cell()->SetCoolTimeImage(0.5f); // no overlay: nothing
    Cell()->CreateCoolTimePanel();
    auto* panel = ControlNamed<Panel>("pan_cooltime");
    struct Case {
        float fraction;
        std::int32_t index;
        std::uint32_t color;
    };
    // The rows fit 36 x (1 - fraction) rounded down: 0.5 gives 18, and 0.001 gives 35.96 and so
    // 35. Picture 35 has the colour 0xFFFFFF, the other three have 0. A finished cool-down ends on
    // 36, the picture that a press also shows.
    for (const Case& c : {Case{1.0f, 0, 0u}, Case{0.001f, 35, 0xFFFFFFu}, Case{0.5f, 18, 0u}, Case{0.0f, 36, 0u}}) {
        Cell()->SetCoolTimeImage(c.fraction);
        EXPECT_EQ(panel->GetImage().index, c.index) << c.fraction;
        EXPECT_EQ(panel->GetImage().color, c.color) << c.fraction;
    }
}

} // namespace
