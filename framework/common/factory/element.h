#pragma once
// Pool of raw slots: T is built in its slot on every fresh hand-out and destroyed through its
// virtual destructor when the last reference goes. At its destruction the pool reports every
// object that did not come back and abandons it without running its destructor. T needs a
// default constructor and a virtual destructor.

#include <new>
#include <type_traits>

#include "framework/common/factory/pool.h"

namespace Framework::Common::Factory {

namespace Detail {

// Room for one T, built and destroyed by the pool.
template <typename T>
struct Room {
    alignas(T) unsigned char m_Bytes[sizeof(T)];
};

template <typename T>
struct ElementKind {
    static_assert(std::has_virtual_destructor_v<T>, "an Element pool destroys T through its virtual destructor");
    using Object = Room<T>;
    static T* HandOut(Room<T>& room) { return ::new (static_cast<void*>(room.m_Bytes)) T; }
    static void TakeBack(T* object) { object->~T(); }
    static constexpr const char* kFile = __FILE__;
    static constexpr int kLineOverRelease = 165;
    static constexpr bool kChecksHandedOut = true;
};

} // namespace Detail

template <std::uint32_t N, typename T>
class Element : public Detail::Pool<N, T, Detail::ElementKind<T>> {};

} // namespace Framework::Common::Factory
