/*
 * Answers questions about one item from two sources: its table row (type, category, name, size,
 * glow) and its own record (stack, sockets). A missing row or record gives a neutral answer such
 * as 0, an empty string or a no-glow code, and some of the methods also report it to the debug
 * output. Equip and learn checks are passed on to rule facades together with the local player's
 * character. Socket placement works in a member array that each call with a row rewrites, while
 * the other answers are computed afresh.
 */
#include "module/gamehandler/operation/provider.h"

#include "module/gamehandler/chat.h"
#include "module/gamehandler/operation/player.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/item/ifacade.h"
#include "share/logicobject/article/item/socket/iflyweight.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "platform/debug.h"

namespace Framework::GameHandler::Operation {

namespace {

using Framework::Article::IItem;
using Framework::Article::Item::STOCK;

// The two answers of GetSocketGlow that are not a stone's own colour: 7 when the item does not
// qualify, 6 when the stones differ or the shared colour is 0.
constexpr std::uint32_t kNoSocketColor = 7;
constexpr std::uint32_t kMixedSocketColor = 6;
constexpr std::uint16_t kKnownSkillText = 20;

// The item's row; null, reported, for an item without one.
const STOCK* NeedRow(const IItem* item)
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (row == nullptr)
        Platform::DebugOutput("pFlyWeight != NULL\n");
    return row;
}

// The stone kind of each of the record's sockets: the stone row's value field, 0 for an empty
// socket; a stone without a row is reported and its kind left as it was.
void ReadStoneKinds(const Framework::Article::ItemRecord& record, std::array<SocketIcon, 4>& icons)
{
    // The count is cut to the size of the record's socket array, so a larger SockCount cannot
    // carry the loop past wSocket.
    const std::uint32_t sockets = std::min<std::uint32_t>(record.SockCount, Framework::Article::ItemRecord::kSockets);
    for (std::uint32_t i = 0; i < sockets; ++i) {
        if (record.wSocket[i] == 0) {
            icons[i].kind = 0;
            continue;
        }
        const STOCK* stone = Player::ItemRow(record.wSocket[i]);
        if (stone == nullptr) {
            Platform::DebugOutput("Invalid Socket Index\n");
            continue;
        }
        icons[i].kind = stone->wValue;
    }
}

// The socket positions of an item of w x h cells with n sockets, in halves of a cell; false for
// a size or count the layout does not know.
bool SocketLayout(std::uint32_t w, std::uint32_t h, std::uint32_t n, std::array<std::pair<int, int>, 4>& out)
{
    using Layout = std::array<std::pair<int, int>, 4>;
    // One row per known item size. The layout for n sockets is at index n - 1, and counts keeps a
    // caller away from the empty layouts, as with 3 sockets on a 1 x 2 item.
    struct Size {
        std::uint32_t w;
        std::uint32_t h;
        std::uint32_t counts; // the largest count the size knows
        Layout layouts[4];
    };
    // Each pair is x, y in half cells. For example, a 1 x 3 item with 2 sockets has (0, 1) and (0,
    // 3), which at a half cell of 16 become y 16 and y 48, centring the pair over the height of
    // 96.
    static const Size kSizes[] = {
        {1, 2, 2, {{{{0, 1}}}, {{{0, 0}, {0, 2}}}, {}, {}}},
        {1, 3, 3, {{{{0, 2}}}, {{{0, 1}, {0, 3}}}, {{{0, 0}, {0, 2}, {0, 4}}}, {}}},
        {1, 4, 4, {{{{0, 3}}}, {{{0, 1}, {0, 5}}}, {{{0, 1}, {0, 3}, {0, 5}}}, {{{0, 0}, {0, 2}, {0, 4}, {0, 6}}}}},
        {2, 2, 4, {{{{1, 1}}}, {{{1, 0}, {1, 2}}}, {{{0, 0}, {2, 0}, {1, 2}}}, {{{0, 0}, {2, 0}, {0, 2}, {2, 2}}}}},
        {2, 3, 4, {{{{1, 2}}}, {{{1, 1}, {1, 3}}}, {{{1, 0}, {1, 2}, {1, 4}}}, {{{0, 1}, {2, 1}, {0, 3}, {2, 3}}}}},
        {2, 4, 4, {{{{1, 3}}}, {{{1, 1}, {1, 5}}}, {{{1, 1}, {1, 3}, {1, 5}}}, {{{1, 0}, {1, 2}, {1, 4}, {1, 6}}}}},
    };
    for (const Size& size : kSizes) {
        if (size.w == w && size.h == h) {
            // Refuses 0 before n - 1 is used as an index, and leaves out untouched. A true result
            // therefore also tells the caller that n is between 1 and 4.
            if (n < 1 || n > size.counts)
                return false;
            out = size.layouts[n - 1];
            return true;
        }
    }
    return false;
}

} // namespace

