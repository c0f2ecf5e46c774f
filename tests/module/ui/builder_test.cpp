// The window builder: the window header, the common keys of control blocks, nesting, and the
// layouts that hold no window.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/ui/construct.h"
#include "module/ui/control.h"
#include "module/ui/window.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"
#include "ui_controls.h"

namespace {

using Framework::UI::IControl;
using Framework::UI::IWindow;
using Framework::UI::Rect;
using testing::ElementsAre;
using UIDoubles::TestControl;

// Checks the window description and the tree of composites only, with no recording controls. The
// windows of a test all live until its end, so a test can build a second one and still use the
// first.
class BuilderTest : public testing::Test {
protected:
    // Runs before the members are destroyed, so the windows go while the doubles they were made
    // with still exist.
    ~BuilderTest() override
    {
        for (IWindow* window : built)
            IWindow::IFactory::ms_pInstance->DestroyWindow(window);
    }

    // A null result is returned but not kept, which leaves the destructor with real windows only.
    IWindow* Build(const std::vector<std::string>& lines)
    {
        IWindow* window = IWindow::IBuilder::ms_pInstance->Build(lines);
        if (window != nullptr)
            built.push_back(window);
        return window;
    }

    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws{log};
    Framework::UI::Construct::Provider construct;
    std::vector<IWindow*> built;
};

// Without a window tag the builder must also leave the registry empty, not just return null. Words
// in front of the tag are passed over.
TEST_F(BuilderTest, NoWindowTagMakesNothingAndABareOneGivesTheDefaults)
{
    EXPECT_EQ(Build({"name x", "<panel> id a </panel>"}), nullptr);
    EXPECT_EQ(Build({}), nullptr);
    EXPECT_EQ(IWindow::IReference::ms_pInstance->First(), nullptr);

    IWindow* window = Build({"ignored words <window>"});
    ASSERT_NE(window, nullptr);
    // A copy, so the layer can be set back to 0 for the comparison without touching the window.
    // Being brought to the front is the one difference from a default description.
    Framework::UI::WindowDesc desc = window->GetDesc();
    EXPECT_EQ(desc.state.layer, IWindow::IReference::kBaseLayer) << "brought to the front when made";
    desc.state.layer = 0;
    EXPECT_EQ(desc, Framework::UI::WindowDesc{});
    EXPECT_THAT(window->GetComposite()->GetChildren(), testing::IsEmpty());
    EXPECT_EQ(IWindow::IReference::ms_pInstance->First(), window);
}

// The lines mix in a quoted name, a trailing comment and an unknown key with a value. The
// titlerect on the line after the comment shows that the comment ends with its line.
TEST_F(BuilderTest, TheHeaderFillsTheWindowDesc)
{
    IWindow* window = Build({
        "<window>",
        "  name \"the window\" modal true visible True layer 3",
        "  layertype SYSTEM position right bottom rect 10 20 110 220 // the frame",
        "  titlerect 0 0 100 20 unknown 5 enable true",
        "</window>",
        "<panel> id outside </panel>",
    });
    ASSERT_NE(window, nullptr);
    const Framework::UI::WindowDesc& desc = window->GetDesc();
    EXPECT_EQ(desc.name, "the window");
    EXPECT_TRUE(desc.modal);
    EXPECT_FALSE(desc.state.visible) << "only \"true\" is true";
    EXPECT_EQ(desc.state.layerType, Framework::UI::kLayerSystem);
    EXPECT_EQ(desc.state.horizontalAlign, Framework::UI::kAlignFar);
    EXPECT_EQ(desc.state.verticalAlign, Framework::UI::kAlignFar);
    // The window's rect is kept as written even with a right and bottom position. Unlike a
    // control's rect, its last two numbers are not added to the first two.
    EXPECT_EQ(desc.state.rect, (Rect{10, 20, 110, 220}));
    EXPECT_EQ(desc.title, (Rect{0, 0, 100, 20}));
    EXPECT_NE(window->FindByName("outside"), nullptr) << "the header's end is not the body's";

    // An unknown layer type is not passed over: it puts the window back to the normal layer,
    // undoing the alwaysontop before it.
    IWindow* other = Build({"<window> alwaysontop true layertype Weird </window>"});
    EXPECT_EQ(other->GetDesc().state.layerType, Framework::UI::kLayerNormal) << "the last of the two wins";
}

// The first two panels have the same position and rect in opposite order. The builder therefore
// cannot turn the numbers into edges as soon as it reads rect, without regard to a position that
// follows.
TEST_F(BuilderTest, ControlBlocksNestInFileOrderWithTheirCommonKeys)
{
    IWindow* window = Build({
        "<window> name w rect 0 0 400 300 </window>",
        "<panel> id first rect 10 20 100 30 position inverse top",
        "  <label> id inner visible True layer 2 border false </label>",
        "</panel>",
        "<panel> id second position inverse top rect 10 20 100 30 enable false </panel>",
        "<button> id plain </button>",
    });
    ASSERT_NE(window, nullptr);
    IControl::IComposite* first = window->FindByName("first");
    IControl::IComposite* second = window->FindByName("second");
    IControl::IComposite* inner = window->FindByName("inner");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(first->GetDesc().rect, (Rect{10, 20, 100, 50}));
    EXPECT_EQ(second->GetDesc().rect, first->GetDesc().rect) << "either order gives one rectangle";
    // The description keeps the 100 as the distance from the parent's right edge, and the state
    // holds the result: the window is 400 wide, so the right edge is 400 - 100 = 300.
    EXPECT_EQ(first->GetState().rect, (Rect{10, 20, 300, 50}));
    EXPECT_EQ(inner->GetParent(), first);
    // The layout says "True", and as in the window header only the lower case "true" counts.
    EXPECT_FALSE(inner->GetDesc().visible);
    EXPECT_FALSE(inner->GetDesc().border);
    EXPECT_EQ(inner->GetDesc().layer, 2);
    EXPECT_FALSE(second->IsEnabled());
    IControl::IComposite* plain = window->FindByName("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->GetDesc().visible);
    EXPECT_TRUE(plain->IsEnabled());
    // Only direct children are listed, in file order. The label is missing here because it belongs
    // to the first panel.
    EXPECT_THAT(window->GetComposite()->GetChildren(), ElementsAre(first, second, plain));
}

// 64 levels are built, p0 to p63. The six blocks below them, p64 to p69, are dropped together with
// their end tags, so the panel behind all 70 end tags is still read as usual.
TEST_F(BuilderTest, BlocksNestedTooDeeplyAreSkippedWhole)
{
    std::vector<std::string> lines{"<window>"};
    for (int i = 0; i < 70; ++i)
        lines.push_back("<panel> id p" + std::to_string(i));
    for (int i = 0; i < 70; ++i)
        lines.push_back("</panel>");
    lines.push_back("<panel> id after </panel> </window>");
    IWindow* window = Build(lines);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->FindByName("p63"), nullptr);
    EXPECT_EQ(window->FindByName("p64"), nullptr);
    EXPECT_NE(window->FindByName("after"), nullptr) << "the rest of the file is still read";
}

// The builder with a control for every type that records what it is given.
class BuilderControlTest : public testing::Test {
protected:
    ~BuilderControlTest() override { IWindow::IFactory::ms_pInstance->DestroyWindow(window); }

