/*
 * Steps a line index through a borrowed text.
 */
#include "module/resmanager/resource/units/helper/linereader.h"

#include "module/driverkernel/data/text2.h"

namespace Framework::ResManager::Resource::Units::Helper {

std::int32_t LineReader::LineCount() const
{
    return m_pText != nullptr ? static_cast<std::int32_t>(m_pText->GetLines().size()) : 0;
}

bool LineReader::IsEnd() const { return m_nPosition == LineCount(); }

std::string LineReader::GetLine()
{
    if (m_nPosition >= LineCount())
        return std::string();
    // The index moves only here and in Back, so IsEnd can test for equality.
    return m_pText->GetLines()[static_cast<std::size_t>(m_nPosition++)];
}

void LineReader::Back()
{
    // After the last line this makes GetLine return that line again.
    if (m_nPosition > 0)
        --m_nPosition;
}

} // namespace Framework::ResManager::Resource::Units::Helper
