// The belt answer: the server used one unit of a belt item or of a bag item.

#include <cstdint>

#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/maintoolbar/provider.h"
#include "module/controller/message/packetmsg.h"
#include "module/gamehandler/packettable.h"
#include "module/gamehandler/wait.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::MainToolBar {

namespace {

using Framework::Article::IItem;
using Framework::ModelCenter::Model2::Event::PacketView;
namespace Local = Inven::Local;

constexpr std::uint32_t kSourceAt = 16;
constexpr std::uint32_t kSuitPlaceAt = 20;
constexpr std::uint32_t kBagPlaceAt = 24;
constexpr std::uint32_t kFromSuit = 0;
constexpr std::uint32_t kFromBag = 1;
constexpr std::int32_t kUseEffect = 13;

struct Entry {
    std::uint32_t opcode;
    std::uint32_t end;
};
// The source word only: the place each source reads is checked by its own length.
constexpr Entry kPackets[] = {{BELTPACKETS::SA_Use, kSourceAt + 4}};

// Effect 13 of the item's index, one unit used up by `consume`, and the used line.
template <typename Consume>
void UseOne(const IItem* item, Consume&& consume)
{
    if (item == nullptr)
        return;
    Local::PlayEffect(kUseEffect, item->GetIndex());
    consume();
    Local::ChatLine(0, Local::Text(40, 24));
}

void ReleaseItemWait()
{
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Release(E_TYPE::ITEM);
}

// The end of the place the source reads; the source word's own end for any other source.
std::uint32_t EndOf(std::uint32_t source)
{
    return source == kFromSuit ? kSuitPlaceAt + 4 : source == kFromBag ? kBagPlaceAt + 3 : kSourceAt + 4;
}

// The answer whose place lies wholly inside it.
void OnUse(const PacketView& view)
{
    Framework::Creature::IPC* pc = Local::Player();
    const std::uint32_t source = view.U32(kSourceAt);
    if (pc != nullptr && source == kFromSuit) {
        const std::uint32_t place = view.U32(kSuitPlaceAt);
        const auto* suit = pc->GetArticleOf<IItem::ISuit>();
        if (place >= IMainToolBar::kFirstBeltPlace && place <= IMainToolBar::kLastBeltPlace && suit != nullptr)
            UseOne(suit->GetItem(static_cast<std::uint8_t>(place)), [&] { Framework::Perform::ConsumeSuitItem(*pc, static_cast<std::uint8_t>(place)); });
    } else if (pc != nullptr && source == kFromBag) {
        const auto* bag = pc->GetArticleOf<IItem::IBag>();
        const IInven::BagPlace place{view.U8(kBagPlaceAt), view.U8(kBagPlaceAt + 1), view.U8(kBagPlaceAt + 2)};
        if (bag != nullptr)
            UseOne(bag->GetItem(place), [&] { Framework::Perform::ConsumeBagItem(*pc, place); });
    }
    Local::NotifyAll();
    Local::UpdateToolbar();
}

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    return Common::TakePacket(kPackets, message, [&](const Entry&, const PacketView& view) {
        ReleaseItemWait();
        if (!view)
            return;
        // A packet too short for its source's place is reported by the view and dropped.
        const PacketView placed(*static_cast<const CReceivePacketMsg*>(message), EndOf(view.U32(kSourceAt)));
        if (placed)
            OnUse(placed);
    });
}

} // namespace Framework::GameHandler::MainToolBar
