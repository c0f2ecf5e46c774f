#pragma once
// The tool property sheet: a column of named rows declared in its script, each a title text
// "<name><title>_text", a value edit "<name><title>_edit" and a small button "<name><title>_btn",
// 20 pixels high. Enter in a row's edit or a click on its button confirms the row: the sheet
// raises 0 with the row's index to its window.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

class CUIEdit;

class CUIPropertyCtrl final : public CUIControl {
public:
    static constexpr std::int32_t kRowHeight = 20;
    static constexpr std::int32_t kButtonSize = 20;
    static constexpr std::int32_t kDefaultWidth = 50;
    // The button's picture.
    static constexpr const char* kButtonTexture = "UI\\Tool\\ui_window02.dds";
    // The event raised when a row is confirmed (second argument: the row's index).
    static constexpr std::int32_t kConfirmed = 0;

    // One row: its declared place and title, and its children (none until made; owned as children
    // of the sheet).
    struct Row {
        std::int32_t index = 0;
        std::string title;
        CUIControl* text = nullptr;
        CUIEdit* edit = nullptr;
        CUIControl* button = nullptr;
    };

    CUIPropertyCtrl(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_PROPERTYCTRL) {}
    // A button's event 1 or an edit's event 0 (Enter) from a row's child: the last name becomes the
    // child's name and 0 is raised with the row's index (taken). Everything else goes on.
    bool OnChildEvent(const ControlEvent& event) override;
    // Makes each row's text, edit and button below the rows before it; a row whose child comes out
    // of the wrong kind stops there (without its button the next row takes its place).
    void Apply() override;
    // "cproperty_title_width n", "cproperty_value_width n", "cproperty_property title"; then the
    // base keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    const std::string& GetLastName() const { return m_strLastName; }
    std::size_t GetRowCount() const { return m_Rows.size(); }
    // The row's title; empty for an index out of range.
    std::string GetTitle(std::int32_t row) const;
    // The row's edit text; empty for an index out of range or a row without an edit.
    std::string GetValue(std::int32_t row) const;
    // Through the edit's ChangeText; false for an index out of range or a row without an edit.
    bool SetValue(std::int32_t row, const std::string& value);
    // Every row's value becomes empty.
    void ClearValues();

private:
    const Row* RowAt(std::int32_t row) const;
    // The child of the kind and name made and placed as a row part; none (destroyed) when the
    // factory makes another kind.
    CUIControl* MakePart(std::int32_t kind, const std::string& name, Point point, Point size);

    std::int32_t m_nTitleWidth = kDefaultWidth;
    std::int32_t m_nValueWidth = kDefaultWidth;
    std::string m_strLastName;
    std::vector<Row> m_Rows;
};
