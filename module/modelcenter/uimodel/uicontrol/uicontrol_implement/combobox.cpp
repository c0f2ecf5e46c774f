/*
 * Keeps a list of texts and shows it as a column of row panels, one child control per row. The
 * script sets edges, row count, line height and tint; Build turns these into panels, and
 * RebuildCombo replaces the panels when the items have changed. The mouse is handled by the rows,
 * whose events climb to OnChildEvent, where a choice closes the list and is passed on with its
 * index. Rows are remembered by id and looked up again at each use.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/combobox.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"

bool CUIComboBox::CItemPanel::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled())
        return false;
    if (const CMouseEventMsg* mouse = UIControl::MouseAt(message, GetId()); mouse != nullptr) {
        if (mouse->m_dwKind == CMouseEventMsg::kEnter) {
            SetColor(true, m_dwSelectColor);
            RaiseEvent(kEntered, m_nItemIndex);
        } else if (mouse->m_dwKind == CMouseEventMsg::kLeave) {
            SetColor(false, m_dwSelectColor);
        }
        // Left untaken so that the tint does not keep other controls from seeing the same mouse
        // event.
        return false;
    }
    if (UIControl::LeftDropAt(message, GetId())) {
        RaiseEvent(kChosen, m_nItemIndex);
        return true;
    }
    return false;
}

void CUIComboBox::OnCreate()
{
    m_nLeft = m_nTop = m_nRight = m_nBottom = 0;
    m_nRows = 0;
    m_nLineHeight = 0;
    m_dwSelectColor = 0;
    m_Items.texts.clear();
    m_RowIds.clear();
    SetLayerDelta(1000);
}

void CUIComboBox::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (tokens.empty())
        return;
    const std::string& key = tokens[0];
    if (key == "ccombobox_edge" && tokens.size() >= 5) {
        m_nLeft = ScriptNumber(tokens, 1);
        m_nTop = ScriptNumber(tokens, 2);
        m_nRight = ScriptNumber(tokens, 3);
        m_nBottom = ScriptNumber(tokens, 4);
    } else if (key == "ccombobox_size" && tokens.size() >= 2) {
        // A refused count comes back as -1 and leaves the earlier row count in place.
        if (const std::int32_t rows = UIControl::ScriptCount(tokens, 1); rows >= 0)
            m_nRows = rows;
    } else if (key == "ccombobox_lineheight" && tokens.size() >= 2) {
        m_nLineHeight = ScriptNumber(tokens, 1);
    } else if (key == "ccombobox_color" && tokens.size() >= 5 && tokens[1] == "select") {
        // The three numbers fill the low 24 bits and the sum makes the colour opaque: "select 255
        // 128 0" gives 0xFFFF8000.
        m_dwSelectColor = 0xFF000000u + UIControl::ScriptColor(tokens, 2, 3);
    }
    CUIControl::ParseScriptLine(tokens);
}

// Appends to m_RowIds without clearing it, so existing rows must be deleted before a second call.
void CUIComboBox::Build()
{
    const std::int32_t width = GetDrawSize().first;
    // With edges of 2 above and below, a line height of 16 and 5 rows, the box becomes 2 + 2 + 80
    // = 84 high.
    SetDrawSize({width, m_nTop + m_nBottom + m_nLineHeight * m_nRows});
    for (std::int32_t row = 0; row < m_nRows; ++row) {
        CUIControl* made = UIControl::MakePart(*this, CK_COMBO_ITEMPANEL, Util::Format("%s_select_area%.2d", GetName().c_str(), row), nullptr);
        if (made == nullptr)
            continue;
        auto* panel = static_cast<CItemPanel*>(made);
        AddChild(panel);
        panel->SetGroup(GetGroup());
        panel->SetDrawSize({width - m_nLeft - m_nRight, m_nLineHeight});
        panel->SetDrawPoint({m_nLeft, row * m_nLineHeight + 2});
        panel->SetTextFont(GetTextInfo().font);
        panel->SetTextColor(GetTextInfo().color);
        panel->SetEnabled(true);
        panel->SetVisible(true);
        panel->SetLayerDelta(1);
        panel->SetSelectColor(m_dwSelectColor);
        panel->SetItemIndex(row);
        panel->Apply();
        // Storing the id instead of the pointer means a row that has since gone is found as null,
        // not as a dangling pointer.
        m_RowIds.push_back(panel->GetId());
    }
    SetShown(false);
}

CUIControl* CUIComboBox::Row(std::int32_t id)
{
    return FindSelfOrBelow([id](const CUIControl* control) { return control->GetId() == id; });
}

void CUIComboBox::DeleteRows()
{
    // A detached child belongs to the caller, hence the delete; for a null pointer that does
    // nothing.
    for (std::int32_t id : m_RowIds)
        delete DetachChildById(id);
    m_RowIds.clear();
}

void CUIComboBox::RebuildCombo()
{
    // The count comes first because Build sizes the box and makes the rows from it. The old rows
    // go before Build runs, since the new ones reuse their names.
    m_nRows = static_cast<std::int32_t>(m_Items.texts.size());
    DeleteRows();
    Build();
    std::size_t shown = 0;
    for (std::size_t row = 0; row < m_RowIds.size(); ++row) {
        CUIControl* panel = Row(m_RowIds[row]);
        if (panel == nullptr)
            continue;
        if (row < m_Items.texts.size()) {
            panel->SetText(0, m_nTop, m_Items.texts[row]);
            ++shown;
        } else {
            panel->SetVisible(false);
        }
    }
    // Fewer rows than items are shown when a panel could not be made. The box then shrinks to fit:
    // 4 shown of 5 takes one line height off.
    if (shown < static_cast<std::size_t>(m_nRows))
        SetDrawSize({GetDrawSize().first, m_nTop + m_nBottom + m_nLineHeight * static_cast<std::int32_t>(shown)});
}

std::string CUIComboBox::GetComboItemText(std::int32_t index) const
{
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= m_Items.texts.size())
        return "";
    return m_Items.texts[static_cast<std::size_t>(index)];
}

void CUIComboBox::ClearRowTexts()
{
    for (std::int32_t id : m_RowIds) {
        if (CUIControl* panel = Row(id); panel != nullptr)
            panel->SetTextString("");
    }
}

void CUIComboBox::SetVisible(bool flag)
{
    CUIControl::SetVisible(flag);
    SetShown(flag);
}

bool CUIComboBox::OnChildEvent(const ControlEvent& event)
{
    // An index of -1 belongs to a row that was never given one; such an event goes to the base
    // class like the entered events.
    if (event.kind == CK_COMBO_ITEMPANEL && event.argument1 == CItemPanel::kChosen && event.argument2 != -1) {
        // Hiding before raising lets a handler of kChosen show the box again without having that
        // undone here.
        SetShown(false);
        RaiseEvent(kChosen, event.argument2);
        return true;
    }
    return CUIControl::OnChildEvent(event);
}
