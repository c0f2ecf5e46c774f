#pragma once
// The equipment a player character wears: one item at most in each of its 18 equipment places
// (0 to 3 the accessory slots, 4 and 5 the weapon hands, 8 helmet, 9 coat, 10 pants, 11 gloves,
// 12 boots, 13 and 14 the spare weapon pair, 15 to 17 the belt).

#include <cstdint>

#include "share/logicobject/article/iitem.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class IItem::ISuit : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::SUIT;

    // The item worn in the place, or null (also for a number that names no place).
    virtual IItem* GetItem(std::uint8_t place) const = 0;
};

} // namespace Framework::Article
