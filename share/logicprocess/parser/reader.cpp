// The loads of the character record: the item parts entry by entry; the others checked whole, then
// applied.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>

#include "framework/console/iconsole.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/iquest.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicobject/article/item/istore.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicprocess/parser/iconverter.h"
#include "share/logicprocess/parser/part.h"

namespace Framework::Parser {

// The cursor begins with an end of 0 and gets the block's real size only once a reader has been
// opened. The loads therefore ask IsOpen before their first read.
PartReader::PartReader(const Framework::SectionBlock* block)
    : FieldCursor(block != nullptr ? block->pData : nullptr, 0, 0), m_pBlock(block)
{
    if (Framework::ISection* sections = Framework::ISection::ms_pInstance)
        m_pReader = sections->OpenReader(block);
    if (m_pReader != nullptr)
        SetEnd(block->dwSize);
}

// Closes the reader on every way out of a load, so the early returns need no clean-up. The section
// instance is asked for again because it may be gone by now.
PartReader::~PartReader()
{
    if (m_pReader != nullptr && Framework::ISection::ms_pInstance != nullptr)
        Framework::ISection::ms_pInstance->CloseReader(m_pReader);
}

bool PartReader::ReadTotalSize() { return Read(m_wTotal); }

// TotalSize counts its own bytes, so a value smaller than the field itself is refused as well as
// one larger than the block.
bool PartReader::TotalFits() const { return m_wTotal >= sizeof(m_wTotal) && m_wTotal <= m_pBlock->dwSize; }

void Say(const std::string& text) { System::DebugOutput(text.c_str()); }

namespace {

using Framework::Article::IItem;
using Framework::Article::IQuest;
using Framework::Article::ISkill;

// The answer is always false, which lets callers write "return Refuse(...)" or "Read(x) ||
// Refuse(...)" and have the line written only on failure. The attributes keep this rare path out
// of the callers' code.
[[gnu::cold, gnu::noinline]] bool Refuse(const char* text)
{
    System::DebugOutput(text);
    return false;
}

[[gnu::cold, gnu::noinline]] bool Refuse(const std::string& text) { return Refuse(text.c_str()); }

// The TotalSize read of a part that does not use its value: the fields are read up to the block's
// end.
bool SkipTotal(PartReader& part, const char* readFail) { return part.ReadTotalSize() || Refuse(readFail); }

// The TotalSize read of a part whose entries run to it: it must cover itself inside the block, and
// the reads after it stay inside it.
bool ReadTotal(PartReader& part, const char* load, const char* readFail)
{
    // A failed read has written its line already, so nothing is added here.
    if (!SkipTotal(part, readFail))
        return false;
    if (!part.TotalFits())
        return Refuse(Util::Format("%s : TotalSize %d does not fit the block\n", load, part.TotalSize()));
    // Moves the end from the block's size to TotalSize. This must come after TotalFits, as a
    // larger value would let later reads leave the block. From here on, a cursor with nothing left
    // means that the entries are finished.
    part.HoldToTotal();
    return true;
}

// ---- item entries (Suit, Bag, Store, Storage) ----

struct ItemPart {
    const char* load;      // the name the messages give the load
    const char* noReader;
    const char* noArticle;
    const char* totalFail;
    const char* openFail;  // an item that cannot be opened
    const char* putFail;   // an item that cannot be placed (the cursor has its own line)
    // It also changes the entry header from 2 to 6 bytes, so a wrong value would misread every
    // entry of the part.
    bool priced;           // Store: a price follows the place
};

const ItemPart kSuitPart{"LoadSuit",
                         "LoadSuit : pReader is NULL\n",
                         "LoadSuit : pSuit is NULL\n",
                         "LoadSuit : pReader->READ( TotalSize ) FAIL\n",
                         "OnSuit : Item Open Fail\n",
                         "OnSuit : PutItem Fail\n",
                         false};
const ItemPart kBagPart{"LoadBag",
                        "LoadBag : pReader is NULL\n",
                        "LoadBag : pBag is NULL\n",
                        "LoadBag : pReader->READ( &TotalSize ) FAIL\n",
                        "LoadBag : Item Open Fail\n",
                        "LoadBag : PutItem fail\n",
                        false};
const ItemPart kStorePart{"LoadStore",
                          "LoadStore: pReader is NULL\n",
                          "LoadStore : pStore is NULL\n",
                          "LoadStore : Reader->READ( &TotalSize ) FAIL\n",
                          "LoadStore : Item Open Fail\n",
                          "LoadStore : PutItem fail\n",
                          true};
const ItemPart kStoragePart{"LoadStorage",
                            "LoadStorage : pReader is NULL\n",
                            "LoadStorage : pStorage is NULL\n",
                            "LoadStorage : pReader->READ( &TotalSize ) FAIL\n",
                            "LoadStorage : Item Open Fail\n",
                            "LoadStorage : PutItem fail\n",
                            false};

// One entry as WalkItems reads it. The place is the raw byte: the grids unpack it, the suit uses
// it as it is. The price stays 0 in a part that has none.
struct ItemEntry {
    std::uint8_t byPlace = 0;
    std::uint32_t dwPrice = 0;
    Framework::SectionBlock stItem;
};

bool ReadFail(const ItemPart& texts, const char* field)
{
    return Refuse(Util::Format("%s : pReader->READ( %s ) FAIL\n", texts.load, field));
}

// Walks the entries from the first to the TotalSize, handing each to visit. False (after the
// debug line) when an entry's header is cut short, does not cover itself or runs past the
// TotalSize: where the next entry begins is then unknown, and the walk ends there.
template <typename Visit>
bool WalkItems(const PartReader& part, const ItemPart& texts, Visit visit)
{
    // The size byte and the place byte make 2; a price adds four more. The entry's size byte
    // counts this header too: a size of 20 leaves 18 bytes for the item in a bag, but 14 in a
    // store.
    const std::uint32_t header = texts.priced ? 6 : 2;
    // The walk moves its own cursor and leaves the part's position alone.
    FieldCursor fields = part.Fields();
    // A part with no entries never enters the loop and counts as a success.
    while (fields.Left() > 0) {
        std::uint8_t size = 0;
        ItemEntry entry;
        if (!fields.Read(size))
            return ReadFail(texts, "size");
        if (!fields.Read(entry.byPlace))
            return ReadFail(texts, "position");
        if (texts.priced && !fields.Read(entry.dwPrice))
            return ReadFail(texts, "dwPrice");
        // Must come before the subtraction, which is unsigned: a store entry of size 5 would give
        // 5 - 6, a length of over four billion.
        if (size < header)
            return Refuse(Util::Format("%s : entry size %d does not cover its header\n", texts.load, size));
        const std::uint32_t length = size - header;
        // Checked before the slice is taken, so the item's bytes can't reach past TotalSize into
        // whatever follows in the block.
        if (length > fields.Left())
            return Refuse(Util::Format("%s : entry size %d runs past TotalSize %d\n", texts.load, size,
                                       part.TotalSize()));
        entry.stItem = fields.Slice(length);
        // Nothing is returned from the visit: an item that is skipped or refused doesn't end the
        // walk.
        visit(entry);
        // The step follows the entry's stated size and not what the item used, so an item that
        // fails to load can't shift the entries after it.
        fields.MoveTo(fields.At() + length);
    }
    return true;
}

// Whether the entry holds an item record that fits inside it; the debug line of one that does not
// (an empty entry among them) says that it is skipped.
bool ItemFits(const ItemEntry& entry, const ItemPart& texts)
{
    const std::uint32_t length = entry.stItem.dwSize;
    // The first byte of the item selects the record's size, so the length is tested first: an
    // empty entry has no such byte. A WireSize of 0 is treated as not fitting.
    const std::uint32_t wire = length != 0 ? WireSize(entry.stItem.pData[0]) : 0;
    // Bytes left over behind the record are accepted; only a record longer than its entry is
    // refused.
    if (wire != 0 && wire <= length)
        return true;
    Say(Util::Format("%s : item record does not fit its entry of %u bytes at place %d, skipped\n", texts.load,
                     length, entry.byPlace));
    return false;
}

// The walk of an item part alone, placing nothing.
bool CheckItems(PartReader& part, const ItemPart& texts)
{
    // Passing means that the walk reaches TotalSize. Entries whose item record wouldn't fit aren't
    // looked at here, just as they don't make the load fail.
    return ReadTotal(part, texts.load, texts.totalFail) && WalkItems(part, texts, [](const ItemEntry&) {});
}

// Names an item given back to the pool on the console.
void Dump(const IItem* item)
{
    Framework::IConsole* console = Framework::IConsole::ms_pInstance;
    if (console == nullptr)
        return;
    // The record is read from the item itself, so this has to run while the item is still held,
    // before it goes back to the pool.
    const Framework::Article::ItemRecord& r = *item->GetRecord();
    console->Print(Util::Format("ITEM [index %d serial %u stack %d sockets %d options %d]\n", r.wIndex,
                                r.dwSerialNumber, r.byStackCount, r.SockCount, r.byOptionCount)
                       .c_str());
}

// An item from the pool loaded from the entry; null (after the part's line) when it cannot be.
IItem* OpenItem(const ItemEntry& entry, const ItemPart& texts)
{
    // Without a pool no item is made, and the entry ends on the same path as an item that refuses
    // its data.
    IItem::IFactory* pool = IItem::IFactory::ms_pInstance;
    IItem* item = pool != nullptr ? pool->Create(1, nullptr) : nullptr;
    if (item != nullptr && item->Load(&entry.stItem))
        return item;
    // Reached both with no item at all and with one whose Load failed; the latter must not be
    // kept, since the caller sees only null.
    Say(texts.openFail);
    Framework::Article::Item::GiveBack(item);
    return nullptr;
}

// Opens each entry's item and hands it to put (place, item), which answers the line to write when
// it cannot place it (null when it did); such an item is named on the console when dump says so
// and goes back to the pool. An entry whose item does not fit it or cannot be opened is skipped.
// False when the TotalSize does not fit or the walk cannot find the next entry; what was placed
// before stays.
template <typename Put>
bool LoadItems(PartReader& part, const ItemPart& texts, bool dump, Put put)
{
    if (!ReadTotal(part, texts.load, texts.totalFail))
        return false;
    // A return inside the visitor skips one entry only. The load can therefore answer true
    // although some or even all of its items were dropped; false comes from the layout alone.
    return WalkItems(part, texts, [&](const ItemEntry& entry) {
        if (!ItemFits(entry, texts))
            return;
        IItem* item = OpenItem(entry, texts);
        if (item == nullptr)
            return;
        // Set before the item is placed, so the store receives it with its price already on it.
        if (texts.priced)
            item->SetPrice(static_cast<std::int32_t>(entry.dwPrice));
        // On null the holder has taken the item and it is no longer touched here. Otherwise it is
        // still ours and must be given back below.
        if (const char* failed = put(entry.byPlace, item)) {
            Say(failed);
            if (dump)
                Dump(item);
            Framework::Article::Item::GiveBack(item);
        }
    });
}

// Loads an item part into a holder's grid.
template <typename Holder>
bool LoadGrid(const Framework::SectionBlock* block, Framework::ICreature* creature, const ItemPart& texts,
              std::uint8_t pageCells, bool dump, Holder** found = nullptr)
{
    // The reader is tested before the holder, so a block that can't be opened is reported as such
    // even when the creature has no holder either.
    PartReader part(block);
    if (!part.IsOpen())
        return Refuse(texts.noReader);
    Holder* holder = creature != nullptr ? creature->GetArticleOf<Holder>() : nullptr;
    if (holder == nullptr)
        return Refuse(texts.noArticle);
    // Handed out before any item is loaded, so the caller has the holder whenever this function
    // answers true.
    if (found != nullptr)
        *found = holder;
    return LoadItems(part, texts, dump, [&](std::uint8_t packed, IItem* item) -> const char* {
        // The stored byte packs the grid position; pageCells must be the page size of this holder,
        // or items land in other cells.
        return holder->PutItem(Unpack(packed, pageCells), item) ? nullptr : texts.putFail;
    });
}

// ---- counted entries (Skill, SkillSlot, QuestDoing, QuestDone) ----

// Reads the entries twice: first each one to the end, stopping at the first read that fails or
// the first entry check refuses; then, when all passed and there is an apply (not null), again
// from the first, handing each to apply.
template <typename Entry, typename Count, typename ReadEntry, typename CheckEntry, typename Apply>
bool CheckAndApply(const PartReader& part, Count count, ReadEntry read, CheckEntry check, Apply apply)
{
    // Both passes use this one cursor, which starts behind the count because the caller has
    // already read it from the part.
    FieldCursor fields = part.Fields();
    const std::uint32_t first = fields.At();
    // The index has the count's own type. With a one-byte count of 255 it runs up to 255 and stops
    // there, without wrapping round.
    for (Count i = 0; i < count; ++i) {
        Entry entry{};
        if (!read(fields, entry) || !check(entry))
            return false;
    }
    // Decided at compile time, since a null apply couldn't be called. With it the function is a
    // pure check and the creature stays untouched.
    if constexpr (!std::is_null_pointer_v<Apply>) {
        fields.MoveTo(first);
        for (Count i = 0; i < count; ++i) {
            Entry entry{};
            // The result needs no test: the same bytes were read successfully in the first pass.
            read(fields, entry);
            apply(entry);
        }
    }
    return true;
}

struct SkillEntry {
    std::uint16_t wIndex = 0;
    std::uint8_t byLevel = 0;
};

// The index is read low byte first, whereas the quest indexes use the cursor's default order: the
// bytes 44 and 1 give 44 + 256 = 300. The level follows, which makes three bytes an entry.
bool ReadSkill(FieldCursor& fields, SkillEntry& entry)
{
    if (!fields.Read<Order::Little>(entry.wIndex))
        return Refuse("LoadSkill : pReader->READ( &Index ) FAIL\n");
    if (!fields.Read(entry.byLevel))
        return Refuse("LoadSkill : pReader->READ( &Level ) FAIL\n");
    return true;
}

struct SlotEntry {
    std::uint8_t byPosition = 0;
    std::uint16_t wIndex = 0;
};

// The position comes before the index here, so an entry has the same three bytes as a skill entry
// but in another arrangement.
bool ReadSlot(FieldCursor& fields, SlotEntry& entry)
{
    if (!fields.Read(entry.byPosition))
        return Refuse("LoadSkillSlot : pReader->READ( &position ) FAIL\n");
    if (!fields.Read<Order::Little>(entry.wIndex))
        return Refuse("LoadSkillSlot : pReader->READ( &wIndex ) FAIL\n");
    return true;
}

// The first counter does double duty: its top bit carries the quest's state, which QuestDoing
// splits off before it stores the counters.
struct DoingEntry {
    std::uint16_t wQuest = 0;
    std::uint8_t byCount[IQuest::IMemento::kCounters] = {};
    std::uint32_t dwTime = 0;
};

bool ReadDoing(FieldCursor& fields, DoingEntry& entry)
{
    if (!fields.Read(entry.wQuest))
        return Refuse("LoadQuestDoing : pReader->READ( &wQuestIndex ) FAIL\n");
    // The number of counters is part of the stored layout: changing kCounters moves the time field
    // and every entry after it.
    for (std::uint32_t i = 0; i < IQuest::IMemento::kCounters; ++i) {
        if (!fields.Read(entry.byCount[i]))
            return Refuse(Util::Format("LoadQuestDoing : pReader->READ( &count%u ) FAIL\n", i));
    }
    if (!fields.Read(entry.dwTime))
        return Refuse("LoadQuestDoing : pReader->READ( &Time ) FAIL\n");
    return true;
}

bool ReadDone(FieldCursor& fields, std::uint16_t& quest)
{
    return fields.Read(quest) || Refuse("LoadQuestDone : pReader->READ( &wQuestIndex ) FAIL\n");
}

// For parts whose entries need no test beyond being readable. Finished quests do need one and go
// through CheckDone instead.
constexpr auto kAnyEntry = [](const auto&) { return true; };

// Reads the TotalSize and the count of a counted part.
template <typename Count>
bool ReadCounted(PartReader& part, const char* totalFail, const char* countFail, Count& count)
{
    // The number of entries comes from the count alone, so TotalSize is read merely to step over
    // it. A count too large for the data shows up as a failed read in the first pass.
    if (!SkipTotal(part, totalFail))
        return false;
    // Read through the part itself, not a copy, so that the cursor later taken with Fields stands
    // on the first entry.
    if (!part.Read(count))
        return Refuse(countFail);
    return true;
}

bool ReadSkillCount(PartReader& part, std::uint8_t& count)
{
    return ReadCounted(part, "LoadSkill : pReader->READ( &TotalSize ) FAIL\n",
                       "LoadSkill : pReader->READ( &count ) FAIL\n", count);
}

bool ReadSlotCount(PartReader& part, std::uint8_t& count)
{
    return ReadCounted(part, "LoadSkillSlot : pReader->READ( &TotalSize ) FAIL\n",
                       "LoadSkillSlot : pReader->READ( &count ) FAIL\n", count);
}

// Quest counts take two bytes, while the skill and slot counts take one; the type of count decides
// how much is read.
bool ReadDoingCount(PartReader& part, std::uint16_t& count)
{
    return ReadCounted(part, "LoadQuestDoing : Reader->READ( &TotalSize ) FAIL\n",
                       "LoadQuestDoing : pReader->READ( &count ) FAIL\n", count);
}

bool ReadDoneCount(PartReader& part, std::uint16_t& count)
{
    return ReadCounted(part, "LoadQuestDone : Reader->READ( &TotalSize ) FAIL\n",
                       "LoadQuestDone : pReader->READ( &count ) FAIL\n", count);
}

// Checks the finished quests whole: none may be 0, given twice or in the diary already (without
// a diary only the first two are checked); then, with an apply diary, adds them to it.
bool CheckDone(const PartReader& part, std::uint16_t count, const IQuest::IDiary* diary, IQuest::IDiary* apply)
{
    FieldCursor fields = part.Fields();
    const std::uint32_t first = fields.At();
    // While the indexes rise none repeats; from the first one that does not, every index is
    // looked up in one bit each of those given.
    std::uint16_t last = 0;
    // Starting last at 0 also catches an index of 0: it isn't greater, so it takes the slower
    // branch and is refused by the test below.
    bool rising = true;
    // One bit for each 16-bit index, 1024 words or 8 KB. It is left unfilled until the first index
    // that doesn't rise, so a sorted list never pays for clearing it.
    std::uint64_t seen[65536 / 64];
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t quest = 0;
        if (!ReadDone(fields, quest))
            return false;
        bool repeated = false;
        if (rising && quest > last) {
            last = quest;
        } else {
            // Happens once. For 3, 7, 5, 7 the first two rise; at 5 the bits of 3 and 7 are set
            // from a second reading, 5 is found new and marked, and the last 7 is found to be
            // repeated.
            if (rising) {
                rising = false;
                std::fill(std::begin(seen), std::end(seen), 0);
                // The cursor is already behind the current index. This position is kept because
                // reading the earlier ones again moves the same cursor, and the outer loop has to
                // go on from here.
                const std::uint32_t at = fields.At();
                fields.MoveTo(first);
                for (std::uint32_t j = 0; j < i; ++j) {
                    std::uint16_t earlier = 0;
                    ReadDone(fields, earlier);
                    // The quotient selects the word and the remainder the bit: index 130 is bit 2
                    // of word 2.
                    seen[earlier / 64] |= std::uint64_t{1} << (earlier % 64);
                }
                fields.MoveTo(at);
            }
            std::uint64_t& word = seen[quest / 64];
            const std::uint64_t bit = std::uint64_t{1} << (quest % 64);
            // Tested before the bit is set, otherwise each index would look like a repeat of
            // itself.
            repeated = (word & bit) != 0;
            word |= bit;
        }
        // One bad index refuses the whole list, and at this point nothing has been added yet.
        if (quest == 0 || repeated || (diary != nullptr && diary->Contains(quest)))
            return Refuse("LoadQuestDone : pDiary->Insert() is FALSE\n");
    }
    // Adding waits until the last index has passed, so the diary gets either the whole list or
    // none of it.
    if (apply != nullptr) {
        fields.MoveTo(first);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t quest = 0;
            ReadDone(fields, quest);
            apply->Add(quest);
        }
    }
    return true;
}

