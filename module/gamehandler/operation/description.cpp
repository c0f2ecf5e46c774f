/*
 * Builds the text that describes an item: a coloured title and a fixed array of tagged entries for
 * a description template. GetDescriptionFields blanks the array, then lets the Fill methods write
 * the entries that apply to the item, reading its row, its record and the local player's state. An
 * entry left unfilled means the item has no such line. The array is a member that each call
 * overwrites, so a caller must use or copy the result before asking about another item. Handlers
 * and tables that are absent cost their lines or fall back to a default.
 */
#include "module/gamehandler/operation/provider.h"

#include "module/gamehandler/inven.h"
#include "module/gamehandler/operation/player.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/class/iflyweight.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/item/ifacade.h"
#include "share/logicobject/article/item/option/iflyweight.h"
#include "share/logicobject/article/item/socket/iflyweight.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "platform/debug.h"

namespace Framework::GameHandler::Operation {

namespace {

using Framework::Article::IItem;
using Framework::Article::Item::STOCK;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// These values index m_Entries and must keep the order of kTags: kOption is 13, and kTags[13] is
// "<OPTION>". A new entry needs its place in both lists and a larger kDescriptionEntries.
enum Entry : std::size_t {
    kName, kEnduarance, kDoubleHand, kMinMaxDefence, kMinMaxDam, kMinMaxMagicDam, kAttackSpeed, kBlockingRate,
    kPCClass, kReqLv, kReqStr, kReqDex, kReqSpr, kOption, kBuyValue, kSellValue, kUseHP, kUseMP, kCoolTime,
    kDescription, kReqSkill, kSocketDesc, kValue,
};

// The literal is one backslash character, which ends a line in the description text.
constexpr const char* kBreak = "\\";
constexpr std::uint16_t kItemTexts = 0; // category of the descriptions' texts of type 2
constexpr std::uint16_t kOptionTexts = 200;
// A row whose mask has every bit set is open to all classes and gets no class line.
constexpr std::uint32_t kAllClasses = 0xffffffffu;
constexpr std::uint32_t kRequiredSkillIndent = 14;
// The colours of the option lines of kinds 1 to 4: socket stones, then the random options.
constexpr std::uint32_t kOptionColors[] = {0, 0xFF3300, 0x74AEE4, 0xC1C1FF, 0xFCFC00};

// The fallback is still an opening tag, so the "</color>" that callers append keeps its partner.
std::string ColorTag(const char* name)
{
    auto* colors = IOperation::IScriptFunc::ms_pInstance;
    return colors != nullptr ? colors->GetColorTag(name) : std::string("<color=0xffffff>");
}

std::string Red(const std::string& text) { return ColorTag("red1") + text + "</color>"; }

std::string Unsigned(std::uint32_t value) { return Util::Format("%u", value); }

// A type-2 text with "<VALUE>" replaced.
std::string ValueText(std::uint16_t code, const std::string& value)
{
    return Player::Text(2, kItemTexts, code, {{"<VALUE>", value}});
}

// A type-2 text with "<MIN>" and "<MAX>" replaced.
std::string RangeText(std::uint16_t code, std::uint32_t min, std::uint32_t max)
{
    return Player::Text(2, kItemTexts, code, {{"<MIN>", Unsigned(min)}, {"<MAX>", Unsigned(max)}});
}

// A text read as a format without arguments: only "%%" means anything, a single "%".
std::string WithoutArguments(std::string text)
{
    Util::ReplaceAll(text, "%%", "%");
    return text;
}

const Framework::Article::ISkill::IFlyweight* SkillRow(std::uint16_t index)
{
    auto* skills = Framework::Article::ISkill::IFlyweight::IContainer::ms_pInstance;
    return skills != nullptr ? skills->Find(index) : nullptr;
}

// The level byte of the local player's learned skill; 0 while the skill handler is absent.
std::uint8_t LearnedLevel(std::uint16_t skill)
{
    auto* handler = ISkill::IHandler::ms_pInstance;
    return handler != nullptr ? handler->GetLearnedLevel(skill) : 0;
}

// Adds a line of the kind for each of the row's fixed options.
template <typename Options, typename AddLine>
void AddStatic(const Options& options, std::uint32_t kind, const AddLine& addLine)
{
    for (std::uint32_t i = 0; i < options.GetCount(); ++i)
        addLine(options[i].wCode, options[i].nValue, kind);
}

} // namespace

const std::array<const char*, IOperation::IItemFunc::kDescriptionEntries> ItemFunc::kTags = {
    "<NAME>",       "<ENDUARANCE>", "<DOUBLEHAND>", "<MINMAXDEFENCE>", "<MINMAXDAM>", "<MINMAXMAGICDAM>",
    "<ATTACKSPEED>", "<BLOCKINGRATE>", "<PCCLASS>", "<REQLV>",        "<REQSTR>",    "<REQDEX>",
    "<REQSPR>",     "<OPTION>",     "<BUYVALUE>",   "<SELLVALUE>",     "<USEHP>",     "<USEMP>",
    "<COOLTIME>",   "<DESCRIPTION>", "<REQSKILL>",  "<SOCKETDESC>",    "<VALUE>",
};

// Replaces whatever value the entry had; text that must grow line by line, as in FillOptions, has
// to append to the entry itself.
void ItemFunc::Set(std::size_t entry, std::string value)
{
    m_Entries[entry].filled = 1;
    m_Entries[entry].value = std::move(value);
}

std::string ItemFunc::BuildTitle(const IItem* item)
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (row == nullptr) {
        Platform::DebugOutput("pFlyWeight != NULL\n");
        return {};
    }
    std::string title = "<center>";
    // The row's name colour decides first, and the number of random options counts only when that
    // colour is not 1, 2 or 3 and the kind is not 1. So an item with name colour 1 stays white
    // even with four options, while one without a set colour and with two options turns blue and
    // gets text 49 before its name.
    switch (row->dwNameColour) {
    case 3: title += "<font=3>" + ColorTag("green1"); break;
    case 1: title += "<font=3>" + ColorTag("white1"); break;
    case 2: title += "<font=4>" + ColorTag("red1"); break;
    default:
        if (row->dwKind == 1) {
            title += "<font=3><color=008000>";
            break;
        }
        title += "<font=3>";
        switch (item->GetRecord()->byOptionCount) {
        case 0: title += ColorTag("white1"); break;
        case 1:
        case 2: title += ColorTag("blue1") + Player::Text(0, 110, 49); break;
        case 3: title += ColorTag("purpul1") + Player::Text(0, 110, 50); break;
        case 4: title += ColorTag("yellow1") + Player::Text(0, 110, 51); break;
        default: title += "<color=ff0000>-Exceed-"; break;
        }
    }
    title += row->strName.c_str();
    title += "</font></color>";
    return title;
}

