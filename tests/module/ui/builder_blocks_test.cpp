// The window builder's blocks nested in single tags (the combo box's node and item blocks, the
// slot's class pictures, the party state's state pictures), the texts of the text table, the
// order of the Intersect message, and how keys and values are read.

#include <gmock/gmock.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "module/dollstage/imagetable/imagetable.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/system/message/message.h"
#include "module/ui/construct.h"
#include "module/ui/control.h"
#include "module/ui/records.h"
#include "module/ui/window.h"
#include "module/ui/window/builder.h"
#include "numbered_text.h"
#include "recording_kernel.h"
#include "ui_controls.h"

namespace {

using Framework::UI::ComboItem;
using Framework::UI::ControlProperty;
using Framework::UI::IControl;
using Framework::UI::ImageInfo;
using Framework::UI::IWindow;
using Framework::UI::Rect;
using testing::ElementsAre;
using testing::IsEmpty;
using UIDoubles::TestControl;

// Each test feeds script lines to Build and then looks at three places: the tree of composites in
// the window, the property records the recording controls were given, and the messages the kernel
// kept. The window is the only thing released by hand. The doubles are plain members that live as
// long as the test.
class LayoutBlocksTest : public testing::Test {
protected:
    // Members are destroyed only after this body has run, so the window goes while the factories
    // and the log its controls were made with still exist.
    ~LayoutBlocksTest() override { Destroy(); }

    // Holds one window at a time. The last one is destroyed before the next is built, so a test
    // can build in a loop, but composites and controls taken from an earlier window must not be
    // used after the next call. A null result is stored too, and Destroy then has nothing to do.
    IWindow* Build(const std::vector<std::string>& lines)
    {
        Destroy();
        window = IWindow::IBuilder::ms_pInstance->Build(lines);
        return window;
    }

    // Clearing the pointer lets this run again without destroying a window twice, as happens when
    // Build and later the destructor both call it.
    void Destroy()
    {
        if (window != nullptr)
            IWindow::IFactory::ms_pInstance->DestroyWindow(window);
        window = nullptr;
    }

    // Gives null when there is no window or no composite of that name. The cast holds only because
    // this fixture's controls come from the recording factory, which makes TestControl objects.
    TestControl* ControlNamed(const std::string& name) const
    {
        IControl::IComposite* composite = window != nullptr ? window->FindByName(name) : nullptr;
        return composite != nullptr ? static_cast<TestControl*>(composite->GetControl()) : nullptr;
    }

    // The property record the control of the name was given; fails the test when it got none.
    const ControlProperty& PropertyOf(const std::string& name) const
    {
        // Static because a reference to it is returned. It holds only defaults, so after a failure
        // the test runs on and reports its other checks.
        static const ControlProperty none;
        const TestControl* control = ControlNamed(name);
        EXPECT_NE(control, nullptr) << name;
        // Exactly one record is asked for, so a control given its property twice fails just as one
        // given none. The failure is non-fatal, since gtest's fatal assertions need a function
        // returning void.
        if (control == nullptr || control->properties.size() != 1) {
            ADD_FAILURE() << name << " was not given one property record";
            return none;
        }
        return control->properties[0];
    }

