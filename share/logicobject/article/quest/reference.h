#pragma once
// The quest table and the quest texts, and the pools of their rows.

#include <algorithm>
#include <cstdint>

#include "share/logicobject/article/quest/iflyweight.h"
#include "share/logicobject/article/quest/itext.h"
#include "share/logicobject/flyweight.h"
#include "share/logicobject/pool.h"

namespace Framework::Article::Quest {

namespace Text {

class Provider final : public IText {
public:
    const TextStock* Get() const override { return &m_Stock; }
    // Copies the record in, its link count cut to the links a text holds.
    void Init(const TextStock& stock) override
    {
        m_Stock = stock;
        m_Stock.byLinkCount = std::min(stock.byLinkCount, TextStock::kLinks);
    }
    std::uint16_t GetMessage() const override { return m_Stock.wMessage; }
    std::uint8_t GetLinkCount() const override { return m_Stock.byLinkCount; }
    // The number is checked against the links a text holds as well as against the count, so no
    // read leaves them.
    std::uint16_t GetLink(std::uint8_t number) const override
    {
        return number < std::min(m_Stock.byLinkCount, TextStock::kLinks) ? m_Stock.wLink[number] : 0;
    }
    void SetMessage(std::uint16_t code) override { m_Stock.wMessage = code; }
    void AddLink(std::uint16_t text) override
    {
        if (m_Stock.byLinkCount < TextStock::kLinks)
            m_Stock.wLink[m_Stock.byLinkCount++] = text;
    }

private:
    TextStock m_Stock;
};

// The text pool: a block of 4096 texts built with it; further texts take a node of their own. A
// text is handed out as its last user left it: whoever fills one starts it afresh with Init.
class Factory final : public Framework::Pool<IText, Provider, 4096, IText::IFactory, Framework::Common::Factory::Segment> {};

class Reference final : public IText::IReference {
public:
    // Empty; registers the instance.
    Reference() { Register(this); }
    // Clears the instance, then gives the texts back to the text pool in key order.
    ~Reference() override { Unregister(); }

    void Insert(const Index& key, IText* text) override;
    const IText* Find(const Index& key) override { return m_Rows.Find(key); }

private:
    Framework::Flyweight::Rows<Index, IText, 4096, Provider, Framework::Flyweight::GiveBack> m_Rows;
};

} // namespace Text

namespace Flyweight {

// The quest row pool: a block of 1024 rows built with it; further rows take a node of their own.
// A row is handed out as its last user left it, and filled whole with Init.
class Factory final : public Framework::Pool<IFlyweight, Framework::Flyweight::Provider<IFlyweight>, 1024, IFlyweight::IFactory,
                                             Framework::Common::Factory::Segment> {};

class Reference final : public IFlyweight::IReference {
public:
    // Empty; registers the instance.
    Reference() { Register(this); }
    // Clears the instance, then gives the rows back to the quest row pool in quest order.
    ~Reference() override { Unregister(); }

    void Insert(IFlyweight* row) override;
    const IFlyweight* Find(std::uint16_t quest) override { return m_Rows.Find(quest); }
    const IFlyweight* First() override { return m_Rows.First(); }
    const IFlyweight* Next() override { return m_Rows.Next(); }

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 1024, Framework::Flyweight::Provider<IFlyweight>,
                              Framework::Flyweight::GiveBack>
        m_Rows;
};

} // namespace Flyweight

} // namespace Framework::Article::Quest
