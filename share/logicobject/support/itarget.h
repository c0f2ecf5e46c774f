#pragma once
// The targets of actions and skills: none, a creature (by its identifier) or a position. Each
// target holds an 8-byte record: byte 0 the kind; for a creature the identifier (unsigned 32-bit,
// little-endian) in bytes 4 to 7; for a position three unsigned 16-bit values (x, y and a third
// value carried along unchanged, little-endian) in bytes 2 to 7. Targets come from the factory,
// which counts their references.

#include <array>
#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::Support {

class ITarget {
public:
    enum Kind : std::uint8_t { NONE = 0, CREATURE = 1, POSITION = 2 };

    using Record = std::array<std::uint8_t, 8>;

    // A position target's values.
    struct Point {
        std::uint16_t wX = 0;
        std::uint16_t wY = 0;
        std::uint16_t wZ = 0;
    };

    class IFactory;

    virtual ~ITarget() = default;
    // The kind byte of the record.
    virtual std::uint8_t Kind() const = 0;
    // The 8-byte record.
    virtual const Record* Data() const = 0;
    // Copies an 8-byte record in.
    virtual void Copy(const Record& record) = 0;
    // True only for a creature target.
    virtual bool IsCreature() const = 0;
    // The creature's identifier; 0 for the other kinds.
    virtual std::uint32_t CreatureId() const = 0;
    // True only for a position target.
    virtual bool IsPosition() const = 0;
    // The position's three values; zeros for the other kinds.
    virtual void GetPosition(Point& point) const = 0;
};

class ITarget::IFactory : public Framework::Common::Single<ITarget::IFactory> {
public:
    virtual ~IFactory() = default;
    // A position target holding the position, with one reference.
    virtual ITarget* CreatePosition(const Point& point) = 0;
    // A creature target holding the identifier, with one reference.
    virtual ITarget* CreateCreature(std::uint32_t id) = 0;
    // A target of the record's kind with the record copied in, with one reference; null for a
    // kind other than 0, 1 and 2.
    virtual ITarget* Clone(const Record& record) = 0;
    // A none target, with one reference.
    virtual ITarget* CreateNone() = 0;
    // The same target with one more reference.
    virtual ITarget* AddRef(ITarget* target) = 0;
    // Takes one reference off; at 0 the target goes back to its pool. The references left (0 for
    // a null target).
    virtual std::uint32_t Release(ITarget* target) = 0;
};

} // namespace Framework::Support
