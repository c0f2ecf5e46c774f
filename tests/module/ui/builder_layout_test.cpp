// The window builder's child layouts, loaded as scripts of the data folder.

#include <gmock/gmock.h>

#include <string>

#include "module/ui/construct.h"
#include "module/ui/control.h"
#include "module/ui/window.h"
#include "tests/module/resmanager/resmanager_fixture.h"
#include "ui_controls.h"

namespace {

using Framework::UI::IControl;
using Framework::UI::IWindow;

// Adds the window doubles to the resource manager fixture, whose WriteData puts the child layouts
// where the builder's loadchild key finds them.
class BuilderLayoutTest : public ResManagerTest {
protected:
    // The window goes first, and the base class ends its own set-up last. Only the window held at
    // that moment is destroyed, so a test that builds several has to destroy the earlier ones
    // itself.
    void TearDown() override
    {
        if (window != nullptr)
            IWindow::IFactory::ms_pInstance->DestroyWindow(window);
        ResManagerTest::TearDown();
    }

    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws{log};
    Framework::UI::Construct::Provider construct;
    IWindow* window = nullptr;
};

TEST_F(BuilderLayoutTest, AChildLayoutBuildsTheBodyOnlyWhenTheFileLeavesItOpen)
{
    WriteData("Script", "child.txt", "<panel> id fromchild </panel>\n</window>\n");
    // Names itself twice, so a builder without a guard would go on appending it.
    WriteData("Script", "self.txt", "<window> loadchild self.txt loadchild self.txt <panel> id own </panel>\n");

    window = IWindow::IBuilder::ms_pInstance->Build({"<window> name w loadchild child.txt </window>"});
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->FindByName("fromchild"), nullptr);
    IWindow::IFactory::ms_pInstance->DestroyWindow(window);

    // Here the file has a second end tag after its panel. The child's text is added behind that
    // end and is not reached.
    window = IWindow::IBuilder::ms_pInstance->Build(
        {"<window> loadchild child.txt </window>", "<panel> id mine </panel> </window>"});
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->FindByName("mine"), nullptr);
    EXPECT_EQ(window->FindByName("fromchild"), nullptr) << "the file's own end comes first";
    IWindow::IFactory::ms_pInstance->DestroyWindow(window);

    // The header is left open and absent.txt was not written, yet a window is made.
    window = IWindow::IBuilder::ms_pInstance->Build({"<window> loadchild self.txt loadchild absent.txt"});
    ASSERT_NE(window, nullptr) << "a layout that loads itself is appended once";
    EXPECT_NE(window->FindByName("own"), nullptr);
}

TEST_F(BuilderLayoutTest, ACycleOfChildLayoutsIsAppendedOnce)
{
    WriteData("Script", "a.txt", "loadchild b.txt\n");
    WriteData("Script", "b.txt", "loadchild a.txt\n<panel> id fromb </panel>\n");

    window = IWindow::IBuilder::ms_pInstance->Build({"<window> loadchild a.txt"});
    ASSERT_NE(window, nullptr);
    IControl::IComposite* fromB = window->FindByName("fromb");
    ASSERT_NE(fromB, nullptr);
    // Compares the whole list of children, so a second copy of b.txt would show up as one panel
    // too many.
    EXPECT_THAT(window->GetComposite()->GetChildren(), testing::ElementsAre(fromB));
}

} // namespace
