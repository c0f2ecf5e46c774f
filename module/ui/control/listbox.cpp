/*
 * Keeps a column of row buttons made from texts, with one checked, and shows the stretch of them
 * that starts at the scroll bar's position. ApplyProperty supplies the sizes, titles and pictures
 * for AddItem and the visible count for LayoutRows, while FindScroll supplies the scroll bar, so
 * both belong before SetItems. Child events return through OnChildEvent to LayoutRows or
 * SelectByName. A handler run by Raise may destroy the list, so its result decides whether members
 * may still be touched.
 */
#include "module/ui/control/listbox.h"

#include <algorithm>
#include <cstddef>

#include "module/dollstage/message/mousemsg.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/ui/control/child.h"
#include "module/ui/control/scroll.h"

namespace Framework::UI::Control {

namespace {

constexpr const char* kRowPrefix = "listItem";

// The list's picture or title of the state into the row's map, when the list has one.
template <typename Map>
void CopyState(const Map& from, Map& to, std::int32_t state)
{
    const auto found = from.find(state);
    if (found != from.end())
        to.emplace(state, found->second);
}

} // namespace

ListBox::~ListBox()
{
    m_Rows.clear();
    if (m_bCreated)
        ListBox::Close();
}

bool ListBox::OnMessage(Framework::System::IMessage* message)
{
    if (m_pDraw != nullptr && m_pDraw->OnMessage(message))
        return true;
    return TakesPassiveMouse(message, m_pComposite);
}

void ListBox::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr)
        m_pDraw->SetText(title);
}

bool ListBox::OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    static_cast<void>(parameter);
    if (type == kVScroll && subtype == 6 && name == m_strName + "_scroll") {
        LayoutRows();
        return true;
    }
    // Only the part before the first underscore is compared, so "listItem_1f" matches as
    // "listItem"; SelectByName then finds the row by the whole name.
    if (type == kButton && subtype == 1 && name.substr(0, name.find('_')) == kRowPrefix) {
        SelectByName(name);
        // The result of SelectByName can be ignored because no member is read after it.
        return true;
    }
    return false;
}

bool ListBox::Create(const std::string& name, const DrawOptions& options)
{
    if (!IControl::Create(name, options))
        return false;
    Push();
    return true;
}

bool ListBox::Close()
{
    if (!m_bCreated)
        return false;
    // The pictures are released while m_pDraw is still held, before IControl::Close gives the back
    // end up.
    if (m_pDraw != nullptr) {
        for (const auto& [state, image] : m_List.images)
            m_pDraw->ReleaseImage(image);
    }
    return IControl::Close();
}

void ListBox::ApplyProperty(const ControlProperty& property)
{
    m_List = property.listBox;
    const auto background = m_List.images.find(kImageNone);
    if (background != m_List.images.end())
        m_Image = background->second;
    const std::int32_t height = WrapSubtract(m_State.rect.bottom, m_State.rect.top);
    // A height of 190 with rows of 18 gives 170 / 18 = 9, the remainder being dropped. A list
    // lower than the margin would give a negative count, which max turns into 0.
    m_nVisibleRows = m_List.nodeHeight > 0 ? std::max(0, WrapSubtract(height, kMargin) / m_List.nodeHeight) : 0;
    Push();
}

void ListBox::FindScroll()
{
    IComposite* scroll = m_pComposite != nullptr ? m_pComposite->FindByName(m_strName + "_scroll") : nullptr;
    // Stays null when the child is missing or is not a VScroll; LayoutRows then leaves the rows
    // where AddItem put them.
    m_pScroll = scroll != nullptr ? dynamic_cast<VScroll*>(scroll->GetControl()) : nullptr;
}

void ListBox::SetItems(const std::vector<std::string>& texts)
{
    ClearItems();
    for (const std::string& text : texts)
        AddItem(text);
    // With no rows no name matches and the result is true, so LayoutRows still runs and sets the
    // scroll bar's maximum to 0.
    if (!SelectByName(std::string(kRowPrefix) + "_0"))
        return;
    LayoutRows();
}

