#pragma once
// The fixed array: N elements built with the array and destroyed with it, and a count of the
// elements in use that the owner keeps. It holds a pool's block and serves as a plain fixed array.

#include <cstdint>

namespace Framework::Common {

template <std::uint32_t N, typename T>
class Vector {
    static_assert(N >= 1, "a Vector holds at least one element");

public:
    // Builds all N elements with T's default constructor; the size starts at 0.
    Vector() = default;
    // Copies all N elements and the size.
    Vector(const Vector&) = default;
    Vector& operator=(const Vector&) = default;
    // Destroys all N elements, whatever the size, from the last to the first.
    virtual ~Vector() = default;

    static constexpr std::uint32_t Capacity() { return N; }
    // The count of elements in use, as the owner last set it.
    std::uint32_t GetCount() const { return m_dwSize; }
    // Sets the count of elements in use; a size above N is taken as N.
    void SetSize(std::uint32_t size) { m_dwSize = size < N ? size : N; }

    // The element at an index below N (the size does not limit access).
    T& operator[](std::uint32_t index) { return m_Data[index]; }
    const T& operator[](std::uint32_t index) const { return m_Data[index]; }

private:
    T m_Data[N]{};
    std::uint32_t m_dwSize = 0;
};

} // namespace Framework::Common
