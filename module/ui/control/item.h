#pragma once
// The item cell: shows on its own panel the cell's background, the 3D model of an item (loaded by
// the panel from "Item\%.4d.txt" with the item's table index), the pictures of the item's sockets,
// a glow chosen from its sockets or upgrade level, its stack count at the bottom right and, on a
// child panel, a cool-time overlay. Its tooltip is the item's description. Cells of the "suit" type
// centre the item's cells in their rectangle.

#include <cstdint>
#include <string>

#include "module/dollstage/message/inputmsg.h"
#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::Article {
class IItem;
}

namespace Framework::UI::Control {

class Item final : public PictureControl {
public:
    // The colour the cell's picture takes back when the cursor leaves it.
    static constexpr std::uint32_t kPlainColor = 0xFFFFFFu;

    Item() = default;
    // Closes the cell when it is created.
    ~Item() override;

    // False without a composite. A mouse event addressed to its composite: a left press raises 13
    // with Shift alone held, else 1 (and shows the full cool-time picture); a right press raises 2;
    // the cursor entering raises 4 with its position and animates the model, leaving raises 5,
    // gives the picture its plain colour back and stops the animation; those are taken. A moveable
    // cell takes the left drag it began (raising 7 with the position when the cursor moved up or
    // down) and the drop that ends it. Everything else is left.
    bool OnMessage(Framework::System::IMessage* message) override;
    // With a back end: keeps the title and draws it.
    void SetTitle(const TitleInfo& title) override;
    // Sends the sockets and the count again, then keeps and pushes the state.
    void Update(const ControlState& state) override;
    std::int32_t GetType() const override { return kItem; }
    // Refused when not created; gives the back end back.
    bool Close() override;
    // Takes the item block and the picture, updates, and shows the block's item index.
    void ApplyProperty(const ControlProperty& property) override;

    // Binds the item (not owned; null for none) and whether its stack count may show, then sends
    // its sockets, count and tooltip.
    void SetItem(const Framework::Article::IItem* item, bool showCount);
    const Framework::Article::IItem* GetItem() const { return m_pItem; }
    // Shows the model of the table index on cells across x down; index 0 drops the model shown.
    // Nothing when neither the shown nor the new index is an item.
    void SetItemIndex(std::int32_t index, std::int32_t cellsAcross, std::int32_t cellsDown);
    std::int32_t GetItemIndex() const { return m_nItemIndex; }
    // The cell picture's colour; updates when it changes.
    void SetColor(std::uint32_t color);
    // Tints the model.
    void SetItemColor(std::uint32_t color);
    // Whether the model animates as under the cursor.
    void SetHighlight(bool highlight);

    // Lays the cool-time overlay over the item's cells (once).
    void CreateCoolTimePanel();
    bool HasCoolTimePanel() const { return m_pCoolTime != nullptr; }
    IComposite* GetCoolTimePanel() const { return m_pCoolTime; }
    // Starts the cool-down effect on the overlay, once per cool-down: the owner clears the started
    // flag when the cool-down is over.
    void PlayCoolTimeEffect(std::int32_t elapsed, std::int32_t total);
    bool IsCoolTimeEffectStarted() const { return m_bCoolTimeEffectStarted; }
    void SetCoolTimeEffectStarted(bool started) { m_bCoolTimeEffectStarted = started; }
    // Shows the part of the cool-down still to run (see ShowCoolTimeFraction).
    void SetCoolTimeImage(float fraction);

    // Where the item's cells lie in the cell: centred for a "suit" cell, else at (0, 0).
    std::int32_t OffsetX() const;
    std::int32_t OffsetY() const;
    const TitleInfo& GetTitle() const { return m_Title; }
    const ImageInfo& GetImage() const { return m_Image; }
    const ControlProperty::Item& GetBlock() const { return m_Block; }

private:
    bool OnMouseEvent(std::uint32_t kind, const MouseRecord& mouse);
    bool OnDrag(std::uint32_t dropped, std::int32_t button, const MouseRecord& mouse);
    void ShowItemModel();
    void SendItemAni();
    void UpdateSockets();
    void ClearSockets();
    void UpdateGradeEffect();
    // Plays the glow scene on the cell's own panel, looping.
    void PlayGradeEffect(std::int32_t scene);
    void StopGradeEffect();
    void UpdateCountText();
    void UpdateDescription();
    // Whether an item with its table row is bound.
    bool HasItemRow() const;
    std::int32_t ModelWidth() const;
    std::int32_t ModelHeight() const;

    bool m_bHighlight = false;
    ControlProperty::Item m_Block;
    TitleInfo m_Title;
    DragTracker m_Drag;
    std::int32_t m_nItemIndex = 0;
    bool m_bCoolTimeEffectStarted = false;
    const Framework::Article::IItem* m_pItem = nullptr;
    bool m_bShowCount = true;
    IComposite* m_pCoolTime = nullptr; // owned by the composite tree
};

} // namespace Framework::UI::Control