void ListBox::ClearItems()
{
    for (const Row& row : m_Rows)
        DestroyChild(row.composite);
    m_Rows.clear();
    if (m_pComposite != nullptr)
        m_pComposite->Refresh();
}

void ListBox::AddItem(const std::string& text)
{
    if (text.empty())
        return;
    // The count before appending is the new row's index. Skipped empty texts therefore leave no
    // gaps in names or positions.
    const auto index = static_cast<std::int32_t>(m_Rows.size());

    ControlProperty property;
    TitleInfo title;
    const auto own = m_List.titles.find(kTitleNone);
    if (own != m_List.titles.end()) {
        title = own->second;
        title.text = text;
    } else {
        title.text = text;
        title.color = 0xff000000u;
        title.font = 2;
    }
    property.button.titles.emplace(kTitleNone, title);
    CopyState(m_List.titles, property.button.titles, kTitleOver);
    CopyState(m_List.titles, property.button.titles, kTitleCheck);
    const auto image = m_List.images.find(kImageNone);
    property.button.images.emplace(kImageNone, image != m_List.images.end() ? image->second : ImageInfo{0xffffffu, 0, 0});
    CopyState(m_List.images, property.button.images, kImageOver);
    CopyState(m_List.images, property.button.images, kImageCheck);

    ControlDesc desc;
    desc.visible = true;
    desc.enabled = true;
    desc.layer = 50;
    desc.rect.left = m_List.offset;
    // Row 3 with a row height of 18 gets top 3 * 18 + 10 = 64 and bottom 82. These are positions
    // for an unscrolled list, which LayoutRows replaces.
    desc.rect.top = WrapAdd(WrapMultiply(m_List.nodeHeight, index), kFirstTop);
    desc.rect.right = WrapAdd(m_List.offset, m_List.nodeWidth);
    desc.rect.bottom = WrapAdd(desc.rect.top, m_List.nodeHeight);
    // The index is written in hexadecimal, so row 10 is "listItem_a".
    desc.name = Util::Format("%s_%x", kRowPrefix, static_cast<unsigned>(index));

    const Child child = CreateChild(m_pComposite, kButton, desc, nullptr, &property);
    // A row is kept even if its control is not a Button, so that ClearItems still destroys it;
    // users of the button pointer have to test it.
    if (child.composite != nullptr)
        m_Rows.push_back({child.composite, dynamic_cast<Button*>(child.control)});
}

bool ListBox::SelectByName(const std::string& name)
{
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        const Row& row = m_Rows[i];
        const bool chosen = row.composite->GetName() == name;
        if (row.button != nullptr)
            row.button->SetCheck(chosen);
        // The handler runs in mid-loop: rows after the chosen one are unchecked only once it has
        // returned. The row count is read afresh on each turn.
        if (chosen && !Raise(1, static_cast<std::int32_t>(i)))
            return false;
    }
    return true;
}

void ListBox::LayoutRows()
{
    if (m_pScroll == nullptr)
        return;
    const auto rows = static_cast<std::int32_t>(m_Rows.size());
    // Twelve rows with five visible give a maximum of 7, the first row of the last full page.
    m_pScroll->SetMax(std::max(0, rows - m_nVisibleRows));
    const std::int32_t first = m_pScroll->GetPos();
    for (std::int32_t i = 0; i < rows; ++i) {
        IComposite* composite = m_Rows[static_cast<std::size_t>(i)].composite;
        ControlDesc desc = composite->GetDesc();
        // At position 2 with five visible, rows 2 to 6 are shown. With a row height of 18, row 4
        // gets top 2 * 18 + 10 = 46 and bottom 62.
        if (i >= first && i - first < m_nVisibleRows) {
            // Below the visible count, (i - first) x row height fits in the list's height.
            desc.rect.top = WrapAdd((i - first) * m_List.nodeHeight, kFirstTop);
            desc.rect.bottom = WrapSubtract(WrapAdd(desc.rect.top, m_List.nodeHeight), 2);
            desc.visible = true;
        } else {
            desc.visible = false;
        }
        composite->SetDesc(desc);
    }
}

Button* ListBox::GetRow(std::size_t index) const
{
    return index < m_Rows.size() ? m_Rows[index].button : nullptr;
}

} // namespace Framework::UI::Control
