#pragma once
// Inside the character record parser: the section reader of one part, held to the part's
// TotalSize, and the operations of the part objects the provider forwards to.

#include <cstdint>
#include <string>

#include "framework/section/isection.h"
#include "share/logicobject/article/item/ipackage.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/icreature.h"
#include "share/logicprocess/parser/fields.h"

namespace Framework::Parser {

// Fields read one after another from a part's bytes, each whole inside an end. A walk over many
// entries copies the reader's fields into one of these, so that its position stays in a register
// while the bytes are read.
class FieldCursor {
public:
    FieldCursor(std::uint8_t* data, std::uint32_t at, std::uint32_t end) : m_pData(data), m_dwAt(at), m_dwEnd(end) {}

    // Reads a field inside the end; false, and no move, when it does not fit.
    template <Order order = Order::Big, typename Field>
    bool Read(Field& field)
    {
        if (Left() < sizeof(Field))
            return false;
        field = GetField<order, Field>(m_pData + m_dwAt);
        m_dwAt += sizeof(Field);
        return true;
    }
    // The position, counted from the part's first byte.
    std::uint32_t At() const { return m_dwAt; }
    // The bytes from the position to the end.
    std::uint32_t Left() const { return m_dwEnd - m_dwAt; }
    // The block of the count bytes from the position; they must lie inside the end.
    Framework::SectionBlock Slice(std::uint32_t count) const { return {count, m_pData + m_dwAt}; }
    // Moves to the position, which must lie inside the end (or at it).
    void MoveTo(std::uint32_t at) { m_dwAt = at; }

protected:
    void SetEnd(std::uint32_t end) { m_dwEnd = end; }

private:
    std::uint8_t* m_pData;
    std::uint32_t m_dwAt;
    std::uint32_t m_dwEnd;
};

// The reader of one part: the section service opens a reader over the part's block (and gets it
// back when this goes), which says the block can be read; the fields are then taken straight from
// the block's bytes, every read inside the block, and inside the TotalSize once a part whose
// entries run to it is held to it.
class PartReader : public FieldCursor {
public:
    explicit PartReader(const Framework::SectionBlock* block);
    ~PartReader();
    PartReader(const PartReader&) = delete;
    PartReader& operator=(const PartReader&) = delete;

