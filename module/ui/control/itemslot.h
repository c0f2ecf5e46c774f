#pragma once
// The item slot grid: draws its background and shows the items of an item grid, one item cell
// (Item control) per item, placed at the item's cell and sized by the item's size in cells. A cell
// is named with the grid's name, its column and its row ("%s_%d_%d"). Optionally the cells of items
// of kinds 1 and 2 show the local player's item cool-down.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::Article {
class IItem;
}

namespace Framework::UI::Control {

class Item;

// One item the owner hands the grid; the owner keeps the item alive while the grid shows it.
struct ItemSlotEntry {
    const Framework::Article::IItem* item = nullptr;
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::uint8_t dim = 0; // 1 tints the model grey in colour mode
};

class ItemSlot final : public PictureControl {
public:
    // The model tints of colour mode.
    static constexpr std::uint32_t kDimColor = 0xAA333333u;
    static constexpr std::uint32_t kPlainColor = 0xFFFFFFFFu;

    ItemSlot() = default;
    // Forgets the cells (the composite tree owns them), then closes when created.
    ~ItemSlot() override;

    // Only with a composite whose desc is enabled, and only mouse events addressed to it, which are
    // all taken: a left press raises 1 with the pressed place in tenths of a cell (column tenths in
    // the high 16 bits, row tenths in the low; 0 for an axis whose cell size is 0), a right press
    // raises 2.
    bool OnMessage(Framework::System::IMessage* message) override;
    // With a back end: keeps the title and draws it.
    void SetTitle(const TitleInfo& title) override;
    std::int32_t GetType() const override { return kItemSlot; }
    // Refused when not created; gives the back end back.
    bool Close() override;
    // The cell size and the grid's picture; pushes the state.
    void ApplyProperty(const ControlProperty& property) override;

    // Destroys every cell, then makes one per entry in order. In colour mode each cell's model is
    // tinted by its entry's dim flag. An entry for a place that has a cell already is reported and
    // skipped. An item without its table row gets a cell of one by one without a model.
    void SetItems(const std::vector<ItemSlotEntry>& entries, bool colourMode);
    // Whether cells made from now on get a cool-time overlay and UpdateCoolTime runs.
    void EnableCoolTime(bool enable);
    // Counts the local player's cool time down to the server time and starts each overlay's
    // cool-down effect once per cool-down. Without a local player, cool-time manager or cool time
    // nothing happens (reported once).
    void UpdateCoolTime();

    // The cell of the place, or null.
    Item* GetCell(std::int32_t column, std::int32_t row) const;
    std::size_t GetCellCount() const { return m_Cells.size(); }

private:
    void AddCell(const ItemSlotEntry& entry);
    void ClearCells();
    std::int32_t Tenths(std::int32_t offset, std::int32_t cellSize) const;

    std::int32_t m_nCellWidth = 0;
    std::int32_t m_nCellHeight = 0;
    TitleInfo m_Title;
    bool m_bCoolTime = false;
    bool m_bCoolDownActive = false;
    bool m_bColourMode = false;
    bool m_bCoolTimeReported = false;
    std::map<std::pair<std::int32_t, std::int32_t>, IComposite*> m_Cells; // (column, row)
};

} // namespace Framework::UI::Control
