// Speed of the table reader: Build and Release of a generated table of 60,000 rows of 5 columns
// (the pools grown by an earlier build, as after the first table of a start-up), against a plain
// loop that splits the same bytes into lines and fields, trims each field and copies it into one
// reused string. Both run in the same iteration; the counters give the time of each and their
// ratio (reader time / plain time).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "share/logicobject/support/itable.h"
#include "share/logicobject/support/table/builder.h"
#include "tests/support/bytes_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 60000;

// Rows of five cells as the game tables hold them: numbers, names and words, some with blanks
// around them, and rows ended by CR LF.
std::string GeneratedTable()
{
    std::string text = "Index,Name,Value,Rate,Word\r\n";
    char row[128];
    for (int i = 1; i < kRows; ++i) {
        std::snprintf(row, sizeof(row), "%d, Name_%d ,%d,%d.%d,STAT_STR_ADD\r\n", i, i * 7, i % 1000, i % 10, i % 100);
        text += row;
    }
    return text;
}

bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Splits into lines and fields, trims each field and copies it into one reused string; returns the
// total length copied so that nothing is optimised away.
std::size_t PlainSplit(const std::string& text, std::string& field)
{
    std::size_t total = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        const char* lineEnd = at;
        while (lineEnd != end && *lineEnd != '\n')
            ++lineEnd;
        for (const char* cell = at;;) {
            const char* cellEnd = cell;
            while (cellEnd != lineEnd && *cellEnd != ',')
                ++cellEnd;
            const char* first = cell;
            const char* last = cellEnd;
            while (first != last && IsBlank(*first))
                ++first;
            while (last != first && IsBlank(last[-1]))
                --last;
            field.assign(first, last);
            total += field.size();
            if (cellEnd == lineEnd)
                break;
            cell = cellEnd + 1;
        }
        at = lineEnd == end ? end : lineEnd + 1;
    }
    return total;
}

void BM_TableBuildRelease(benchmark::State& state)
{
    using Framework::Support::ITable;
    auto builder = std::make_unique<Framework::Support::Table::Builder>();
    const std::string text = GeneratedTable();
    BytesReader reader(text);
    Framework::Support::TableDescription description;
    description.strName = "Bench";
    description.pReader = &reader;
    builder->Release(builder->Build(description)); // grows the pools
    std::string field;
    Clock::duration tableTime{}, plainTime{};
    for (auto _ : state) {
        reader.Rewind();
        const auto start = Clock::now();
        ITable* table = builder->Build(description);
        benchmark::DoNotOptimize(table->RowCount());
        builder->Release(table);
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(PlainSplit(text, field));
        plainTime += Clock::now() - middle;
        tableTime += middle - start;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double tableMs = std::chrono::duration<double, std::milli>(tableTime).count() / iterations;
    const double plainMs = std::chrono::duration<double, std::milli>(plainTime).count() / iterations;
    state.counters["table_ms"] = tableMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["table/plain"] = plainMs > 0 ? tableMs / plainMs : 0;
}
BENCHMARK(BM_TableBuildRelease)->Unit(benchmark::kMillisecond);

} // namespace
