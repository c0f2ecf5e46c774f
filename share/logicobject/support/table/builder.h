#pragma once
// The table builder: the read buffer, the pool of tables (a block of one) and the pool of cell
// texts (a block of 256), created by the logic-object root.

#include <cstdint>
#include <memory>

#include "framework/common/catalogue.h"
#include "framework/common/factory/segment.h"
#include "share/logicobject/support/itable.h"

namespace Framework::Support::Table {

class Provider;

class Builder final : public ITable::IBuilder {
public:
    // Allocates the buffer (one byte more than kBufferSize, so the text stays terminated inside
    // it) and both pools, then registers the instance.
    Builder();
    // Clears the instance, then frees the pools and the buffer.
    ~Builder() override;

    ITable* BuildFromText(const char* name, const char* text, std::uint32_t length, char rowSeparator,
                          char columnSeparator, std::uint8_t trim) override;
    ITable* Build(const TableDescription& description) override;
    void Release(ITable* table) override;
    Framework::Common::String<256>* AllocCell() override;
    void FreeCell(Framework::Common::String<256>* cell) override;
    void Compact() override;
    ITable* BuildFromStream(const char* name, Framework::IStorage::IReader* reader, char rowSeparator,
                            char columnSeparator, std::uint8_t trim) override;

    static constexpr int kLineBufferFull = 49;

private:
    using TablePool = Framework::Common::Factory::Segment<1, Provider>;
    using CellPool = Framework::Common::Catalogue::CellTextPool;

    std::unique_ptr<char[]> m_pBuffer;
    std::unique_ptr<TablePool> m_pTables;
    std::unique_ptr<CellPool> m_pCells;
};

} // namespace Framework::Support::Table
