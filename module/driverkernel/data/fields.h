#pragma once
// The fields and lists of the binary data files (meshes, skeletons, bone animations, action
// scripts), read from and written to a buffer one field at a time, little-endian.
//
// A value of fixed size is decoded from bytes that the buffer handed out, or encoded into a
// buffer being written. A run of fixed-size records is copied out of the buffer in one block.
// Every 32-bit count of a list is checked against the remaining bytes before anything is sized
// by it, so a damaged count fails the buffer instead of allocating.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "module/driverkernel/data/buffer.h"
#include "platform/math/math3d.h"

namespace Framework::DriverKernel::Data::Fields {

// The number of bytes a fixed-size value takes in a file (numbers, vectors, quaternions, matrices
// and arrays of them).
template <typename T>
inline constexpr std::uint32_t kSize = sizeof(T);
template <>
inline constexpr std::uint32_t kSize<Platform::Vector2> = 2 * 4;
template <>
inline constexpr std::uint32_t kSize<Platform::Vector3> = 3 * 4;
template <>
inline constexpr std::uint32_t kSize<Platform::Quaternion> = 4 * 4;
template <>
inline constexpr std::uint32_t kSize<Platform::Matrix> = 16 * 4;
template <typename T, std::size_t N>
inline constexpr std::uint32_t kSize<std::array<T, N>> = kSize<T> * N;

// Decoders: each fills the value from the bytes at p, field by field, and moves p past them.
template <typename T>
    requires std::is_arithmetic_v<T>
void Decode(const std::uint8_t*& p, T& value)
{
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
}

inline void Decode(const std::uint8_t*& p, Platform::Vector2& v)
{
    Decode(p, v.x);
    Decode(p, v.y);
}

inline void Decode(const std::uint8_t*& p, Platform::Vector3& v)
{
    Decode(p, v.x);
    Decode(p, v.y);
    Decode(p, v.z);
}

inline void Decode(const std::uint8_t*& p, Platform::Quaternion& q)
{
    Decode(p, q.x);
    Decode(p, q.y);
    Decode(p, q.z);
    Decode(p, q.w);
}

inline void Decode(const std::uint8_t*& p, Platform::Matrix& matrix)
{
    for (auto& row : matrix.m)
        for (float& value : row)
            Decode(p, value);
}

template <typename T, std::size_t N>
void Decode(const std::uint8_t*& p, std::array<T, N>& values)
{
    for (T& value : values)
        Decode(p, value);
}

// Encoders: each appends the value's fields to the buffer in the order its decoder reads them.
template <typename T>
    requires std::is_arithmetic_v<T>
void Encode(Buffer& buffer, const T& value)
{
    buffer.Write(value);
}

inline void Encode(Buffer& buffer, const std::string& text) { buffer.WriteString(text); }

inline void Encode(Buffer& buffer, const Platform::Vector2& v)
{
    buffer.Write(v.x);
    buffer.Write(v.y);
}

inline void Encode(Buffer& buffer, const Platform::Vector3& v)
{
    buffer.Write(v.x);
    buffer.Write(v.y);
    buffer.Write(v.z);
}

inline void Encode(Buffer& buffer, const Platform::Quaternion& q)
{
    buffer.Write(q.x);
    buffer.Write(q.y);
    buffer.Write(q.z);
    buffer.Write(q.w);
}

inline void Encode(Buffer& buffer, const Platform::Matrix& matrix)
{
    for (const auto& row : matrix.m)
        for (float value : row)
            buffer.Write(value);
}

template <typename T, std::size_t N>
void Encode(Buffer& buffer, const std::array<T, N>& values)
{
    for (const T& value : values)
        Encode(buffer, value);
}

// The 32-bit value at a byte offset of a header kept as bytes, and its replacement.
template <std::size_t Offset, std::size_t N>
std::uint32_t WordAt(const std::array<std::uint8_t, N>& bytes)
{
    static_assert(Offset + 4 <= N);
    const std::uint8_t* p = bytes.data() + Offset;
    std::uint32_t word = 0;
    Decode(p, word);
    return word;
}

template <std::size_t Offset, std::size_t N>
void SetWordAt(std::array<std::uint8_t, N>& bytes, std::uint32_t word)
{
    static_assert(Offset + 4 <= N);
    std::memcpy(bytes.data() + Offset, &word, sizeof(word));
}

// Reads one value of fixed size. False (the value untouched) when the buffer refused the bytes.
template <typename T>
bool ReadValue(Buffer& buffer, T& value)
{
    const std::uint8_t* p = buffer.Take(kSize<T>);
    if (p == nullptr)
        return false;
    Decode(p, value);
    return true;
}

// Empties the records and reads their 32-bit count, checked against the remaining bytes for
// records of at least minSize bytes each. False (the count 0) when the buffer refused it.
template <typename T>
bool BeginList(Buffer& buffer, std::uint32_t minSize, std::vector<T>& records, std::uint32_t& count)
{
    records.clear();
    return buffer.ReadCount(count, minSize);
}

// Reads a 32-bit count and then that many records of recordSize bytes each, taken from the buffer
// in one block; decode(p, record) fills one record from the bytes at p. False, with no records,
// when the buffer refused the count or the bytes.
template <typename T, typename Decoder>
bool ReadRun(Buffer& buffer, std::uint32_t recordSize, std::vector<T>& records, Decoder decode)
{
    std::uint32_t count = 0;
    if (!BeginList(buffer, recordSize, records, count))
        return false;
    // The count passed the check, so count * recordSize is within the remaining bytes.
    const std::uint8_t* bytes = buffer.Take(count * recordSize);
    if (bytes == nullptr)
        return false;
    records.resize(count);
    for (T& record : records) {
        const std::uint8_t* p = bytes;
        decode(p, record);
        bytes += recordSize;
    }
    return true;
}

// ReadRun of records that are values of fixed size, each decoded as it is.
template <typename T>
bool ReadRun(Buffer& buffer, std::vector<T>& records)
{
    return ReadRun(buffer, kSize<T>, records, [](const std::uint8_t*& p, T& record) { Decode(p, record); });
}

// Reads a 32-bit count of records that take at least minSize bytes each, then the records one by
// one with read(buffer, record). False when the buffer refused a read (it is then failed); the
// list holds what was read until then.
template <typename T, typename Reader>
bool ReadList(Buffer& buffer, std::uint32_t minSize, std::vector<T>& records, Reader read)
{
    std::uint32_t count = 0;
    if (!BeginList(buffer, minSize, records, count))
        return false;
    records.resize(count);
    for (T& record : records) {
        read(buffer, record);
        if (buffer.IsFailed())
            return false;
    }
    return true;
}

// ReadList of length-prefixed strings.
inline bool ReadStrings(Buffer& buffer, std::vector<std::string>& texts)
{
    return ReadList(buffer, 4, texts, [](Buffer& in, std::string& text) { in.ReadString(text); });
}

// Writes the number of records as 32 bits, then each record with encode(buffer, record).
template <typename T, typename Encoder>
void WriteList(Buffer& buffer, const std::vector<T>& records, Encoder encode)
{
    buffer.Write(static_cast<std::uint32_t>(records.size()));
    for (const T& record : records)
        encode(buffer, record);
}

// WriteList of values that have an encoder of their own (fixed-size values and strings).
template <typename T>
void WriteList(Buffer& buffer, const std::vector<T>& records)
{
    WriteList(buffer, records, [](Buffer& out, const T& record) { Encode(out, record); });
}

} // namespace Framework::DriverKernel::Data::Fields
