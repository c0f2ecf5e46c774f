/*
 * Runs a combo box out of ordinary child composites: a drop button, a selected-item label and a
 * hidden list with one label per item. ApplyProperty takes the layout data and builds the
 * children; ResetList remakes only the list part when the items change. Presses arrive as focus
 * changes: OnFocusChange opens or closes the list through SetDropped and picks an item through
 * SelectAndRaise, while OnMessage only moves the highlight. The combo's rectangle is remembered at
 * build time, grown while the list is open and restored on closing. m_Roles and m_ItemLabels point
 * to children that belong to the composite tree, so they must be cleared whenever those children
 * are destroyed.
 */
#include "module/ui/control/combobox.h"

#include <cstddef>

#include "module/dollstage/message/mousemsg.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control/child.h"
#include "module/ui/control/label.h"

namespace Framework::UI::Control {

namespace {

// The name does double duty: MakeChild makes a button rather than a label for it, and
// OnFocusChange recognises the drop button by it.
constexpr const char* kDropButtonName = "combo_drop_btn";

// count x size, as 32-bit arithmetic wraps.
std::int32_t CountTimes(std::size_t count, std::int32_t size)
{
    return WrapMultiply(static_cast<std::int32_t>(count), size);
}

} // namespace

// Returns false even after highlighting, so that Provider::OnMessage goes on to offer the message
// to the children. Entering a composite that is not an item label matches none of them and so
// clears the highlight.
bool ComboBox::OnMessage(Framework::System::IMessage* message)
{
    if (message != nullptr && message->GetType() == CMouseEventMsg::kType) {
        const auto* event = static_cast<const CMouseEventMsg*>(message);
        if (event->m_dwKind == CMouseEventMsg::kEnter)
            Highlight(static_cast<std::int32_t>(event->GetTarget()));
    }
    return false;
}

void ComboBox::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr)
        m_pDraw->SetText(title);
}

// Only the combo's own data is dropped here. The child composites hang in the composite's tree,
// and Provider::Close destroys them after the control.
bool ComboBox::Close()
{
    if (!m_bCreated)
        return false;
    m_Combo.items.clear();
    m_Images.clear();
    return PictureControl::Close();
}

// The old children go before the new data is taken, since BuildChildren overwrites the role
// pointers and reuses the same names. The named pictures in m_Images are kept and are looked up
// during the build, so the button and selected-item pictures must be added before this call to
// show.
void ComboBox::ApplyProperty(const ControlProperty& property)
{
    m_Combo.items.clear();
    DestroyRole(kDropButton);
    DestroyRole(kList);
    DestroyRole(kSelected);
    m_Image = property.image;
    m_Combo = property.comboBox;
    BuildChildren();
    Push();
}

void ComboBox::OnFocusChange(std::int32_t compositeId)
{
    if (m_pComposite == nullptr)
        return;
    // FindById searches only below a composite, so the combo's own id is compared separately.
    IComposite* found = m_pComposite->GetId() == compositeId ? m_pComposite : m_pComposite->FindById(compositeId);
    if (found == nullptr) {
        if (m_bDropped)
            SetDropped(false);
        return;
    }
    // The broadcast comes both when a composite gains focus and when it loses it. Inside the combo
    // only the gain counts; outside it, either closes an open list.
    if (!found->HasFocus())
        return;
    if (m_bDropped) {
        for (const auto& [index, label] : m_ItemLabels) {
            if (label->GetName() == found->GetName()) {
                // A false result means the combo may be gone, so nothing of it is touched
                // afterwards. On success the loop is left at once, because the event's handler may
                // have rebuilt the list and with it the map being walked.
                if (!SelectAndRaise(index))
                    return;
                break;
            }
        }
        // Focus on any part of an open combo closes it, so pressing the drop button a second time
        // shuts the list without a selection.
        SetDropped(false);
    } else if (found->GetName() == kDropButtonName) {
        SetDropped(true);
    }
}

void ComboBox::AddImage(const std::string& name, const ImageInfo& image) { m_Images.emplace(name, image); }

// With three items present, index 2 is refused and index 3 is appended. The check covers occupied
// positions only; callers number items consecutively from 0, because selection uses the index as a
// position. Without rebuild the new item has no label until ResetList, which lets a caller add
// many items and rebuild once.
bool ComboBox::AddItem(const ComboItem& item, bool rebuild)
{
    if (ItemAt(item.index) != nullptr)
        return false;
    m_Combo.items.push_back(item);
    if (rebuild)
        ResetList();
    return true;
}

void ComboBox::ClearItems(bool rebuild)
{
    m_Combo.items.clear();
    if (rebuild)
        ResetList();
}

void ComboBox::ResetList()
{
    DestroyRole(kList);
    BuildList();
}

