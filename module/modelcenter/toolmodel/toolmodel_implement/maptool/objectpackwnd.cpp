/*
 * Turns clicks in the palette into pack entries for the map editor. Choosing a kind fills the left
 * list, with folders from the data folder or categories from the effect table; a click there fills
 * the right list, and a click on the right posts the choice. The folder text doubles as the mode:
 * while it is "Effect", clicks are resolved through the id vectors, otherwise through the text of
 * the clicked line. Each refill of the left list also empties the right one, so an old item cannot
 * be clicked under a new kind.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/objectpackwnd.h"

#include <optional>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolmsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolwndkit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/button.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/combobox.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/scrollbar.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/util/util.h"

namespace {

constexpr const char* kFolderList = "lst_packfolder";
constexpr const char* kFileList = "lst_packfile";

// The list of the name; missing or of another kind is a broken invariant.
CUIList* PackList(const CUIWindow& window, const char* name, bool checkKind)
{
    // The flag picks the message for a missing list and whether a control of another kind is
    // reported; in both modes such a control gives null.
    return MaptoolWnd::RequireKind<CUIList>(window, name, CK_LIST, checkKind ? "pUIControl != NULL" : "pControl != NULL",
                                           checkKind ? "pUIControl->GetKind() == CK_LIST" : nullptr);
}

// A list line of one column.
void AddNameLine(CUIList& list, const std::string& name)
{
    CListLineData line;
    line.AddColumnText(name);
    list.AddLine(std::move(line));
}

// The first column of the list's line; "" when there is none.
std::string FirstColumn(CUIList& list, std::int32_t index)
{
    const CListLineData* line = list.GetLine(index);
    return line != nullptr && !line->GetColumns().empty() ? line->GetColumns().front() : std::string();
}

// The effect id kept for the list line; none for a line beyond them (the ids match the lines one
// to one, so a line beyond them chooses nothing).
std::optional<std::uint16_t> IdOfLine(const std::vector<std::uint16_t>& ids, std::int32_t line)
{
    if (line < 0 || static_cast<std::size_t>(line) >= ids.size())
        return std::nullopt;
    return ids[static_cast<std::size_t>(line)];
}

// Null while there is no table; the two effect fills test for that and leave their lists empty.
Framework::DriverKernel::Table::IEffectScene* EffectTable() { return Framework::DriverKernel::Table::IEffectScene::ms_pInstance; }

} // namespace

void CUIObjectpackWnd::LoadScript()
{
    CUIWindow::LoadScript();
    // The kinds have to be set before SetVisible(true): FillKinds disables "btn_category1" when it
    // finds none, and nothing in this class enables it again.
    m_Kinds = {kObject, kWater, kEffect};
}

void CUIObjectpackWnd::SetVisible(bool flag)
{
    if (flag)
        FillKinds();
    CUIWindow::SetVisible(flag);
}

void CUIObjectpackWnd::FillKinds()
{
    auto* combo = MaptoolWnd::RequireKind<CUIComboBox>(*this, "cbb_packkind", CK_COMBOBOX, "pControl != NULL", nullptr);
    // The rows take the kinds' texts only when they are made again.
    if (combo != nullptr) {
        combo->SetComboItems(m_Kinds);
        combo->RebuildCombo();
    }
    if (!m_Kinds.empty())
        return;
    if (CUIControl* button = MaptoolWnd::Require(*this, "btn_category1", "pComboboxButton != NULL"))
        button->SetEnabled(false);
}

std::string CUIObjectpackWnd::KindFolder() const
{
    // The result ends in a backslash so that callers can append a folder or a pattern directly.
    // Effects need no path, since OnKindChosen sends them to the table.
    if (m_strKind == kObject)
        return "Object\\Static\\";
    if (m_strKind == kWater)
        return "Property\\Effect\\";
    return std::string();
}

void CUIObjectpackWnd::SendChoice()
{
    // Category 2 and effect 5 give 131077 (0x00020005). Widening to unsigned 32 bits first keeps
    // the shift from overflowing a signed int for categories from 0x8000 up.
    const std::int32_t number = static_cast<std::int32_t>(std::uint32_t{m_wCategory} << 16 | m_wEffect);
    PostMessageToKernel(new CObjPackNameMsg(m_strKind, m_strFolder, m_strFile, number));
}

void CUIObjectpackWnd::SetControlText(const std::string& name, const std::string& text)
{
    // The text is set again at its present offset, so only the wording changes.
    if (CUIControl* control = MaptoolWnd::Require(*this, name, "pControl != NULL"))
        control->SetText(control->GetTextInfo().x, control->GetTextInfo().y, text);
}

bool CUIObjectpackWnd::OnControlEvent(const ControlEvent& event)
{
    if (event.kind == CK_BUTTON && event.argument1 == CUIButton::kReleased && event.name == "btn_category1") {
        SetGroupVisible(kKindGroup, true);
        return true;
    }
    if (event.kind == CK_COMBOBOX && event.argument1 == CUIComboBox::kChosen && event.name == "cbb_packkind") {
        // OnKindChosen uses the combo box without a null test, so its presence is settled here.
        // Unlike the list events, this one also goes on to the window base afterwards.
        if (MaptoolWnd::FindKind<CUIComboBox>(*this, event.name, CK_COMBOBOX) == nullptr)
            return false;
        OnKindChosen(event);
        return CUIWindow::OnControlEvent(event);
    }
    if (event.kind == CK_VSCROLLBAR && (event.name == "vsbar_packfolder" || event.name == "vsbar_packfile")) {
        // Taken without effect while the list beside the bar stands.
        const char* list = event.name == "vsbar_packfolder" ? kFolderList : kFileList;
        return MaptoolWnd::FindKind<CUIList>(*this, list, CK_LIST) != nullptr;
    }
    if (event.kind == CK_LIST && event.argument1 == CUIList::kSelected && event.name == kFolderList) {
        OnFolderClicked(event.argument2);
        return true;
    }
    if (event.kind == CK_LIST && event.argument1 == CUIList::kSelected && event.name == kFileList) {
        OnFileClicked(event.argument2);
        return true;
    }
    return CUIWindow::OnControlEvent(event);
}

void CUIObjectpackWnd::OnKindChosen(const ControlEvent& event)
{
    auto* combo = MaptoolWnd::FindKind<CUIComboBox>(*this, event.name, CK_COMBOBOX);
    SetGroupVisible(combo->GetGroup(), false);
    // The kind must be stored before the lists are filled: the fill methods read it to build their
    // path and return at once while it is empty.
    m_strKind = combo->GetComboItemText(event.argument2);
    SetControlText("pan_packkind", m_strKind);
    if (m_strKind == kEffect)
        FillCategories();
    else
        FillFolders();
}

void CUIObjectpackWnd::OnFolderClicked(std::int32_t line)
{
    CUIList* list = PackList(*this, kFolderList, true);
    if (list == nullptr)
        return;
    // FillCategories puts "Effect" into the folder text, which marks the lines as categories. A
    // line without an id leaves the category and the effect list as they were.
    if (m_strFolder == kEffect) {
        if (const std::optional<std::uint16_t> category = IdOfLine(m_CategoryIds, line)) {
            m_wCategory = *category;
            FillEffects();
        }
        return;
    }
    m_strFolder = FirstColumn(*list, line);
    FillFiles();
}

void CUIObjectpackWnd::OnFileClicked(std::int32_t line)
{
    CUIList* list = PackList(*this, kFileList, true);
    if (list == nullptr)
        return;
    // An effect is sent by number alone: FillEffects has emptied the file name, so the message
    // carries the folder "Effect", no file, and the category and effect ids.
    if (m_strFolder == kEffect) {
        const std::optional<std::uint16_t> effect = IdOfLine(m_EffectIds, line);
        if (!effect)
            return;
        m_wEffect = *effect;
    } else {
        m_strFile = FirstColumn(*list, line);
    }
    SendChoice();
}

void CUIObjectpackWnd::ClearFiles()
{
    // The chosen name is dropped even when the list is missing, so it never outlives the folder it
    // came from.
    if (CUIList* list = PackList(*this, kFileList, false))
        list->ClearLines();
    m_strFile.clear();
}

void CUIObjectpackWnd::FillFolders()
{
    if (m_strKind.empty())
        return;
    CUIList* list = PackList(*this, kFolderList, false);
    if (list == nullptr)
        return;
    // For objects this is "Object\Static\*.*".
    const std::string pattern = KindFolder() + "*.*";
    list->ClearLines();
    // Emptying the folder also ends the effect mode, so the next click on the left list reads the
    // line's text instead of a category id.
    m_strFolder.clear();
    ClearFiles();
    std::vector<std::string> folders;
    Util::ListDataFiles(folders, 0, pattern);
    for (const std::string& folder : folders) {
        // Water shares its parent folder "Property\Effect\" with other entries, and only the one
        // named "Water" is offered.
        if (m_strKind == kWater && folder != kWater)
            continue;
        AddNameLine(*list, folder);
    }
    list->UpdateListScrollBar();
}

void CUIObjectpackWnd::FillFiles()
{
    if (m_strKind.empty() || m_strFolder.empty())
        return;
    CUIList* list = PackList(*this, kFileList, false);
    if (list == nullptr)
        return;
    // A folder "Tree" of the kind "Object" gives "Object\Static\Tree\*.*".
    const std::string pattern = KindFolder() + m_strFolder + "\\*.*";
    list->ClearLines();
    m_strFile.clear();
    std::vector<std::string> files;
    Util::ListDataFiles(files, 1, pattern);
    for (const std::string& file : files)
        AddNameLine(*list, file);
    list->UpdateListScrollBar();
}

void CUIObjectpackWnd::FillCategories()
{
    if (m_strKind.empty())
        return;
    CUIList* list = PackList(*this, kFolderList, false);
    if (list == nullptr)
        return;
    list->ClearLines();
    // Switches the click handlers to ids, even when no table exists and the list stays empty.
    m_strFolder = kEffect;
    ClearFiles();
    m_wCategory = 0;
    m_CategoryIds.clear();
    if (Framework::DriverKernel::Table::IEffectScene* table = EffectTable()) {
        // The id and the line are added in the same step, so line n belongs to m_CategoryIds[n].
        // Sorting or skipping lines on one side alone would make clicks choose the wrong category.
        for (const auto& [id, category] : table->GetCategories()) {
            m_CategoryIds.push_back(id);
            AddNameLine(*list, category.name);
        }
    }
    list->UpdateListScrollBar();
}

void CUIObjectpackWnd::FillEffects()
{
    if (m_strKind.empty())
        return;
    CUIList* list = PackList(*this, kFileList, false);
    if (list == nullptr)
        return;
    list->ClearLines();
    m_strFile.clear();
    m_EffectIds.clear();
    m_wEffect = 0;
    Framework::DriverKernel::Table::IEffectScene* table = EffectTable();
    // Needs m_wCategory set beforehand, as OnFolderClicked does. Without a table or a matching
    // category the list stays empty and the effect number 0.
    const Framework::ResManager::Resource::Units::EffectCategory* category =
        table != nullptr ? table->FindCategory(m_wCategory) : nullptr;
    if (category != nullptr) {
        // As with the categories, ids and lines grow together so that IdOfLine can go from the
        // clicked line to the effect.
        for (const auto& [id, effect] : category->i_mapEffect) {
            m_EffectIds.push_back(id);
            AddNameLine(*list, effect.name);
        }
    }
    list->UpdateListScrollBar();
}
