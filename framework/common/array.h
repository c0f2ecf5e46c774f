#pragma once
// Plain fixed arrays of records and table rows: N elements built and destroyed with the array, with
// no count of their own (a Vector keeps one), and a variant with one element per enumerator.

#include <cstdint>

namespace Framework::Basis {

template <std::uint32_t N, typename T>
class Array {
    static_assert(N >= 1, "an Array holds at least one element");

public:
    // Builds all N elements (value-initialised).
    Array() = default;
    // Copies all N elements.
    Array(const Array&) = default;
    Array& operator=(const Array&) = default;
    virtual ~Array() = default;

    // The element at an index below N.
    T& operator[](std::uint32_t index) { return m_Data[index]; }
    const T& operator[](std::uint32_t index) const { return m_Data[index]; }

private:
    T m_Data[N]{};
};

// One element per enumerator of E, indexed by the enumerator. E ends with an enumerator MAX that
// counts the others.
template <typename E, typename T>
class ArrayEnum : public Array<static_cast<std::uint32_t>(E::MAX), T> {
    using Base = Array<static_cast<std::uint32_t>(E::MAX), T>;

public:
    using Base::operator[];
    // The element of an enumerator below MAX.
    T& operator[](E index) { return Base::operator[](static_cast<std::uint32_t>(index)); }
    const T& operator[](E index) const { return Base::operator[](static_cast<std::uint32_t>(index)); }
};

} // namespace Framework::Basis
