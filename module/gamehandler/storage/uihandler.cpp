/*
 * Turns clicks, money amounts and the close of the storage window into server requests, and posts
 * the messages that show, hide and redraw that window. A request does nothing while the item wait
 * is blocked; once one is sent, its place or amount stays in m_Pending for the packet handler to
 * apply when the answer comes. Items are read through the reference, which walks a copied list,
 * and money straight from the player's storage.
 */
#include <cstdint>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/storage/provider.h"
#include "module/network/packet.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "platform/debug.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Storage {

namespace {

using Framework::Article::IItem;

constexpr const char* kShowWord = "show_storagewnd";

ICommandFilter* StorageWords()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

IStorage::IReference* Data() { return IStorage::IReference::ms_pInstance; }

IItem::IStorage* StorageArticle()
{
    const Framework::Creature::IPC* pc = Inven::Local::Player();
    return pc != nullptr ? pc->GetArticleOf<IItem::IStorage>() : nullptr;
}

// Sends the storage request of the opcode with the payload bytes that `fill` writes, unless the
// item wait is blocked; whether it went out. The trace follows a request sent.
template <typename Fill>
bool SendStorageRequest(std::uint32_t opcode, std::uint32_t payload, const char* trace, Fill fill)
{
    const bool sent = Request::SendFilled(E_TYPE::ITEM, opcode, payload, fill);
    if (sent)
        Platform::DebugOutput(trace);
    return sent;
}

void PutAmount(Network::PacketBuffer& request, std::uint32_t amount) { Network::PutU32(request, Request::kPayloadAt, amount); }

} // namespace

void Reference::ShowWindow()
{
    PostMessageToKernel(new Message::Storage::ShowUI());
    CloseStoreInUse();
}

void Reference::HideWindow() { PostMessageToKernel(new Message::Storage::HideUI()); }

IStorage::StorageEntry Reference::FirstItem()
{
    m_Walk.clear();
    m_Next = 0;
    if (IItem::IStorage* storage = StorageArticle()) {
        // One slot per cell, 2 x 10 x 10 = 200: an item covers at least one cell, so the anchored
        // items cannot outnumber the slots.
        IItem::IPackage::Anchored items[IItem::IStorage::kPages * IItem::IStorage::kWidth * IItem::IStorage::kHeight];
        const std::uint32_t count = storage->CopyItems(items, static_cast<std::uint32_t>(std::size(items)));
        for (std::uint32_t i = 0; i < count; ++i)
            m_Walk.push_back({items[i].stPlace, items[i].pItem});
    }
    return NextItem();
}

// Past the end m_Next stays put, so further calls keep returning the entry without an item until
// FirstItem starts a new walk.
IStorage::StorageEntry Reference::NextItem() { return m_Next < m_Walk.size() ? m_Walk[m_Next++] : IStorage::StorageEntry{}; }

UIHandler::UIHandler()
{
    if (ICommandFilter* words = StorageWords())
        words->Register(kShowWord, 0, 0, "");
    // The reference has to exist by now: without it the handler is not added as an observer, and
    // NotifyAll leads to no redraw here.
    if (Data() != nullptr)
        Data()->AddObserver(this);
    IStorage::IUIHandler::Register(this);
}

UIHandler::~UIHandler()
{
    IStorage::IUIHandler::Unregister();
    if (Data() != nullptr)
        Data()->RemoveObserver(this);
    if (ICommandFilter* words = StorageWords())
        words->Unregister(kShowWord);
}

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType)
        return false;
    if (static_cast<const CConsoleCommandMsg*>(message)->word != kShowWord)
        return false;
    // m_byShown and the inventory's mode stay as they are, so the console word does not make
    // IsShown true.
    PostMessageToKernel(new Message::Storage::ShowUI());
    return true;
}

void UIHandler::Refresh() { PostMessageToKernel(new Message::Storage::RefreshAll()); }

void UIHandler::ShowWindow()
{
    if (Data() != nullptr)
        Data()->ShowWindow();
    m_byShown = 1;
    if (IInven::IUIHandler* inven = Inven::Local::UI()) {
        inven->SetState(IInven::kStorage);
        inven->ShowWindow();
    }
}

// Puts the inventory back to normal mode but does not close it; on SA_Close the packet handler
// does that right after this call.
void UIHandler::HideWindow()
{
    if (Data() != nullptr)
        Data()->HideWindow();
    m_byShown = 0;
    if (IInven::IUIHandler* inven = Inven::Local::UI())
        inven->SetState(IInven::kNormal);
}

// The walk belongs to the reference and is shared: a FirstItem in the middle of another caller's
// walk restarts that one too.
IStorage::StorageEntry UIHandler::FirstItem() { return Data() != nullptr ? Data()->FirstItem() : IStorage::StorageEntry{}; }

IStorage::StorageEntry UIHandler::NextItem() { return Data() != nullptr ? Data()->NextItem() : IStorage::StorageEntry{}; }

std::uint32_t UIHandler::GetMoney()
{
    IItem::IStorage* storage = StorageArticle();
    return storage != nullptr && storage->GetAccount() != nullptr ? *storage->GetAccount()->Get() : 0;
}

void UIHandler::SetPage(std::uint8_t page)
{
    m_byPage = page;
    Refresh();
}

void UIHandler::CQ_Change(const IStorage::StoragePlace& place)
{
    const bool sent = SendStorageRequest(STORAGEPACKETS::CQ_Change, 4, "SEND ---- Storage CQ_Change\n", [&place](Network::PacketBuffer& request) {
        request.bytes[Request::kPayloadAt] = place.byPage;
        request.bytes[Request::kPayloadAt + 1] = place.byX;
        request.bytes[Request::kPayloadAt + 2] = place.byY;
    });
    // Kept after a send only. If a click at {0, 2, 3} is unanswered and one at {1, 5, 5} is
    // dropped, the answer must still be applied at {0, 2, 3}.
    if (sent)
        m_Pending.stPlace = place;
}

void UIHandler::CQ_SaveMoney(std::uint32_t amount)
{
    const Framework::Creature::IPC* pc = Inven::Local::NeedPlayer();
    if (pc == nullptr)
        return;
    if (pc->GetArticleOf<IItem::IStorage>() == nullptr) {
        Inven::Local::Report("pStorage != NULL");
        return;
    }
    // One amount serves deposits and withdrawals, since the item wait lets one request be in
    // flight at a time; the answer's opcode tells which way the money goes.
    if (SendStorageRequest(STORAGEPACKETS::CQ_SaveMoney, 4, "SEND ---- Storage CQ_SaveMoney\n",
                           [amount](Network::PacketBuffer& request) { PutAmount(request, amount); }))
        m_Pending.dwAmount = amount;
}

void UIHandler::CQ_LOADMONEY(std::uint32_t amount)
{
    if (SendStorageRequest(STORAGEPACKETS::CQ_LOADMONEY, 4, "SEND ---- Storage CQ_LOADMONEY\n",
                           [amount](Network::PacketBuffer& request) { PutAmount(request, amount); }))
        m_Pending.dwAmount = amount;
}

void UIHandler::CQ_Close()
{
    // The window stays open until SA_Close arrives. A close dropped because another item request
    // is unanswered has to be asked for again.
    SendStorageRequest(STORAGEPACKETS::CQ_Close, 0, "SEND ---- Storage CQ_Close\n", [](Network::PacketBuffer&) {});
}

} // namespace Framework::GameHandler::Storage
