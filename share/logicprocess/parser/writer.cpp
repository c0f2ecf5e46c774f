// The saves of the character record.

#include <cstdint>
#include <string>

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

// A section writer over a part's block, from the section service, given back when this goes.
class PartWriter {
public:
    explicit PartWriter(const Framework::SectionBlock* block)
    {
        if (Framework::ISection* sections = Framework::ISection::ms_pInstance)
            m_pWriter = sections->OpenWriter(block);
    }
    ~PartWriter()
    {
        if (m_pWriter != nullptr && Framework::ISection::ms_pInstance != nullptr)
            Framework::ISection::ms_pInstance->CloseWriter(m_pWriter);
    }
    PartWriter(const PartWriter&) = delete;
    PartWriter& operator=(const PartWriter&) = delete;

    bool IsOpen() const { return m_pWriter != nullptr; }
    template <Order order = Order::Big, typename Field>
    bool Write(Field field)
    {
        if (!WriteField<order>(m_pWriter, field))
            return false;
        m_dwAt += sizeof(Field);
        return true;
    }
    bool WriteBytes(const std::uint8_t* bytes, std::uint32_t count)
    {
        if (m_pWriter->Write(count, bytes) != count)
            return false;
        m_dwAt += count;
        return true;
    }
    // The bytes written.
    std::uint32_t At() const { return m_dwAt; }
    // Back to the first byte, which has been written.
    void Rewind() { m_pWriter->Seek(0, 0); }

private:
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

// Writes the field or says which one failed.
template <Order order = Order::Big, typename Field>
bool Put(PartWriter& writer, const SaveTexts& texts, const char* name, Field field)
{
    if (writer.Write<order>(field))
        return true;
    Say(Util::Format(texts.writeFail, texts.save, name));
    return false;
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
    Framework::ISection* sections = Framework::ISection::ms_pInstance;
    Framework::Parser::IConverter* converter = Framework::Parser::IConverter::ms_pInstance;
    std::uint8_t wire[64];
    Framework::SectionBlock block{sizeof(wire), wire};
    Framework::ISection::IWriter* itemWriter = converter != nullptr && sections != nullptr ? sections->OpenWriter(&block) : nullptr;
    const std::uint32_t length = itemWriter != nullptr ? converter->Write(itemWriter, *item->GetRecord()) : 0;
    if (itemWriter != nullptr)
        sections->CloseWriter(itemWriter);
    if (length == 0) {
        Say(Util::Format("%s : Convert return size is 0\n", texts.save));
        return false;
    }
    const auto size = static_cast<std::uint8_t>(length + (price != nullptr ? 6 : 2));
    if (!Put(writer, texts, "byItemSize", size) || !Put(writer, texts, "byPosition", place) ||
        (price != nullptr && !Put(writer, texts, "dwPrice", *price)))
        return false;
    if (writer.WriteBytes(wire, length))
        return true;
    Say(Util::Format(texts.writeFail, texts.save, "pItem"));
    return false;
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
        for (std::uint8_t place = 0; place < IItem::ISuit::Place::MAX; ++place) {
            const IItem* item = suit->GetItem(place);
            if (item != nullptr && !PutItem(writer, kSuitSave, place, item, nullptr))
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
        for (IItem* item = store->First(); item != nullptr; item = store->Next()) {
            IItem::IPackage::Place place;
            if (!store->FindItemPlace(item, place))
                continue;
            const std::uint8_t packed = Pack(place, kBagPageCells);
            const auto price = static_cast<std::uint32_t>(item->GetPrice());
            if (!PutItem(writer, kStoreSave, packed, item, &price))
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
        for (ISkill* skill = tree->First(); skill != nullptr; skill = tree->Next()) {
            if (!CountOne(count, kSkillSave) || !Put<Order::Little>(writer, kSkillSave, "index", skill->GetIndex()) ||
                !Put(writer, kSkillSave, "level", skill->GetLevel()))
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
        for (std::uint8_t bar = 0; bar < ISkill::IQuickSlot::kBars; ++bar) {
            for (std::uint8_t slot = 0; slot < ISkill::IQuickSlot::kSlots; ++slot) {
                const ISkill* skill = slots->Find({bar, slot});
                if (skill == nullptr)
                    continue;
                const auto place = static_cast<std::uint8_t>(bar * ISkill::IQuickSlot::kSlots + slot);
                if (!CountOne(count, kSlotSave) || !Put(writer, kSlotSave, "position", place) ||
                    !Put<Order::Little>(writer, kSlotSave, "wIndex", skill->GetIndex()))
                    return false;
            }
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
            const IQuest::IMemento::Record& record = *quest->GetMemento()->GetRecord();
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
        for (std::uint16_t quest = diary->First(); quest != 0; quest = diary->Next()) {
            if (!CountOne(count, kDoneSave) || !Put(writer, kDoneSave, "wIndex", quest))
                return false;
        }
        return true;
    });
}

} // namespace Writer

} // namespace Framework::Parser
