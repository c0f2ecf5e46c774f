/*
 * Keeps the non-empty lines of a text and lets a cursor walk them by index. The cursor looks the
 * lines up through its script at each call, so it can be built before Load has filled them.
 */
#include "module/resmanager/resource/units/script.h"

#include "module/driverkernel/data/text2.h"

namespace Framework::ResManager::Resource::Units {

std::int32_t Script::Cursor::LineCount() const { return static_cast<std::int32_t>(m_pScript->GetLines().size()); }

void Script::Cursor::Back()
{
    if (m_nPosition > 0)
        --m_nPosition;
}

void Script::Cursor::Next()
{
    // The line count itself is the end position, one past the last index.
    if (m_nPosition < LineCount())
        ++m_nPosition;
}

bool Script::Cursor::IsEnd() const { return m_nPosition >= LineCount(); }

std::string Script::Cursor::GetLine() const
{
    // Load drops empty lines, so an empty result here means the end.
    if (IsEnd())
        return std::string();
    return m_pScript->GetLines()[static_cast<std::size_t>(m_nPosition)];
}

Script::Script(std::string name) : IResource(std::move(name)), m_pCursor(std::make_unique<Cursor>(this)) {}

bool Script::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    if (!IsDataOf(data, Framework::DriverKernel::DataTypeId::Text2))
        return false;
    for (const std::string& line : static_cast<const Framework::DriverKernel::Data::Text2&>(*data).GetLines()) {
        if (!line.empty())
            m_Lines.push_back(line);
    }
    MarkLoaded(*data);
    data.reset();
    return true;
}

} // namespace Framework::ResManager::Resource::Units
