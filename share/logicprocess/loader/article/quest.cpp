/*
 * Fills the quest tables and three range tables from text tables. The two quest loaders walk their
 * rows themselves: they fetch the table and the pool of the object type, build the text table,
 * then for each keyed row draw an object, fill it and insert it. Both pointers have to be set
 * before a load; if either is missing, the check is reported and nothing is read. The range
 * loaders hand a fill function to LoadRows and share FillBand for their first three columns.
 */
#include <cstdint>
#include <cstring>

#include "module/system/runtime.h"
#include "share/logicobject/article/ichaotic.h"
#include "share/logicobject/article/iquest.h"
#include "share/logicobject/article/quest/iflyweight.h"
#include "share/logicobject/article/quest/itext.h"
#include "share/logicprocess/loader/article/loaders.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Article {

namespace {

using Framework::Support::ITable;

// The band columns every range table starts with.
void FillBand(const ITable& table, std::uint32_t row, Framework::Article::Chaotic::Band& band)
{
    // Callers pass their whole stock as its Band part, so a new range table can use this only if
    // index, minimum and maximum stay in columns 0 to 2. Minimum and maximum are not compared.
    band.wIndex = Cut<std::uint16_t>(table, row, 0);
    band.nMin = table.GetInt(row, 1);
    band.nMax = table.GetInt(row, 2);
}

} // namespace

void Quest::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Quest::IFlyweight;
    auto* quests = IFlyweight::IReference::ms_pInstance;
    auto* pool = IFlyweight::IFactory::ms_pInstance;
    if (quests == nullptr || pool == nullptr) {
        REPORT_CHECK();
        return;
    }
    const Framework::Support::BuiltTable table("Quest", reader);
    if (!table)
        return;
    // The bound is fixed, so IsEmpty also has to answer for rows past the table's end. A gap
    // between keyed rows does not end the load.
    for (std::uint32_t row = 1; row < kEndRow; ++row) {
        if (table->IsEmpty(row, 0))
            continue;
        IFlyweight::Stock stock;
        stock.wQuest = Cut<std::uint16_t>(*table, row, 0);
        stock.wGroup = Cut<std::uint16_t>(*table, row, 1);
        stock.wValue[0] = Cut<std::uint16_t>(*table, row, 2);
        stock.wValue[1] = Cut<std::uint16_t>(*table, row, 3);
        stock.dwValue = Cut<std::uint32_t>(*table, row, 4);
        // A null from the pool ends the load, and the quests inserted so far stay. Init comes
        // before Insert because Insert is given no separate key.
        IFlyweight* quest = pool->Create(1, nullptr);
        if (quest == nullptr)
            return;
        quest->Init(stock);
        quests->Insert(quest);
    }
}

void QuestText::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Quest::IText;
    auto* texts = IText::IReference::ms_pInstance;
    auto* pool = IText::IFactory::ms_pInstance;
    if (texts == nullptr || pool == nullptr) {
        REPORT_CHECK();
        return;
    }
    const Framework::Support::BuiltTable table("QuestText", reader);
    if (!table)
        return;
    // A missing title gives -1, so the one range test below refuses it together with a negative or
    // too large number. That test also keeps the later cast to 16 bits lossless.
    const std::int32_t quest = std::strcmp(table->Cell(0, 0), "QuestIndex") == 0 ? table->GetInt(0, 1) : -1;
    if (quest < 0 || quest >= Framework::Article::IQuest::kQuests) {
        ::System::DebugOutput("< In Quest Text File > QuestIndex is Missing or Error.\n");
        return;
    }
    constexpr std::uint32_t kLinkColumn = 2;
    constexpr std::uint32_t kLinks = 5;
    for (std::uint32_t row = kFirstRow; row < kEndRow; ++row) {
        if (table->IsEmpty(row, 0))
            continue;
        IText::IReference::Index key;
        key.wQuest = static_cast<std::uint16_t>(quest);
        key.wText = Cut<std::uint16_t>(*table, row, 0);
        IText* text = pool->Create(1, nullptr);
        if (text == nullptr)
            return;
        // The pool hands a text out as its last user left it.
        text->Init({});
        text->SetMessage(Cut<std::uint16_t>(*table, row, 1));
        // The cells 7, 0, 9, 0, 0 add just two links, 7 and 9; the gap between them is not kept.
        for (std::uint32_t column = kLinkColumn; column < kLinkColumn + kLinks; ++column) {
            const auto link = Cut<std::uint16_t>(*table, row, column);
            if (link != 0)
                text->AddLink(link);
        }
        texts->Insert(key, text);
    }
}

void PKLevelCap::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Chaotic::PKLevelCap::IFlyweight;
    LoadRows<IFlyweight>("PKLevelCap", reader, Rows::All, [](const ITable& table, std::uint32_t row, auto& stock) {
        FillBand(table, row, stock);
        // The chaotic table takes its value from column 3 instead, so the two fill functions are
        // not interchangeable.
        stock.byValue = Cut<std::uint8_t>(table, row, 4);
    });
}

void PKCount::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Chaotic::PKCount::IFlyweight;
    LoadRows<IFlyweight>("PKCount", reader, Rows::All, [](const ITable& table, std::uint32_t row, auto& stock) {
        FillBand(table, row, stock);
        stock.wValueA = Cut<std::uint16_t>(table, row, 3);
        stock.wValueB = Cut<std::uint16_t>(table, row, 4);
    });
}

void Chaotic::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Chaotic::IFlyweight;
    LoadRows<IFlyweight>("Chaotic", reader, Rows::All, [](const ITable& table, std::uint32_t row, auto& stock) {
        FillBand(table, row, stock);
        stock.byValue = Cut<std::uint8_t>(table, row, 3);
    });
}

} // namespace Framework::Loader::Article
