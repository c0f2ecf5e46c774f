/*
 * Turns rows declared by script lines into a column of title, edit and button children, and
 * reports which row the user confirmed. Parsing just records titles and widths; Apply then makes
 * the children, so the script has to be read first. Until then the rows hold no edits, values read
 * as empty and setting one fails. Events from the children are matched back to a row by name, and
 * the row's index is what goes out.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/property.h"

#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlparts.h"

namespace {

// The events that confirm a row: a button's dropped click and an edit's Enter.
constexpr std::int32_t kPropertyButtonClicked = 1;

} // namespace

CUIControl* CUIPropertyCtrl::MakePart(std::int32_t kind, const std::string& name, Point point, Point size)
{
    // The kind is checked because a caller may cast the result by it, as Apply does for the edit.
    // The part is not a child yet: the caller has to add it to the sheet.
    CUIControl* part = CreateChildControl(kind, name);
    if (part == nullptr || part->GetKind() != kind) {
        delete part;
        return nullptr;
    }
    part->SetDrawPoint(point);
    part->SetDrawSize(size);
    part->SetVisible(true);
    part->SetEnabled(true);
    return part;
}

void CUIPropertyCtrl::Apply()
{
    std::int32_t y = 0;
    for (Row& row : m_Rows) {
        const std::string prefix = GetName() + row.title;
        row.text = MakePart(CK_TEXT, prefix + "_text", {0, y}, {m_nTitleWidth, kRowHeight});
        if (row.text == nullptr)
            continue;
        row.text->SetTextString(row.title);
        AddChild(row.text);
        row.edit = static_cast<CUIEdit*>(MakePart(CK_EDIT, prefix + "_edit", {m_nTitleWidth, y}, {m_nValueWidth, kRowHeight}));
        if (row.edit == nullptr)
            continue;
        AddChild(row.edit);
        // The edit makes its text and caret children, without which its value would not show.
        row.edit->Apply();
        // The button starts where the edit ends. The sum is made in 64 bits and saturated because
        // both widths come from the script and could overflow 32 bits; with the default widths it
        // is 50 + 50 = 100.
        row.button = MakePart(CK_BUTTON, prefix + "_btn", {Saturate32(std::int64_t{m_nTitleWidth} + m_nValueWidth), y},
                              {kButtonSize, kButtonSize});
        if (row.button == nullptr)
            continue;
        CUICtrlImageInfo image;
        image.texture = kButtonTexture;
        image.top = 42;
        image.width = 6;
        image.height = 6;
        image.stateFlags = {1, 1, 1, 1};
        row.button->SetImage(image);
        AddChild(row.button);
        // Reached when all three parts exist, so complete rows lie at 0, 20, 40 and so on without
        // gaps.
        y = Saturate32(std::int64_t{y} + kRowHeight);
    }
}

bool CUIPropertyCtrl::OnChildEvent(const ControlEvent& event)
{
    // The confirming event number depends on the kind of child, so kind and number are tested
    // together.
    const bool button = event.kind == CK_BUTTON && event.argument1 == kPropertyButtonClicked;
    const bool enter = event.kind == CK_EDIT && event.argument1 == CUIEdit::kEnter;
    if (button || enter) {
        // Rows are compared in order by the name of the matching part, and the first match wins.
        // Parts that were never made are passed over.
        for (const Row& row : m_Rows) {
            const CUIControl* part = button ? row.button : row.edit;
            if (part == nullptr || part->GetName() != event.name)
                continue;
            // Stored before the event is raised, so a handler that asks for the last name gets
            // this row's.
            m_strLastName = event.name;
            RaiseEvent(kConfirmed, row.index);
            return true;
        }
    }
    return CUIControl::OnChildEvent(event);
}

void CUIPropertyCtrl::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (tokens.size() >= 2) {
        if (tokens[0] == "cproperty_title_width")
            m_nTitleWidth = ScriptNumber(tokens, 1);
        else if (tokens[0] == "cproperty_value_width")
            m_nValueWidth = ScriptNumber(tokens, 1);
        else if (tokens[0] == "cproperty_property")
            m_Rows.push_back(Row{static_cast<std::int32_t>(m_Rows.size()), tokens[1]});
    }
    CUIControl::ParseScriptLine(tokens);
}

const CUIPropertyCtrl::Row* CUIPropertyCtrl::RowAt(std::int32_t row) const
{
    // The pointer leads into the vector, so it must not be kept across the adding of a row.
    return row >= 0 && static_cast<std::size_t>(row) < m_Rows.size() ? &m_Rows[static_cast<std::size_t>(row)] : nullptr;
}

std::string CUIPropertyCtrl::GetTitle(std::int32_t row) const
{
    const Row* found = RowAt(row);
    return found != nullptr ? found->title : std::string();
}

std::string CUIPropertyCtrl::GetValue(std::int32_t row) const
{
    const Row* found = RowAt(row);
    return found != nullptr && found->edit != nullptr ? found->edit->GetText() : std::string();
}

bool CUIPropertyCtrl::SetValue(std::int32_t row, const std::string& value)
{
    const Row* found = RowAt(row);
    if (found == nullptr || found->edit == nullptr)
        return false;
    found->edit->ChangeText(value);
    return true;
}

void CUIPropertyCtrl::ClearValues()
{
    for (const Row& row : m_Rows) {
        if (row.edit != nullptr)
            row.edit->ChangeText(std::string());
    }
}