const IOperation::IItemFunc::Description& ItemFunc::GetDescriptionFields(const IItem* item)
{
    // The Fill methods write only what applies, so without this reset the lines of the item
    // described before would show again. The tags are left alone.
    for (DescriptionEntry& entry : m_Entries) {
        entry.filled = 0;
        entry.value.clear();
    }
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (row == nullptr) {
        Platform::DebugOutput("pFlyWeight != NULL\n");
        return m_Entries;
    }
    Set(kName, BuildTitle(item));
    const Framework::Article::Item::IFlyweight* flyweight = item->GetFlyweight();
    if (flyweight != nullptr && flyweight->IsWear())
        FillEquipment(*item);
    FillPrices(*item);
    FillRequirements(*item);
    FillOptions(*item);
    if (row->dwType == Player::kSkillBookType)
        FillSkillBook(*item);
    // The socket table is searched by the stone's own item index, and a stone it lacks simply has
    // no socket text.
    if (row->dwType == Player::kSocketStoneType) {
        auto* sockets = Framework::Article::Item::Socket::IFlyweight::IContainer::ms_pInstance;
        const auto* socket = sockets != nullptr ? sockets->Find(item->GetRecord()->wIndex) : nullptr;
        if (socket != nullptr)
            Set(kSocketDesc, socket->Get()->strDescription.c_str());
    }
    // Filled for every item with a row, whatever its type. For a skill book the same wValue is the
    // skill index that FillSkillBook looks up.
    Set(kValue, ValueText(119, Unsigned(row->wValue)) + kBreak);
    return m_Entries;
}

