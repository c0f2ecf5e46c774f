/*
 * Loads the action and quest lists into arrays of their own and passes the skill list on to the
 * skill container.
 */
#include "share/logicprocess/loader/filelist/filelists.h"

#include "framework/common/check.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/support/itable.h"

namespace Framework::Loader::FileList {

void Action::Load(Framework::IStorage::IReader* reader)
{
    // Emptied before the table is built, so a failed build leaves an empty list, not the old
    // names.
    m_Names.SetSize(0);
    const Framework::Support::BuiltTable table("Action_FileList", reader);
    if (!table)
        return;
    const std::uint32_t rows = table->RowCount();
    for (std::uint32_t row = 0; row < rows; ++row) {
        if (table->IsEmpty(row, 0))
            continue;
        const std::uint32_t count = m_Names.GetCount();
        // Tested before the write: with 512 names held, the next one ends the load and the earlier
        // names stay.
        if (count == m_Names.Capacity()) {
            REPORT_CHECK();
            return;
        }
        m_Names[count] = table->Cell(row, 0);
        m_Names.SetSize(count + 1);
    }
}

const char* Action::GetEntry(std::uint32_t index) const
{
    return index < m_Names.GetCount() ? m_Names[index].c_str() : nullptr;
}

void Skill::Load(Framework::IStorage::IReader* reader)
{
    auto* skills = Framework::Article::ISkill::IFlyweight::IContainer::ms_pInstance;
    if (skills == nullptr) {
        REPORT_CHECK();
        return;
    }
    skills->LoadFileList(reader);
}

void Quest::Load(Framework::IStorage::IReader* reader)
{
    // As for the actions, a failed build leaves the list empty.
    m_Files.SetSize(0);
    const Framework::Support::BuiltTable table("Quest_FileList", reader);
    if (!table)
        return;
    // At most 511 entries can arise, which fit the 512 places, so no capacity test is needed.
    for (std::uint32_t row = 1; row <= kRows; ++row) {
        if (table->IsEmpty(row, 1))
            continue;
        const std::uint32_t count = m_Files.GetCount();
        // The cast keeps the low 16 bits: 65537 would become 1.
        m_Files[count].wNumber = static_cast<std::uint16_t>(table->GetInt(row, 0));
        m_Files[count].strName = table->Cell(row, 1);
        m_Files.SetSize(count + 1);
    }
}

const Quest::File* Quest::GetEntry(std::uint32_t index) const
{
    return index < m_Files.GetCount() ? &m_Files[index] : nullptr;
}

} // namespace Framework::Loader::FileList
