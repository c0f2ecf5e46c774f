/*
 * Declares the cursor as two plain article pointers, the current and the saved one, with a flag
 * that says whether the saved one counts.
 */
#pragma once
// The cursor article.

#include <cstdint>

#include "share/logicobject/article/item/icursor.h"

namespace Framework::Article::Item::Cursor {

class Cursor final : public IItem::ICursor {
public:
    // Gives what it holds back to its pool.
    ~Cursor() override { Close(); }

    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::ITEM; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override;
    bool PutArticle(Framework::IArticle* article) override;
    Framework::IArticle* PopArticle() override;
    Framework::IArticle* GetArticle() const override { return m_pArticle; }
    bool SaveArticle() override;
    bool RestoreArticle() override;
    void DropSaved() override;

private:
    Framework::IArticle* m_pArticle = nullptr;
    // Equal to m_pArticle right after SaveArticle. Close leaves it alone, so giving back goes
    // through m_pArticle only.
    Framework::IArticle* m_pSaved = nullptr;
    std::uint8_t m_bySaved = 0;
};

} // namespace Framework::Article::Item::Cursor
