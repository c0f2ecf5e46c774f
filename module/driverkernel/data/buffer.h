#pragma once
// The little-endian byte cursor that every data object is read from and written to, and a reader
// of characters and lines over it.
//
// A view reads bytes that belong to somebody else; an owning buffer is written and grows while it
// is written. A read that would pass the end of the data is refused: it reports
// "m_dwCurrent <= m_dwTotal", consumes nothing, and marks the buffer failed, after which every read
// is refused and the buffer answers as one at its end (nothing remains), so every reader loop
// ends. A load that met a refused read must not be trusted.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace Framework::DriverKernel::Data {

class Buffer {
public:
    // An owning buffer for writing: a new block of capacity bytes, the cursor at 0.
    explicit Buffer(std::uint32_t capacity);
    // A view for reading the size bytes at data, which the caller keeps alive; the cursor at 0.
    Buffer(const void* data, std::uint32_t size);
    // Releases an owned block that was not freed yet.
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // Releases the owned block; the buffer is then empty and takes no more writes.
    void Free();

    // Reading: the number of viewed bytes. Writing: the size of the block.
    std::uint32_t GetTotal() const { return m_dwTotal; }
    // Bytes read so far (reading) or written so far (writing; the size of the written file).
    std::uint32_t GetCurrent() const { return m_dwCurrent; }
    // The bytes left to read; 0 once a read was refused.
    std::uint32_t GetRemaining() const { return m_bFailed ? 0 : m_dwTotal - m_dwCurrent; }
    // True at the end of the data, and once a read was refused.
    bool IsEnd() const { return m_bFailed || m_dwCurrent >= m_dwTotal; }
    // The first byte of the data (of the written bytes, for an owning buffer); null when none.
    const std::uint8_t* GetData() const { return m_pData; }
    // True once a read was refused.
    bool IsFailed() const { return m_bFailed; }
    // Marks the buffer failed, without a report, for a reader that found the data damaged in a way
    // the buffer cannot see; every later read is refused.
    void Fail() { m_bFailed = true; }

    // Moves the cursor to a position before the end; false (and no move) otherwise.
    bool Seek(std::uint32_t position);
    // Moves the cursor back n bytes, or to 0 when it is not that far; returns how far it moved.
    std::uint32_t Rewind(std::uint32_t n);

    // Reads a number of fixed size (an integer, a float or a character) stored little-endian.
    // A refused read leaves the value 0.
    template <typename T>
    void Read(T& value);
    // Reads a 32-bit length L and then L bytes; the text is those bytes up to the first NUL among
    // them. A refused read leaves the text empty.
    void ReadString(std::string& text);
    // The address of the next n bytes of the viewed data, which the cursor then passes; nothing is
    // copied. Null when fewer than n bytes remain (the read is refused).
    const std::uint8_t* Take(std::uint32_t n);
    // Reads a 32-bit count of records that take at least elementSize bytes each. A count whose
    // records could not fit in the remaining bytes is refused: the count becomes 0 and the result
    // is false. Files' counts are read through it before anything is sized by them.
    bool ReadCount(std::uint32_t& count, std::uint32_t elementSize);

    // Grows the block (by doubling) until n more bytes fit behind the cursor.
    void Reserve(std::uint32_t n);
    // Appends n bytes; returns n (0 when the buffer takes no writes).
    std::uint32_t Write(const void* bytes, std::uint32_t n);
    // Appends a number of fixed size, little-endian.
    template <typename T>
    void Write(const T& value);
    // Appends the text's length as 32 bits and then its bytes, without terminator; returns the
    // length.
    std::uint32_t WriteString(const std::string& text);

private:
    // Whether n more bytes can be read; refuses (and reports the first time) when not.
    bool CanRead(std::uint32_t n);
    // Marks the buffer failed; the first time also reports it.
    void Refuse();

    std::uint32_t m_dwCurrent = 0;
    std::uint32_t m_dwTotal = 0;
    const std::uint8_t* m_pData = nullptr;
    std::uint8_t* m_pBlock = nullptr;  // the owned block (the same bytes as m_pData); null for a view
    bool m_bFailed = false;
};

// Reads characters and lines through a buffer's cursor.
class TextReader {
public:
    explicit TextReader(Buffer& buffer) : m_pBuffer(&buffer) {}

    bool IsEnd() const { return m_pBuffer->IsEnd(); }
    std::uint32_t GetTotal() const { return m_pBuffer->GetTotal(); }
    // The next byte; 0xFF (and no move) when none is left.
    std::uint8_t ReadChar();
    // Steps back over one byte.
    void Unget() { m_pBuffer->Rewind(1); }
    // The next line without its end: LF, CR LF and a lone CR each end a line; the data's end ends
    // the last one. At the end (a failed buffer is there) the line is empty.
    void ReadLine(std::string& text);

private:
    Buffer* m_pBuffer;
};

static_assert(std::endian::native == std::endian::little, "the data files are little-endian");

template <typename T>
void Buffer::Read(T& value)
{
    static_assert(std::is_arithmetic_v<T>, "Read takes numbers; records are read field by field");
    value = T{};
    if (!CanRead(sizeof(T)))
        return;
    std::memcpy(&value, m_pData + m_dwCurrent, sizeof(T));
    m_dwCurrent += sizeof(T);
}

template <typename T>
void Buffer::Write(const T& value)
{
    static_assert(std::is_arithmetic_v<T>, "Write takes numbers; records are written field by field");
    Write(&value, sizeof(T));
}

} // namespace Framework::DriverKernel::Data