// A position without an item blanks the label but leaves m_nSelected alone. After ClearItems(true)
// the field is empty, yet the old position is shown again once the list is rebuilt with enough
// items.
void ComboBox::SelectItem(std::int32_t position)
{
    const ComboItem* item = ItemAt(position);
    if (m_Roles[kSelected] != nullptr) {
        if (auto* label = dynamic_cast<Label*>(m_Roles[kSelected]->GetControl()))
            label->SetText(item != nullptr ? item->text : std::string());
    }
    if (item != nullptr)
        m_nSelected = position;
}

std::string ComboBox::GetSelectedText() const
{
    const ComboItem* item = ItemAt(m_nSelected);
    return item != nullptr ? item->text : std::string();
}

// The -1 also tells SelectAndRaise to raise no event.
std::int32_t ComboBox::GetSelectedData() const
{
    const ComboItem* item = ItemAt(m_nSelected);
    return item != nullptr ? item->data : -1;
}

IControl::IComposite* ComboBox::MakeChild(const ChildPlan& plan)
{
    const bool button = plan.name == kDropButtonName;
    ControlProperty property;
    if (button) {
        const ImageInfo* none = NamedImage("btn_none");
        const ImageInfo* over = NamedImage("btn_over");
        const ImageInfo* down = NamedImage("btn_down");
        // The button pictures are all or nothing: if one of the three is missing, none is set.
        if (none != nullptr && over != nullptr && down != nullptr) {
            property.button.images.emplace(kImageNone, *none);
            property.button.images.emplace(kImageOver, *over);
            property.button.images.emplace(kImageDown, *down);
        }
    } else {
        property.label.multiline = false;
        property.label.align = Label::kCentre;
        property.intersectable = true;
        if (plan.image != nullptr)
            property.image = *plan.image;
    }

    ControlDesc desc;
    desc.visible = plan.visible;
    desc.enabled = plan.visible;
    desc.layer = plan.layer;
    // The plan gives position and size, the desc wants edges: x 10 with width 80 becomes left 10
    // and right 90.
    desc.rect = {plan.x, plan.y, WrapAdd(plan.x, plan.width), WrapAdd(plan.y, plan.height)};
    desc.name = plan.name;

    TitleInfo title;
    title.x = 0;
    // Half of what the height leaves over after 12: height 20 puts the title at 4. Division
    // truncates towards zero, so height 9 gives -1.
    title.y = WrapSubtract(plan.height, 12) / 2;
    title.text = plan.text;
    title.font = plan.font;
    title.color = plan.color;
    return CreateChild(plan.parent, button ? kButton : kLabel, desc, &title, &property).composite;
}

void ComboBox::BuildChildren()
{
    if (m_pComposite == nullptr)
        return;
    // Taken while the list is closed, because SetDropped puts this rectangle back on closing and
    // BuildList places the list from it.
    m_Remembered = m_pComposite->GetDesc().rect;

    ChildPlan drop;
    drop.name = kDropButtonName;
    drop.parent = m_pComposite;
    // Layers stack upwards from the combo's own. For a combo on layer 10 the selected-item label
    // and the list get 11, the drop button, body and tag 12, and the item labels 13.
    drop.layer = WrapAdd(OwnLayer(), 2);
    drop.color = 0xffffffffu;
    drop.font = 3;
    drop.x = m_Combo.buttonBox[0];
    drop.y = m_Combo.buttonBox[1];
    drop.width = m_Combo.buttonBox[2];
    drop.height = m_Combo.buttonBox[3];
    m_Roles[kDropButton] = MakeChild(drop);

    ChildPlan selected;
    selected.name = "combo_selectitem_lbl";
    selected.parent = m_pComposite;
    selected.layer = WrapAdd(OwnLayer(), 1);
    selected.color = 0xff00ff00u;
    selected.font = 4;
    selected.image = NamedImage("sel_back");
    selected.x = m_Combo.selectedBox[0];
    selected.y = m_Combo.selectedBox[1];
    selected.width = m_Combo.selectedBox[2];
    selected.height = m_Combo.selectedBox[3];
    m_Roles[kSelected] = MakeChild(selected);

    // Comes last because BuildList ends by writing the selected text into the label made just
    // above.
    BuildList();
}

