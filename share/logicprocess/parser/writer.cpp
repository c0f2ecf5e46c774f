// The saves of the character record.

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "framework/filelog/ifilelog.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/iquest.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/istore.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicprocess/parser/iconverter.h"
#include "share/logicprocess/parser/part.h"

namespace Framework::Parser {

namespace {

using Framework::Article::IItem;
using Framework::Article::IQuest;
using Framework::Article::ISkill;

// The writer of one part: the section service opens a writer over the part's block (and gets it
// back when this goes), which says the block can be written; the fields and the items' wire forms
// go straight into the block's bytes, inside the block.
class PartWriter {
public:
    explicit PartWriter(const Framework::SectionBlock* block)
    {
        if (Framework::ISection* sections = Framework::ISection::ms_pInstance)
            m_pWriter = sections->OpenWriter(block);
        if (m_pWriter != nullptr) {
            m_pData = block->pData;
            m_dwSize = block->dwSize;
        }
    }
    ~PartWriter()
    {
        if (m_pWriter != nullptr && Framework::ISection::ms_pInstance != nullptr)
            Framework::ISection::ms_pInstance->CloseWriter(m_pWriter);
    }
    PartWriter(const PartWriter&) = delete;
    PartWriter& operator=(const PartWriter&) = delete;

    bool IsOpen() const { return m_pWriter != nullptr; }
    // Writes the field at the position; false, and nothing written, when it does not fit.
    template <Order order = Order::Big, typename Field>
    bool Write(Field field)
    {
        if (m_dwSize - m_dwAt < sizeof(Field))
            return false;
        PutField<order>(m_pData + m_dwAt, field);
        m_dwAt += sizeof(Field);
        return true;
    }
    // Writes the item's wire form at the position after skip bytes, as the converter writes it;
    // its length, or 0 when it does not fit.
    std::uint32_t WriteItem(std::uint32_t skip, const IItem& item)
    {
        const std::uint32_t at = m_dwAt + skip;
        if (at > m_dwSize)
            return 0;
        return WriteWire(m_pData + at, m_dwSize - at, *item.GetRecord());
    }
    // Moves past the count bytes written by other means.
    void Skip(std::uint32_t count) { m_dwAt += count; }
    // The bytes written.
    std::uint32_t At() const { return m_dwAt; }
    // Back to the first byte.
    void Rewind() { m_dwAt = 0; }

private:
    // The block's bytes, held here rather than read through the block at each field, since
    // every byte written could otherwise be the block's own.
    std::uint8_t* m_pData = nullptr;
    std::uint32_t m_dwSize = 0;
    Framework::ISection::IWriter* m_pWriter = nullptr;
    std::uint32_t m_dwAt = 0;
};

std::uint32_t Fail(const std::string& text)
{
    Say(text);
    return 0;
}

struct SaveTexts {
    const char* save;    // the name the messages give the save
    const char* writeFail;  // its format: the save's name and the field's
    const char* warning; // the size warning, with the TotalSize
    std::uint32_t most;  // the size above which the warning is written
};

const char* const kIsFail = "%s : pWriter->WRITE( %s ) is FAIL\n";

const SaveTexts kSuitSave{"OnSendSuit", kIsFail, "Suit::Save wTotalSize(%d) > 1000\n", 1000};
const SaveTexts kStoreSave{"OnSaveStore", kIsFail, "Store::Save wTotalSize(%d) > 1000\n", 1000};
const SaveTexts kSkillSave{"OnSendSkill", kIsFail, "Skill::Save wTotalSize(%d) > 303\n", 303};
const SaveTexts kSlotSave{"OnSendSkillSlot", kIsFail, "SkillSlot::Save wTotalSize(%d) > 111\n", 111};
const SaveTexts kDoingSave{"OnSendQuestDoing", kIsFail, "QuestDoing::Save wTotalSize(%d) > 204\n", 204};
const SaveTexts kDoneSave{"OnSendQuestDone", "%s : pWriter->WRITE( %s ) FAIL\n",
                          "QuestDone::Save wTotalSize(%d) > 1000\n", 1000};

// Says which field failed; false.
[[gnu::cold, gnu::noinline]] bool WriteFailed(const SaveTexts& texts, const char* name)
{
    Say(Util::Format(texts.writeFail, texts.save, name));
    return false;
}

// Writes the field or says which one failed.
template <Order order = Order::Big, typename Field>
bool Put(PartWriter& writer, const SaveTexts& texts, const char* name, Field field)
{
    return writer.Write<order>(field) || WriteFailed(texts, name);
}

// Writes a part: a TotalSize of 0 (and, for a counted part, a count of 0), then body (writer,
// count), which writes the entries, counts them and answers false when it fails; then the
// TotalSize (and the count) again, for real. The TotalSize, or 0.
template <bool counted, typename Count, typename Body>
std::uint32_t SavePart(const Framework::SectionBlock* block, const SaveTexts& texts, Body body)
{
    PartWriter writer(block);
    if (!writer.IsOpen())
        return Fail(Util::Format("%s : pWriter is NULL\n", texts.save));
    Count count = 0;
    if (!Put(writer, texts, "wTotalSize", std::uint16_t{0}) || (counted && !Put(writer, texts, "count", count)) ||
        !body(writer, count))
        return 0;
    const std::uint32_t total = writer.At();
    if (total > 0xFFFF)
        return Fail(Util::Format("%s : wTotalSize %u above 65535\n", texts.save, total));
    if (total > texts.most && Framework::IFileLog::ms_pInstance != nullptr)
        Framework::IFileLog::ms_pInstance->Write(Util::Format(texts.warning, total).c_str());
    writer.Rewind();
    Put(writer, texts, "wTotalSize", static_cast<std::uint16_t>(total));
    if (counted)
        Put(writer, texts, "count", count);
    return total;
}

// The count grows by one; false, with a line, past the largest the count field holds.
template <typename Count>
bool CountOne(Count& count, const SaveTexts& texts)
{
    if (count == static_cast<Count>(~Count{0})) {
        Say(Util::Format("%s : more entries than the count holds\n", texts.save));
        return false;
    }
    ++count;
    return true;
}

// Writes one item entry: its size, its place, the price when given, the item's wire form.
bool PutItem(PartWriter& writer, const SaveTexts& texts, std::uint8_t place, const IItem* item, const std::uint32_t* price)
{
    const std::uint32_t header = price != nullptr ? 6 : 2;
    const std::uint32_t length = writer.WriteItem(header, *item);
    if (length == 0) {
        Say(Util::Format("%s : Convert return size is 0\n", texts.save));
        return false;
    }
    if (!Put(writer, texts, "byItemSize", static_cast<std::uint8_t>(length + header)) ||
        !Put(writer, texts, "byPosition", place) || (price != nullptr && !Put(writer, texts, "dwPrice", *price)))
        return false;
    writer.Skip(length);
    return true;
}

// The article of the interface, or null after the save's line.
template <typename Manager>
Manager* Need(Framework::ICreature* creature, const SaveTexts& texts, const char* name)
{
    Manager* article = creature != nullptr ? creature->GetArticleOf<Manager>() : nullptr;
    if (article == nullptr)
        Say(Util::Format("%s : %s is NULL\n", texts.save, name));
    return article;
}

} // namespace

namespace Writer {

std::uint32_t Info(const Framework::SectionBlock* block, const Framework::Creature::InfoRecord& record)
{
    PartWriter writer(block);
    if (!writer.IsOpen())
        return Fail("OnSendInfo : pWriter is NULL\n");
    const auto put = [&writer](const char* name, const auto& field) {
        return writer.Write(field) || Fail(Util::Format("OnSendInfo : pWriter->WRITE( %s ) is FAIL\n", name)) != 0;
    };
    if (!put("TotalSize", kInfoSize) || !VisitInfo(record, put))
        return 0;
    return kInfoSize;
}

std::uint32_t Suit(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    auto* suit = Need<IItem::ISuit>(creature, kSuitSave, "pSuit");
    if (suit == nullptr)
        return 0;
    const IItem* held = Framework::Article::Item::HeldItem(creature->GetArticleOf<IItem::ICursor>());
    return SavePart<false, std::uint8_t>(block, kSuitSave, [&](PartWriter& writer, std::uint8_t&) {
        if (held != nullptr && !PutItem(writer, kSuitSave, kCursorPlace, held, nullptr))
            return false;
        IItem::IList::Held worn[IItem::ISuit::Place::MAX];
        const std::uint32_t wornCount = suit->CopyItems(worn, static_cast<std::uint32_t>(std::size(worn)));
        for (std::uint32_t i = 0; i < wornCount; ++i) {
            if (!PutItem(writer, kSuitSave, worn[i].byPlace, worn[i].pItem, nullptr))
                return false;
        }
        return true;
    });
}

std::uint32_t Store(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    auto* store = Need<IItem::IStore>(creature, kStoreSave, "pIStore");
    if (store == nullptr)
        return 0;
    return SavePart<false, std::uint8_t>(block, kStoreSave, [&](PartWriter& writer, std::uint8_t&) {
        static_assert(IItem::IStore::kPages == 1, "one page: the places pack as the bag's first page");
        IItem::IPackage::Anchored items[IItem::IStore::kWidth * IItem::IStore::kHeight];
        const std::uint32_t held = store->CopyItems(items, static_cast<std::uint32_t>(std::size(items)));
        for (std::uint32_t i = 0; i < held; ++i) {
            const auto price = static_cast<std::uint32_t>(items[i].pItem->GetPrice());
            if (!PutItem(writer, kStoreSave, Pack(items[i].stPlace, kBagPageCells), items[i].pItem, &price))
                return false;
        }
        return true;
    });
}

std::uint32_t Skill(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    auto* skills = Need<ISkill::IManager>(creature, kSkillSave, "pManager");
    ISkill::ITree* tree = skills != nullptr ? skills->GetTree() : nullptr;
    if (tree == nullptr)
        return skills != nullptr ? Fail("OnSendSkill : pTree is NULL\n") : 0;
    return SavePart<true, std::uint8_t>(block, kSkillSave, [&](PartWriter& writer, std::uint8_t& count) {
        // One more than the count holds, so that a tree too large for it fails as it counts.
        ISkill* learned[256];
        const std::uint32_t held = tree->CopyTo(learned, static_cast<std::uint32_t>(std::size(learned)));
        for (std::uint32_t i = 0; i < held; ++i) {
            const std::uint16_t word = learned[i]->GetMemento()->GetWord();
            if (!CountOne(count, kSkillSave) || !Put<Order::Little>(writer, kSkillSave, "index", ISkill::IndexOf(word)) ||
                !Put(writer, kSkillSave, "level", ISkill::LevelOf(word)))
                return false;
        }
        return true;
    });
}

std::uint32_t SkillSlot(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    auto* skills = Need<ISkill::IManager>(creature, kSlotSave, "pManager");
    ISkill::IQuickSlot* slots = skills != nullptr ? skills->GetQuickSlot() : nullptr;
    if (slots == nullptr)
        return skills != nullptr ? Fail("OnSendSkillSlot : pQuickSlot is NULL\n") : 0;
    return SavePart<true, std::uint8_t>(block, kSlotSave, [&](PartWriter& writer, std::uint8_t& count) {
        ISkill::IQuickSlot::Filled filled[ISkill::IQuickSlot::kBars * ISkill::IQuickSlot::kSlots];
        const std::uint32_t held = slots->CopyTo(filled, static_cast<std::uint32_t>(std::size(filled)));
        for (std::uint32_t i = 0; i < held; ++i) {
            const ISkill::IQuickSlot::Place& at = filled[i].stPlace;
            const auto place = static_cast<std::uint8_t>(at.byBar * ISkill::IQuickSlot::kSlots + at.bySlot);
            if (!CountOne(count, kSlotSave) || !Put(writer, kSlotSave, "position", place) ||
                !Put<Order::Little>(writer, kSlotSave, "wIndex", filled[i].pSkill->GetIndex()))
                return false;
        }
        return true;
    });
}

std::uint32_t QuestDoing(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    auto* quests = Need<IQuest::IManager>(creature, kDoingSave, "pManager");
    IQuest::IBook* book = quests != nullptr ? quests->GetBook() : nullptr;
    if (book == nullptr)
        return quests != nullptr ? Fail("OnSendQuestDoing : pBook is NULL\n") : 0;
    return SavePart<true, std::uint16_t>(block, kDoingSave, [&](PartWriter& writer, std::uint16_t& count) {
        for (IQuest* quest = book->First(); quest != nullptr; quest = book->Next()) {
            const IQuest::IMemento::QuestMementoRecord& record = *quest->GetMemento()->GetRecord();
            const auto count0 = static_cast<std::uint8_t>(record.byCounter[0] + (record.byState == 1 ? 128 : 0));
            if (!CountOne(count, kDoingSave) || !Put(writer, kDoingSave, "wQuestIndex", record.wQuest) ||
                !Put(writer, kDoingSave, "count0", count0) || !Put(writer, kDoingSave, "count1", record.byCounter[1]) ||
                !Put(writer, kDoingSave, "count2", record.byCounter[2]) ||
                !Put(writer, kDoingSave, "count3", record.byCounter[3]) ||
                !Put(writer, kDoingSave, "Time", std::uint32_t{0}))
                return false;
        }
        return true;
    });
}

std::uint32_t QuestDone(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    auto* quests = Need<IQuest::IManager>(creature, kDoneSave, "pManager");
    IQuest::IDiary* diary = quests != nullptr ? quests->GetDiary() : nullptr;
    if (diary == nullptr)
        return quests != nullptr ? Fail("OnSendQuestDone : pDiary is NULL\n") : 0;
    return SavePart<true, std::uint16_t>(block, kDoneSave, [&](PartWriter& writer, std::uint16_t& count) {
        std::vector<std::uint16_t> done(diary->Count());
        done.resize(diary->CopyTo(done.data(), static_cast<std::uint32_t>(done.size())));
        for (const std::uint16_t quest : done) {
            if (!CountOne(count, kDoneSave) || !Put(writer, kDoneSave, "wIndex", quest))
                return false;
        }
        return true;
    });
}

} // namespace Writer

} // namespace Framework::Parser
