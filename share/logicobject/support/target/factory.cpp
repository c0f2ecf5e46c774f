/*
 * Makes targets of three kinds, each a byte record with its kind in byte 0 and its fields as
 * 16-bit values, low byte first. New targets get a cleared record before their fields are written,
 * while Clone picks the pool by the kind byte and copies the record whole. AddRef and Release then
 * go back to the pool that matches the object's class.
 */
#include "share/logicobject/support/target/factory.h"

namespace Framework::Support::Target {

namespace {

std::uint16_t Read16(const ITarget::Record& record, std::size_t at)
{
    return static_cast<std::uint16_t>(record[at] | (record[at + 1] << 8));
}

void Write16(ITarget::Record& record, std::size_t at, std::uint16_t value)
{
    record[at] = static_cast<std::uint8_t>(value);
    record[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

std::uint32_t Base::CreatureId() const
{
    // Bytes 4 to 7 hold the id of a creature but y and z of a position, so without this check a
    // position would yield a false id. A result of 0 can also be a creature's real id; IsCreature
    // tells them apart.
    if (!IsCreature())
        return 0;
    return static_cast<std::uint32_t>(Read16(m_Record, 4)) | (static_cast<std::uint32_t>(Read16(m_Record, 6)) << 16);
}

void Base::GetPosition(Point& point) const
{
    if (!IsPosition()) {
        point = Point{};
        return;
    }
    point = Point{Read16(m_Record, 2), Read16(m_Record, 4), Read16(m_Record, 6)};
}

void Base::Reset(std::uint8_t kind)
{
    m_Record.fill(0);
    m_Record[0] = kind;
}

void Creature::Set(std::uint32_t id)
{
    // The low half goes first: id 0x00012345 is stored as 45 23 01 00 in bytes 4 to 7.
    Write16(m_Record, 4, static_cast<std::uint16_t>(id));
    Write16(m_Record, 6, static_cast<std::uint16_t>(id >> 16));
}

void Position::Set(const Point& point)
{
    Write16(m_Record, 2, point.wX);
    Write16(m_Record, 4, point.wY);
    Write16(m_Record, 6, point.wZ);
}

template <typename T>
T* Factory::Fresh(Framework::Common::Factory::Segment<kBlock, T>& pool, std::uint8_t kind)
{
    T* target = pool.Create(1, nullptr);
    if (target != nullptr)
        target->Reset(kind);
    return target;
}

ITarget* Factory::CreatePosition(const ITarget::Point& point)
{
    Position* target = Fresh(m_Positions, ITarget::POSITION);
    if (target != nullptr)
        target->Set(point);
    return target;
}

ITarget* Factory::CreateCreature(std::uint32_t id)
{
    Creature* target = Fresh(m_Creatures, ITarget::CREATURE);
    if (target != nullptr)
        target->Set(id);
    return target;
}

ITarget* Factory::Clone(const ITarget::Record& record)
{
    ITarget* target = nullptr;
    switch (record[0]) {
    case ITarget::NONE:
        target = Fresh(m_Nones, ITarget::NONE);
        break;
    case ITarget::CREATURE:
        target = Fresh(m_Creatures, ITarget::CREATURE);
        break;
    case ITarget::POSITION:
        target = Fresh(m_Positions, ITarget::POSITION);
        break;
    default:
        // An unknown kind is refused before a pool is touched.
        return nullptr;
    }
    if (target != nullptr)
        target->Copy(record);
    return target;
}

ITarget* Factory::CreateNone() { return Fresh(m_Nones, ITarget::NONE); }

ITarget* Factory::AddRef(ITarget* target)
{
    // The class decides, not the kind byte, because Copy can change that byte on a live target and
    // the wrong pool would then be used. A null target matches no cast and comes back as null;
    // passed on to Create, it would ask for a new target instead.
    if (auto* none = dynamic_cast<None*>(target))
        return m_Nones.Create(1, none);
    if (auto* creature = dynamic_cast<Creature*>(target))
        return m_Creatures.Create(1, creature);
    if (auto* position = dynamic_cast<Position*>(target))
        return m_Positions.Create(1, position);
    return target;
}

std::uint32_t Factory::Release(ITarget* target)
{
    if (auto* none = dynamic_cast<None*>(target))
        return m_Nones.Release(1, none);
    if (auto* creature = dynamic_cast<Creature*>(target))
        return m_Creatures.Release(1, creature);
    if (auto* position = dynamic_cast<Position*>(target))
        return m_Positions.Release(1, position);
    return 0;
}

} // namespace Framework::Support::Target
