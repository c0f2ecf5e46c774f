#pragma once
// Pool of ready-built objects: the N objects of its block are built once with the pool and handed
// out as their last user left them; the pool calls nothing on T when it hands an object out or
// takes it back. T needs a default constructor and a destructor.

#include "framework/common/factory/pool.h"

namespace Framework::Common::Factory {

namespace Detail {

template <typename T>
struct SegmentKind {
    using Object = T;
    static T* HandOut(T& object) { return &object; }
    static void TakeBack(T*) {}
    static constexpr const char* kFile = __FILE__;
    static constexpr int kLineOverRelease = 165;
    static constexpr bool kChecksHandedOut = false;
};

} // namespace Detail

template <std::uint32_t N, typename T>
class Segment : public Detail::Pool<N, T, Detail::SegmentKind<T>> {};

} // namespace Framework::Common::Factory