    // The tests take 0 to mean that the name was never entered. They compare ids with 0 or with
    // each other and fix no particular number.
    std::uint32_t ImageIdOf(const std::string& name) const { return names.FindId(name); }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    NumberedText texts;
    Framework::DollStage::ImageTable::ImageString names;
    // Declared ahead of the two factories because both are built with a reference to it, and so it
    // also outlives them.
    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws{log};
    UIDoubles::RecordingControlFactory controls{log};
    Framework::UI::Construct::Provider construct;
    IWindow* window = nullptr;
};

// The word "stray" sits before the pictures to show that an unknown word in a nested block does
// not stop the reading: combo.dds further on is still entered. The build is checked with a fatal
// assertion, as the lines below use the window without looking again.
TEST_F(LayoutBlocksTest, AComboBoxReadsItsNodeAndItemBlocks)
{
    ASSERT_NE(Build({
                  "<window>",
                  "<combobox> id combo rect 1 2 3 4",
                  "  <nodeinfo> btnrect 100 0 16 16 selrect 0 0 100 16 stray",
                  "    <image> key btn_none screen combo.dds index 3 color ff </image>",
                  "    <image> key over </image>",
                  "  </nodeinfo>",
                  "  <iteminfo> rect 0 16 120 18",
                  "    <item> index 2 data 7 text \"first one\" </item>",
                  "    <item> data -3 string 12 34 </item>",
                  "    <item> </item>",
                  "  </iteminfo>",
                  "  visible false intersect false",
                  "</combobox>",
                  "</window>",
              }),
              nullptr);
    const ControlProperty& property = PropertyOf("combo");
    EXPECT_EQ(property.comboBox.buttonBox, (std::array<std::int32_t, 4>{100, 0, 16, 16}));
    EXPECT_EQ(property.comboBox.selectedBox, (std::array<std::int32_t, 4>{0, 0, 100, 16}));
    EXPECT_EQ(property.comboBox.itemBox, (std::array<std::int32_t, 4>{0, 16, 120, 18})) << "stored as given";
    // ComboItem lists data before index, the reverse of the script's first item. The second text
    // comes from "string 12 34": the key is 12 * 0x10000 + 34 = 786466, which the numbered texts
    // show as type, category and code, "0:12:34".
    EXPECT_THAT(property.comboBox.items,
                ElementsAre(ComboItem{7, 2, "first one"}, ComboItem{-3, 0, "0:12:34"}, ComboItem{0, 0, ""}))
        << "an item without data or index has 0 there";
    EXPECT_EQ(property.image, ImageInfo{}) << "the named pictures are the combo box's, not the record's";
    EXPECT_NE(ImageIdOf("combo.dds"), 0u) << "a named picture's screen is entered in the image names";
    EXPECT_TRUE(property.intersectable) << "no key of a combo box sets it";

    IControl::IComposite* combo = window->FindByName("combo");
    // A control's rect is given as left, top, width and height and kept as edges: 1 2 3 4 becomes
    // right 1 + 3 = 4 and bottom 2 + 4 = 6. The boxes in the combo box record above are not
    // converted this way.
    EXPECT_EQ(combo->GetDesc().rect, (Rect{1, 2, 4, 6})) << "the item block's rect is not the control's";
    EXPECT_FALSE(combo->GetDesc().visible) << "keys after the blocks still count";
    EXPECT_THAT(combo->GetChildren(), IsEmpty()) << "an item record is no Item control";
    EXPECT_THAT(kernel.PostedOf<Framework::DollStage::Message::Panel::Intersect>(), IsEmpty());
}

// Both tags have a picture block of their own beside the plain image block. These pictures must
// not leak into the image fields of the property record, and only the entered screen names show
// that the blocks were read.
TEST_F(LayoutBlocksTest, ClassAndStatePicturesAreNotTheImagesOfTheirControls)
{
    ASSERT_NE(Build({
                  "<window>",
                  "<slotctrl> id slot",
                  "  <classimage> key archeress screen slot.dds index 4 color ff </classimage>",
                  "  <image> key down index 2 </image>",
                  "</slotctrl>",
                  "<partystate> id party maxstate 3",
                  "  <stateimage> key 2 screen state.dds index 1 </stateimage>",
                  "  layer 5",
                  "</partystate>",
                  "</window>",
              }),
              nullptr);
    const ControlProperty& slot = PropertyOf("slot");
    ASSERT_EQ(slot.slot.images.size(), 1u) << "a class picture goes to the slot, not into its map";
    // ImageInfo is colour, id, index. Had the class picture shared the carried values, the id here
    // would be that of slot.dds instead of 0. The index 2 is the image block's own.
    EXPECT_EQ(slot.slot.images.at(Framework::UI::kImageDown), (ImageInfo{0, 0, 2}))
        << "a class picture leaves the id and index of the control's next image block alone";
    EXPECT_NE(ImageIdOf("slot.dds"), 0u);

    const ControlProperty& party = PropertyOf("party");
    EXPECT_EQ(party.partyState.maxState, 3);
    EXPECT_EQ(party.image, ImageInfo{});
    EXPECT_NE(ImageIdOf("state.dds"), 0u);
    // The layer key stands after the state picture block, so this shows that the block's end hands
    // reading back to the keys of the control.
    EXPECT_EQ(window->FindByName("party")->GetDesc().layer, 5);
}

TEST_F(LayoutBlocksTest, TheIntersectMessageComesBeforeThePropertyButAfterItForAPartyState)
{
    // The two counts together give the order. 1 and 1 means the message was posted before the
    // property was applied, 0 and 1 means after it, and 0 and 0 means it was not posted at all.
    struct Case {
        const char* block;
        std::size_t postedAtApply;
        std::size_t postedAfter;
    };
    // The party state posts without any intersect key. The combo box and the button post nothing
    // even when the key says false, and a panel with the key set to true posts nothing either.
    const Case cases[] = {
        {"<panel> id c intersect false </panel>", 1, 1},
        {"<label> id c intersect false </label>", 1, 1},
        {"<panel> id c intersect true </panel>", 0, 0},
        {"<label> id c </label>", 0, 0},
        {"<partystate> id c </partystate>", 0, 1},
        {"<combobox> id c intersect false </combobox>", 0, 0},
        {"<button> id c intersect false </button>", 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a control that is never given its property fails the check
        // instead of passing as a count of 0.
        std::size_t postedAtApply = 99;
        // The count is taken inside the control's apply, the one moment that tells before from
        // after. Both lambdas refer to this pass's postedAtApply, so the hook has to be set anew
        // in each pass and before Build.
        controls.onMake = [&](TestControl& control) {
            control.onApply = [&] { postedAtApply = kernel.PostedOf<Framework::DollStage::Message::Panel::Intersect>().size(); };
        };
        // Without this the messages of earlier passes would add up, and the second case would
        // count 2 instead of 1.
        kernel.posted.clear();
        ASSERT_NE(Build({"<window>", c.block, "</window>"}), nullptr) << c.block;
        const auto intersects = kernel.PostedOf<Framework::DollStage::Message::Panel::Intersect>();
        EXPECT_EQ(postedAtApply, c.postedAtApply) << c.block;
        ASSERT_EQ(intersects.size(), c.postedAfter) << c.block;
        if (!intersects.empty()) {
            // The message names the control by the id of its composite. The value checked next is
            // 0 in every case that posts, the party state included.
            EXPECT_EQ(intersects[0]->GetPanelId(), static_cast<std::uint32_t>(window->FindByName("c")->GetId())) << c.block;
            EXPECT_EQ(intersects[0]->m_byIntersectable, 0) << c.block;
        }
    }
}

// Colours are tried with a prefix in mixed case, with no valid digit, with a bare prefix and with
// too many digits. None of them makes the build fail.
TEST_F(LayoutBlocksTest, TextsComeFromTheTextTableAndColoursAreHexadecimal)
{
    ASSERT_NE(Build({
                  "<window>",
                  "<label> id label <title> text2 3 4 color 0XfF00aB12 </title> </label>",
                  "<button> id button",
                  "  <image> key none color zz </image>",
                  "  <image> key over color 0x </image>",
                  "  <image> key down color 123456789 </image>",
                  "</button>",
                  "<edit> id edit color nothex </edit>",
                  "</window>",
              }),
              nullptr);
    ASSERT_EQ(ControlNamed("label")->titles.size(), 1u);
    // For "text2 3 4" the key is 3 * 0x10000 + 4 = 196612.
    EXPECT_EQ(ControlNamed("label")->titles[0].text, "0:3:4") << "type 0, key category * 0x10000 + code";
    EXPECT_EQ(ControlNamed("label")->titles[0].color, 0xff00ab12u);
    const ControlProperty& button = PropertyOf("button");
    EXPECT_EQ(button.button.images.at(Framework::UI::kImageNone).color, 0u) << "no hexadecimal digits read as 0";
    EXPECT_EQ(button.button.images.at(Framework::UI::kImageOver).color, 0u);
    // Nine digits give 0x123456789, and only the low 32 bits stay, so the leading 1 is lost.
    EXPECT_EQ(button.button.images.at(Framework::UI::kImageDown).color, 0x23456789u) << "the digits wrap at 32 bits";
    EXPECT_EQ(PropertyOf("edit").edit.textColor, 0u);
}

TEST_F(LayoutBlocksTest, KeysAndValuesAreReadOneTokenAtATime)
{
    // One byte longer than what a token keeps, so the label can be found only under the name cut
    // to 1023 bytes.
    const std::string longName(1024, 'n');
    ASSERT_NE(Build({
                  "<window> bogus name w",
                  "<panel> nonsense id named </panel>",
                  "<edit> id edit rect 10 20 100 30 <title> position inverse top text ignored </title> </edit>",
                  "<button> id reused",
                  "  <image> key none screen a.dds index 3 color ff </image>",
                  "  <image> key over </image>",
                  "  <image> key check screen b.dds </image>",
                  "</button>",
                  "<item> id item type </item>",
                  "<panel> id after </panel>",
                  "<label> id " + longName + " </label>",
                  "</window>",
              }),
              nullptr);
    EXPECT_EQ(window->GetDesc().name, "w") << "an unknown header key's value is read as a key";
    EXPECT_NE(window->FindByName("named"), nullptr) << "an unknown key's value is read as a key";

    const Framework::UI::ControlDesc& edit = window->FindByName("edit")->GetDesc();
    // The edit tag makes no title record, so "position inverse top" inside its title block aligns
    // the edit control itself.
    EXPECT_EQ(edit.horizontalAlign, Framework::UI::kAlignInverse)
        << "a title block of a tag without titles is read as keys, and a common key inside counts";
    // With an inverse horizontal position the third number is kept as it stands, while the height
    // is still added to the top: 20 + 30 = 50.
    EXPECT_EQ(edit.rect, (Rect{10, 20, 100, 50}));

    const ControlProperty& reused = PropertyOf("reused");
    const auto a = static_cast<std::int32_t>(ImageIdOf("a.dds"));
    const auto b = static_cast<std::int32_t>(ImageIdOf("b.dds"));
    // Rules out 0, the default id, so that the comparison below cannot pass with a screen that was
    // never entered.
    EXPECT_NE(a, 0);
    EXPECT_EQ(reused.button.images.at(Framework::UI::kImageOver), (ImageInfo{0, a, 3}))
        << "without screen the previous block's id and index, with colour 0";
    // The id and the index carry over separately: this block names its own screen, b.dds, but no
    // index, and so keeps the 3 of the first block.
    EXPECT_EQ(reused.button.images.at(Framework::UI::kImageCheck), (ImageInfo{0, b, 3}));

    IControl::IComposite* after = window->FindByName("after");
    ASSERT_NE(after, nullptr);
    // If the end tag had been used up as a mere value, this panel would hang below the item
    // instead of directly below the window's own composite.
    EXPECT_EQ(after->GetParent(), window->GetComposite()) << "the type value \"</item>\" closed the item block";
    EXPECT_EQ(PropertyOf("item").item.type, 0);
    EXPECT_NE(window->FindByName(std::string(1023, 'n')), nullptr) << "a token keeps its first 1023 bytes";
}

// Without a control factory the window's Create fails; the builder returns the window anyway and
// makes no control.
TEST(LayoutBuilderTest, TheWindowIsReturnedWhateverItsCreateAnswered)
{
    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws{log};
    // The three window objects are made by hand, without the Provider the fixture uses, so nothing
    // here supplies a control factory.
    Framework::UI::Window::Factory windows;
    Framework::UI::Window::Reference registry;
    Framework::UI::Window::Builder builder;

    // The name in the header is still read into the description, while the nested panel and label
    // in the second line leave no trace in the log.
    IWindow* window = builder.Build({"<window> name lone </window>", "<panel> id p <label> id l </label> </panel>"});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetDesc().name, "lone");
    EXPECT_EQ(window->GetComposite(), nullptr);
    // A window whose Create failed is not entered in the registry either, so the returned pointer
    // is the only way to reach it.
    EXPECT_EQ(registry.First(), nullptr);
    EXPECT_EQ(log.made, 0);
    // No fixture cleans up here, so the window is destroyed while the local factory still exists.
    windows.DestroyWindow(window);
}

} // namespace
