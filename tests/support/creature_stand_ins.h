#pragma once
// Stand-in logic objects of monsters, servants and NPCs that open for every type but one, and a
// pool that hands them out and counts what is out. Each pool registers as its kind's pool.

#include <cstdint>
#include <memory>
#include <vector>

#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/inpc.h"
#include "share/logicobject/creature/iservant.h"

namespace StandIn {

// Logic objects that open for every type but the one the test calls missing.
constexpr std::uint16_t kMissingType = 999;

class Monster final : public Framework::Creature::IMonster {
public:
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    bool Open(std::uint16_t, const std::uint16_t& index) override { return (m_wIndex = index) != kMissingType; }
    std::uint16_t GetIndex() const override { return m_wIndex; }
    const Framework::Creature::Monster::IFlyweight* GetRow() const override { return nullptr; }
    const Framework::Creature::Monster::Stock* GetStock() const override { return nullptr; }

private:
    std::uint16_t m_wIndex = 0;
};

class Servant final : public Framework::Creature::IServant {
public:
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    bool Open(std::uint16_t, const std::uint16_t& index) override { return (m_wIndex = index) != kMissingType; }
    std::uint16_t GetIndex() const override { return m_wIndex; }
    const Framework::Creature::Servant::IFlyweight* GetRow() const override { return nullptr; }
    const Framework::Creature::Servant::Stock* GetStock() const override { return nullptr; }

private:
    std::uint16_t m_wIndex = 0;
};

class NPC final : public Framework::Creature::INPC {
public:
    NPC() = default;
    explicit NPC(std::uint16_t index) { m_Record.wIndex = index; }
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    bool Open(std::uint16_t, const Record& record) override { return m_Record = record, record.wIndex != kMissingType; }
    const Record* GetRecord() const override { return &m_Record; }
    const Framework::Creature::NPC::IFlyweight* GetRow() const override { return nullptr; }
    bool HasShop() const override { return false; }

private:
    Record m_Record;
};

// A pool that makes the stand-ins and counts what is out.
template <typename Interface, typename Made>
class Pool final : public Interface::IFactory {
public:
    Pool() { this->Register(this); }
    ~Pool() { this->Unregister(); }
    std::uint32_t Capacity() const override { return 1; }
    std::uint32_t Count() const override { return out; }
    Interface* Create(std::uint32_t, Interface* existing) override
    {
        if (existing != nullptr)
            return existing;
        ++out;
        made.push_back(std::make_unique<Made>());
        return made.back().get();
    }
    std::uint32_t Release(std::uint32_t, Interface* object) override
    {
        if (object != nullptr)
            returned.push_back(object);
        if (object != nullptr && out > 0)
            --out;
        return 0;
    }

    // The objects handed out and not given back (those made elsewhere do not count), and those
    // given back in order.
    std::uint32_t out = 0;
    std::vector<Interface*> returned;
    std::vector<std::unique_ptr<Made>> made;
};

} // namespace StandIn
