/*
 * Turns separated text into tables and owns the pools that tables and cell texts come from. Build
 * passes its description to BuildFromStream, which reads into the one shared buffer and hands the
 * text to BuildFromText, where the table parses it. Each stream read overwrites that buffer.
 */
#include "share/logicobject/support/table/builder.h"

#include "framework/common/check.h"
#include "share/logicobject/support/table/provider.h"

namespace Framework::Support::Table {

Builder::Builder()
    : m_pBuffer(new char[kBufferSize + 1]), m_pTables(std::make_unique<TablePool>()),
      m_pCells(std::make_unique<CellPool>())
{
    m_pBuffer[0] = '\0';
    Register(this);
}

Builder::~Builder()
{
    Unregister();
    m_pTables.reset();
    m_pCells.reset();
}

ITable* Builder::BuildFromText(const char* name, const char* text, std::uint32_t length, char rowSeparator,
                               char columnSeparator, std::uint8_t trim)
{
    // A null text gives a table with no rows, not a null result.
    if (text == nullptr) {
        text = "";
        length = 0;
    }
    Provider* table = m_pTables->Create(1, nullptr);
    table->Parse(*m_pCells, name, text, length, rowSeparator, columnSeparator, trim);
    return table;
}

ITable* Builder::Build(const TableDescription& description)
{
    return BuildFromStream(description.strName.c_str(), description.pReader, description.cRowSeparator,
                           description.cColumnSeparator, description.byTrim);
}

void Builder::Release(ITable* table)
{
    if (table == nullptr)
        return;
    auto* provider = static_cast<Provider*>(table);
    // The cell texts must go back first: the table holds the only record of them, and its
    // destructor does not return them.
    provider->Empty(*m_pCells);
    m_pTables->Release(1, provider);
}

Framework::Common::String<256>* Builder::AllocCell()
{
    Framework::Common::String<256>* cell = m_pCells->Create(1, nullptr);
    *cell = "";
    return cell;
}

void Builder::FreeCell(Framework::Common::String<256>* cell) { m_pCells->Release(1, cell); }

void Builder::Compact()
{
    // Callers hold raw pointers into the pools, so each pool is replaced only when its own count
    // is 0. The old one is freed before the new one is allocated.
    if (m_pTables->Count() == 0) {
        m_pTables.reset();
        m_pTables = std::make_unique<TablePool>();
    }
    if (m_pCells->Count() == 0) {
        m_pCells.reset();
        m_pCells = std::make_unique<CellPool>();
    }
}

ITable* Builder::BuildFromStream(const char* name, Framework::IStorage::IReader* reader, char rowSeparator,
                                 char columnSeparator, std::uint8_t trim)
{
    const std::uint32_t read = reader != nullptr ? reader->Read(kBufferSize, m_pBuffer.get()) : 0;
    // A text that fills the buffer exactly is reported too, as it can't be told from one that was
    // cut. It is still parsed, and the limit on length keeps the terminator inside the buffer.
    if (read >= kBufferSize)
        Framework::Common::ReportCheck(__FILE__, kLineBufferFull);
    const std::uint32_t length = read < kBufferSize ? read : kBufferSize;
    m_pBuffer[length] = '\0';
    return BuildFromText(name, m_pBuffer.get(), length, rowSeparator, columnSeparator, trim);
}

} // namespace Framework::Support::Table