void ItemFunc::FillEquipment(const IItem& item)
{
    const STOCK& row = *item.GetRow();
    const STOCK::Wear& wear = row.stWear;
    Set(kEnduarance, WithoutArguments(Player::Text(0, 110, 52)) + kBreak);
    if (row.dwKind == Player::kWeaponCategory) {
        auto* facade = Framework::Article::IItem::IFacade::ms_pInstance;
        // Without the facade the one-handed text, 120, is shown.
        const bool twoHands = facade != nullptr && facade->GetHandCount(Player::Character(), &item) == 2;
        Set(kDoubleHand, Player::Text(2, kItemTexts, twoHands ? 121 : 120) + kBreak);
    }
    const struct {
        Entry entry;
        std::uint16_t code;
        std::uint16_t min;
        std::uint16_t max;
    } ranges[] = {
        {kMinMaxDefence, 101, wear.wDefenceMin, wear.wDefenceMax},
        {kMinMaxDam, 102, wear.wPhysicalMin, wear.wPhysicalMax},
        {kMinMaxMagicDam, 103, wear.wMagicalMin, wear.wMagicalMax},
    };
    for (const auto& range : ranges) {
        // A range is dropped only when both ends are 0, so 0 to 5 still gets its line.
        if (range.min != 0 || range.max != 0)
            Set(range.entry, RangeText(range.code, range.min, range.max) + kBreak);
    }
    // The speed is read as an unsigned byte: a stored -1 would show as 255.
    const auto speed = static_cast<std::uint8_t>(wear.chSpeed);
    if (speed != 0)
        Set(kAttackSpeed, ValueText(104, Unsigned(speed)) + kBreak);
    if (wear.byBlocking != 0)
        Set(kBlockingRate, ValueText(105, Unsigned(wear.byBlocking)) + kBreak);
    const Player::Stats stats = Player::CurrentStats();
    const struct {
        Entry entry;
        std::uint16_t code;
        std::uint16_t required;
        std::uint16_t own;
    } needs[] = {
        {kReqStr, 106, wear.wRequiredStr, stats.str},
        {kReqDex, 107, wear.wRequiredDex, stats.dex},
        {kReqSpr, 108, wear.wRequiredSpr, stats.spr},
    };
    for (const auto& need : needs) {
        if (need.required == 0)
            continue;
        const std::string value = Unsigned(need.required);
        // Only the number turns red, not the whole line: with 30 required, 25 of the player's own
        // gives a red 30, and exactly 30 gives a plain one.
        Set(need.entry, ValueText(need.code, need.own < need.required ? Red(value) : value) + kBreak);
    }
}

void ItemFunc::FillPrices(const IItem& item)
{
    const STOCK& row = *item.GetRow();
    const IInven::IUIHandler* inventory = IInven::IUIHandler::ms_pInstance;
    // An open shop takes precedence: in this state the personal store is not asked, even when the
    // shop has no price handler yet.
    if (inventory != nullptr && inventory->GetState() == IInven::kShop) {
        IShopPrices* shop = IShopPrices::ms_pInstance;
        if (shop == nullptr)
            return;
        Set(kSellValue, ValueText(110, Util::FormatThousands(shop->GetSellPrice(&item))) + kBreak);
        // The row's price stands unless FindBuyPrice writes another, so the buy line appears
        // whether or not the shop lists the item.
        std::uint32_t price = row.dwPrice;
        shop->FindBuyPrice(&item, price);
        Set(kBuyValue, ValueText(111, Util::FormatThousands(price)) + kBreak);
        return;
    }
    IStorePrices* store = IStorePrices::ms_pInstance;
    if (store != nullptr && store->GetState() != 0 && store->FindStoreItem(&item))
        Set(kBuyValue, ValueText(111, Util::FormatThousands(store->GetStorePrice(&item))) + kBreak);
}

