#pragma once
// The AI's own reader of comma-separated text tables: cells are trimmed, there is no quoting, a
// row keeps at most the asked number of columns and a cell at most 255 characters.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"

namespace Framework::Sequence {

// What to read and how: the opened file (only its Read is called), the cell delimiter, the
// columns kept per row and the rows kept (0: one more than the line feeds of the text).
struct TableRequest {
    Framework::IStorage::IReader* reader = nullptr;
    char delimiter = ',';
    std::int32_t columns = 255;
    std::int32_t rows = 0;
};

class ITable {
public:
    class IBuilder;

    virtual ~ITable() = default;
    virtual std::int32_t GetRowCount() const = 0;
    virtual std::int32_t GetColumnCount() const = 0;
    // The zero-terminated text of the cell; a cell outside the table is reported to the debug
    // output and reads as empty.
    virtual const char* GetCell(std::int32_t row, std::int32_t column) const = 0;

    // The decimal value of the cell (optional sign, digits, up to the first other character). An
    // empty cell is reported and reads 0; a cell holding other characters than digits is reported
    // and still converted.
    std::int32_t GetInt(std::int32_t row, std::int32_t column) const;
};

class ITable::IBuilder : public Framework::Common::Single<ITable::IBuilder> {
public:
    virtual ~IBuilder() = default;
    // A new table read from the request (see TableRequest); give it back with Release.
    virtual ITable* Build(const TableRequest* request) = 0;
    // Frees a table of Build; null is ignored.
    virtual void Release(ITable* table) = 0;
};

} // namespace Framework::Sequence
