#pragma once
// A text file as lines: the reader and writer of every line-based file (property, option and
// text files).

#include <string>
#include <vector>

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class Text2 final : public SizedData {
public:
    DataTypeId GetType() const override { return DataTypeId::Text2; }
    // Reads the lines: LF, CR LF and a lone CR end a line and are not kept; a last line without
    // an end is kept; an end at the very end of the file adds no empty line.
    void Load(Buffer& buffer) override;
    // Writes every line followed by CR LF.
    bool Save(Buffer& buffer) const override;

    // Appends a line (a text without line end).
    void AddLine(const std::string& line) { m_lines.push_back(line); }
    const std::vector<std::string>& GetLines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

} // namespace Framework::DriverKernel::Data
