// The window builder: the window header, the common keys of control blocks, nesting, and the
// layouts that hold no window.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/ui/construct.h"
#include "module/ui/control.h"
#include "module/ui/window.h"
#include "ui_controls.h"

namespace {

using Framework::UI::IControl;
using Framework::UI::IWindow;
using Framework::UI::Rect;

class BuilderTest : public testing::Test {
protected:
    ~BuilderTest() override
    {
        for (IWindow* window : built)
            IWindow::IFactory::ms_pInstance->DestroyWindow(window);
    }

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

TEST_F(BuilderTest, NoWindowTagMakesNothingAndABareOneGivesTheDefaults)
{
    EXPECT_EQ(Build({"name x", "<panel> id a </panel>"}), nullptr);
    EXPECT_EQ(Build({}), nullptr);
    EXPECT_EQ(IWindow::IReference::ms_pInstance->First(), nullptr);

    IWindow* window = Build({"ignored words <window>"});
    ASSERT_NE(window, nullptr);
    Framework::UI::WindowDesc desc = window->GetDesc();
    EXPECT_EQ(desc.state.layer, IWindow::IReference::kBaseLayer) << "brought to the front when made";
    desc.state.layer = 0;
    EXPECT_EQ(desc, Framework::UI::WindowDesc{});
    EXPECT_THAT(window->GetComposite()->GetChildren(), testing::IsEmpty());
    EXPECT_EQ(IWindow::IReference::ms_pInstance->First(), window);
}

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
    EXPECT_EQ(desc.state.rect, (Rect{10, 20, 110, 220}));
    EXPECT_EQ(desc.title, (Rect{0, 0, 100, 20}));
    EXPECT_NE(window->FindByName("outside"), nullptr) << "the header's end is not the body's";

    IWindow* other = Build({"<window> alwaysontop true layertype Weird </window>"});
    EXPECT_EQ(other->GetDesc().state.layerType, Framework::UI::kLayerNormal) << "the last of the two wins";
}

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
    EXPECT_EQ(first->GetState().rect, (Rect{10, 20, 300, 50}));
    EXPECT_EQ(inner->GetParent(), first);
    EXPECT_FALSE(inner->GetDesc().visible);
    EXPECT_FALSE(inner->GetDesc().border);
    EXPECT_EQ(inner->GetDesc().layer, 2);
    EXPECT_FALSE(second->IsEnabled());
    IControl::IComposite* plain = window->FindByName("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->GetDesc().visible);
    EXPECT_TRUE(plain->IsEnabled());
    EXPECT_THAT(window->GetComposite()->GetChildren(), testing::ElementsAre(first, second, plain));
}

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

} // namespace
