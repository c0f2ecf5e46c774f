#pragma once
// The socket table's row object and container.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "share/logicobject/article/item/socket/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Item::Socket::Flyweight {

class Provider final : public IFlyweight {
public:
    Provider() : m_Types(&m_Values) {}
    // The tree gives its values back to the pool before the pool goes.
    ~Provider() override = default;

    const Stock* Get() const override { return &m_Stock; }
    void Init(const Stock& stock) override { m_Stock = stock; }
    bool Accepts(std::uint32_t type) const override { return m_Types.Find(&type) != nullptr; }
    void Add(std::uint32_t type) override;
    void Remove(std::uint32_t type) override;

private:
    using Types = Framework::Common::Catalogue::TypeCodeSet;

    Stock m_Stock{};
    Types::Pool m_Values;
    Types::Tree m_Types;
};

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    const IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }
    IFlyweight* Create() override { return new Provider(); }
    const IFlyweight* Insert(std::uint16_t index, IFlyweight* row) override;

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 1024, Provider> m_Rows;
};

} // namespace Framework::Article::Item::Socket::Flyweight