void ItemFunc::FillRequirements(const IItem& item)
{
    const STOCK& row = *item.GetRow();
    // Levels 0 and 1 get no line. From level 2 on, the "Lv" value turns red while the player is
    // below it.
    if (row.wRequiredLevel >= 2) {
        const std::string value = Util::Format("Lv %u", static_cast<unsigned>(row.wRequiredLevel));
        Set(kReqLv, ValueText(109, Player::Level() < row.wRequiredLevel ? Red(value) : value) + kBreak);
    }
    if (row.dwClassMask == kAllClasses)
        return;
    std::string classes = Player::Text(2, kItemTexts, 100);
    if (auto* table = Framework::Article::Class::IFlyweight::IContainer::ms_pInstance) {
        // The table itself holds the position of this walk, so nothing inside the loop may start
        // another one on it.
        for (const auto* klass = table->First(); klass != nullptr; klass = table->Next()) {
            if ((row.dwClassMask & Framework::Article::ISkill::IFlyweight::ClassBit(klass->Get()->byClass)) != 0)
                classes += std::string(" <set=65>") + klass->Get()->strNameKor.c_str() + kBreak;
        }
    }
    // Unlike the level, the whole class list turns red, heading included, when the player's class
    // is not in the mask.
    if ((row.dwClassMask & Framework::Article::ISkill::IFlyweight::ClassBit(Player::Class())) == 0)
        classes = Red(classes);
    Set(kPCClass, classes + kBreak);
}

void ItemFunc::FillOptions(const IItem& item)
{
    // The lines below are appended, not set, so the entry has to start empty for the method to
    // give the same text when it is called again.
    m_Entries[kOption].filled = 0;
    m_Entries[kOption].value.clear();
    auto* options = Framework::Article::Item::Option::IFlyweight::IContainer::ms_pInstance;
    // The kind picks the colour: 0 is the red of the colour file, 1 to 4 index kOptionColors. A
    // higher kind would read past that table.
    const auto addLine = [this](std::uint32_t code, std::int32_t value, std::uint32_t kind) {
        std::string text = Player::Text(2, kOptionTexts, static_cast<std::uint16_t>(code),
                                        {{"<VALUE>", Util::Format("%d", value)}});
        text = kind == 0 ? Red(text) : Util::Format("<color=%x>", kOptionColors[kind]) + text + "</color>";
        m_Entries[kOption].filled = 1;
        m_Entries[kOption].value += text + kBreak;
    };
    const Framework::Article::ItemRecord& record = *item.GetRecord();
    // The record's count is capped at the size of its socket array, so a larger count cannot lead
    // the loop past the end.
    const std::uint32_t sockets = std::min<std::uint32_t>(record.SockCount, Framework::Article::ItemRecord::kSockets);
    for (std::uint32_t i = 0; i < sockets; ++i) {
        if (record.wSocket[i] == 0)
            continue;
        const STOCK* stone = Player::ItemRow(record.wSocket[i]);
        if (stone == nullptr) {
            Platform::DebugOutput("Invalid Socket Index\n");
            continue;
        }
        AddStatic(stone->stWear.stStatic, 1, addLine);
    }
    // The item's own fixed options come after those of its stones and take kind 0.
    AddStatic(item.GetRow()->stWear.stStatic, 0, addLine);
    // The lines added so far need no option table, so they remain when it is absent.
    if (options == nullptr)
        return;
    const std::uint32_t randoms = std::min<std::uint32_t>(record.byOptionCount, Framework::Article::ItemRecord::kOptions);
    for (std::uint32_t i = 0; i < randoms; ++i) {
        const auto* row = options->Find(record.stOption[i].wOption);
        if (row == nullptr)
            continue;
        const auto* stock = row->Get();
        // Widened to 64 bits because both the difference and its product with byValue could
        // overflow 32.
        const std::int64_t span = static_cast<std::int64_t>(stock->nMax) - stock->nMin;
        // byValue is a percentage of the way from nMin to nMax: with 10, 30 and 50 the value is 10
        // + 20 * 50 / 100 = 20. The division drops the fraction, so 1, 4 and 50 give 1 + 150 / 100
        // = 2.
        const auto value = static_cast<std::int32_t>(stock->nMin + span * record.stOption[i].byValue / 100);
        // The first two random options share kind 2, the third takes 3 and the fourth 4, which is
        // the last colour in the table.
        addLine(stock->dwCode, value, i < 2 ? 2 : i + 1);
    }
}

