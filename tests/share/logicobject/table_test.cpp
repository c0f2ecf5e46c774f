/*
 * Checks how separated text becomes a table of cells and what a reader gets back from it. A test
 * hands text or a byte reader to the builder, looks at the resulting table through its cells,
 * counts and typed getters, and returns it with Release. Released tables go back to a pool, so the
 * order of building, Release and Compact matters where tables are reused or held side by side.
 * Conversion and size faults do not stop a call; they appear as lines in debugOutput, which tests
 * clear before a step whose lines they count.
 */
#include "share/logicobject/support/itable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sheet.h"

namespace {

using Framework::Support::ITable;
using Framework::Support::TableDescription;

// Reports matches one of these file names together with a line number, so moving the reporting
// line in such a source changes the numbers expected below.
constexpr const char* kProvider = "support/table/provider.cpp";
constexpr const char* kBuilder = "support/table/builder.cpp";
constexpr const char* kHeader = "support/itable.h";

class TableReaderTest : public TableTest {
protected:
    // The caller owns the returned table until it passes it to builder->Release. Trimming is on
    // unless a test turns it off.
    ITable* Parse(const std::string& text, std::uint8_t trim = 1, const char* name = "T")
    {
        // The length goes in explicitly, so a zero byte inside the text reaches the parser instead
        // of cutting the text short here.
        return builder->BuildFromText(name, text.data(), static_cast<std::uint32_t>(text.size()), '\n', ',', trim);
    }
    // Only the name and the reader are set; the separators and the other fields keep the
    // description's defaults.
    ITable* Read(BytesReader& reader, const char* name = "T")
    {
        TableDescription description;
        description.strName = name;
        description.pReader = &reader;
        return builder->Build(description);
    }
};

TEST_F(TableReaderTest, CellsAreSplitByTheSeparatorsAndEmptyCellsAreAbsent)
{
    // An empty text still yields a table, and reading a cell it does not have gives an empty
    // string, not a null pointer.
    ITable* empty = Parse("");
    EXPECT_EQ(empty->RowCount(), 0u);
    EXPECT_EQ(empty->ColumnCount(), 0u);
    EXPECT_STREQ(empty->Cell(0, 0), "");
    builder->Release(empty);

    // The absent middle cell still uses up its index, so b stands in column 2 and the column count
    // is 3.
    ITable* table = Parse("a,,b\n");
    EXPECT_STREQ(table->Cell(0, 0), "a");
    EXPECT_STREQ(table->Cell(0, 1), "");
    EXPECT_TRUE(table->IsEmpty(0, 1));
    EXPECT_STREQ(table->Cell(0, 2), "b");
    EXPECT_EQ(table->ColumnCount(), 3u);
    EXPECT_EQ(table->RowCount(), 1u); // the final row separator adds no row
    EXPECT_STREQ(table->Cell(70000, 0), "");
    builder->Release(table);

    // Quotes have no meaning: a quoted separator still splits, the quotes stay.
    table = Parse("\"x,y\",z");
    EXPECT_STREQ(table->Cell(0, 0), "\"x");
    EXPECT_STREQ(table->Cell(0, 1), "y\"");
    EXPECT_STREQ(table->Cell(0, 2), "z");
    builder->Release(table);
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(TableReaderTest, TrimmingRemovesBlanksAndAKeptCarriageReturnStaysWithout)
{
    ITable* trimmed = Parse("x\r\ny\r\n", 1);
    EXPECT_STREQ(trimmed->Cell(0, 0), "x");
    EXPECT_STREQ(trimmed->Cell(1, 0), "y");
    builder->Release(trimmed);

    ITable* kept = Parse("x\r\ny\r\n", 0);
    // With trimming off, only the newline splits rows, so the carriage return before it is left as
    // the cell's last character.
    EXPECT_STREQ(kept->Cell(0, 0), "x\r");
    EXPECT_STREQ(kept->Cell(1, 0), "y\r");
    EXPECT_EQ(kept->RowCount(), 2u);
    builder->Release(kept);

    // A row of blanks stores nothing, the next row keeps its own index, and the counts run up to
    // the last stored cell.
    ITable* blanks = Parse(" \t, ,\n a b ,c\n , \n", 1);
    EXPECT_TRUE(blanks->IsEmpty(0, 0));
    // Trimming works on the ends only; the blank between a and b is part of the text.
    EXPECT_STREQ(blanks->Cell(1, 0), "a b");
    EXPECT_STREQ(blanks->Cell(1, 1), "c");
    EXPECT_EQ(blanks->RowCount(), 2u);
    // Row 0 has three fields, but they are blank; the rightmost stored cell is c in column 1,
    // which gives 2.
    EXPECT_EQ(blanks->ColumnCount(), 2u);
    builder->Release(blanks);
}

TEST_F(TableReaderTest, ANulEndsTheTableAfterItsCell)
{
    // The length 9 is needed because a string built from the bare literal would end at the zero
    // byte.
    const std::string text("a,b\0c,d\ne", 9);
    ITable* table = Parse(text);
    EXPECT_STREQ(table->Cell(0, 0), "a");
    EXPECT_STREQ(table->Cell(0, 1), "b");
    // The c after the zero byte is neither joined to b nor stored as a further cell.
    EXPECT_TRUE(table->IsEmpty(0, 2));
    EXPECT_EQ(table->RowCount(), 1u);
    EXPECT_EQ(table->ColumnCount(), 2u);
    builder->Release(table);
}

TEST_F(TableReaderTest, ALongCellKeepsItsFirst255CharactersAndReportsEveryDroppedOne)
{
    std::string cell;
    for (int i = 0; i < 300; ++i)
        cell += static_cast<char>('a' + i % 26);
    ITable* table = Parse("x," + cell + "\n", 1, "Long");
    EXPECT_EQ(std::string(table->Cell(0, 1)), cell.substr(0, 255));
    // 300 characters less the 255 kept leaves 45 dropped. Each gives one message and one report
    // line, hence 90 lines in total.
    EXPECT_EQ(Lines("Long - TableError : TooLongLength\r\n"), 45);
    EXPECT_EQ(Reports(kProvider, 83), 45);
    EXPECT_EQ(debugOutput.size(), 90u);
    // The pairs alternate: message, then the report line.
    EXPECT_EQ(debugOutput[0], "Long - TableError : TooLongLength\r\n");
    builder->Release(table);
}

TEST_F(TableReaderTest, ANameOf256CharactersLeavesTheNameEmpty)
{
    // Unlike a long cell, a long name is not shortened: 255 characters are kept whole and one more
    // leaves nothing.
    const std::string longName(256, 'n');
    ITable* table = Parse("a", 1, longName.c_str());
    EXPECT_STREQ(table->Name(), "");
    builder->Release(table);
    const std::string name(255, 'n');
    table = Parse("a", 1, name.c_str());
    EXPECT_EQ(std::string(table->Name()), name);
    builder->Release(table);
}

TEST_F(TableReaderTest, NumericGettersConvertAsFarAsTheTextGoesAndReportTheRest)
{
    // Columns count from 0, so 12a is column 1, the empty cell column 2, 7 column 6, x column 8
    // and .5 column 9.
    ITable* table = Parse("-12,12a,,1.5,1.2.3,-0.5,7,0,x,.5", 1, "Num");
    struct Case {
        int column;
        std::int32_t integer;
        int intReports;  // line 207
        int emptyReports; // line 186
    };
    // 12a yields its leading 12 and x yields 0, both with a conversion report. The empty cell also
    // yields 0, but through the other report.
    const Case ints[] = {{0, -12, 0, 0}, {1, 12, 1, 0}, {2, 0, 0, 1}, {6, 7, 0, 0}, {8, 0, 1, 0}};
    for (const Case& c : ints) {
        SCOPED_TRACE(c.column);
        debugOutput.clear();
        EXPECT_EQ(table->GetInt(0, c.column), c.integer);
        EXPECT_EQ(Reports(kHeader, 207), c.intReports);
        EXPECT_EQ(Reports(kHeader, 186), c.emptyReports);
    }
    debugOutput.clear();
    table->GetInt(0, 1);
    EXPECT_EQ(debugOutput[0], "Num Cell( 0, 1) Can't convert to INT from 12a\n");
    debugOutput.clear();
    table->GetInt(0, 2);
    EXPECT_EQ(debugOutput[0], "Num : Cell(0, 2) is NULL\n");

    struct FloatCase {
        int column;
        float value;
        int characterReports; // line 248
    };
    // 1.2.3 converts up to its second point. The text .5 gives the right value and is reported all
    // the same, while a leading minus is accepted silently.
    const FloatCase floats[] = {{3, 1.5f, 0}, {4, 1.2f, 1}, {5, -0.5f, 0}, {9, 0.5f, 1}};
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.column);
        debugOutput.clear();
        EXPECT_FLOAT_EQ(table->GetFloat(0, c.column), c.value);
        EXPECT_EQ(Reports(kHeader, 248), c.characterReports);
    }
    debugOutput.clear();
    table->GetFloat(0, 4);
    EXPECT_EQ(debugOutput[0], "Num : Cell( 0, 4) Can't convert to FLOAT from 1.2.3\n");
    debugOutput.clear();
    EXPECT_EQ(table->GetFloat(0, 2), 0.0f);
    // Comparing with the vector's own last line fixes the count at two and the first text, and
    // leaves the second line to the Reports check below. This message has no colon after the name,
    // unlike the integer getter's.
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"Num Cell(0, 2) is NULL\n", debugOutput.back()}));
    EXPECT_EQ(Reports(kHeader, 219), 1);

    debugOutput.clear();
    EXPECT_TRUE(table->GetBool(0, 6));
    EXPECT_FALSE(table->GetBool(0, 7));
    EXPECT_TRUE(debugOutput.empty());
    EXPECT_FALSE(table->GetBool(0, 2));
    // An empty cell read as a bool is reported from the same header line as one read as an
    // integer.
    EXPECT_EQ(Reports(kHeader, 186), 1);
    builder->Release(table);
}