    // Uses the window without a check, so each test first asserts that the build gave one. A name
    // that is not found gives null.
    TestControl* ControlNamed(const std::string& name)
    {
        IControl::IComposite* composite = window->FindByName(name);
        return composite != nullptr ? static_cast<TestControl*>(composite->GetControl()) : nullptr;
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws{log};
    UIDoubles::RecordingControlFactory controls{log};
    Framework::UI::Construct::Provider construct;
    IWindow* window = nullptr;
};

// The log shows the order: a control is made and set up before the blocks inside it are read, and
// its property is applied when its own block ends. The inner label therefore applies before the
// outer panel.
TEST_F(BuilderControlTest, APanelAndItsStateComeBeforeItsChildrenAndItsPropertyAfterThem)
{
    window = IWindow::IBuilder::ms_pInstance->Build({
        "<window> </window>",
        "<panel> id outer intersect false <label> id inner </label> </panel>",
    });
    ASSERT_NE(window, nullptr);
    // The ids are read from the finished tree, so the expected log lines do not depend on how
    // controls are numbered.
    const std::string outerPanel = "panel " + std::to_string(window->FindByName("outer")->GetId());
    const std::string innerPanel = "panel " + std::to_string(window->FindByName("inner")->GetId());
    EXPECT_THAT(log.lines, ElementsAre("init 0 0 0", outerPanel, "init 0 0 0", innerPanel, "inner apply", "outer apply"));
    EXPECT_FALSE(ControlNamed("outer")->updates.empty()) << "the state reached it before the children were made";
    EXPECT_FALSE(ControlNamed("outer")->properties.at(0).intersectable);
    const auto intersects = kernel.PostedOf<Framework::DollStage::Message::Panel::Intersect>();
    // The label has no intersect key and posts nothing, so the one message must be the outer
    // panel's.
    ASSERT_EQ(intersects.size(), 1u);
    EXPECT_EQ(intersects[0]->GetPanelId(), static_cast<std::uint32_t>(window->FindByName("outer")->GetId()));
    EXPECT_EQ(intersects[0]->m_byIntersectable, 0);
}

// The button keeps images and titles by state, while the panel gathers all its title blocks into
// one record. The blocks are chosen to show which values survive from one block to the next.
TEST_F(BuilderControlTest, ImagesAndTitlesFillTheirBlocks)
{
    window = IWindow::IBuilder::ms_pInstance->Build({
        "<window>",
        "<button> id b type 2 tooltip \"press me\"",
        "  <image> key over color FF00ff00 index 4 </image>",
        "  <image> key over index 9 </image>",
        "  <image> key down color 0x12 </image>",
        "  <title> state none text hello fontIndex 3 position 4 5 </title>",
        "  <title> state over text there </title>",
        "</button>",
        "<panel> id p <title> text first color ff </title> <title> position 2 3 </title> </panel>",
        "</window>",
    });
    ASSERT_NE(window, nullptr);
    const Framework::UI::ControlProperty& button = ControlNamed("b")->properties.at(0);
    EXPECT_EQ(button.button.type, 2);
    EXPECT_EQ(button.button.tooltip, "press me");
    EXPECT_EQ(button.button.images.at(Framework::UI::kImageOver), (Framework::UI::ImageInfo{0xff00ff00u, 0, 4}))
        << "the first block of a state is kept";
    // The second block for the over state is not stored, but its index 9 is still remembered and
    // reaches this block, which gives none. The colour starts at 0 in each block, so 0x12 is this
    // block's own.
    EXPECT_EQ(button.button.images.at(Framework::UI::kImageDown), (Framework::UI::ImageInfo{0x12u, 0, 9}))
        << "the id and index carry over, the colour does not";
    EXPECT_EQ(button.button.titles.at(Framework::UI::kTitleOver).text, "there");
    // Both titles of the button were read, but only the one for state none is also handed to the
    // control itself.
    ASSERT_EQ(ControlNamed("b")->titles.size(), 1u);
    EXPECT_EQ(ControlNamed("b")->titles[0].text, "hello") << "state 0 is also the control title";
    EXPECT_EQ(ControlNamed("b")->titles[0].font, 3);
    EXPECT_EQ(ControlNamed("b")->titles[0].x, 4);

    // Two title blocks give one title: the text and colour come from the first, and the position 2
    // 3 from the second.
    ASSERT_EQ(ControlNamed("p")->titles.size(), 1u);
    const Framework::UI::TitleInfo& title = ControlNamed("p")->titles[0];
    EXPECT_EQ(title.text, "first") << "one record serves every block";
    EXPECT_EQ(title.color, 0xffu);
    EXPECT_EQ(title.x, 2);
    EXPECT_EQ(title.y, 3);
}

// The panel has no enable key of its own, so its state can only come from the button around it.
// The log line shows that the panel's control was told as well, not just its composite.
TEST_F(BuilderControlTest, ADisabledButtonDisablesItsSubtree)
{
    window = IWindow::IBuilder::ms_pInstance->Build({
        "<window> <button> id off enable false <panel> id under </panel> </button> </window>",
    });
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->FindByName("under")->IsEnabled());
    EXPECT_THAT(log.lines, testing::Contains("under disable"));
}

} // namespace
