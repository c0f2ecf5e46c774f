// Speed of an item's tool-tip: GetDescriptionFields of a fully optioned armour (four socket stones, six
// row options, four random options, a class list and every requirement) then the text table's
// replacement of its 23 pairs over a template naming all 23 tags, against that replacement alone
// with the pairs made once. Both run in the same iteration; the counters give the time of each and
// their ratio (tool-tip time / replacement time), which should stay at most 3.

#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/compare.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/operation/provider.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/option/flyweight/container.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/item/socket/flyweight/container.h"

namespace {

namespace GH = Framework::GameHandler;
using Framework::DriverKernel::Table::IStringRep;

constexpr std::uint16_t kArmour = 100;
constexpr std::uint16_t kStone = 101;
// The upper half holds 20 and the lower half 0x0501, the same number as the armour's dwType,
// giving 0x00140501.
constexpr std::uint32_t kTemplateId = 20u << 16 | 0x0501u;

// The text table in memory: texts by type and id, replaced as the program's table replaces them.
class MemoryTexts final : public IStringRep {
public:
    // The table registers itself, so code that is not handed a reference can reach it while this
    // object lives.
    MemoryTexts() { Register(this); }
    ~MemoryTexts() override { Unregister(); }
    std::uint16_t GetCount(Framework::DriverKernel::Table::TextType, std::uint16_t) override { return 0; }
    std::string GetTextWithReplacements(Framework::DriverKernel::Table::TextType type, Framework::DriverKernel::Table::TextId id,
                                const Replacements& pairs) override
    {
        // Works on a copy, because GetText returns a reference to the stored text, which must keep
        // its tags for the next call.
        std::string text = GetText(type, id);
        // Pairs are applied in order, each over the result of the one before, so a value that
        // contains a later tag would have that tag replaced too. Each pair scans the whole text
        // again.
        for (const auto& [from, to] : pairs)
            Util::ReplaceAll(text, from, to);
        return text;
    }
    const std::string& GetText(Framework::DriverKernel::Table::TextType type, Framework::DriverKernel::Table::TextId id) override
    {
        // find() is used instead of operator[], so asking for a missing text adds no entry to the
        // map.
        const auto found = texts.find({type, id});
        return found != texts.end() ? found->second : m_empty;
    }
    void Reload() override {}

    std::map<std::pair<int, std::uint32_t>, std::string> texts;

private:
    // Gives the reference returned for a missing text something lasting to refer to.
    std::string m_empty;
};

// Builds every row and text the tool-tip reads. The members are constructed before the
// constructor's body runs, so the containers are ready for the inserts.
struct Tables {
    Tables()
    {
        Framework::Article::Item::Stock armour;
        armour.wIndex = kArmour;
        armour.bWear = 1;
        auto& a = armour.stStock;
        a.dwKind = 5;
        a.dwType = 0x0501;
        a.dwClassMask = 0xC0000000u;
        a.wValue = 7;
        a.wRequiredLevel = 30;
        a.byWidth = 2;
        a.byHeight = 2;
        a.strName = "Dragon Mail";
        a.stWear.wDefenceMin = 40;
        a.stWear.wDefenceMax = 60;
        a.stWear.byBlocking = 5;
        a.stWear.wRequiredStr = 50;
        a.stWear.wRequiredDex = 40;
        a.stWear.wRequiredSpr = 30;
        // Fills six options with codes 300 to 305 and values 1 to 6; i = 2 gives {302, 3}. The
        // size is set separately afterwards and must match the number filled.
        for (std::uint32_t i = 0; i < 6; ++i)
            a.stWear.stStatic[i] = {static_cast<std::uint16_t>(300 + i), static_cast<std::int32_t>(i + 1)};
        a.stWear.stStatic.SetSize(6);
        items.Insert(armour);
        Framework::Article::Item::Stock stone;
        stone.wIndex = kStone;
        stone.stStock.dwKind = 1;
        stone.stStock.dwType = 0x0100;
        // One stone row is enough, as all four sockets of the armour name it. Its option code 310
        // falls within the option texts added below.
        stone.stStock.stWear.stStatic[0] = {310, 9};
        stone.stStock.stWear.stStatic.SetSize(1);
        items.Insert(stone);
        for (std::uint16_t i = 0; i < 4; ++i) {
            Framework::Article::Item::Option::Stock option;
            // Indexes 70 to 73 are the ones the armour's record names later; their codes 400 to
            // 403 also have option texts.
            option.wIndex = static_cast<std::uint16_t>(70 + i);
            option.dwCode = 400u + i;
            option.nMin = 10;
            option.nMax = 30;
            options.Insert(option);
        }
        const char* names[] = {"Knight", "Archer", "Mage"};
        for (std::uint8_t i = 0; i < 3; ++i) {
            Framework::Article::Class::ClassRecord record;
            record.byClass = i;
            record.strNameKor = names[i];
            classes.Insert(record);
        }
        texts.texts[{0, 110u << 16 | 52u}] = "Durability 100%%";
        texts.texts[{2, 100}] = "Classes:";
        for (std::uint16_t code = 101; code <= 103; ++code)
            texts.texts[{2, code}] = "Range <MIN> ~ <MAX>";
        for (std::uint16_t code = 104; code <= 119; ++code)
            texts.texts[{2, code}] = "Value <VALUE>";
        // Covers codes 300 to 419 under ids with 200 in the upper half, so the row options, the
        // stone's option and the random options all find a text.
        for (std::uint32_t code = 300; code < 420; ++code)
            texts.texts[{2, 200u << 16 | code}] = "Option +<VALUE>";
        std::string page;
        // The template is built from the item function's own tag list, so a tag added there gets a
        // line here as well. Each line is the word Line, the tag and one backslash.
        for (const char* tag : GH::Operation::ItemFunc::kTags)
            page += std::string("Line ") + tag + "\\";
        texts.texts[{0, kTemplateId}] = page;
    }

