#pragma once
// The three kinds of target and the factory with one pool of 512 per kind.

#include <cstdint>

#include "framework/common/factory/segment.h"
#include "share/logicobject/support/itarget.h"

namespace Framework::Support::Target {

// What every kind shares: the record and the answers read from it.
class Base : public ITarget {
public:
    std::uint8_t Kind() const override { return m_Record[0]; }
    const Record* Data() const override { return &m_Record; }
    void Copy(const Record& record) override { m_Record = record; }
    bool IsCreature() const override { return Kind() == CREATURE; }
    std::uint32_t CreatureId() const override;
    bool IsPosition() const override { return Kind() == POSITION; }
    void GetPosition(Point& point) const override;

    // Clears the record and sets the kind byte.
    void Reset(std::uint8_t kind);

protected:
    Record m_Record{};
};

class None final : public Base {};

class Creature final : public Base {
public:
    void Set(std::uint32_t id);
};

class Position final : public Base {
public:
    void Set(const Point& point);
};

class Factory final : public ITarget::IFactory {
public:
    // Builds the pools; registers the instance.
    Factory() { Register(this); }
    // Clears the instance, then takes the pools down.
    ~Factory() override { Unregister(); }

    ITarget* CreatePosition(const ITarget::Point& point) override;
    ITarget* CreateCreature(std::uint32_t id) override;
    ITarget* Clone(const ITarget::Record& record) override;
    ITarget* CreateNone() override;
    ITarget* AddRef(ITarget* target) override;
    std::uint32_t Release(ITarget* target) override;

private:
    static constexpr std::uint32_t kBlock = 512;

    // A fresh target of the pool's kind, its record cleared but for the kind byte; null only when
    // the heap has no room for it.
    template <typename T>
    T* Fresh(Framework::Common::Factory::Segment<kBlock, T>& pool, std::uint8_t kind);

    Framework::Common::Factory::Segment<kBlock, None> m_Nones;
    Framework::Common::Factory::Segment<kBlock, Creature> m_Creatures;
    Framework::Common::Factory::Segment<kBlock, Position> m_Positions;
};

} // namespace Framework::Support::Target
