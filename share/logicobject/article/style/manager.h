/*
 * Holds the style record and the article that owns it. Manager hands out its one Provider through
 * GetValue, and Refresh writes the computed style into it.
 */
#pragma once
// The style value and the style article.

#include "share/logicobject/article/istyle.h"

namespace Framework::Article::Style {

class Provider final : public IStyle {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::STYLE; }
    const Style* GetStyle() const override { return &m_Style; }
    void SetStyle(const Style& style) override { m_Style = style; }
    void SetEnabled(std::uint32_t enabled) override { m_Style.dwEnabled = enabled; }
    void SetStyleCode(Code code) override
    {
        // Only the low byte is replaced: 0x1203 with code 5 becomes 0x1205, or 0x1200 while
        // disabled. The code is not masked, so it must fit in eight bits. SetEnabled leaves this
        // byte alone, so a changed flag shows only after the next call here.
        const std::uint32_t low = m_Style.dwEnabled != 0 ? code : 0;
        m_Style.dwCode = (m_Style.dwCode & ~0xFFu) | low;
    }

private:
    Style m_Style;
};

class Manager final : public IStyle::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::STYLE; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    IStyle* GetValue() override { return &m_Value; }
    void Refresh() override;
    bool CanPair(const IItem* item, const IItem* other) const override;

private:
    Provider m_Value;
};

} // namespace Framework::Article::Style