    Framework::Article::Item::Flyweight::Container items;
    Framework::Article::Item::Option::Flyweight::Container options;
    // Stays without rows: the stone is stored as an item.
    Framework::Article::Item::Socket::Flyweight::Container sockets;
    Framework::Article::Class::Flyweight::Container classes;
    MemoryTexts texts;
};

IStringRep::Replacements Pairs(const GH::IOperation::IItemFunc::Description& entries)
{
    IStringRep::Replacements pairs;
    pairs.reserve(entries.size());
    for (const GH::DescriptionEntry& entry : entries)
        pairs.emplace_back(entry.tag, entry.filled != 0 ? entry.value : std::string());
    return pairs;
}

void BM_ItemToolTip(benchmark::State& state)
{
    // Declared first, so the tables are in place before the item functions and the armour use
    // them, and are destroyed last.
    Tables tables;
    GH::Operation::ScriptFunc colors({"red1,ff4040", "white1,ffffff", "blue1,4080ff", "yellow1,ffff00"});
    GH::Operation::ItemFunc itemFunc;
    Framework::Article::Item::Factory pool;
    Framework::Article::IItem* armour = pool.Create(1, nullptr);
    Framework::Article::ItemRecord record;
    record.wIndex = kArmour;
    record.SockCount = 4;
    for (std::uint32_t i = 0; i < 4; ++i) {
        record.wSocket[i] = kStone;
        // All sockets hold the same stone, while the random options differ: the second number runs
        // 0, 25, 50, 75 for indexes 70 to 73.
        record.stOption[i] = {static_cast<std::uint16_t>(70 + i), static_cast<std::uint8_t>(25 * i)};
    }
    record.byOptionCount = 4;
    // When opening fails there is nothing to measure, so the run is marked as failed and the
    // armour goes back to the factory before the early return.
    if (!armour->Open(record)) {
        state.SkipWithError("the armour has no row");
        pool.Release(1, armour);
        return;
    }

    // Made once outside the timed work, so the replacement side never pays for gathering the
    // fields.
    const IStringRep::Replacements prebuilt = Pairs(itemFunc.GetDescriptionFields(armour));
    std::size_t length = 0;
    const auto toolTip = [&] {
        // The fields are gathered and turned into pairs anew on each call; that is the extra work
        // this side measures.
        const auto pairs = Pairs(itemFunc.GetDescriptionFields(armour));
        length += tables.texts.GetTextWithReplacements(0, kTemplateId, pairs).size();
    };
    // Uses the same template and equal pairs, so the two sides differ only by the making of the
    // pairs. A ratio of 3 would mean that making them costs twice the replacement.
    const auto replacement = [&] { length += tables.texts.GetTextWithReplacements(0, kTemplateId, prebuilt).size(); };
    CompareSides(state, 50, "tooltip", toolTip, "replace", replacement);
    // The summed lengths depend on every text produced, so using the sum keeps the work on both
    // sides.
    benchmark::DoNotOptimize(length);
    // Released only after the comparison, because the tool-tip side reads the armour through a
    // captured reference.
    pool.Release(1, armour);
}

BENCHMARK(BM_ItemToolTip)->Unit(benchmark::kMicrosecond);

} // namespace
