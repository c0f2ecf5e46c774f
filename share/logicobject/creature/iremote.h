#pragma once
// The creature of a remote attack object, and its pool.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/creature/remote/iflyweight.h"

namespace Framework::Creature {

class IRemote : public Framework::ICreature {
public:
    class IFactory;

    // What the server sends of a remote attack: the first 16-bit value is the remote index, the
    // rest is carried for the game model.
    struct RemoteRecord {
        std::uint16_t wIndex = 0;
        std::uint8_t byData[38] = {};
    };

    // Takes the map index, finds the row of the record's index (false without one, not opened),
    // sets the action up for (REMOTE, index), copies the record, and starts with the row's
    // maximum charge.
    virtual bool Open(std::uint16_t mapIndex, const RemoteRecord& record) = 0;
    virtual const RemoteRecord* GetRecord() const = 0;
    // The row found by Open, or null.
    virtual const Remote::IFlyweight* GetRow() const = 0;
    // The row record; null without a row.
    virtual const Remote::Stock* GetStock() const = 0;
    virtual std::uint8_t GetCharge() const = 0;
    // False, and the charge stays, for a charge above the row's maximum (or without a row).
    virtual bool SetCharge(std::uint8_t charge) = 0;
    // The row's byte after the maximum charge, copied by Open: the remote's pierce value.
    virtual std::uint8_t GetRowByte() const = 0;
    // Whether the remote passes through what it hits (one contact per target, several targets)
    // rather than stopping at its first.
    bool IsPassThrough() const { return GetRowByte() > 0; }
    virtual std::uint8_t GetStateByte() const = 0;
    virtual void SetStateByte(std::uint8_t value) = 0;

protected:
    IRemote() : ICreature(CreatureKind::REMOTE) {}
};

// The pool of these creatures.
class IRemote::IFactory : public Framework::Basis::IFactory<IRemote>, public Framework::Common::Single<IRemote::IFactory> {};

} // namespace Framework::Creature
