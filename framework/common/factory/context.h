#pragma once
// Pool of ready-built objects that are reset between uses: like Segment, and in addition it calls
// T's OnPoolCreate on every fresh hand-out and OnPoolRelease when the last reference goes, and at
// its destruction reports every object that did not come back. T needs a default constructor, a
// destructor and both hooks (plain member functions without arguments).

#include "framework/common/factory/pool.h"

namespace Framework::Common::Factory {

namespace Detail {

template <typename T>
struct ContextKind {
    using Object = T;
    static T* HandOut(T& object)
    {
        object.OnPoolCreate();
        return &object;
    }
    static void TakeBack(T* object) { object->OnPoolRelease(); }
    static constexpr const char* kFile = __FILE__;
    static constexpr int kLineOverRelease = 166;
    static constexpr bool kChecksHandedOut = true;
};

} // namespace Detail

template <std::uint32_t N, typename T>
class Context : public Detail::Pool<N, T, Detail::ContextKind<T>> {};

} // namespace Framework::Common::Factory
