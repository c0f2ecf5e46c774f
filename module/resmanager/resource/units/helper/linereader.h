#pragma once
// A cursor over the lines of a text data object.

#include <cstdint>
#include <string>

namespace Framework::DriverKernel::Data {
class Text2;
}

namespace Framework::ResManager::Resource::Units::Helper {

class LineReader {
public:
    // At the first line of the text, which the caller keeps alive; a null text has no lines.
    explicit LineReader(const Framework::DriverKernel::Data::Text2* text) : m_pText(text) {}

    // Whether every line has been read.
    bool IsEnd() const;
    // A copy of the current line, and the cursor moves to the next; "" (and no move) at the end.
    std::string GetLine();
    // One line back, never before the first.
    void Back();

private:
    std::int32_t LineCount() const;

    std::int32_t m_nPosition = 0;
    const Framework::DriverKernel::Data::Text2* m_pText;
};

} // namespace Framework::ResManager::Resource::Units::Helper
