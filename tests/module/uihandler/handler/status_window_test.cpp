// The status window: the player's statuses packed into its 39 icon panels from the first on, each
// with its picture and its name as the tool-tip, redrawn on the status RefreshAll.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/gamehandler/message.h"
#include "module/gamehandler/status.h"
#include "module/ui/control/panel.h"
#include "module/uihandler/handler/common/statuswnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::Common::StatusWnd;
using testing::ElementsAre;

// The player's statuses as the status game handler lists them: {picture index, name}, in order.
class FakeStatuses final : public Framework::GameHandler::IStatus::IUIHandler {
public:
    // The fake is registered for as long as it lives, so a window opened during the test reads its
    // statuses from here.
    FakeStatuses() { Register(this); }
    ~FakeStatuses() override { Unregister(); }
    void OnTick(std::uint32_t) override {}
    // Starting over sets the cursor back to 0 and then takes the common path, so an empty list
    // gives 0 on this very first call.
    std::uint8_t GetFirstMyStatus(std::string& name) override
    {
        m_Next = 0;
        return GetNextMyStatus(name);
    }
    std::uint8_t GetNextMyStatus(std::string& name) override
    {
        // The end of the list is told by a picture index of 0, with the name left as it was. A
        // listed status whose own index is 0 looks the same to the caller.
        if (m_Next >= statuses.size())
            return 0;
        name = statuses[m_Next].second;
        return statuses[m_Next++].first;
    }

    // Tests replace the list between refreshes. The cursor keeps its old value until
    // GetFirstMyStatus is called again.
    std::vector<std::pair<std::uint8_t, std::string>> statuses;

private:
    std::size_t m_Next = 0;
};

// The layout with the panels of the numbers, each with the icon picture of index 0 in colour ff.
std::vector<std::string> StatusLayout(std::uint32_t panels, std::uint32_t without = StatusWnd::kPanels)
{
    std::vector<std::string> lines{"<window> name status rect 0 0 480 12 </window>"};
    for (std::uint32_t i = 0; i < panels; ++i) {
        // The default for the left-out number is kPanels, which the loop does not reach for a full
        // row, so all panels are written. Panel i starts at x = 12 * i, for example panel 3 at 36.
        if (i != without)
            lines.push_back(Util::Format("<panel> id pan_status_%u rect %u 0 12 12 <image> screen icon index 0 color ff </image> </panel>", i, i * 12));
    }
    return lines;
}

class StatusWindowTest : public WindowHandlersTest {
protected:
    // The full layout is put on the shelf before the test body runs; a test that wants another one
    // replaces it before it calls Open.
    StatusWindowTest() { shelf.PutScript("UI/Game2/ui_statuswnd.txt", StatusLayout(StatusWnd::kPanels)); }

    // The window is opened the way the game does it, by the ShowUI message to the window handlers,
    // and then looked up by its id. The result is null if no StatusWnd is registered under it.
    StatusWnd* Open()
    {
        auto show = std::make_unique<GM::Status::ShowUI>();
        Windows().OnMessage(show.get());
        return dynamic_cast<StatusWnd*>(Registry().Find(StatusWnd::kId));
    }
    // The temporary message lives until the end of the whole expression, so the raw pointer stays
    // good during the call.
    static bool Refresh(StatusWnd& wnd) { return wnd.OnMessage(std::make_unique<GM::Status::RefreshAll>().get()); }
    // The numbers of the visible panels.
    static std::vector<std::uint32_t> Shown(const StatusWnd& wnd)
    {
        std::vector<std::uint32_t> shown;
        for (std::uint32_t i = 0; i < StatusWnd::kPanels; ++i) {
            Framework::UI::IControl::IComposite* composite = FindComposite(wnd, Util::Format("pan_status_%u", i));
            // A panel the layout lacks counts as not shown, so the helper also works for rows with
            // a gap.
            if (composite != nullptr && composite->GetDesc().visible)
                shown.push_back(i);
        }
        return shown;
    }
    static Framework::UI::Control::Panel& Panel(const StatusWnd& wnd, std::uint32_t i)
    {
        return *FindControl<Framework::UI::Control::Panel>(wnd, Util::Format("pan_status_%u", i));
    }

    FakeStatuses statuses;
};

