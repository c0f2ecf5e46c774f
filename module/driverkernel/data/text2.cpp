/*
 * Splits a buffer into lines through TextReader and joins them again with CR LF, so saving can
 * change a file's line ends or add a last one.
 */
#include "module/driverkernel/data/text2.h"

namespace Framework::DriverKernel::Data {

void Text2::Load(Buffer& buffer)
{
    BeginLoad(buffer);
    TextReader reader(buffer);
    std::string line;
    while (!reader.IsEnd()) {
        reader.ReadLine(line);
        m_lines.push_back(line);
    }
}

bool Text2::Save(Buffer& buffer) const
{
    for (const std::string& line : m_lines) {
        buffer.Write(line.data(), static_cast<std::uint32_t>(line.size()));
        buffer.Write("\r\n", 2);
    }
    return true;
}

} // namespace Framework::DriverKernel::Data
