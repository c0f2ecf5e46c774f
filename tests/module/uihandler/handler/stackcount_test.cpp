// The stack count window: the ammunition in the player's hands, shown on its label while he holds a
// launcher and its ammunition, hidden otherwise.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "fixed_options.h"
#include "item_articles.h"
#include "module/controller/message/timemsg.h"
#include "module/ui/construct.h"
#include "module/ui/control/label.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/stackcount.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/message/envwndmsg.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"
#include "share/logicobject/article/item/isuit.h"
#include "texture_shelf.h"
#include "ui_controls.h"
#include "ui_text.h"

namespace {

using Framework::UIHandler::Handler::StackCount::StackCountWnd;

// The fixture adds to the character of ItemArticleTest what the window needs: its layout on the
// shelf, a text measurer and a screen size. A test calls Layout before it makes a StackCountWnd,
// wears articles through the suit, and then ticks the window by hand to make it look at the suit
// again.
class StackCountTest : public ItemArticleTest {
protected:
    void SetUp() override
    {
        ItemArticleTest::SetUp();
        kernel.SetTextMeasurer(&measurer);
        options.record.width = 800;
        options.record.height = 600;
        Load(Index::Item, Quiver());
    }

    static std::string Quiver()
    {
        SheetWriter writer;
        writer.Row(std::vector<std::string>(ItemRow::kColumns, "Title"));
        // The row allows stacks of 255, the largest number the stack parameter of Wear can hold,
        // so the label can be checked at the top of that range.
        writer.Row(ItemRow(kQuiver, 4, 15).Stacks(255).Cells());
        return writer.Text();
    }
    void Layout(bool withLabel)
    {
        std::vector<std::string> lines{"<window> name stack rect 0 0 60 30 </window>"};
        if (withLabel)
            lines.push_back("<label> id lbl_stock rect 0 0 40 20 </label>");
        shelf.PutScript("UI/Game2/ui_stackcountwnd.txt", lines);
    }
    void Wear(std::uint16_t index, std::uint8_t place, std::uint8_t stack = 0)
    {
        // A fatal failure here leaves this helper alone; the test that called it still runs on.
        ASSERT_TRUE(Of<Framework::Article::IItem::ISuit>().Put(place, Make(index, stack)));
    }
    bool Tick(StackCountWnd& window)
    {
        CTimeMsg tick(16, 1000, 1000);
        return window.OnMessage(&tick);
    }
    static bool Visible(const StackCountWnd& window) { return window.GetWindow()->GetState().visible; }
    static std::string Count(const StackCountWnd& window)
    {
        auto* label = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Label>(window, "lbl_stock");
        // A missing label reads as empty text, so a test that needs the label must compare with a
        // real count.
        return label != nullptr ? label->GetTitle().text : "";
    }

    static constexpr std::uint16_t kQuiver = 605;

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    UIDoubles::Log drawn;
    // The factory is given the log, so the log has to be declared before it.
    UIDoubles::RecordingDrawFactory draws{drawn};
    Framework::UI::Construct::Provider construct;
    TextureShelf shelf;
    FixedOptions options;
};

TEST_F(StackCountTest, ShowsTheAmmunitionInHandAndHidesWithoutIt)
{
    Layout(true);
    StackCountWnd window(pc);
    ASSERT_NE(window.GetWindow(), nullptr);
    EXPECT_EQ(window.GetID(), 34);
    EXPECT_FALSE(Tick(window)) << "the tick goes on to the others";
    EXPECT_FALSE(Visible(window));
    Wear(Items::kBow, 4);
    EXPECT_FALSE(Tick(window));
    EXPECT_FALSE(Visible(window)) << "a bow without arrows";

    // The quiver joins the bow in place 5, and the next tick finds both and shows the window.
    Wear(kQuiver, 5, 255);
    Tick(window);
    EXPECT_TRUE(Visible(window));
    EXPECT_EQ(Count(window), "255");

    ::Model::Message::EnvWnd::StackCount refresh;
    // The refresh message is taken, unlike the tick, which is passed on with false.
    EXPECT_TRUE(window.OnMessage(&refresh));
    // Pop hands the article out of the suit, and GiveBack returns it to the item system. The
    // window still shows at this point; the tick that follows hides it.
    Framework::Article::Item::GiveBack(Of<Framework::Article::IItem::ISuit>().Pop(5));
    Tick(window);
    EXPECT_FALSE(Visible(window));
    EXPECT_TRUE(window.OnMessage(&refresh)) << "taken while hidden too";
    EXPECT_FALSE(Visible(window));
}

TEST_F(StackCountTest, HidesWithoutItsLabelOrACharacter)
{
    Layout(false);
    Wear(Items::kBow, 4);
    // Bow and arrows are both worn here, so the missing label is what keeps the window hidden.
    Wear(Items::kArrows, 5, 20);
    StackCountWnd window(pc);
    ASSERT_NE(window.GetWindow(), nullptr);
    Tick(window);
    EXPECT_FALSE(Visible(window));

    // A window made with a null character must get through a tick as well.
    StackCountWnd nobody(nullptr);
    Tick(nobody);
    EXPECT_FALSE(Visible(nobody));
}

} // namespace
