#pragma once
// The section service: readers and writers over memory blocks, taken from pools of 64 objects each
// so that opening a stream allocates nothing.

#include "framework/common/factory/segment.h"
#include "framework/section/isection.h"

namespace Framework::Section {

// Begin, current position and end of the block last attached; all null before the first attach.
class Span {
public:
    // Attaches to the block; false (and nothing attached) when it has no data pointer.
    bool Attach(const SectionBlock* block);
    std::uint8_t* Seek(std::uint32_t origin, std::int32_t offset);
    // The bytes from the position to the end, at most count; the position moves past them.
    std::uint32_t Advance(std::uint32_t count, std::uint8_t*& at);

private:
    std::uint8_t* m_pBegin = nullptr;
    std::uint8_t* m_pCurrent = nullptr;
    std::uint8_t* m_pEnd = nullptr;
};

class Reader final : public ISection::IReader {
public:
    bool Attach(const SectionBlock* block) { return m_Span.Attach(block); }
    std::uint8_t* Seek(std::uint32_t origin, std::int32_t offset) override { return m_Span.Seek(origin, offset); }
    std::uint32_t Read(std::uint32_t count, void* destination) override;

private:
    Span m_Span;
};

class Writer final : public ISection::IWriter {
public:
    bool Attach(const SectionBlock* block) { return m_Span.Attach(block); }
    std::uint8_t* Seek(std::uint32_t origin, std::int32_t offset) override { return m_Span.Seek(origin, offset); }
    std::uint32_t Write(std::uint32_t count, const void* source) override;

private:
    Span m_Span;
};

class Provider final : public ISection {
public:
    // Builds the pools, then registers the instance.
    Provider();
    // Clears the instance, then takes the pools down.
    ~Provider() override;

    IReader* OpenReader(const SectionBlock* block) override;
    void CloseReader(IReader* reader) override;
    IWriter* OpenWriter(const SectionBlock* block) override;
    void CloseWriter(IWriter* writer) override;

private:
    static constexpr std::uint32_t kBlock = 64;

    Framework::Common::Factory::Segment<kBlock, Writer> m_Writers;
    Framework::Common::Factory::Segment<kBlock, Reader> m_Readers;
};

} // namespace Framework::Section
