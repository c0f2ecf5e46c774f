/*
 * Keeps one cursor over bytes that are either borrowed or held in an owned block; a non-null
 * m_pBlock tells the two apart. Reads pass through CanRead before they touch the data, and Refuse
 * turns a shortage into a lasting failed flag. Writes go through Reserve, which may move the
 * block, so a pointer from GetData or Take does not outlive a write that grows it. TextReader
 * moves the same cursor one byte at a time.
 */
#include "module/driverkernel/data/buffer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include "module/system/util/util.h"
#include "platform/debug.h"

namespace Framework::DriverKernel::Data {

namespace {

// A block that cannot be had leaves the program no way to go on.
[[noreturn]] void OutOfMemory(std::uint64_t size)
{
    const std::string text = Util::Format("<< error >> Out of memory: %llu bytes", static_cast<unsigned long long>(size));
    Platform::MessageBox(text.c_str(), "Fatal Error");
    std::abort();
}

std::uint8_t* NewBlock(std::uint64_t size)
{
    auto* block = new (std::nothrow) std::uint8_t[size];
    if (block == nullptr)
        OutOfMemory(size);
    return block;
}

} // namespace

// A capacity of 0 still yields a non-null block, as new[] of zero bytes does, so the buffer counts
// as owning and can grow.
Buffer::Buffer(std::uint32_t capacity) : m_dwTotal(capacity), m_pBlock(NewBlock(capacity))
{
    m_pData = m_pBlock;
}

Buffer::Buffer(const void* data, std::uint32_t size)
    : m_dwTotal(data != nullptr ? size : 0), m_pData(static_cast<const std::uint8_t*>(data))
{
}

Buffer::~Buffer() { Free(); }

void Buffer::Free()
{
    if (m_pBlock == nullptr)
        return;
    delete[] m_pBlock;
    m_pBlock = nullptr;
    m_pData = nullptr;
    m_dwCurrent = 0;
    m_dwTotal = 0;
}

bool Buffer::Seek(std::uint32_t position)
{
    if (position >= m_dwTotal)
        return false;
    m_dwCurrent = position;
    return true;
}

std::uint32_t Buffer::Rewind(std::uint32_t n)
{
    if (n > m_dwCurrent) {
        const std::uint32_t moved = m_dwCurrent;
        m_dwCurrent = 0;
        return moved;
    }
    m_dwCurrent -= n;
    return n;
}

bool Buffer::CanRead(std::uint32_t n)
{
    // Subtracting avoids the overflow that m_dwCurrent + n could run into; it relies on the cursor
    // not being beyond m_dwTotal.
    if (!m_bFailed && n <= m_dwTotal - m_dwCurrent)
        return true;
    Refuse();
    return false;
}

void Buffer::Refuse()
{
    if (m_bFailed)
        return;
    m_bFailed = true;
    const std::string text = Util::Format("m_dwCurrent <= m_dwTotal: File: %s, Line: %d\n", __FILE__, __LINE__);
    Platform::DebugOutput(text.c_str());
}

void Buffer::ReadString(std::string& text)
{
    text.clear();
    std::uint32_t length = 0;
    Read(length);
    if (!CanRead(length))
        return;
    const char* bytes = reinterpret_cast<const char*>(m_pData + m_dwCurrent);
    const void* nul = length != 0 ? std::memchr(bytes, '\0', length) : nullptr;
    text.assign(bytes, nul != nullptr ? static_cast<const char*>(nul) : bytes + length);
    // The cursor passes the full length even when a NUL cuts the text short: a length of 8 over
    // "Hip", a NUL and 4 more bytes gives "Hip" and moves 8.
    m_dwCurrent += length;
}

const std::uint8_t* Buffer::Take(std::uint32_t n)
{
    if (!CanRead(n))
        return nullptr;
    const std::uint8_t* bytes = m_pData + m_dwCurrent;
    m_dwCurrent += n;
    return bytes;
}

bool Buffer::ReadCount(std::uint32_t& count, std::uint32_t elementSize)
{
    Read(count);
    if (m_bFailed)
        return false;
    // Widened to 64 bits because 0x10000000 records of 16 bytes would multiply to 0 in 32 bits and
    // pass.
    if (static_cast<std::uint64_t>(count) * elementSize <= GetRemaining())
        return true;
    count = 0;
    Refuse();
    return false;
}

void Buffer::Reserve(std::uint32_t n)
{
    if (m_pBlock == nullptr)
        return;
    const std::uint64_t needed = static_cast<std::uint64_t>(m_dwCurrent) + n;
    if (needed <= m_dwTotal)
        return;
    if (needed > std::numeric_limits<std::uint32_t>::max())
        OutOfMemory(needed);
    // Doubling 0 would never end, so an empty block starts from 1. With 16 bytes, the cursor at 10
    // and n = 30, 40 are needed and the size goes 16, 32, 64.
    std::uint64_t total = m_dwTotal != 0 ? m_dwTotal : 1;
    while (total < needed)
        total *= 2;
    total = std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max());

    std::uint8_t* block = NewBlock(total);
    if (m_dwCurrent != 0)
        std::memcpy(block, m_pBlock, m_dwCurrent);
    delete[] m_pBlock;
    m_pBlock = block;
    m_pData = block;
    m_dwTotal = static_cast<std::uint32_t>(total);
}

std::uint32_t Buffer::Write(const void* bytes, std::uint32_t n)
{
    if (m_pBlock == nullptr)
        return 0;
    Reserve(n);
    if (n != 0)
        std::memcpy(m_pBlock + m_dwCurrent, bytes, n);
    m_dwCurrent += n;
    return n;
}

std::uint32_t Buffer::WriteString(const std::string& text)
{
    // Leaves room for the 4-byte length, so that the sum passed to Reserve below cannot wrap.
    if (text.size() > std::numeric_limits<std::uint32_t>::max() - sizeof(std::uint32_t))
        OutOfMemory(text.size());
    const auto length = static_cast<std::uint32_t>(text.size());
    Reserve(length + static_cast<std::uint32_t>(sizeof(length)));
    Write(length);
    Write(text.data(), length);
    return length;
}

std::uint8_t TextReader::ReadChar()
{
    if (m_pBuffer->IsEnd())
        return 0xFF;
    std::uint8_t c = 0;
    m_pBuffer->Read(c);
    return c;
}

void TextReader::ReadLine(std::string& text)
{
    text.clear();
    while (!IsEnd()) {
        const std::uint8_t c = ReadChar();
        if (c == '\n')
            return;
        if (c == '\r') {
            // A byte after CR that is not LF belongs to the next line and is put back: "a", CR,
            // "b" gives the lines "a" and "b".
            if (!IsEnd() && ReadChar() != '\n')
                Unget();
            return;
        }
        text.push_back(static_cast<char>(c));
    }
}

} // namespace Framework::DriverKernel::Data