// The costs, cool time and required skills come from the skill's first level entry, index 0. A
// skill or level that is not found leaves all of the book's entries unfilled.
void ItemFunc::FillSkillBook(const IItem& item)
{
    const std::uint16_t index = item.GetRow()->wValue;
    const Framework::Article::ISkill::IFlyweight* skill = SkillRow(index);
    const auto* level = skill != nullptr ? skill->GetLevel(0) : nullptr;
    if (level == nullptr)
        return;
    // Here the break is part of the inserted value, so it lands where "<VALUE>" stands in the
    // text.
    if (level->wHP != 0)
        Set(kUseHP, ValueText(112, Unsigned(level->wHP) + kBreak));
    if (level->wMP != 0)
        Set(kUseMP, ValueText(113, Unsigned(level->wMP) + kBreak));
    if (level->dwCoolTick != 0) {
        // The tick count is in milliseconds and is shown in seconds, at least four characters
        // wide: 12000 gives "12.0" and 1500 gives " 1.5".
        Set(kCoolTime, ValueText(114, Util::Format("%4.1f", level->dwCoolTick / 1000.0) + kBreak));
        Set(kDescription, std::string("<color=FDDE5C>") + skill->Get()->strDescription.c_str() + "</color>\\\\");
    }
    if (level->vRequires.GetCount() == 0)
        return;
    std::string text = Player::Text(2, kItemTexts, 116);
    auto* rules = Framework::Article::ISkill::IUseFacade::ms_pInstance;
    Framework::Creature::IPC* pc = Player::Character();
    // When the rules accept the skill, no requirement is marked red. Without the rules or a player
    // character this is false, and each requirement is judged by itself below.
    const bool checked = rules != nullptr && pc != nullptr &&
                         rules->CheckLevelUp(pc, index) == Framework::Article::ISkill::IUseFacade::LEVELUP_OK;
    for (std::uint32_t i = 0; i < level->vRequires.GetCount(); ++i) {
        const auto& require = level->vRequires[i];
        const Framework::Article::ISkill::IFlyweight* needed = SkillRow(require.wIndex);
        if (needed == nullptr)
            continue;
        // The first required skill follows the heading on its line; later ones are indented by
        // spaces to stand below it.
        if (i != 0)
            text.append(kRequiredSkillIndent, ' ');
        // Only the low four bits of the learned byte are the level. For a required level of 3, a
        // byte of 0x12 counts as 2 and turns the line red, while 0x13 counts as 3 and does not.
        const bool red = !checked && (LearnedLevel(require.wIndex) & 0x0f) < require.byLevel;
        if (red)
            text += ColorTag("red1");
        text += needed->Get()->strName.c_str();
        text += Util::Format(" Lv%d\\", static_cast<int>(require.byLevel));
        if (red)
            text += "</color>";
    }
    Set(kReqSkill, text);
}

} // namespace Framework::GameHandler::Operation
