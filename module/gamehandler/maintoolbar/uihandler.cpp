// The toolbar's window side: the belt items, the skill quick slots and their pages, the run
// switch, and the belt-use and quick-slot requests.

#include <cstdint>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/maintoolbar/provider.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::MainToolBar {

namespace {

using Framework::Article::IItem;
using Framework::Article::ISkill;
namespace Local = Inven::Local;

// The page arithmetic below wraps at this count, so page numbers run from 0 to kPages - 1.
constexpr std::uint8_t kPages = ISkill::IQuickSlot::kBars;

bool IsBeltPlace(std::uint32_t place) { return place >= IMainToolBar::kFirstBeltPlace && place <= IMainToolBar::kLastBeltPlace; }

// Follows player, skill manager and quick slots, giving null as soon as one link is missing, so
// each caller has to test the result.
ISkill::IQuickSlot* Slots()
{
    Framework::Creature::IPC* pc = Local::Player();
    auto* skills = pc != nullptr ? pc->GetArticleOf<ISkill::IManager>() : nullptr;
    return skills != nullptr ? skills->GetQuickSlot() : nullptr;
}

// Without quick slots the answer is 0, which a caller can't tell from the real first page.
std::uint8_t CurrentPage()
{
    const ISkill::IQuickSlot* slots = Slots();
    return slots != nullptr ? slots->GetCurrentBar() : 0;
}

// The toolbar is refreshed even when there are no quick slots to turn.
void TurnPage(std::uint8_t page)
{
    if (ISkill::IQuickSlot* slots = Slots())
        slots->SetCurrentBar(page);
    Local::UpdateToolbar();
}

// The stack of the item, counted when it is the belt item itself or a bag item of the same index
// that is stackable (flag exactly 1).
std::uint32_t StackOf(const IItem* item)
{
    // An item without a record counts as 0, not as a single unit.
    const Framework::Article::ItemRecord* record = item != nullptr ? item->GetRecord() : nullptr;
    return record != nullptr ? record->byStackCount : 0;
}

// A null item or a missing record answers false, so callers may pass either.
bool IsStackableOne(const IItem* item)
{
    const Framework::Article::ItemRecord* record = item != nullptr ? item->GetRecord() : nullptr;
    return record != nullptr && record->bStackable == 1;
}

} // namespace

void Reference::UpdateAll() { PostMessageToKernel(new Message::MainToolBar::UpdateAll()); }

// Register runs in the body, when m_Words is already built, so OnMessage has its word list from
// the start.
UIHandler::UIHandler() : m_Words({{"show_maintoolbar", 0, ""}, {"hide_maintoolbar", 0, ""}}) { Register(this); }

// Unregister runs before the members are destroyed, while m_Words still exists.
UIHandler::~UIHandler() { Unregister(); }

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    // Null means the message is neither of the two words; false then reports it as not taken.
    const CConsoleCommandMsg* command = m_Words.Match(message);
    if (command == nullptr)
        return false;
    // The else branch relies on Match accepting just two words: a third one added in the
    // constructor would end up in Hide.
    if (command->word == "show_maintoolbar")
        Show();
    else
        Hide();
    return true;
}

IItem* UIHandler::GetBeltItem(std::uint32_t place) const
{
    // The range is checked on the full 32 bits, before the cast below; otherwise place 271 would
    // shrink to 15 and pass for a belt place.
    if (!IsBeltPlace(place)) {
        Util::NullLog("잘못된 위치에서 벨트 아이템 구함");
        return nullptr;
    }
    Framework::Creature::IPC* pc = Local::Player();
    const auto* suit = pc != nullptr ? pc->GetArticleOf<IItem::ISuit>() : nullptr;
    return suit != nullptr ? suit->GetItem(static_cast<std::uint8_t>(place)) : nullptr;
}

// Adds the bag's matching stacks to the belt's own. With 5 on the belt and stackable bag stacks of
// 10 and 3 of the same index, the result is 18.
int UIHandler::CountBeltItem(std::uint32_t place) const
{
    const IItem* belt = GetBeltItem(place);
    if (belt == nullptr)
        return 0;
    // The belt item's own stack counts without the stackable test, which applies to bag items
    // only.
    std::uint32_t count = StackOf(belt);
    Framework::Creature::IPC* pc = Local::Player();
    const auto* bag = pc != nullptr ? pc->GetArticleOf<IItem::IBag>() : nullptr;
    if (bag == nullptr)
        return static_cast<int>(count);
    // One entry for each bag cell, enough even if every item takes a single cell.
    IItem::IPackage::Anchored items[IItem::IBag::kPages * IItem::IBag::kWidth * IItem::IBag::kHeight];
    const std::uint32_t found = bag->CopyItems(items, static_cast<std::uint32_t>(std::size(items)));
    for (std::uint32_t i = 0; i < found; ++i) {
        const IItem* item = items[i].pItem;
        if (item != nullptr && item->GetIndex() == belt->GetIndex() && IsStackableOne(item))
            count += StackOf(item);
    }
    return static_cast<int>(count);
}

