#pragma once
// The monster kinds' AI records, their table and the loader of "Info.csv".

#include <cstdint>

#include "share/sequence/actor/iflyweight.h"
#include "share/sequence/entries.h"

namespace Framework::Sequence::Actor::Flyweight {

class Provider final : public IFlyweight {
public:
    void Set(const AIInfoRecord& record) override { m_Record = record; }
    const AIInfoRecord* Get() const override { return &m_Record; }

private:
    AIInfoRecord m_Record;
};

// Records by monster kind id; created with the all-zero record under id 0.
class Container final : public Framework::Common::Single<Container> {
public:
    Container() : m_Entries(new Provider()) { Register(this); }
    ~Container() { Unregister(); }
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Files and owns the entry; an id already present keeps its entry and this one is deleted.
    void Insert(std::uint32_t id, IFlyweight* entry) { m_Entries.Insert(id, entry); }
    // The record of the id, or the all-zero default record.
    IFlyweight* Find(std::uint32_t id) { return m_Entries.Find(id); }

private:
    Entries<IFlyweight> m_Entries;
};

class Facade final : public IFlyweight::IFacade {
public:
    Facade() { Register(this); }
    ~Facade() override { Unregister(); }
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    // Needs the table builder and the info container.
    void Load(Framework::IStorage::IReader* reader) override;
};

} // namespace Framework::Sequence::Actor::Flyweight
