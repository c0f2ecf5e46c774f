#pragma once
// The peerage table: a set of peerage values. The client does not load it and no rule reads it.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Peerage {

struct PeerageRecord {
    std::uint32_t dwValue = 0; // also the key
};

class IFlyweight : public Framework::Flyweight::IRow<PeerageRecord> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its value: null when it went in, else the row already filed there (the
    // new one is dropped).
    virtual const IFlyweight* Insert(const PeerageRecord& record) = 0;
    // The row of the value, or null.
    virtual const IFlyweight* Find(std::uint32_t value) = 0;
};

} // namespace Framework::Article::Peerage