// Null when the creature, its quest manager or the diary is absent; CheckDone then leaves out the
// comparison with quests already recorded.
IQuest::IDiary* DiaryOf(const Framework::ICreature* creature)
{
    auto* quests = creature != nullptr ? creature->GetArticleOf<IQuest::IManager>() : nullptr;
    return quests != nullptr ? quests->GetDiary() : nullptr;
}

} // namespace

bool CheckPart(Part kind, const Framework::SectionBlock* block, const Framework::ICreature* creature)
{
    // Handled before the reader below is opened, because Reader::Info opens its own. The record it
    // fills is thrown away.
    if (kind == Part::Info) {
        Framework::Creature::InfoRecord record;
        return Reader::Info(block, record);
    }
    PartReader part(block);
    if (!part.IsOpen())
        return false;
    switch (kind) {
    // Already answered above; the case stands here so that the switch names this kind too.
    case Part::Info:
        return false;
    case Part::Suit:
        return CheckItems(part, kSuitPart);
    case Part::Bag:
        return CheckItems(part, kBagPart);
    case Part::Store:
        return CheckItems(part, kStorePart);
    case Part::Storage:
        return CheckItems(part, kStoragePart);
    case Part::Skill: {
        std::uint8_t count = 0;
        // The null apply leaves just the checking pass, so no skill is created and no creature is
        // needed.
        return ReadSkillCount(part, count) &&
               CheckAndApply<SkillEntry>(part, count, [](FieldCursor& f, SkillEntry& e) { return ReadSkill(f, e); }, kAnyEntry,
                                         nullptr);
    }
    case Part::SkillSlot: {
        std::uint8_t count = 0;
        return ReadSlotCount(part, count) &&
               CheckAndApply<SlotEntry>(part, count, [](FieldCursor& f, SlotEntry& e) { return ReadSlot(f, e); }, kAnyEntry,
                                        nullptr);
    }
    case Part::QuestDoing: {
        std::uint16_t count = 0;
        return ReadDoingCount(part, count) &&
               CheckAndApply<DoingEntry>(part, count, [](FieldCursor& f, DoingEntry& e) { return ReadDoing(f, e); },
                                         kAnyEntry, nullptr);
    }
    case Part::QuestDone: {
        std::uint16_t count = 0;
        // The one kind for which the creature matters: the same list can pass for one creature and
        // fail for another whose diary holds one of the quests.
        return ReadDoneCount(part, count) && CheckDone(part, count, DiaryOf(creature), nullptr);
    }
    }
    // Reached only by a kind that matches none of the cases.
    return false;
}

