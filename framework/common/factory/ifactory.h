#pragma once
// The interface of every pool and of every factory that hands out objects of one type with
// reference counts.

#include <cstdint>

namespace Framework::Basis {

template <typename T>
class IFactory {
public:
    virtual ~IFactory() = default;
    // The block size: the number of objects built together with the pool. Not a limit.
    virtual std::uint32_t Capacity() const = 0;
    // The number of objects handed out and not yet given back for good.
    virtual std::uint32_t Count() const = 0;
    // With existing null: hands out an object whose reference count is count. With an existing
    // object: adds count to its references and returns it. The pool keeps owning the object.
    virtual T* Create(std::uint32_t count, T* existing) = 0;
    // Takes count references off the object; at 0 the object goes back to the pool. Returns the
    // references left, 0 for a null object.
    virtual std::uint32_t Release(std::uint32_t count, T* object) = 0;
};

} // namespace Framework::Basis