TEST_F(TableReaderTest, GetStringCopiesATextThatFitsAndEmptiesTheFieldOtherwise)
{
    ITable* table = Parse("abcd,abcde");
    // Room for four characters and the terminating zero: abcd fits exactly, abcde would need a
    // sixth byte. The z filling shows that the old content is replaced in both cases.
    char field[5] = "zzzz";
    table->GetString(0, 0, field);
    EXPECT_STREQ(field, "abcd");
    EXPECT_TRUE(debugOutput.empty());
    table->GetString(0, 1, field);
    EXPECT_STREQ(field, "");
    EXPECT_EQ(Reports(kHeader, 99), 1);
    builder->Release(table);
}

TEST_F(TableReaderTest, AReusedTableHoldsOnlyItsNewCells)
{
    // Two rows of three cells, so that a leftover would show up in the smaller table that follows.
    ITable* first = Parse("a,b,c\nd,e,f\n");
    builder->Release(first);
    ITable* second = Parse("x\n");
    EXPECT_EQ(second, first); // the pool hands the same table out again
    EXPECT_STREQ(second->Cell(0, 0), "x");
    EXPECT_TRUE(second->IsEmpty(0, 1));
    EXPECT_TRUE(second->IsEmpty(1, 0));
    EXPECT_EQ(second->RowCount(), 1u);
    EXPECT_EQ(second->ColumnCount(), 1u);
    // Tables held side by side are independent.
    ITable* third = Parse("y,z\n");
    EXPECT_NE(third, second);
    EXPECT_STREQ(second->Cell(0, 0), "x");
    EXPECT_STREQ(third->Cell(0, 1), "z");
    builder->Release(second);
    builder->Compact(); // a table is still in use: the table pool stays
    EXPECT_STREQ(third->Cell(0, 0), "y");
    builder->Release(third);
    // No table is in use now, so this call may go further than the one above; the builder must
    // still be able to make a table afterwards.
    builder->Compact();
    ITable* fourth = Parse("w\n");
    EXPECT_STREQ(fourth->Cell(0, 0), "w");
    builder->Release(fourth);
}

