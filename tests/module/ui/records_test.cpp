// The interface's records: value copies, the first state inserted staying, the defaults of the
// property record, and a composite's state derived from its desc and its parent's.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "module/ui/records.h"

namespace {

using Framework::UI::ControlDesc;
using Framework::UI::ControlProperty;
using Framework::UI::ControlState;
using Framework::UI::Rect;

constexpr Rect kScreen{0, 0, 800, 600};

TEST(ControlRecordsTest, CopiesAreValuesOfTheirOwn)
{
    ControlDesc source;
    source.name = "ok_btn";
    ControlDesc copy = source;
    copy.name = "cancel_btn";
    EXPECT_EQ(source.name, "ok_btn");
    EXPECT_EQ(copy.name, "cancel_btn");

    ControlProperty property;
    property.comboBox.items.push_back({7, 1, "first"});
    property.button.titles.emplace(Framework::UI::kTitleOver, Framework::UI::TitleInfo{.text = "over"});
    ControlProperty propertyCopy = property;
    // Compared before the copy is changed, to show that equality covers the filled list and map.
    // The edits that follow reach into both containers, where shared storage would show up in the
    // source.
    EXPECT_EQ(propertyCopy, property);
    propertyCopy.comboBox.items[0].text = "changed";
    propertyCopy.button.titles.at(Framework::UI::kTitleOver).text = "changed";
    EXPECT_EQ(property.comboBox.items[0].text, "first");
    EXPECT_EQ(property.button.titles.at(Framework::UI::kTitleOver).text, "over");
}

TEST(ControlRecordsTest, TheFirstValueOfAStateStays)
{
    Framework::UI::ImageStateMap images;
    // A map's insert leaves an existing entry alone and reports false, so a repeated state keeps
    // its first picture. Writing through operator[] instead would let the last one win.
    EXPECT_TRUE(images.insert({Framework::UI::kImageOver, {0xFF000000, 11, 2}}).second);
    EXPECT_FALSE(images.insert({Framework::UI::kImageOver, {0xFFFFFFFF, 12, 3}}).second);
    EXPECT_EQ(images.at(Framework::UI::kImageOver), (Framework::UI::ImageInfo{0xFF000000, 11, 2}));
    EXPECT_EQ(images.size(), 1u);
}

TEST(ControlRecordsTest, APropertyRecordMadeOutsideTheReaderHasZerosWhereTheReaderSets)
{
    // Code that fills a record by hand gets these values, not those of the layout reader. Sizes
    // such as nodeHeight, cellWidth and maxSize are zero until it sets them.
    const ControlProperty property;
    // The record's own defaults.
    EXPECT_TRUE(property.intersectable);
    EXPECT_EQ(property.image, (Framework::UI::ImageInfo{0, 0, 0}));
    EXPECT_EQ(property.edit.textColor, 0xff000000u);
    EXPECT_EQ(property.edit.maxLength, 10);
    EXPECT_EQ(property.edit.fontType, 3);
    EXPECT_EQ(property.vscroll.buttonTick, 1);
    EXPECT_TRUE(property.tab.type);
    // What the layout reader sets before reading a block is zero here.
    EXPECT_EQ(property.tree.nodeWidth, 0);
    EXPECT_EQ(property.tree.buttonSize, 0);
    EXPECT_EQ(property.processBar.maxSize, 0);
    EXPECT_EQ(property.textBox.marginX, 0);
    EXPECT_EQ(property.textBox.lineHeight, 0);
    EXPECT_EQ(property.textBox.maxLength, 0);
    EXPECT_EQ(property.textBox.textColor, 0u);
    EXPECT_EQ(property.itemSlot.cellWidth, 0);
    EXPECT_EQ(property.item.cellsAcross, 0);
    EXPECT_EQ(property.listBox.nodeHeight, 0);

    const Framework::UI::TitleInfo title;
    EXPECT_EQ(title.font, 1);
    EXPECT_EQ(title.lineHeight, 1);
    EXPECT_FALSE(title.multiline);
    const Framework::UI::WindowState window;
    EXPECT_EQ(window.layerType, Framework::UI::kLayerNormal);
    EXPECT_TRUE(window.visible);
}

TEST(ControlRecordsTest, AHiddenOrDisabledParentHidesOrDisablesTheChildWhateverItsOwnFlags)
{
    // The child keeps its default flags, so both false results come from the parent alone.
    const ControlState parent{.visible = false, .enabled = false, .layer = 5, .rect = {100, 200, 400, 300},
                              .clip = {100, 200, 400, 300}};
    ControlDesc child;
    child.rect = {10, 10, 110, 30};
    const ControlState state = ControlState::Derive(child, parent, kScreen);
    EXPECT_FALSE(state.visible);
    EXPECT_FALSE(state.enabled);

    // Screen gives the root state for a composite without a parent: visible and enabled, so the
    // child's own flags decide.
    const ControlState shown = ControlState::Derive(child, ControlState::Screen(kScreen), kScreen);
    EXPECT_TRUE(shown.visible);
    EXPECT_TRUE(shown.enabled);
    // The rule holds the other way round too: a visible parent does not show a child hidden by its
    // own flag.
    child.visible = false;
    EXPECT_FALSE(ControlState::Derive(child, ControlState::Screen(kScreen), kScreen).visible);
}

TEST(ControlRecordsTest, TheStatePlacesTheRectangleByItsAlignmentsAndClipsIt)
{
    // The parent is 300 wide and 100 high and away from the origin, so an offset left out of the
    // sum would show.
    const ControlState parent{true, true, 0x10010000, {100, 200, 400, 300}, {100, 200, 400, 300}};
    // The odd width makes the centre fall between pixels: 801 / 2 gives 400, so the offsets -50
    // and 50 land on 350 and 450.
    const ControlState wide{true, true, 0, {0, 0, 801, 600}, {0, 0, 801, 600}};
    using Framework::UI::kAlignCentre;
    using Framework::UI::kAlignFar;
    using Framework::UI::kAlignInverse;
    using Framework::UI::kAlignNear;
    const auto desc = [](Rect rect, std::int32_t horizontal, std::int32_t vertical, bool border = true) {
        ControlDesc made;
        made.rect = rect;
        made.horizontalAlign = horizontal;
        made.verticalAlign = vertical;
        made.border = border;
        return made;
    };
    struct Case {
        const char* what;
        ControlState base;
        ControlDesc desc;
        Rect rect;
        // The clip is the overlap of the rectangle with the parent's clip, or with the screen when
        // there is no border. An empty overlap is left with its edges crossed and not reset to
        // zeros: a rectangle from 10 to 90 against a parent from 100 to 400 gives left 100 and
        // right 90.
        Rect clip;
    };
    // Near adds to the parent's left or top: 100 + 10 = 110. Inverse keeps the near edge and takes
    // the far value as a margin from the parent's far edge: 400 - 20 = 380. Far adds both values
    // to the far edge, so they are negative to stay inside: 400 - 30 = 370 and 400 - 10 = 390.
    const Case cases[] = {
        {"left and top", parent, desc({10, 10, 110, 30}, kAlignNear, kAlignNear), {110, 210, 210, 230},
         {110, 210, 210, 230}},
        {"inverse: the far value is a margin", parent, desc({10, 10, 20, 30}, kAlignInverse, kAlignNear),
         {110, 210, 380, 230}, {110, 210, 380, 230}},
        {"centre rounds the base toward zero", wide, desc({-50, 0, 50, 10}, kAlignCentre, kAlignNear),
         {350, 0, 450, 10}, {350, 0, 450, 10}},
        {"right and bottom", parent, desc({-30, -20, -10, -5}, kAlignFar, kAlignFar), {370, 280, 390, 295},
         {370, 280, 390, 295}},
        {"outside the parent: the clip is empty", parent, desc({-90, 0, -10, 10}, kAlignNear, kAlignNear),
         {10, 200, 90, 210}, {100, 200, 90, 210}},
        {"no border: only the screen clips", parent, desc({-90, 0, -10, 10}, kAlignNear, kAlignNear, false),
         {10, 200, 90, 210}, {10, 200, 90, 210}},
    };
    for (const Case& c : cases) {
        const ControlState state = ControlState::Derive(c.desc, c.base, kScreen);
        EXPECT_EQ(state.rect, c.rect) << c.what;
        EXPECT_EQ(state.clip, c.clip) << c.what;
        // Layers add up from parent to child, so a composite's layer moves its children with it.
        EXPECT_EQ(state.layer, c.base.layer + c.desc.layer) << c.what;
    }
}

TEST(ControlRecordsTest, ValuesAtTheEndsOfTheRangeWrapAround)
{
    // The base sits at the ends of the range so that small offsets overflow. Signed overflow is
    // undefined in C++, so Derive has to do these sums in a way that wraps by definition.
    const ControlState base{true, true, INT32_MAX, {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN},
                            {0, 0, 10, 10}};
    ControlDesc desc;
    desc.layer = 1;
    // The left edge is INT32_MAX + 1, which wraps to INT32_MIN, just as the layer does with its
    // offset of 1.
    desc.rect = {1, -1, INT32_MAX, INT32_MIN};
    // Inverse makes the bottom a subtraction from the base's bottom, so the wrapping is checked
    // for margins as well as for sums.
    desc.verticalAlign = Framework::UI::kAlignInverse;
    const ControlState state = ControlState::Derive(desc, base, kScreen);
    EXPECT_EQ(state.layer, INT32_MIN);
    EXPECT_EQ(state.rect.left, INT32_MIN);
    EXPECT_EQ(state.rect.bottom, 0); // INT32_MIN - INT32_MIN
}

} // namespace
