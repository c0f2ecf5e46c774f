#pragma once
// The cursor article: the item or the money that the player holds on the mouse pointer. Every
// move between a grid or an equipment place and the pointer goes through it. The cursor does not
// own what it holds, except in Close.

#include "share/logicobject/article/iitem.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class IItem::ICursor : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::CURSOR;

    // Gives what the cursor holds back to its pool (an item to the item pool, money to the money
    // pool); the cursor is then empty. The saved article stays.
    void Close() override = 0;
    // Holds the article; false, and nothing changes, when the cursor holds one already.
    virtual bool PutArticle(Framework::IArticle* article) = 0;
    // Answers the article held (or null) and empties the cursor.
    virtual Framework::IArticle* PopArticle() = 0;
    // The article held, or null.
    virtual Framework::IArticle* GetArticle() const = 0;
    // Remembers the article held (also none) for RestoreArticle; true.
    virtual bool SaveArticle() = 0;
    // After SaveArticle: the cursor holds the saved article again (in place of what it holds now)
    // and forgets it; true. Without a saved article nothing changes and the answer is false.
    virtual bool RestoreArticle() = 0;
    // Forgets the saved article.
    virtual void DropSaved() = 0;
};

namespace Item {

// The item the cursor holds; null for no cursor, an empty cursor and a cursor holding money.
inline IItem* HeldItem(const IItem::ICursor* cursor)
{
    return cursor != nullptr ? dynamic_cast<IItem*>(cursor->GetArticle()) : nullptr;
}

} // namespace Item

} // namespace Framework::Article
