#pragma once
// The combo box: a closed field showing the selected item, with a drop button that opens a list of
// item labels below it. Its children are made at run time: the drop button "combo_drop_btn", the
// selected-item label "combo_selectitem_lbl" and the hidden list "combo_itemlist_lbl" with its body
// and tag pictures and one label per item, named with the combo's own name followed by
// "_itemlabel_%d" and the item's index. An item's index is also its position in the list. The combo
// learns of presses on its children from the keyboard focus that a press moves.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

class ComboBox final : public PictureControl {
public:
    // The colour of the item label under the cursor while the list is open.
    static constexpr std::uint32_t kHighlight = 0x551e90ffu;
    // The height of the list's tag below its items.
    static constexpr std::int32_t kTagHeight = 9;

    ComboBox() = default;

    // The cursor entering a composite highlights the item label of that id. Takes nothing.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Passed to the back end.
    void SetTitle(const TitleInfo& title) override;
    std::int32_t GetType() const override { return kComboBox; }
    // Forgets the items and named pictures, offers the background to the back end's ReleaseImage
    // and closes; refused when not created.
    bool Close() override;
    // Forgets the items, destroys the drop button, the list and the selected-item label, takes the
    // background picture and the combo block (with its items) and builds the children again;
    // pushes the state.
    void ApplyProperty(const ControlProperty& property) override;
    // The focus went to or from the composite of the id: focus on an item label of the open list
    // selects that item (raising (1, data) for data 0 or more) and closes the list; focus on the
    // drop button of the closed list opens it; focus anywhere outside the combo closes it.
    void OnFocusChange(std::int32_t compositeId) override;

    // A named picture of the layout's "<nodeinfo>": "btn_none", "btn_over", "btn_down",
    // "sel_back", "board_body" or "board_tag". A name given again keeps its first picture.
    void AddImage(const std::string& name, const ImageInfo& image);
    // Appends a copy of the item; refused (false) when an item already stands at the position of
    // the item's index. With rebuild the list is made again.
    bool AddItem(const ComboItem& item, bool rebuild);
    // Forgets every item; with rebuild the list is made again.
    void ClearItems(bool rebuild);
    // Destroys the list with its labels and makes it again for the items, closed.
    void ResetList();
    // Shows the text of the item at the position (empty when there is none) and selects the
    // position when an item stands there. No event.
    void SelectItem(std::int32_t position);
    // The selected item's text, or empty; its data, or -1.
    std::string GetSelectedText() const;
    std::int32_t GetSelectedData() const;

    bool IsDropped() const { return m_bDropped; }
    std::int32_t GetSelectedPosition() const { return m_nSelected; }
    const std::vector<ComboItem>& GetItems() const { return m_Combo.items; }

private:
    // The children by role.
    enum Role : std::size_t { kList, kBody, kTag, kDropButton, kSelected, kRoles };

    struct ChildPlan {
        bool visible = true;
        std::uint32_t color = 0;
        std::int32_t font = 0;
        std::int32_t layer = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        const ImageInfo* image = nullptr;
        std::string name;
        std::string text;
        IComposite* parent = nullptr;
    };

    IComposite* MakeChild(const ChildPlan& plan);
    void BuildChildren();
    void BuildList();
    void DestroyRole(Role role);
    void SetDropped(bool dropped);
    // False when the event's handler destroyed the combo.
    bool SelectAndRaise(std::int32_t position);
    void Highlight(std::int32_t compositeId);
    const ComboItem* ItemAt(std::int32_t position) const;
    const ImageInfo* NamedImage(const char* name) const;
    std::int32_t OwnLayer() const;
    std::int32_t ListHeight() const;

    Rect m_Remembered; // the combo's own desc rectangle when the children were built
    ControlProperty::ComboBox m_Combo;
    bool m_bDropped = false;
    std::int32_t m_nSelected = 0;
    std::map<std::string, ImageInfo> m_Images;
    std::array<IComposite*, kRoles> m_Roles{};
    std::map<std::int32_t, IComposite*> m_ItemLabels; // by item index
};

} // namespace Framework::UI::Control
