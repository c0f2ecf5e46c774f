// The character viewer's main window: its buttons' menu messages, the time-length text from the
// edit boxes, the animation lists, and the viewer's file texts shown in the edits.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../uimodel/uitool_fixture.h"
#include "charviewerwnd_fixture.h"
#include "module/modelcenter/toolmodel/charviewermsg.h"
#include "module/modelcenter/toolmodel/charviewerui.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"

namespace {

using Menu = std::pair<std::int32_t, std::string>;

// Tests the window without a viewer behind it. What it would tell the viewer is read from
// kernel.posted, and what the viewer would tell it is handed straight to OnMessage.
class CharViewerWndTest : public ToolUITest {
protected:
    void SetUp() override
    {
        ToolUITest::SetUp();
        data->Write(CharViewerFiles::kLayoutFile, CharViewerFiles::Layout());
        // The null viewer trips an invariant check that the fixture records in traps instead of
        // stopping. The window is made all the same.
        ui.Init(nullptr);
        window = static_cast<CCharViewerMainWnd*>(manager->FindWindowByName("charviewermainwnd"));
        ASSERT_NE(window, nullptr);
        // Drops what the set-up posted, so the first Menus call sees only the test's own clicks.
        kernel.posted.clear();
    }
    // The menu messages posted since the last call: type and text; each carries the time text.
    std::vector<Menu> Menus(const std::string& timeLength = "1")
    {
        std::vector<Menu> menus;
        for (const CCharViewerMainWndMenuMsg* menu : kernel.PostedOf<CCharViewerMainWndMenuMsg>()) {
            menus.emplace_back(menu->m_nType, menu->m_strText);
            EXPECT_EQ(menu->m_strTimeLength, timeLength);
        }
        // The clear ends the messages' lives, which is why the types and texts were copied out
        // first.
        kernel.posted.clear();
        return menus;
    }
    bool Send(std::int32_t type, const std::string& text)
    {
        CCharViewerMainWndSendMsg message(type, text);
        return window->OnMessage(&message);
    }
    // The cast is unchecked, so the name must be that of a list control.
    CUIList* List(const char* name) const { return static_cast<CUIList*>(Control(window, name)); }

    CCharViewerUIMgr ui;
    CCharViewerMainWnd* window = nullptr;
};

TEST_F(CharViewerWndTest, InitWithoutViewerIsABrokenInvariantAndReleaseRemovesTheWindow)
{
    EXPECT_EQ(traps, std::vector<std::string>{"i_pCharViewer != NULL"});
    ui.Release();
    EXPECT_EQ(manager->FindWindowByName("charviewermainwnd"), nullptr);
}

TEST_F(CharViewerWndTest, ButtonsSendTheirMenus)
{
    // Each button with the messages expected, in order. The animation button sends 5 before 3, and
    // the add button sends none, as no animation has been shown yet.
    const std::pair<const char*, std::vector<Menu>> cases[] = {
        {"btn_skel", {{0, ""}}},
        {"btn_mesh", {{1, ""}}},
        {"btn_tpack", {{2, ""}}},
        {"btn_anim", {{5, ""}, {3, ""}}},
        {"btn_allclear", {{5, ""}}},
        {"btn_add", {}},
    };
    for (const auto& [name, menus] : cases) {
        Click(Control(window, name));
        EXPECT_EQ(Menus(), menus) << name;
    }
}

TEST_F(CharViewerWndTest, AnimationLinesAddSelectAndClear)
{
    EXPECT_TRUE(Send(1, "walk.anim"));
    EXPECT_EQ(List("lst_anim")->GetLineCount(), 1);
    EXPECT_EQ(window->GetCurrentAnimation(), "walk.anim");
    Click(Control(window, "btn_add"));
    EXPECT_TRUE(Send(1, "run.anim"));
    EXPECT_TRUE(Send(1, "jump.anim"));
    // Each type 1 message replaces the one line of lst_anim, so after three names it still holds a
    // single line, "jump.anim".
    EXPECT_EQ(List("lst_anim")->GetLineCount(), 1);
    Click(Control(window, "btn_add"));
    // The add button copies the current animation at each click, so the list holds "walk.anim" and
    // "jump.anim"; "run.anim" was replaced before it could be added.
    ASSERT_EQ(List("lst_list")->GetLineCount(), 2);
    kernel.posted.clear();

    // A click on the first line makes it current and plays it.
    Click(Control(window, "lst_list_select_area00"));
    // The click sends 5 first and then 4 with the line's name. The current animation goes back
    // from "jump.anim" to "walk.anim".
    EXPECT_EQ(Menus(), (std::vector<Menu>{{5, ""}, {4, "walk.anim"}}));
    EXPECT_EQ(window->GetCurrentAnimation(), "walk.anim");

    Click(Control(window, "btn_allclear"));
    EXPECT_EQ(List("lst_list")->GetLineCount(), 0);
}

TEST_F(CharViewerWndTest, EditsSetTheTimeLengthTextAndShownPathsToo)
{
    Click(Control(window, "btn_skel"));
    EXPECT_EQ(Menus("1"), (std::vector<Menu>{{0, ""}}));
    // Changing the edit's text is enough to set the time length; the next menu message carries
    // "2.5" in place of the starting "1".
    static_cast<CUIEdit*>(Control(window, "edt_time"))->ChangeText("2.5");
    EXPECT_EQ(window->GetTimeLengthText(), "2.5");
    Click(Control(window, "btn_mesh"));
    EXPECT_EQ(Menus("2.5"), (std::vector<Menu>{{1, ""}}));

    // Pairs each sent type with the edit that shows it. Type 1 is left out because animations go
    // to a list.
    const std::pair<std::int32_t, const char*> shown[] = {{0, "edt_skel"}, {2, "edt_mesh"}, {3, "edt_tpack"}};
    for (const auto& [type, name] : shown) {
        const std::string path = std::string(name) + "/x";
        EXPECT_TRUE(Send(type, path));
        EXPECT_EQ(static_cast<CUIEdit*>(Control(window, name))->GetText(), path);
        EXPECT_EQ(window->GetTimeLengthText(), path);
    }
    // An unknown type is still taken, but it changes no text.
    EXPECT_TRUE(Send(9, "ignored"));
    EXPECT_EQ(window->GetTimeLengthText(), "edt_tpack/x");
}

} // namespace
