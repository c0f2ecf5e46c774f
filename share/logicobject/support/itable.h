#pragma once
// The table reader: a comma-separated text (at most 4 MB) split into cells by a row separator and
// a column separator, with the typed getters through which every loader reads its cells. There is
// no quoting and no header handling: the conventions on title rows and sheet layouts belong to the
// loaders. Every fault is reported on the debug output and the work goes on.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/common/check.h"
#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "framework/storage/istorage.h"

namespace Framework::Support {

// What Build reads: the table's name (for reports and Name), the stream, the separators and the
// trim flag (1 trims every cell, any other value keeps cells as read). The defaults are the ones
// every loader passes.
struct TableDescription {
    Framework::Common::String<256> strName;
    Framework::IStorage::IReader* pReader = nullptr;
    char cRowSeparator = '\n';
    char cColumnSeparator = ',';
    std::uint8_t byTrim = 1;
};

// One parsed table. Rows and columns count from 0 and stay below 65536. A table and its texts
// are valid until the builder releases it.
class ITable {
public:
    class IBuilder;

    // The header that the getters' reports name.
    static constexpr const char* kHeader = __FILE__;

    virtual ~ITable() = default;
    // The highest row index holding a stored cell, plus 1; 0 for a table without cells.
    virtual std::uint32_t RowCount() const = 0;
    // The highest column index holding a stored cell in any row, plus 1.
    virtual std::uint32_t ColumnCount() const = 0;
    // The cell's text, or "" where no cell is stored (empty and blank cells are not); never null.
    virtual const char* Cell(std::uint32_t row, std::uint32_t column) const = 0;
    // The table's name ("" when the name given had 256 or more characters).
    virtual const char* Name() const = 0;

    // The cell as a 32-bit integer: CheckInt's reports, then 0 for an empty cell, else atol of the
    // text (limited to the 32-bit range).
    std::int32_t GetInt(std::uint32_t row, std::uint32_t column) const;
    // CheckInt's reports, then true only for a non-empty cell whose atoi is not 0.
    bool GetBool(std::uint32_t row, std::uint32_t column) const;
    // CheckFloat's reports, then 0 for an empty cell, else atof of the text as a float.
    float GetFloat(std::uint32_t row, std::uint32_t column) const;
    // True when no cell is stored there.
    bool IsEmpty(std::uint32_t row, std::uint32_t column) const { return *Cell(row, column) == '\0'; }

    // Copies the cell's text with its terminator into a field of N characters. A text of N or more
    // characters does not fit: it is reported and the field is left empty.
    template <std::size_t N>
    void GetString(std::uint32_t row, std::uint32_t column, char (&field)[N]) const
    {
        static_assert(N >= 1, "a text field needs room for its terminator");
        const char* text = Cell(row, column);
        const std::size_t length = ::strnlen(text, N);
        if (length < N) {
            std::memcpy(field, text, length + 1);
            return;
        }
        field[0] = '\0';
        Framework::Common::ReportCheck(kHeader, kLineTooLongForField);
    }
    // The same into a text field of N characters.
    template <std::size_t N>
    void GetString(std::uint32_t row, std::uint32_t column, Framework::Common::String<N>& field) const
    {
        const char* text = Cell(row, column);
        const std::size_t length = ::strnlen(text, N);
        field.Set(text, length);
        if (length >= N)
            Framework::Common::ReportCheck(kHeader, kLineTooLongForField);
    }

    // Reports an empty text ("is NULL") and, once for each character that is neither a '-' in the
    // first place nor a decimal digit, "Can't convert to INT". Changes nothing.
    void CheckInt(const char* text, std::uint32_t row, std::uint32_t column) const;
    // Reports an empty text and, once for each character not accepted, "Can't convert to FLOAT":
    // accepted are '-' or a digit in the first place, later a digit or the first '.'.
    void CheckFloat(const char* text, std::uint32_t row, std::uint32_t column) const;

    static constexpr int kLineTooLongForField = 99;
    static constexpr int kLineIntEmpty = 186;
    static constexpr int kLineIntCharacter = 207;
    static constexpr int kLineFloatEmpty = 219;
    static constexpr int kLineFloatCharacter = 248;
};

// The builder: the one read buffer (4 MB) and the pools of tables and cell texts. One build runs
// at a time; built tables may be held side by side until released.
class ITable::IBuilder : public Framework::Common::Single<ITable::IBuilder> {
public:
    // The size of the read buffer: a stream is read up to this many bytes.
    static constexpr std::uint32_t kBufferSize = 4 * 1024 * 1024;

    virtual ~IBuilder() = default;
    // Parses length characters of the text (a NUL ends it earlier) into a table from the pool:
    // cells end at the column separator, rows at the row separator; a cell keeps its first 255
    // characters. Never null; the caller gives the table back with Release.
    virtual ITable* BuildFromText(const char* name, const char* text, std::uint32_t length, char rowSeparator,
                                  char columnSeparator, std::uint8_t trim) = 0;
    // BuildFromStream with the description's fields.
    virtual ITable* Build(const TableDescription& description) = 0;
    // Gives every cell text of the table back, then the table itself. The table must not be read
    // afterwards.
    virtual void Release(ITable* table) = 0;
    // A cell text from the pool, set to "".
    virtual Framework::Common::String<256>* AllocCell() = 0;
    // Gives a cell text back to the pool.
    virtual void FreeCell(Framework::Common::String<256>* cell) = 0;
    // Rebuilds the table pool when no table is in use, then the cell pool when no cell text is,
    // which hands the memory of their overflow back.
    virtual void Compact() = 0;
    // Reads the stream (null reads as empty) with one Read of up to kBufferSize bytes into the
    // buffer and parses what arrived as BuildFromText does. A stream that fills the whole buffer
    // is reported; the rest of it is not read.
    virtual ITable* BuildFromStream(const char* name, Framework::IStorage::IReader* reader, char rowSeparator,
                                    char columnSeparator, std::uint8_t trim) = 0;
};

// A table built with the loaders' separators and trimming, released when the scope ends. Empty
// (false) when there is no builder.
class BuiltTable {
public:
    BuiltTable(const char* name, Framework::IStorage::IReader* reader);
    ~BuiltTable();
    BuiltTable(const BuiltTable&) = delete;
    BuiltTable& operator=(const BuiltTable&) = delete;

    explicit operator bool() const { return m_pTable != nullptr; }
    const ITable& operator*() const { return *m_pTable; }
    const ITable* operator->() const { return m_pTable; }

private:
    ITable* m_pTable = nullptr;
};

// A cell's GetInt cut to the width of the field it goes to.
template <typename Field>
Field Cut(const ITable& table, std::uint32_t row, std::uint32_t column)
{
    return static_cast<Field>(table.GetInt(row, column));
}

// Calls fn (row) for the data rows of an ordinary table: rows first up to the last (the rows
// before it hold the column titles), skipping a row whose column 0 is empty unless all rows are
// asked for.
template <typename Fn>
void ForEachDataRow(const ITable& table, Fn fn, bool allRows = false, std::uint32_t first = 1)
{
    const std::uint32_t rows = table.RowCount();
    for (std::uint32_t row = first; row < rows; ++row) {
        if (allRows || !table.IsEmpty(row, 0))
            fn(row);
    }
}

} // namespace Framework::Support
