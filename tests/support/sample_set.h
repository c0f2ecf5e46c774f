#pragma once
// The sample data set as the road tests look into it: the packed set's files with a lookup by
// name, and a text file of the set split into lines, cells and words, or read through the
// program's text reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/text2.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/system/util/util.h"
#include "sampledata.h"

namespace SampleText {

// The lines of a text file, without their line ends.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    Util::Split(text, lines, "\n");
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

// The comma-separated cells of a line.
inline std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    Util::Split(line, cells, ",");
    return cells;
}

// The white-space separated words of a line.
inline std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    Util::TokenizeLine(line, words);
    return words;
}

// The bytes read through the text reader; a read that fails is a test failure.
inline std::unique_ptr<Framework::DriverKernel::IData> TextOf(const std::string& bytes)
{
    auto text = std::make_unique<Framework::DriverKernel::Data::Text2>();
    Framework::DriverKernel::Data::Buffer buffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    text->Load(buffer);
    EXPECT_FALSE(buffer.IsFailed());
    return text;
}

// The bytes read through the text reader and loaded into the unit; whether the unit took them.
template <typename Unit>
bool LoadUnit(const std::string& bytes, Unit& unit)
{
    std::unique_ptr<Framework::DriverKernel::IData> text = TextOf(bytes);
    return unit.Load(text);
}

} // namespace SampleText

// The packed set for the fixture that holds it (as a second base beside the test's own).
struct SampleSet {
    // The packed set for the default ports, built once a process: building it takes longer than
    // most tests that read it, and the same arguments give the same bytes.
    static const SampleData::Files& Packed()
    {
        static const SampleData::Files packed = SampleData::Build({}, SampleData::Layout::Packed);
        return packed;
    }

    const SampleData::Files& files = Packed();

    // Whether the set holds the file of the name.
    bool Has(const std::string& name) const { return files.count(name) != 0; }
    // The file of the name read through the text reader and loaded into the unit; whether the
    // unit took it.
    template <typename Unit>
    bool LoadFile(const std::string& name, Unit& unit) const
    {
        SCOPED_TRACE(name);
        return SampleText::LoadUnit(files.at(name), unit);
    }
};
