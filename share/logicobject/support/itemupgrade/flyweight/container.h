#pragma once
// The item upgrade table's container.

#include <cstdint>
#include <tuple>

#include "share/logicobject/flyweight.h"
#include "share/logicobject/support/itemupgrade/iflyweight.h"

namespace Framework::Support::ItemUpgrade::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // A row's key: the item class code, then the key value; ordered by class, then value.
    struct Key {
        std::uint32_t dwClass = 0;
        std::uint16_t wValue = 0;

        bool operator<(const Key& other) const
        {
            return std::tie(dwClass, wValue) < std::tie(other.dwClass, other.wValue);
        }
    };

    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    void Insert(const Stock& stock) override
    {
        m_Rows.InsertOrReport(Key{stock.dwClass, stock.wValue}, stock, __FILE__, kLineDuplicate);
    }
    const IFlyweight* Find(std::uint32_t itemClass, std::uint16_t value) override
    {
        return m_Rows.Find(Key{itemClass, value});
    }

    static constexpr int kLineDuplicate = 56;

private:
    Framework::Flyweight::Rows<Key, IFlyweight, 256> m_Rows;
};

} // namespace Framework::Support::ItemUpgrade::Flyweight