namespace Reader {

bool Info(const Framework::SectionBlock* block, Framework::Creature::InfoRecord& record)
{
    PartReader part(block);
    if (!part.IsOpen())
        return Refuse("LoadInfo : Reader Creatiaon is FAIL\n");
    if (!SkipTotal(part, "LoadInfo : Read TotalSize Fail\n"))
        return false;
    // Fields go into a local record first, so a block that breaks off halfway doesn't leave the
    // caller with a mix of old and new values.
    Framework::Creature::InfoRecord read;
    const bool whole = VisitInfo(read, [&part](const char* name, auto& field) {
        return part.Read(field) || Refuse(Util::Format("LoadInfo : Read   [[[ %s ]]]   Fail\n", name));
    });
    if (whole)
        record = read;
    return whole;
}

bool Suit(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    PartReader part(block);
    if (!part.IsOpen())
        return Refuse(kSuitPart.noReader);
    IItem::ISuit* suit = creature != nullptr ? creature->GetArticleOf<IItem::ISuit>() : nullptr;
    if (suit == nullptr)
        return Refuse(kSuitPart.noArticle);
    // May be null without failing the load; only an entry stored at the cursor's place needs it,
    // and that item is then reported and given back.
    IItem::ICursor* cursor = creature->GetArticleOf<IItem::ICursor>();
    return LoadItems(part, kSuitPart, true, [&](std::uint8_t place, IItem* item) -> const char* {
        // The cursor's place is no place of the suit, so it must be sorted out before suit->Put
        // sees the number.
        if (place == kCursorPlace)
            return cursor != nullptr && cursor->PutArticle(item) ? nullptr
                                                                 : "OnSuit : pCursor->PutArticle( pItem  ) == FALSE\n";
        return suit->Put(place, item) ? nullptr : kSuitPart.putFail;
    });
}

bool Bag(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    return LoadGrid<IItem::IBag>(block, creature, kBagPart, kBagPageCells, true);
}

bool Store(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    // For other creatures an item that can't be placed still gets its debug line but isn't named
    // on the console. A null creature just gives false here and is refused in LoadGrid.
    const bool dump = creature != nullptr && creature->GetCreatureKind() == Framework::CreatureKind::PC;
    return LoadGrid<IItem::IStore>(block, creature, kStorePart, kBagPageCells, dump);
}

bool Storage(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    IItem::IStorage* storage = nullptr;
    // When the walk fails, the account isn't set, although the items placed before that point stay
    // in the storage.
    if (!LoadGrid<IItem::IStorage>(block, creature, kStoragePart, kStoragePageCells, true, &storage))
        return false;
    // The money comes from the character's info record and not from this block, so that record
    // must be filled before the storage is loaded. For a creature that isn't an IPC the account is
    // left alone.
    if (const auto* pc = dynamic_cast<const Framework::Creature::IPC*>(creature))
        storage->GetAccount()->Set(pc->GetInfo()->stRecord.STORAGE_MONEY);
    return true;
}

bool Skill(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    PartReader part(block);
    if (!part.IsOpen())
        return Refuse("LoadSkill : pReader is NULL\n");
    std::uint8_t count = 0;
    // The count is read before the manager is looked up, so a damaged part is reported first.
    if (!ReadSkillCount(part, count))
        return false;
    auto* skills = creature != nullptr ? creature->GetArticleOf<ISkill::IManager>() : nullptr;
    if (skills == nullptr)
        return Refuse("LoadSkill : pManager is NULL\n");
    ISkill::ITree* tree = skills->GetTree();
    if (tree == nullptr)
        return Refuse("LoadSkill : pTree is NULL\n");
    // No skill is created until all entries have been read, so a part that is cut short leaves the
    // tree as it was.
    return CheckAndApply<SkillEntry>(
        part, count, [](FieldCursor& f, SkillEntry& e) { return ReadSkill(f, e); }, kAnyEntry,
        [tree](const SkillEntry& entry) {
            ISkill::ICreateFacade* facade = ISkill::ICreateFacade::ms_pInstance;
            ISkill* skill = facade != nullptr ? facade->Create(ISkill::Word(entry.wIndex, entry.byLevel)) : nullptr;
            // Neither case fails the load. A skill that the tree doesn't take is still ours and
            // goes back to the facade that created it.
            if (skill == nullptr)
                Say(Util::Format("LoadSkillTree : pSkill is NULL. Skill Index : %d\n", entry.wIndex));
            else if (!tree->Add(skill))
                facade->Release(skill);
        });
}

bool SkillSlot(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    PartReader part(block);
    if (!part.IsOpen())
        return Refuse("LoadSkillSlot : pReader is NULL\n");
    std::uint8_t count = 0;
    if (!ReadSlotCount(part, count))
        return false;
    auto* skills = creature != nullptr ? creature->GetArticleOf<ISkill::IManager>() : nullptr;
    if (skills == nullptr)
        return Refuse("LoadSkillSlot : pManager is NULL\n");
    ISkill::IQuickSlot* slots = skills->GetQuickSlot();
    if (slots == nullptr)
        return Refuse("LoadSkillSlot : pQuickSlot is NULL\n");
    ISkill::ITree* tree = skills->GetTree();
    if (tree == nullptr)
        return Refuse("LoadSkillSlot : pTree is NULL\n");
    // Positions are numbered through all bars in one row, so valid ones run from 0 to kPlaces - 1.
    constexpr std::uint8_t kPlaces = ISkill::IQuickSlot::kBars * ISkill::IQuickSlot::kSlots;
    return CheckAndApply<SlotEntry>(
        part, count, [](FieldCursor& f, SlotEntry& e) { return ReadSlot(f, e); }, kAnyEntry, [&](const SlotEntry& entry) {
            // Skipped without a message. The test keeps the bar computed below under kBars; the
            // remainder is under kSlots in any case.
            if (entry.byPosition >= kPlaces)
                return;
            // Slots refer to skills the tree already holds, so the Skill part has to be loaded
            // before this one, or its entries are skipped here.
            ISkill* skill = tree->Find(entry.wIndex);
            if (skill == nullptr) {
                Say(Util::Format("LoadSkillSlot : pSkill is NULL Skill Index : %d\n", entry.wIndex));
                return;
            }
            // The quotient is the bar and the remainder the slot: if a bar had 10 slots, position
            // 23 would be bar 2, slot 3.
            const auto bar = static_cast<std::uint8_t>(entry.byPosition / ISkill::IQuickSlot::kSlots);
            const auto slot = static_cast<std::uint8_t>(entry.byPosition % ISkill::IQuickSlot::kSlots);
            slots->Set({bar, slot}, skill);
        });
}

bool QuestDoing(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    PartReader part(block);
    if (!part.IsOpen())
        return Refuse("LoadQuestDoing : pReader is NULL\n");
    std::uint16_t count = 0;
    if (!ReadDoingCount(part, count))
        return false;
    auto* quests = creature != nullptr ? creature->GetArticleOf<IQuest::IManager>() : nullptr;
    if (quests == nullptr)
        return Refuse("LoadQuestDoing : pManager is NULL\n");
    IQuest::IBook* book = quests->GetBook();
    if (book == nullptr)
        return Refuse("LoadQuestDoing : pBook is NULL\n");
    // The top bit of the first counter's byte, which leaves 0 to 127 for the count itself.
    constexpr std::uint8_t kStateBit = 128;
    return CheckAndApply<DoingEntry>(
        part, count, [](FieldCursor& f, DoingEntry& e) { return ReadDoing(f, e); }, kAnyEntry, [book](DoingEntry& entry) {
            // An index for which no quest is to be had is passed over without a message, and the
            // load goes on.
            IQuest* quest = Framework::Article::Quest::Take(entry.wQuest);
            if (quest == nullptr)
                return;
            IQuest::IMemento* memento = quest->GetMemento();
            // A byte of 131 sets state 1 and leaves a counter of 3. The bit must be taken off
            // before the loop below, or 131 would be stored as the count. The entry is a fresh
            // copy of the second pass, so changing it harms nothing.
            if (entry.byCount[0] >= kStateBit) {
                memento->SetState(1);
                entry.byCount[0] = static_cast<std::uint8_t>(entry.byCount[0] - kStateBit);
            }
            for (std::uint8_t i = 0; i < IQuest::IMemento::kCounters; ++i)
                memento->SetCounter(i, entry.byCount[i]);
            // The memento is complete before the book sees the quest. If the book refuses it, the
            // quest is still ours and goes back, while the load still counts as a success.
            if (!book->Add(quest)) {
                Say(Util::Format("LoadQuestDoing : pBook->Insert is FALSE...QuestIndex %d \t\t\t\t   \n",
                                 entry.wQuest));
                Framework::Article::Quest::GiveBack(quest);
            }
        });
}

bool QuestDone(const Framework::SectionBlock* block, Framework::ICreature* creature)
{
    PartReader part(block);
    if (!part.IsOpen())
        return Refuse("LoadQuestDone : pReader is NULL\n");
    // Manager and diary are looked up before the count is read, unlike in the other counted loads,
    // so their absence is reported first.
    auto* quests = creature != nullptr ? creature->GetArticleOf<IQuest::IManager>() : nullptr;
    if (quests == nullptr)
        return Refuse("LoadQuestDone : pManager is NULL\n");
    IQuest::IDiary* diary = quests->GetDiary();
    if (diary == nullptr)
        return Refuse("LoadQuestDone : pDiary is NULL\n");
    std::uint16_t count = 0;
    // The same diary serves twice: as the one the new indexes are compared with and as the one
    // they are added to. Loading the same non-empty list a second time is therefore refused.
    return ReadDoneCount(part, count) && CheckDone(part, count, diary, diary);
}

} // namespace Reader

} // namespace Framework::Parser