// Builds the list hidden, with its parts placed relative to it. For five items of height 16 the
// body is 80 high, the tag starts at 80 and the whole list is 89 high. The previous list must
// already be destroyed, as its pointers are simply overwritten.
void ComboBox::BuildList()
{
    m_ItemLabels.clear();
    if (m_pComposite == nullptr)
        return;
    const std::int32_t itemHeight = m_Combo.itemBox[3];
    const std::int32_t itemsHeight = CountTimes(m_Combo.items.size(), itemHeight);

    ChildPlan list;
    list.name = "combo_itemlist_lbl";
    list.parent = m_pComposite;
    list.visible = false;
    list.layer = WrapAdd(OwnLayer(), 1);
    list.x = m_Combo.selectedBox[0];
    // The list starts one unit above the combo's lower edge: top 100 and bottom 120 give 19.
    list.y = WrapSubtract(WrapSubtract(m_Remembered.bottom, m_Remembered.top), 1);
    list.width = m_Combo.selectedBox[2];
    list.height = ListHeight();
    IComposite* listComposite = MakeChild(list);
    m_Roles[kList] = listComposite;
    // Cleared before the early return, so a list that could not be made leaves no old body or tag
    // pointer.
    m_Roles[kBody] = nullptr;
    m_Roles[kTag] = nullptr;
    if (listComposite == nullptr)
        return;

    ChildPlan body;
    body.name = "combo_body_lbl";
    body.parent = listComposite;
    body.layer = WrapAdd(list.layer, 1);
    body.image = NamedImage("board_body");
    body.width = list.width;
    body.height = itemsHeight;
    m_Roles[kBody] = MakeChild(body);

    ChildPlan tag = body;
    tag.name = "combo_tag_lbl";
    tag.image = NamedImage("board_tag");
    tag.y = itemsHeight;
    tag.height = kTagHeight;
    m_Roles[kTag] = MakeChild(tag);

    for (std::size_t i = 0; i < m_Combo.items.size(); ++i) {
        const ComboItem& item = m_Combo.items[i];
        ChildPlan label;
        label.name = Util::Format("%s_itemlabel_%d", m_strName.c_str(), item.index);
        label.parent = listComposite;
        label.layer = WrapAdd(list.layer, 2);
        label.font = 3;
        label.color = 0xffffffffu;
        label.text = item.text;
        label.x = m_Combo.itemBox[0];
        // Item 2 with height 16 and a box offset of 3 lands at 2 x 16 + 3 = 35.
        label.y = WrapAdd(CountTimes(i, itemHeight), m_Combo.itemBox[1]);
        label.width = m_Combo.itemBox[2];
        label.height = itemHeight;
        if (IComposite* composite = MakeChild(label))
            m_ItemLabels.emplace(item.index, composite);
    }
    // Rewrites the field, since the items behind the selected position may have changed.
    SelectItem(m_nSelected);
}

void ComboBox::DestroyRole(Role role)
{
    DestroyChild(m_Roles[role]);
    m_Roles[role] = nullptr;
    if (role == kList) {
        // The body, the tag and the item labels went with the list.
        m_Roles[kBody] = nullptr;
        m_Roles[kTag] = nullptr;
        m_ItemLabels.clear();
    }
}

// Showing or hiding touches the list's desc alone; the labels below it keep their own settings.
void ComboBox::SetDropped(bool dropped)
{
    if (IComposite* list = m_Roles[kList]) {
        ControlDesc desc = list->GetDesc();
        desc.visible = dropped;
        desc.enabled = dropped;
        list->SetDesc(desc);
    }
    m_bDropped = dropped;
    if (m_pComposite == nullptr)
        return;
    if (dropped) {
        // The remembered right edge is passed so that, for a combo under a parent, the width
        // already fits and GrowToFit extends the bottom: 120 with a list of 89 becomes 209.
        m_pComposite->GrowToFit(m_Remembered.right, WrapAdd(m_Remembered.bottom, ListHeight()));
    } else {
        ControlDesc desc = m_pComposite->GetDesc();
        desc.rect = m_Remembered;
        m_pComposite->SetDesc(desc);
        Highlight(-1);
    }
}

// Negative data counts as success without an event. Otherwise the result is that of Raise, and
// after false the caller must not use the combo.
bool ComboBox::SelectAndRaise(std::int32_t position)
{
    SelectItem(position);
    const std::int32_t data = GetSelectedData();
    return data < 0 || Raise(1, data);
}

void ComboBox::Highlight(std::int32_t compositeId)
{
    for (const auto& [index, composite] : m_ItemLabels) {
        if (auto* label = dynamic_cast<Label*>(composite->GetControl()))
            label->SetColor(composite->GetId() == compositeId ? kHighlight : 0u);
    }
}

// The pointer leads into the item vector and is good only until items are added or cleared.
const ComboItem* ComboBox::ItemAt(std::int32_t position) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= m_Combo.items.size())
        return nullptr;
    return &m_Combo.items[static_cast<std::size_t>(position)];
}

const ImageInfo* ComboBox::NamedImage(const char* name) const
{
    const auto found = m_Images.find(name);
    return found != m_Images.end() ? &found->second : nullptr;
}

std::int32_t ComboBox::OwnLayer() const { return m_pComposite != nullptr ? m_pComposite->GetDesc().layer : 0; }

std::int32_t ComboBox::ListHeight() const
{
    return WrapAdd(CountTimes(m_Combo.items.size(), m_Combo.itemBox[3]), kTagHeight);
}

} // namespace Framework::UI::Control
