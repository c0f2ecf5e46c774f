#pragma once
// The item grid.

#include <cstdint>
#include <vector>

#include "share/logicobject/article/item/ipackage.h"

namespace Framework::Article::Item {

class Package final : public IItem::IPackage {
public:
    // No cells until Create.
    Package() = default;
    // The cells of the dimensions, all free.
    Package(std::uint8_t pages, std::uint8_t width, std::uint8_t height);

    bool Create(std::uint8_t pages, std::uint8_t width, std::uint8_t height) override;
    Size GetSize() const override { return m_Size; }
    void Clear() override;
    void Reset() override;
    void CopyTo(IPackage& other) const override;
    IItem* GetItem(const Place& place) const override;
    bool FindItemPlace(const IItem* item, Place& place) const override;
    IItem* First() override;
    IItem* Next() override;
    std::int32_t Count() const override;
    std::uint32_t CopyItems(Anchored* out, std::uint32_t room) const override;
    Test TestPlace(const Place& place, const IItem* item) const override;
    bool PutItem(const Place& place, IItem* item) override;
    IItem* SwapItem(const Place& place, IItem* item) override;
    IItem* PopItem(const Place& place) override;
    IItem* JoinItem(const Place& place, IItem* stone) override;
    IItem* StackItem(const Place& place, IItem* item) override;
    bool CheckRandomInsert(const IItem* item, Place& place) const override;
    bool IsValidPlace(const Place& place) const override;
    bool FindStackPlace(const IItem* item, Place& place) const override;
    IItem* StackPick(const Place& place, std::uint8_t count) override;

private:
    // A cell: the covering item (null when free) and the cell's offset from that item's anchor.
    struct Cell {
        std::uint8_t byDx = 0;
        std::uint8_t byDy = 0;
        IItem* pItem = nullptr;
    };

    std::int32_t IndexOf(const Place& place) const { return place.byX + m_Size.byWidth * (place.byY + m_Size.byHeight * place.byPage); }
    Place PlaceOf(std::int32_t index) const;
    bool IsAnchor(const Cell& cell) const { return cell.pItem != nullptr && cell.byDx == 0 && cell.byDy == 0; }
    // The index of the first anchor from the given cell on, or the cell count.
    std::int32_t NextAnchor(std::int32_t from) const;
    // Lays the item's footprint from the anchor into the cells inside the grid; nothing is tested.
    void Lay(const Place& anchor, IItem* item);
    // Takes the item covering the (valid, covered) place out of every cell it covers.
    void TakeOut(const Place& place);
    // The place test of a socket stone over the one item its footprint covers.
    Test TestStone(const IItem& covered, const IItem& stone) const;

    Size m_Size;
    std::vector<Cell> m_Cells;
    std::int32_t m_nCellCount = 0;
    std::int32_t m_nIteration = 0;
};

// The stack merge of an arriving stack into a held one of the same item index: false when the
// indexes differ or the held row stacks fewer than 2. Otherwise the held stack takes what room it
// has (nothing when full) and the arriving stack keeps the rest; true.
bool MergeStack(IItem& held, IItem& arriving);

} // namespace Framework::Article::Item