TEST_F(StatusWindowTest, ThreeEffectsShowTheFirstThreePanelsWithTheirPicturesAndNames)
{
    StatusWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    statuses.statuses = {{12, "Haste"}, {7, "Slow"}, {30, "Poison"}};
    EXPECT_TRUE(Refresh(*wnd));
    EXPECT_THAT(Shown(*wnd), ElementsAre(0u, 1u, 2u));
    EXPECT_EQ(Panel(*wnd, 0).GetImage().index, 12);
    EXPECT_EQ(Panel(*wnd, 0).GetImage().color, 0xFFu) << "the colour and image stay";
    // Panel 3 has had no status yet and still holds the image of the layout, which makes it the
    // measure for panel 0.
    EXPECT_EQ(Panel(*wnd, 0).GetImage().imageId, Panel(*wnd, 3).GetImage().imageId);
    EXPECT_EQ(Panel(*wnd, 2).GetImage().index, 30);
    EXPECT_EQ(Panel(*wnd, 1).GetTooltip(), "Slow");

    // One ends: the row is packed again and the last panel hidden.
    statuses.statuses = {{12, "Haste"}, {30, "Poison"}};
    // With Slow gone, Poison moves from panel 2 to panel 1, and panel 2, left without a status,
    // has to be hidden by the same refresh.
    EXPECT_TRUE(Refresh(*wnd));
    EXPECT_THAT(Shown(*wnd), ElementsAre(0u, 1u));
    EXPECT_EQ(Panel(*wnd, 1).GetImage().index, 30);
    EXPECT_EQ(Panel(*wnd, 1).GetTooltip(), "Poison");

    statuses.statuses.clear();
    EXPECT_TRUE(Refresh(*wnd));
    EXPECT_TRUE(Shown(*wnd).empty());
}

TEST_F(StatusWindowTest, AnIndexOfZeroEndsTheRowAndAFortiethIsNotShown)
{
    StatusWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // The index 0 in the middle stops the reading after A, so B gets no panel although it is in
    // the list.
    statuses.statuses = {{4, "A"}, {0, "none"}, {5, "B"}};
    Refresh(*wnd);
    EXPECT_THAT(Shown(*wnd), ElementsAre(0u));

    statuses.statuses.clear();
    // Status i carries index i and lands in panel i - 1. The last panel, 38, therefore shows index
    // 39, and the status with index 40 finds no panel.
    for (std::uint8_t i = 1; i <= 40; ++i)
        statuses.statuses.push_back({i, Util::Format("status %u", i)});
    Refresh(*wnd);
    EXPECT_EQ(Shown(*wnd).size(), StatusWnd::kPanels);
    EXPECT_EQ(Panel(*wnd, 38).GetImage().index, 39);
}

TEST_F(StatusWindowTest, OnlyTheRefreshIsTakenAndShowingChangesNothing)
{
    StatusWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetID(), 26);
    statuses.statuses = {{4, "A"}};
    EXPECT_FALSE(wnd->OnMessage(std::make_unique<GM::Status::ShowUI>().get()));
    // One status is listed but nothing has read the list yet, so the whole row is still visible.
    EXPECT_EQ(Shown(*wnd).size(), StatusWnd::kPanels) << "the panels stay as the layout has them until the first refresh";
    wnd->Show(false);
    // Show(false) must leave this window visible.
    EXPECT_TRUE(wnd->GetWindow()->GetState().visible);
    EXPECT_FALSE(wnd->OnClose());
}

TEST_F(StatusWindowTest, APanelTheLayoutLacksIsReportedOnceAndPassedBy)
{
    // Panel 1 is left out, and this has to happen before Open, since the window is built from the
    // layout then.
    shelf.PutScript("UI/Game2/ui_statuswnd.txt", StatusLayout(StatusWnd::kPanels, 1));
    StatusWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    statuses.statuses = {{4, "A"}, {5, "B"}, {6, "C"}};
    Refresh(*wnd);
    // The second refresh meets the same gap again; a report on each refresh would put the name
    // into the traps twice.
    Refresh(*wnd);
    EXPECT_THAT(traps, ElementsAre("pan_status_1"));
    // B is read for panel 1 and lost there, and C keeps its place in panel 2 instead of moving up.
    EXPECT_THAT(Shown(*wnd), ElementsAre(0u, 2u)) << "the second status goes with the missing panel";
}

} // namespace
} // namespace WindowHandlers
