// The tool property sheet: its rows' children by name and place, the confirmation of a row by
// Enter in its edit or a click on its button, and the values of its rows.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/property.h"
#include "uitool_fixture.h"

namespace {

// Records every event that reaches the window whole.
class FullEventWindow final : public CUIWindow {
public:
    // Records the event before the base handles it, and returns the base's answer so that
    // recording does not change the outcome.
    bool OnControlEvent(const ControlEvent& event) override
    {
        events.emplace_back(event.kind, event.name, event.argument1, event.argument2);
        return CUIWindow::OnControlEvent(event);
    }
    std::vector<std::tuple<std::int32_t, std::string, std::int32_t, std::int32_t>> events;
};

// The script gives the sheet two widths and two titles and no child controls. What the tests find
// in the rows was made by the sheet itself.
class PropertyTest : public ToolUITest {
protected:
    void SetUp() override
    {
        // The base must be set up before data and manager are used below.
        ToolUITest::SetUp();
        data->Write("ui/test/prop.txt", "window_visible true\ncreate_control propertyctrl prop\n{\ncontrol_drawpoint 10 30\n"
                                        "control_visible true\ncontrol_enable true\ncproperty_title_width 60\n"
                                        "cproperty_value_width 80\ncproperty_property Speed\ncproperty_property Size\n}\n");
        // Built by hand because the tests need all four fields of an event. Name and script file
        // are set before AddWindow, since the sheet is looked up right after it.
        window = new FullEventWindow();
        window->SetName("w");
        window->SetScriptFile("UI\\Test\\prop.txt");
        manager->AddWindow(window, "w");
        sheet = static_cast<CUIPropertyCtrl*>(Control(window, "prop"));
    }

    FullEventWindow* window = nullptr;
    CUIPropertyCtrl* sheet = nullptr;
};

TEST_F(PropertyTest, EachRowHasItsTextEditAndButtonNamedByTheSheetAndTitle)
{
    ASSERT_EQ(sheet->GetKind(), CK_PROPERTYCTRL);
    ASSERT_EQ(sheet->GetRowCount(), 2u);
    // A name is the sheet's name, the title and a suffix, as in "propSpeed_edit". Points are
    // relative to the sheet, so the first row starts at 0, 0 although the sheet lies at 10, 30.
    // The edit starts after the title width of 60, the button at 60 + 80 = 140, and the second row
    // 20 lower.
    const struct {
        const char* name;
        std::int32_t kind;
        std::pair<std::int32_t, std::int32_t> point, size;
    } parts[] = {
        {"propSpeed_text", CK_TEXT, {0, 0}, {60, 20}},   {"propSpeed_edit", CK_EDIT, {60, 0}, {80, 20}},
        {"propSpeed_btn", CK_BUTTON, {140, 0}, {20, 20}}, {"propSize_text", CK_TEXT, {0, 20}, {60, 20}},
        {"propSize_edit", CK_EDIT, {60, 20}, {80, 20}},   {"propSize_btn", CK_BUTTON, {140, 20}, {20, 20}},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        CUIControl* control = Control(window, part.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetKind(), part.kind);
        EXPECT_EQ(control->GetParentControl(), sheet);
        EXPECT_EQ(control->GetDrawPoint(), part.point);
        EXPECT_EQ(control->GetDrawSize(), part.size);
        EXPECT_TRUE(control->IsShown());
        EXPECT_TRUE(control->IsEnabled());
    }
    EXPECT_EQ(Control(window, "propSize_text")->GetTextInfo().text, "Size");
    const CUICtrlImageInfo& image = Control(window, "propSize_btn")->GetImageInfo();
    EXPECT_EQ(image.texture, "UI\\Tool\\ui_window02.dds");
    // The source is 6 by 6 while the button is drawn 20 by 20, so image size and draw size have to
    // be kept apart.
    EXPECT_EQ((std::vector<std::int32_t>{image.left, image.top, image.width, image.height}), (std::vector<std::int32_t>{0, 42, 6, 6}));
    EXPECT_EQ(image.stateFlags, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
    // The edit makes this text control for itself, named after the edit with "_Text" added.
    EXPECT_NE(window->FindControlByName("propSize_edit_Text"), nullptr) << "the row's edit shows its value";
    EXPECT_EQ(sheet->GetTitle(1), "Size");
    // Index 2 is one past the last row and gives an empty title instead of failing.
    EXPECT_EQ(sheet->GetTitle(2), "");
}

TEST_F(PropertyTest, EnterInARowsEditOrAClickOnItsButtonConfirmsTheRow)
{
    // The character is sent to the manager without a target, so it reaches the edit through the
    // focus. 13 is the carriage return.
    ASSERT_TRUE(window->SetFocus(Control(window, "propSize_edit")->GetId()));
    CCharMsg enter(13);
    EXPECT_TRUE(manager->OnMessage(&enter));
    ASSERT_FALSE(window->events.empty());
    // The sheet reports under its own kind and name, with the row in the second argument: 1 for
    // Size. GetLastName tells which child caused it.
    EXPECT_EQ(window->events.back(), std::make_tuple(std::int32_t{CK_PROPERTYCTRL}, std::string("prop"), 0, 1));
    EXPECT_EQ(sheet->GetLastName(), "propSize_edit");

    window->events.clear();
    CUIControl* button = Control(window, "propSpeed_btn");
    // A press alone does not confirm. It passes through with the button's own kind and name, and
    // the row is confirmed by the full click below.
    Mouse(button, 1);
    ASSERT_EQ(window->events.size(), 1u);
    EXPECT_EQ(window->events.back(), std::make_tuple(std::int32_t{CK_BUTTON}, std::string("propSpeed_btn"), 0, 0))
        << "a press reaches the window unchanged";
    EXPECT_TRUE(Click(button));
    EXPECT_EQ(window->events.back(), std::make_tuple(std::int32_t{CK_PROPERTYCTRL}, std::string("prop"), 0, 0));
    EXPECT_EQ(sheet->GetLastName(), "propSpeed_btn");
}

TEST_F(PropertyTest, RowValuesAreTheirEditsTexts)
{
    // The edit's text is the row's value, so what SetValue writes can be read back from the
    // control as well as from the sheet.
    EXPECT_TRUE(sheet->SetValue(1, "12"));
    EXPECT_EQ(sheet->GetValue(1), "12");
    EXPECT_EQ(static_cast<CUIEdit*>(Control(window, "propSize_edit"))->GetText(), "12");
    // Indexes outside 0 to 1 are refused on both sides, and reading one gives an empty string.
    EXPECT_FALSE(sheet->SetValue(2, "x"));
    EXPECT_FALSE(sheet->SetValue(-1, "x"));
    EXPECT_EQ(sheet->GetValue(2), "");
    // Both rows hold text at this point, "fast" and "12", so the clearing is checked on each.
    sheet->SetValue(0, "fast");
    sheet->ClearValues();
    EXPECT_EQ(sheet->GetValue(0), "");
    EXPECT_EQ(sheet->GetValue(1), "");
}

} // namespace