ItemFunc::ItemFunc()
{
    // The tags are fixed here, before the instance is registered, so whoever reaches it through
    // the registration finds every entry already tagged.
    for (std::size_t i = 0; i < kDescriptionEntries; ++i)
        m_Entries[i].tag = kTags[i];
    Register(this);
}

ItemFunc::~ItemFunc() { Unregister(); }

void ItemFunc::ReleaseItem(IItem* item) { Framework::Article::Item::GiveBack(item); }

std::uint32_t ItemFunc::GetTextCode(const IItem* item)
{
    const STOCK* row = NeedRow(item);
    return row != nullptr ? row->dwType : 0;
}

std::uint32_t ItemFunc::GetCategory(const IItem* item)
{
    const STOCK* row = NeedRow(item);
    return row != nullptr ? row->dwKind : 0;
}

// Categories 2, weapon and armour are decided by the equip rules, everything else by the skill
// book check. That check passes whatever is not a skill book, so an item without a row, or a null
// one, counts as usable. The 1 asks for quiet, so the query writes no chat line.
bool ItemFunc::IsUsable(const IItem* item)
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    const std::uint32_t category = row != nullptr ? row->dwKind : 0;
    if (category == 2 || category == Player::kWeaponCategory || category == Player::kArmourCategory)
        return CanEquip(item);
    return CanLearnSkillBook(item, 1);
}

// The item is handed to the facade unchecked; the player and the facade are tested here, and
// without either the answer is false.
bool ItemFunc::CanEquip(const IItem* item)
{
    Framework::Creature::IPC* pc = Player::Character();
    if (pc == nullptr) {
        Platform::DebugOutput("pPC != NULL\n");
        return false;
    }
    auto* facade = Framework::Article::IItem::IFacade::ms_pInstance;
    return facade != nullptr && facade->CheckEquip(pc, item);
}

// Answers whether a learning rule stands in the way, not whether the item is a skill book: other
// items and null pass with true. For a skill book, which needs both the category and the type to
// match, missing rules or a missing player mean false.
bool ItemFunc::CanLearnSkillBook(const IItem* item, std::uint8_t quiet)
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (row == nullptr || row->dwKind != Player::kSkillBookCategory || row->dwType != Player::kSkillBookType)
        return true;
    auto* rules = Framework::Article::ISkill::IUseFacade::ms_pInstance;
    Framework::Creature::IPC* pc = Player::Character();
    if (rules == nullptr || pc == nullptr)
        return false;
    const std::uint32_t result = rules->CheckLearn(pc, row->wValue);
    if (result == Framework::Article::ISkill::IUseFacade::LEARN_OK)
        return true;
    // Only a skill that is already known gets a chat line, and only when quiet is 0. Other
    // refusals return false without a word.
    if (quiet == 0 && result == Framework::Article::ISkill::IUseFacade::LEARN_KNOWN &&
        IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->AddLine(IChat::kSystemLine, Player::Text(0, 0, kKnownSkillText));
    return false;
}

std::string ItemFunc::GetName(const IItem* item)
{
    const STOCK* row = NeedRow(item);
    return row != nullptr ? std::string(row->strName.c_str()) : std::string();
}

// Reads the item's record and not its row, so unlike GetName a null item is answered without a
// debug report.
bool ItemFunc::IsStackable(const IItem* item)
{
    const Framework::Article::ItemRecord* record = item != nullptr ? item->GetRecord() : nullptr;
    return record != nullptr && record->bStackable != 0;
}

std::uint8_t ItemFunc::GetStackCount(const IItem* item)
{
    const Framework::Article::ItemRecord* record = item != nullptr ? item->GetRecord() : nullptr;
    return record != nullptr ? record->byStackCount : 0;
}