    // False when the section service gave no reader (no service, or a block without data).
    bool IsOpen() const { return m_pReader != nullptr; }
    // Reads the TotalSize; false on a short read.
    bool ReadTotalSize();
    std::uint16_t TotalSize() const { return m_wTotal; }
    // Whether the TotalSize covers itself and lies inside the block.
    bool TotalFits() const;
    // Holds the reads after it to the TotalSize, which must fit.
    void HoldToTotal() { SetEnd(m_wTotal); }
    // The fields from the position on, to read apart from this reader.
    FieldCursor Fields() const { return *this; }

private:
    const Framework::SectionBlock* m_pBlock;
    Framework::ISection::IReader* m_pReader = nullptr;
    std::uint16_t m_wTotal = 0;
};

// Writes the text to the debug output.
void Say(const std::string& text);

// The Suit place of the cursor.
constexpr std::uint8_t kCursorPlace = 255;
// The cells of a page in a packed place: the bag's and the store's, the storage's.
constexpr std::uint8_t kBagPageCells = 50;
constexpr std::uint8_t kStoragePageCells = 100;

// A grid place packed into a byte: page × pageCells + y × 10 + x; and back.
inline std::uint8_t Pack(const Framework::Article::IItem::IPackage::Place& place, std::uint8_t pageCells)
{
    return static_cast<std::uint8_t>(place.byPage * pageCells + place.byY * 10 + place.byX);
}
inline Framework::Article::IItem::IPackage::Place Unpack(std::uint8_t packed, std::uint8_t pageCells)
{
    const std::uint8_t rest = packed % pageCells;
    return {static_cast<std::uint8_t>(packed / pageCells), static_cast<std::uint8_t>(rest % 10),
            static_cast<std::uint8_t>(rest / 10)};
}

// The fields of the Info part in their order, each with the name the messages give it: calls
// visit (name, field) for each until one answers false; false then.
template <typename Record, typename Visit>
bool VisitInfo(Record& r, Visit visit)
{
    return visit("ADV", r.ADV) && visit("PEERAGE", r.PEERAGE) && visit("EXP", r.EXP) && visit("MONEY", r.MONEY) &&
           visit("STORE MONEY", r.STORE_MONEY) && visit("STORAGE MONEY", r.STORAGE_MONEY) && visit("HP", r.HP) &&
           visit("MP", r.MP) && visit("STR_DEF", r.STR_DEF) && visit("DEX_DEF", r.DEX_DEF) &&
           visit("CON_DEF", r.CON_DEF) && visit("SPR_DEF", r.SPR_DEF) && visit("POS_X", r.POS_X) &&
           visit("POS_Y", r.POS_Y) && visit("RETURNPOS_X", r.RETURNPOS_X) && visit("RETURNPOS_Y", r.RETURNPOS_Y) &&
           visit("MAPINDEX", r.MAPINDEX) && visit("RETURN_MAPINDEX", r.RETURN_MAPINDEX) &&
           visit("STATPOINT", r.STATPOINT) && visit("SKILLPOINT", r.SKILLPOINT) && visit("LEVEL", r.LEVEL) &&
           visit("PCCLASS", r.PCCLASS) && visit("DIRECTION", r.DIRECTION) &&
           visit("RETURN_DIRECTION", r.RETURN_DIRECTION) && visit("SKILL_CLEAR_COUNT", r.SKILL_CLEAR_COUNT);
}

// The length of the Info part.
constexpr std::uint16_t kInfoSize = 64;

// The parts, in the order of the parser's operations.
enum class Part : std::uint8_t { Info, Suit, Bag, Store, Storage, Skill, SkillSlot, QuestDoing, QuestDone };

// The checking pass of a load alone: whether the load would take the part (for the finished quests,
// against the creature's diary). Nothing changes; the load's debug line names what fails. A
// creature without the part's article passes the checks that do not need it.
bool CheckPart(Part part, const Framework::SectionBlock* block, const Framework::ICreature* creature);

// The part objects: one load and one save for each part.
namespace Reader {
bool Info(const Framework::SectionBlock* block, Framework::Creature::InfoRecord& record);
bool Suit(const Framework::SectionBlock* block, Framework::ICreature* creature);
bool Bag(const Framework::SectionBlock* block, Framework::ICreature* creature);
bool Store(const Framework::SectionBlock* block, Framework::ICreature* creature);
bool Storage(const Framework::SectionBlock* block, Framework::ICreature* creature);
bool Skill(const Framework::SectionBlock* block, Framework::ICreature* creature);
bool SkillSlot(const Framework::SectionBlock* block, Framework::ICreature* creature);
bool QuestDoing(const Framework::SectionBlock* block, Framework::ICreature* creature);
bool QuestDone(const Framework::SectionBlock* block, Framework::ICreature* creature);
} // namespace Reader

namespace Writer {
std::uint32_t Info(const Framework::SectionBlock* block, const Framework::Creature::InfoRecord& record);
std::uint32_t Suit(const Framework::SectionBlock* block, Framework::ICreature* creature);
std::uint32_t Store(const Framework::SectionBlock* block, Framework::ICreature* creature);
std::uint32_t Skill(const Framework::SectionBlock* block, Framework::ICreature* creature);
std::uint32_t SkillSlot(const Framework::SectionBlock* block, Framework::ICreature* creature);
std::uint32_t QuestDoing(const Framework::SectionBlock* block, Framework::ICreature* creature);
std::uint32_t QuestDone(const Framework::SectionBlock* block, Framework::ICreature* creature);
} // namespace Writer

} // namespace Framework::Parser