void UIHandler::UseBeltItem(std::uint32_t place)
{
    // The wait is tested first, so a wrong place given during a wait isn't logged.
    if (IsWaiting(E_TYPE::ITEM))
        return;
    if (!IsBeltPlace(place)) {
        Util::NullLog("잘못된 위치에서 벨트 아이템 사용");
        return;
    }
    if (GetBeltItem(place) == nullptr)
        return;
    // The payload is the place as one 32-bit word, hence the size 4.
    Request::SendFilled(E_TYPE::ITEM, BELTPACKETS::CQ_Use, 4,
                        [&](Network::PacketBuffer& request) { Network::PutU32(request, Request::kPayloadAt, place); });
}

void UIHandler::SetBeltItem(std::uint32_t place)
{
    if (!IsBeltPlace(place)) {
        Util::NullLog("잘못된 위치에서 벨트 아이템 세팅");
        return;
    }
    // The belt place is passed on unchanged as a suit place, since belt items live in the suit;
    // without an inventory handler nothing happens.
    if (IInven::IUIHandler* inventory = Local::UI())
        inventory->CQPick_Suit(place);
}

ISkill* UIHandler::GetSlotSkill(std::uint32_t position) const
{
    const ISkill::IQuickSlot* slots = Slots();
    // Checked before the cast below, which would turn position 256 into 0.
    if (position >= IMainToolBar::kSlotPositions || slots == nullptr)
        return nullptr;
    // Looks on the current page only, so the same position can give another skill after a page
    // turn.
    return slots->Find({slots->GetCurrentBar(), static_cast<std::uint8_t>(position)});
}

// Returns 0 for an empty slot, a wrong position or a skill without a data row.
std::uint16_t UIHandler::GetSlotSkillNumber(std::uint32_t position) const
{
    const ISkill* skill = GetSlotSkill(position);
    const ISkill::IFlyweight* row = skill != nullptr ? skill->GetFlyweight() : nullptr;
    return row != nullptr && row->Get() != nullptr ? row->Get()->wIndex : 0;
}

void UIHandler::SelectSlot(std::uint32_t slot)
{
    if (slot >= IMainToolBar::kSlotPositions) {
        Util::NullLog("잘못된 스킬 슬롯 인덱스 사용");
        return;
    }
    if (ISkill::IQuickSlot* slots = Slots())
        slots->SetCurrentSlot(static_cast<std::uint8_t>(slot));
    Local::UpdateToolbar();
}

ISkill* UIHandler::GetCurrentSkill() const
{
    const ISkill::IQuickSlot* slots = Slots();
    return slots != nullptr ? slots->FindCurrent() : nullptr;
}

// From the last page, kPages % kPages gives 0, the first page.
void UIHandler::NextPage() { TurnPage(static_cast<std::uint8_t>((CurrentPage() + 1) % kPages)); }

// Adding kPages first keeps the sum from going negative: page 0 gives kPages - 1, whereas a
// remainder of -1 would be cast to 255.
void UIHandler::PreviousPage() { TurnPage(static_cast<std::uint8_t>((CurrentPage() + kPages - 1) % kPages)); }

void UIHandler::SetSkillSlot(ISkill* skill, std::uint32_t position)
{
    // Read once, so the request and the remembered m_Pending name the same page.
    const std::uint8_t page = CurrentPage();
    const bool sent = skill != nullptr ? Request::SendFilled(E_TYPE::SKILL_SLOT, SKILLPACKETS::CQ_SetSlot, 4,
                                                             [&](Network::PacketBuffer& request) {
                                                                 // Payload layout: the packed index and level in
                                                                 // bytes 0 and 1, the page in byte 2, the position in
                                                                 // byte 3.
                                                                 Network::PutU16(request, Request::kPayloadAt, ISkill::Word(skill->GetIndex(), skill->GetLevel()));
                                                                 request.bytes[Request::kPayloadAt + 2] = page;
                                                                 request.bytes[Request::kPayloadAt + 3] = static_cast<std::uint8_t>(position);
                                                             })
                                       : Request::SendFilled(E_TYPE::SKILL_SLOT, SKILLPACKETS::CQ_ClearSlot, 4,
                                                             [&](Network::PacketBuffer& request) {
                                                                 // With no skill word in front, the page moves to
                                                                 // byte 0 and the position to byte 1.
                                                                 request.bytes[Request::kPayloadAt] = page;
                                                                 request.bytes[Request::kPayloadAt + 1] = static_cast<std::uint8_t>(position);
                                                             });
    // A request that didn't go out leaves the earlier m_Pending untouched. A clear is remembered
    // with skill index 0.
    if (sent)
        m_Pending = {skill != nullptr ? skill->GetIndex() : std::uint16_t{0}, position, page};
}

// Only posts the message; the window itself opens when that message is handled.
void UIHandler::Show() { PostMessageToKernel(new Message::MainToolBar::ShowUI()); }

void UIHandler::Hide() { PostMessageToKernel(new Message::MainToolBar::HideUI()); }

} // namespace Framework::GameHandler::MainToolBar
