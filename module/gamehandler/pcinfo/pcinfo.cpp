// The character information: the window's show and hide, the stat-point request and its answer.

#include <cstdint>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/packettable.h"
#include "module/gamehandler/pcinfo/provider.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/shop.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/article/istat.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::PCInfo {

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;
namespace Local = Inven::Local;

// Null without a local player as well as without the article, so callers need just one check.
Framework::Article::IStat::IManager* StatArticle()
{
    Framework::Creature::IPC* pc = Local::Player();
    return pc != nullptr ? pc->GetArticleOf<Framework::Article::IStat::IManager>() : nullptr;
}

struct Entry {
    std::uint32_t opcode;
    std::uint32_t end;
};
// The result is the 4 bytes at offset 16, so an answer must reach 16 + 4 = 20 bytes to hold it.
constexpr Entry kAnswers[] = {{CHARACTERPACKETS::SA_StatPoint, 20}};

} // namespace

void Reference::ApplyStatRaise()
{
    Framework::Article::IStat::IManager* stats = StatArticle();
    Framework::Article::IStat* value = stats != nullptr ? stats->GetValue() : nullptr;
    // The free points are checked again when the answer arrives, which also keeps the subtraction
    // below from going under zero.
    if (stats == nullptr || value == nullptr || stats->GetStatPoints() == 0) {
        Local::Report("남은 포인트가 없어서 능력치를 올리지 못합니다");
        return;
    }
    const Framework::Article::IStat::Stats now = *value->GetStats();
    // The answer handler passes no stat along, so the index remembered at sending decides: with 1
    // pending and a DEX of 14, SetDEX gets 15.
    switch (m_dwPending) {
    case 0: value->SetSTR(static_cast<std::uint16_t>(now.wSTR + 1)); break;
    case 1: value->SetDEX(static_cast<std::uint16_t>(now.wDEX + 1)); break;
    case 2: value->SetCON(static_cast<std::uint16_t>(now.wCON + 1)); break;
    case 3: value->SetSPR(static_cast<std::uint16_t>(now.wSPR + 1)); break;
    default: break;
    }
    stats->SubStatPoints(1);
    Local::ChatLine(IChat::kSystemLine, Local::Text(110, 53));
}

UIHandler::UIHandler() : m_Words({{"show_pcinfo", 0, ""}, {"hide_pcinfo", 0, ""}}) { Register(this); }

UIHandler::~UIHandler() { Unregister(); }

void UIHandler::Show()
{
    // Posted on each call, even when the window is already shown.
    PostMessageToKernel(new Message::PCInfo::ShowUI());
    m_bShown = true;
}

void UIHandler::Hide() { TryHide(); }

bool UIHandler::TryHide()
{
    // While the answer is outstanding neither the message goes out nor m_bShown changes, so the
    // flag and the window stay in step.
    if (IsWaiting(E_TYPE::STAT_POINT))
        return false;
    PostMessageToKernel(new Message::PCInfo::HideUI());
    m_bShown = false;
    return true;
}

void UIHandler::RaiseStat(std::uint32_t index)
{
    const Framework::Article::IStat::IManager* stats = StatArticle();
    if (stats == nullptr || stats->GetStatPoints() == 0)
        return;
    // The payload is the stat index alone, as 4 bytes at kPayloadAt.
    const bool sent = Request::SendFilled(E_TYPE::STAT_POINT, CHARACTERPACKETS::CQ_StatPoint, 4,
                                          [&](Network::PacketBuffer& request) { Network::PutU32(request, Request::kPayloadAt, index); });
    // Remembered only when the request really went out. If stat 0 waits for its answer and a click
    // on stat 2 is refused, 0 must stay pending, or the answer would raise the wrong stat.
    if (sent && IPCInfo::IReference::ms_pInstance != nullptr)
        IPCInfo::IReference::ms_pInstance->SetPendingStat(index);
}

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    const CConsoleCommandMsg* command = m_Words.Match(message);
    if (command == nullptr)
        return false;
    // Match knows just the two words given in the constructor, so the else branch is hide_pcinfo.
    // The message counts as taken even when TryHide refuses.
    if (command->word == "show_pcinfo")
        Show();
    else
        TryHide();
    return true;
}

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    return Common::TakePacket(kAnswers, message, [](const Entry&, const PacketView& view) {
        // The wait is released before the answer is looked at, so a refusal or a short packet ends
        // it too; otherwise TryHide would go on refusing and the window could not be closed.
        if (IWait::ms_pInstance != nullptr)
            IWait::ms_pInstance->Release(E_TYPE::STAT_POINT);
        if (!view || view.U32(16) != 0)
            return;
        // The raise is applied before the refreshes below, so the inventory and the shop redraw
        // with the new values.
        if (IPCInfo::IReference::ms_pInstance != nullptr)
            IPCInfo::IReference::ms_pInstance->ApplyStatRaise();
        if (Local::UI() != nullptr)
            Local::UI()->Refresh();
        if (IShop::IUIHandler::ms_pInstance != nullptr)
            IShop::IUIHandler::ms_pInstance->Refresh();
    });
}

} // namespace Framework::GameHandler::PCInfo
