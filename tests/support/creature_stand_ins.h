#pragma once
// Stand-in logic objects of monsters, servants and NPCs that open for every type but one, a pool
// that hands them out and counts what is out (each pool registers as its kind's pool), and an
// actor factory that makes stub actors and writes its calls.

#include <cstdint>
#include <memory>
#include <vector>

#include <string>

#include "actor_stubs.h"
#include "module/modelcenter/model2/actor/factory/iactorfactory.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/logicobject/creature/iminipc.h"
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
    bool Open(std::uint16_t, const NPCRecord& record) override { return m_Record = record, record.wIndex != kMissingType; }
    const NPCRecord* GetRecord() const override { return &m_Record; }
    const Framework::Creature::NPC::IFlyweight* GetRow() const override { return nullptr; }
    bool HasShop() const override { return false; }

private:
    NPCRecord m_Record;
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

// Makes stub actors of the kind asked for and writes each call; a logic object handed in goes back
// to its pool at once (the stub actors keep none).
class Factory final : public Framework::ModelCenter::Model2::IActorFactory {
public:
    using IActor = Framework::ModelCenter::Model2::IActor;

    std::vector<std::string> calls;

    IActor* CreatePC(std::uint32_t id, Framework::Creature::IMiniPC* pc) override
    {
        if (pc != nullptr)
            Framework::Creature::IMiniPC::IFactory::ms_pInstance->Release(1, pc);
        return Make("pc", id, Kind::AT_PC);
    }
    IActor* CreateMonster(std::uint32_t id, Framework::Creature::IMonster* monster) override
    {
        Framework::Creature::IMonster::IFactory::ms_pInstance->Release(1, monster);
        return Make("monster " + std::to_string(monster->GetIndex()), id, Kind::AT_MONSTER);
    }
    IActor* CreateServant(std::uint32_t id, std::uint32_t owner, Framework::Creature::IServant* servant) override
    {
        Framework::Creature::IServant::IFactory::ms_pInstance->Release(1, servant);
        return Make("servant of " + std::to_string(owner), id, Kind::AT_SERVANT);
    }
    IActor* CreateNPC(std::uint32_t id, Framework::Creature::INPC* npc) override
    {
        Framework::Creature::INPC::IFactory::ms_pInstance->Release(1, npc);
        return Make("npc " + std::to_string(npc->GetRecord()->wIndex), id, Kind::AT_NPC);
    }
    IActor* CreateRemote(std::uint32_t id, std::uint32_t owner, const std::uint8_t (&wire)[40], const Packet::ActionRecord&) override
    {
        return Make("remote of " + std::to_string(owner) + " row " + std::to_string(wire[0] | wire[1] << 8), id, Kind::AT_REMOTE);
    }
    IActor* CreateItem(std::uint32_t id, const Platform::Vector2&, const Platform::Vector2&,
                       const Framework::Article::ItemRecord& record) override
    {
        return Make("item " + std::to_string(record.wIndex) + " serial " + std::to_string(record.dwSerialNumber), id, Kind::AT_ITEM);
    }
    IActor* CreateMoney(std::uint32_t id, std::uint32_t, const Platform::Vector2&, const Platform::Vector2&, std::uint32_t amount) override
    {
        return Make("money " + std::to_string(amount), id, Kind::AT_MONEY);
    }

private:
    using Kind = Framework::ModelCenter::Model2::ActorKind;

    IActor* Make(const std::string& call, std::uint32_t id, int kind)
    {
        calls.push_back(call + " #" + std::to_string(id));
        return new StubActor(kind, id);
    }
};

} // namespace StandIn