TEST_F(TableReaderTest, AStreamIsReadUpToTheBufferAndAFullBufferIsReported)
{
    // Cells of 200 blanks keep the column index below the key's limit; the last byte of the
    // buffer is a cell of its own.
    const std::uint32_t size = ITable::IBuilder::kBufferSize;
    std::string bytes;
    bytes.reserve(size + 2);
    while (bytes.size() + 201 < size)
        bytes += std::string(200, ' ') + ',';
    // Fewer than 202 bytes are left after the loop, so this adds 0 to 200 separators and leaves
    // exactly one byte for the z.
    bytes += std::string(size - 1 - bytes.size(), ',');
    bytes += 'z';
    ASSERT_EQ(bytes.size(), size);
    const auto lastColumn = static_cast<std::uint32_t>(std::count(bytes.begin(), bytes.end(), ','));

    for (const char* tail : {"", "y"}) {
        SCOPED_TRACE(tail);
        debugOutput.clear();
        BytesReader reader(bytes + tail);
        ITable* table = Read(reader);
        // A stream that ends exactly at the buffer's end is reported just like one that goes on.
        EXPECT_EQ(Reports(kBuilder, 49), 1);
        EXPECT_EQ(table->ColumnCount(), lastColumn + 1) << "the last byte is parsed, nothing after it";
        EXPECT_STREQ(table->Cell(0, table->ColumnCount() - 1), "z");
        builder->Release(table);
    }

    debugOutput.clear();
    // One byte less than the buffer is the longest stream that gives no report.
    BytesReader shorter(bytes.substr(1));
    builder->Release(Read(shorter));
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(TableReaderTest, ANullStreamGivesAnEmptyTable)
{
    ITable* table = builder->BuildFromStream("none", nullptr, '\n', ',', 1);
    EXPECT_EQ(table->RowCount(), 0u);
    EXPECT_STREQ(table->Name(), "none");
    builder->Release(table);
}

TEST_F(TableReaderTest, ACellBeyondTheKeyRangeIsReportedAndDropped)
{
    // Row 65536 would share the key of row 0, column 1.
    ITable* table = Parse("a\n" + std::string(65535, '\n') + "q\n");
    // The first newline ends row 0 and the next 65535 end rows 1 to 65535, which puts q in row
    // 65536.
    EXPECT_EQ(Reports(kProvider, 199), 1);
    EXPECT_TRUE(table->IsEmpty(0, 1));
    EXPECT_EQ(table->RowCount(), 1u);
    builder->Release(table);
}

TEST_F(TableReaderTest, AnyCharacterCanSeparate)
{
    // A loader splits one cell into a table of its own with blanks between the values.
    ITable* table = builder->BuildFromText("cell", "1 2 3;4 5", 9, ';', ' ', 1);
    // The blank splits cells even with trimming on, and the wider first row sets the column count.
    EXPECT_EQ(table->RowCount(), 2u);
    EXPECT_EQ(table->ColumnCount(), 3u);
    EXPECT_EQ(table->GetInt(1, 1), 5);
    builder->Release(table);
}

TEST_F(TableReaderTest, DataRowsSkipTheTitleRowAndRowsWithoutAKey)
{
    BytesReader reader(SheetWriter().Row({"Key", "Value"}).Row({"1", "a"}).Row({"", "b"}).Row({"3", "c"}).Text());
    std::vector<std::uint32_t> rows;
    {
        Framework::Support::BuiltTable table("Rows", &reader);
        ASSERT_TRUE(table);
        // The callback gets the row's index in the table, not a running number: title row 0 and
        // keyless row 2 are left out, so 1 and 3 arrive.
        Framework::Support::ForEachDataRow(*table, [&](std::uint32_t row) { rows.push_back(row); });
    }
    EXPECT_EQ(rows, (std::vector<std::uint32_t>{1, 3}));
    // A built table goes back to the builder when its scope ends.
    ITable* next = Parse("x");
    EXPECT_STREQ(next->Cell(0, 0), "x");
    builder->Release(next);
}

} // namespace