std::uint8_t ItemFunc::GetSocketCount(const IItem* item)
{
    const Framework::Article::ItemRecord* record = item != nullptr ? item->GetRecord() : nullptr;
    return record != nullptr ? record->SockCount : 0;
}

// Recomputes all sockets of the item and then returns the one asked for, so a caller that walks
// the sockets repeats the work each time. A socket index beyond the array gives a default icon.
SocketIcon ItemFunc::GetSocketPlacement(const IItem* item, std::uint8_t socket)
{
    const STOCK* row = NeedRow(item);
    if (row == nullptr)
        return {};
    // An item that has a row is taken to have a record as well.
    const Framework::Article::ItemRecord& record = *item->GetRecord();
    ReadStoneKinds(record, m_Icons);
    std::array<std::pair<int, int>, 4> halves{};
    if (SocketLayout(row->byWidth, row->byHeight, record.SockCount, halves)) {
        const int half = m_bySocketCellSize / 2;
        // SocketLayout has accepted SockCount, so i stays below 4 and fits both arrays. The
        // largest offset is 6 halves, 96 with the cell size of 32. The cast to a byte holds up to
        // a cell size of 85 (6 x 42 = 252).
        for (std::uint32_t i = 0; i < record.SockCount; ++i) {
            m_Icons[i].x = static_cast<std::uint8_t>(halves[i].first * half);
            m_Icons[i].y = static_cast<std::uint8_t>(halves[i].second * half);
        }
    } else {
        Platform::DebugOutput("잘못된 소켓 정보!!!\n");
    }
    return socket < m_Icons.size() ? m_Icons[socket] : SocketIcon{};
}

// A glow needs a weapon with enough sockets and a stone with a known row in every one of them; a
// single empty socket is enough for none.
std::uint32_t ItemFunc::GetSocketGlow(const IItem* item)
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (row == nullptr || row->dwKind != Player::kWeaponCategory)
        return kNoSocketColor;
    const Framework::Article::ItemRecord& record = *item->GetRecord();
    // The sockets a weapon must have before it can glow: its height in cells, except that 2 x 2
    // needs 4. So 1 x 3 and 2 x 3 need 3, and 2 x 4 needs 4.
    const std::uint32_t capacity = row->byWidth == 2 && row->byHeight == 2 ? 4u : row->byHeight;
    // The upper bound protects the reads of wSocket below. The test for 0 matters for a row of
    // height 0, where the capacity would be 0 as well.
    if (record.SockCount < capacity || record.SockCount > Framework::Article::ItemRecord::kSockets ||
        record.SockCount == 0)
        return kNoSocketColor;
    std::uint32_t color = 0;
    bool mixed = false;
    for (std::uint32_t i = 0; i < record.SockCount; ++i) {
        const STOCK* stone = record.wSocket[i] != 0 ? Player::ItemRow(record.wSocket[i]) : nullptr;
        if (stone == nullptr)
            return kNoSocketColor;
        // The colour is the low byte of the effect value. Stones with 3, 3, 3 answer 3, while 3,
        // 3, 5 answer the mixed code 6.
        const std::uint32_t stoneColor = stone->dwStoneEffect & 0xffu;
        if (i == 0)
            color = stoneColor;
        else if (stoneColor != color)
            mixed = true;
    }
    return mixed || color == 0 ? kMixedSocketColor : color;
}

// The value comes from the table row, so items sharing a row glow alike. 0 gives no glow, 4 to 6
// give 22, 7 to 9 give 23, and the remaining values, 1 to 3 among them, give 21.
std::uint32_t ItemFunc::GetUpgradeGlow(const IItem* item)
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (row == nullptr || (row->dwKind != Player::kWeaponCategory && row->dwKind != Player::kArmourCategory))
        return 0;
    const std::uint8_t glow = row->stWear.byUpgrade;
    if (glow == 0)
        return 0;
    if (glow >= 4 && glow <= 6)
        return 22;
    if (glow >= 7 && glow <= 9)
        return 23;
    return 21;
}

// Works from a table index, so no item object is needed. An unknown index gives false.
bool ItemFunc::GetWeaponFlag(std::uint16_t index)
{
    const STOCK* row = Player::ItemRow(index);
    return row != nullptr && (row->dwKind == Player::kWeaponCategory || row->dwKind == Player::kArmourCategory || row->dwType == Player::kEquipmentType);
}

} // namespace Framework::GameHandler::Operation
