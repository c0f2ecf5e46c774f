#pragma once
// The pooled AI events.

#include <cstdint>

#include "share/logicobject/pool.h"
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
class Factory final : public Framework::Pool<Header, Header, 128, Event::IFactory> {};

} // namespace Framework::Sequence::Evented
