#pragma once
// The item record converter.

#include "share/logicprocess/parser/iconverter.h"

namespace Framework::Parser::Converter {

class Provider final : public IConverter {
public:
    // Registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }

    std::uint32_t Write(Framework::ISection::IWriter* writer, const Framework::Article::ItemRecord& record) override;
    bool Read(Framework::ISection::IReader* reader, Framework::Article::ItemRecord& record) override;
};

} // namespace Framework::Parser::Converter
