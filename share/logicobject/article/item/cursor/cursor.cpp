/*
 * Holds at most one article, an item or money, and remembers one more. Putting needs an empty
 * cursor, popping empties it, and saving and restoring copy only the pointer.
 */
#include "share/logicobject/article/item/cursor/cursor.h"

#include "framework/common/check.h"
#include "share/logicobject/article/imoney.h"

namespace Framework::Article::Item::Cursor {

void Cursor::Close()
{
    // Popped first, so the cursor no longer points at the article once its pool has it back.
    Framework::IArticle* held = PopArticle();
    if (held == nullptr)
        return;
    if (auto* item = dynamic_cast<IItem*>(held)) {
        GiveBack(item);
    } else if (auto* money = dynamic_cast<IMoney*>(held)) {
        if (IMoney::IFactory* pool = IMoney::IFactory::ms_pInstance)
            pool->Release(1, money);
        else
            REPORT_CHECK();
    }
}

bool Cursor::PutArticle(Framework::IArticle* article)
{
    if (m_pArticle != nullptr)
        return false;
    m_pArticle = article;
    return true;
}

Framework::IArticle* Cursor::PopArticle()
{
    Framework::IArticle* held = m_pArticle;
    m_pArticle = nullptr;
    return held;
}

bool Cursor::SaveArticle()
{
    m_pSaved = m_pArticle;
    // Set even when nothing is held, so that RestoreArticle can bring back an empty cursor.
    m_bySaved = 1;
    return true;
}

bool Cursor::RestoreArticle()
{
    if (m_bySaved != 1)
        return false;
    m_pArticle = m_pSaved;
    DropSaved();
    return true;
}

void Cursor::DropSaved()
{
    m_pSaved = nullptr;
    m_bySaved = 0;
}

} // namespace Framework::Article::Item::Cursor
