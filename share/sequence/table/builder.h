#pragma once
// The table reader of the AI files.

#include <cstdint>
#include <string>
#include <vector>

#include "share/sequence/itable.h"

namespace Framework::Sequence::Table {

// One table read from a file. The cells' texts lie zero-terminated in one store; each row keeps
// the places of the cells it holds, so a table costs about as much as its text however many rows
// and columns it counts. Cells beyond the end of a row read as empty.
class Provider final : public ITable {
public:
    // The most bytes read from a file.
    static constexpr std::uint32_t kMaxText = 1048575;
    // The most characters a cell keeps; the rest of a longer cell is cut.
    static constexpr std::size_t kMaxCell = 255;

    // Reads the request's file (see TableRequest).
    void Load(const TableRequest& request);

    std::int32_t GetRowCount() const override { return m_RowCount; }
    std::int32_t GetColumnCount() const override { return m_ColumnCount; }
    const char* GetCell(std::int32_t row, std::int32_t column) const override;

private:
    void EndCell(std::vector<std::uint32_t>& row, std::string& cell);

    std::string m_Store;
    std::vector<std::vector<std::uint32_t>> m_Rows;
    std::int32_t m_RowCount = 0;
    std::int32_t m_ColumnCount = 0;
};

class Builder final : public ITable::IBuilder {
public:
    Builder() { Register(this); }
    ~Builder() override { Unregister(); }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    ITable* Build(const TableRequest* request) override;
    void Release(ITable* table) override;
};

} // namespace Framework::Sequence::Table
