#pragma once
// The repair selection: the player's items chosen for repair, in a grid of 1 page of 10 x 14
// cells. Its items are the bag's and the equipment's: the selection never gives one back.

#include <cstdint>

#include "share/logicobject/article/item/ipackage.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class IItem::IRepair : public Framework::IArticle::IManager {
public:
    using Place = IPackage::Place;

    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::REPAIR;
    static constexpr std::uint8_t kPages = 1;
    static constexpr std::uint8_t kWidth = 10;
    static constexpr std::uint8_t kHeight = 14;

    // Every item in the grid is no longer chosen for repair (its repair flag 0); then Reset.
    void Close() override = 0;
    // The grid's operations (IPackage).
    virtual bool FindItemPlace(const IItem* item, Place& place) const = 0;
    virtual bool PutItem(const Place& place, IItem* item) = 0;
    virtual IItem* PopItem(const Place& place) = 0;
    virtual IItem* GetItem(const Place& place) const = 0;
    virtual IItem* First() = 0;
    virtual IItem* Next() = 0;
    // False for no item.
    virtual bool CheckRandomInsert(const IItem* item, Place& place) const = 0;
    // Empties the grid; the items are not touched.
    virtual void Reset() = 0;
};

} // namespace Framework::Article
