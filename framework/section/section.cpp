/*
 * Serves reads and writes over a caller's memory block through streams taken from two pools.
 * Opening takes a stream from its pool and attaches its Span to the block. Read and Write then
 * both go through Span::Advance, which limits the count and steps the position, and copy the bytes
 * themselves. Closing releases the stream to the pool it came from.
 */
#include "framework/section/section.h"

#include <cstring>

#include "framework/common/factory/pointer.h"

namespace Framework::Section {

namespace {

// A pooled stream attached to the block, or null (the stream given back) when it cannot attach.
template <typename Stream, typename Pool>
Stream* Open(Pool& pool, const SectionBlock* block)
{
    // The holder releases the stream on the early return; Detach hands that duty to the caller,
    // who meets it through CloseReader or CloseWriter.
    Framework::Common::Pointer<Stream> stream(&pool);
    stream = pool.Create(1, nullptr);
    if (stream.Get() == nullptr || !stream->Attach(block))
        return nullptr;
    return stream.Detach();
}

} // namespace

bool Span::Attach(const SectionBlock* block)
{
    if (block == nullptr || block->pData == nullptr)
        return false;
    m_pBegin = block->pData;
    m_pCurrent = block->pData;
    m_pEnd = block->pData + block->dwSize;
    return true;
}

std::uint8_t* Span::Seek(std::uint32_t origin, std::int32_t offset)
{
    std::uint8_t* base = nullptr;
    switch (origin) {
    case 0: base = m_pBegin; break;
    case 1: base = m_pCurrent; break;
    case 2: base = m_pEnd; break;
    default: return nullptr;
    }
    if (m_pBegin == nullptr)
        return nullptr;
    // The target counted from the beginning, modulo 2^32: a two's complement offset moves back,
    // and a target before the beginning wraps to a distance beyond the end.
    const auto target = static_cast<std::uint32_t>(static_cast<std::uint32_t>(base - m_pBegin) +
                                                   static_cast<std::uint32_t>(offset));
    // With 16 bytes and position 4, offset -6 gives 0xFFFFFFFE and is refused, while -4 from the
    // end gives 12. An empty block refuses every target.
    if (target >= static_cast<std::uint32_t>(m_pEnd - m_pBegin))
        return nullptr;
    m_pCurrent = m_pBegin + target;
    return m_pCurrent;
}

std::uint32_t Span::Advance(std::uint32_t count, std::uint8_t*& at)
{
    // Comparing with what is left keeps the position inside the block: at 8 of 10 bytes, a count
    // of 5 yields 2 and the next call 0.
    const auto left = static_cast<std::uint32_t>(m_pEnd - m_pCurrent);
    const std::uint32_t n = count < left ? count : left;
    at = m_pCurrent;
    m_pCurrent += n;
    return n;
}

std::uint32_t Reader::Read(std::uint32_t count, void* destination)
{
    if (destination == nullptr)
        return 0;
    std::uint8_t* at = nullptr;
    const std::uint32_t n = m_Span.Advance(count, at);
    // Before an attach the position is null, and memcpy must not get a null pointer even for zero
    // bytes.
    if (n != 0)
        std::memcpy(destination, at, n);
    return n;
}

std::uint32_t Writer::Write(std::uint32_t count, const void* source)
{
    if (source == nullptr)
        return 0;
    std::uint8_t* at = nullptr;
    const std::uint32_t n = m_Span.Advance(count, at);
    if (n != 0)
        std::memcpy(at, source, n);
    return n;
}

Provider::Provider() { Register(this); }

Provider::~Provider() { Unregister(); }

ISection::IReader* Provider::OpenReader(const SectionBlock* block) { return Open<Reader>(m_Readers, block); }

void Provider::CloseReader(IReader* reader) { m_Readers.Release(1, static_cast<Reader*>(reader)); }

ISection::IWriter* Provider::OpenWriter(const SectionBlock* block) { return Open<Writer>(m_Writers, block); }

void Provider::CloseWriter(IWriter* writer) { m_Writers.Release(1, static_cast<Writer*>(writer)); }

} // namespace Framework::Section
