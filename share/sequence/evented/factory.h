#pragma once
// The pooled AI events.

#include <cstdint>

#include "framework/common/factory/context.h"
#include "share/sequence/idirector.h"

namespace Framework::Sequence::Evented {

// A pooled header carrying one event; a fresh one holds the all-zero event.
class Header {
public:
    Event event;

    void OnPoolCreate() { event = Event{}; }
    void OnPoolRelease() {}
};

// The events, from a pool of block 128.
class Factory final : public Event::IFactory {
public:
    Factory() { Register(this); }
    ~Factory() override { Unregister(); }
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    std::uint32_t Capacity() const override { return m_Pool.Capacity(); }
    std::uint32_t Count() const override { return m_Pool.Count(); }
    Header* Create(std::uint32_t count, Header* existing) override { return m_Pool.Create(count, existing); }
    std::uint32_t Release(std::uint32_t count, Header* object) override { return m_Pool.Release(count, object); }

private:
    Framework::Common::Factory::Context<128, Header> m_Pool;
};

} // namespace Framework::Sequence::Evented
