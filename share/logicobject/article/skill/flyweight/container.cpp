/*
 * Answers which weapon styles and classes a skill row admits, and collects the skill file names
 * from the list table into a sorted set. LoadFileList fills the set; FirstFile, NextFile and
 * CurrentFile then share one cursor over it, so a walk has to begin with FirstFile.
 */
#include "share/logicobject/article/skill/flyweight/container.h"

#include "framework/common/check.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/support/itable.h"

namespace Framework::Article::Skill::Flyweight {

namespace {

// The columns and rows of the skill file list that hold names.
constexpr std::uint32_t kFirstNameColumn = 3;
constexpr std::uint32_t kLastNameColumn = 24;
constexpr std::uint32_t kNameColumnStep = 3;
constexpr std::uint32_t kFirstNameRow = 2;
constexpr std::uint32_t kLastNameRow = 101;

} // namespace

bool Provider::AllowsStyle(const IStyle* style) const
{
    if (style == nullptr)
        return false;
    // Only the low byte takes part: a style code of 0x0105 is compared as 0x05.
    const auto code = static_cast<std::uint8_t>(style->GetStyle()->dwCode & 0xFF);
    for (std::uint32_t i = 0; i < m_Stock.vStyles.GetCount(); ++i) {
        if (m_Stock.vStyles[i] == code)
            return true;
    }
    return false;
}

bool Provider::AllowsClass(const Framework::ICreature* creature) const
{
    if (creature == nullptr || creature->GetCreatureKind() != Framework::CreatureKind::PC)
        return false;
    const IClass::IManager* article = creature->GetArticleOf<IClass::IManager>();
    if (article == nullptr)
        return false;
    // Class 3 tests bit 28 (0x10000000). From class 32 on ClassBit gives 0, so the answer is false
    // whatever the mask.
    return (m_Stock.dwClassMask & ClassBit(article->GetValue()->GetClass())) != 0;
}

const ISkill::IFlyweight::Element::Level* Provider::GetLevel(std::uint32_t level) const
{
    return level < m_Stock.vLevels.GetCount() ? &m_Stock.vLevels[level] : nullptr;
}

const ISkill::IFlyweight::Element::Combo* Provider::GetCombo(std::uint32_t step) const
{
    return step < kCombos ? &m_Stock.aCombos[step] : nullptr;
}

Container::~Container()
{
    Unregister();
    // The cursor points at a node of the set, so it is dropped before the nodes go.
    m_pFile = nullptr;
    m_Files.ClearAndRelease();
}

void Container::LoadFileList(Framework::IStorage::IReader* reader)
{
    const Framework::Support::BuiltTable table("SkillFile", reader);
    if (!table)
        return;
    // Eight columns of 100 rows give at most 800 names per list.
    for (std::uint32_t column = kFirstNameColumn; column <= kLastNameColumn; column += kNameColumnStep) {
        for (std::uint32_t row = kFirstNameRow; row <= kLastNameRow; ++row) {
            if (table->IsEmpty(row, column))
                continue;
            auto* name = new Framework::Common::String<256>;
            *name = table->Cell(row, column);
            // A non-null result means an equal name is held already and the set did not take the
            // new string, so it is deleted here. Otherwise the set owns it.
            if (m_Files.Insert(name) != nullptr) {
                delete name;
                Framework::Common::ReportCheck(__FILE__, kLineDuplicateFile);
            }
        }
    }
}

bool Container::FirstFile() { return (m_pFile = m_Files.First()) != nullptr; }

bool Container::NextFile()
{
    // Past the last name the cursor is null and stays null until FirstFile.
    if (m_pFile != nullptr)
        m_pFile = m_Files.Next(m_pFile);
    return m_pFile != nullptr;
}

const char* Container::CurrentFile() const
{
    if (m_pFile == nullptr) {
        Framework::Common::ReportCheck(__FILE__, kLineNoFile);
        return "";
    }
    return m_pFile->m_pData->c_str();
}

} // namespace Framework::Article::Skill::Flyweight
