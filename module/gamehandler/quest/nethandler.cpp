/*
 * Applies the server's quest packets to the local player's character and then brings the quest
 * list up to date. OnMessage finds the packet's row in kHandlings and runs that row's handler,
 * provided the packet's view tests true. The handlers read the quest index at offset 16 and change
 * the character's quests through the Perform functions if there is a character. They then finish
 * in Conclude, which rebuilds the list from the player's book. The change therefore has to come
 * before Conclude, or the list would show the old book.
 */
#include <algorithm>
#include <iterator>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/packettable.h"
#include "module/gamehandler/quest/provider.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/perform/character.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Quest {

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;

constexpr std::int32_t kQuestEvent = 22;

// What a notice does besides its book change: its chat text (0 for none), the effect's last
// argument (0 for none) and whether the NPCs ask for their icons again.
struct Notice {
    std::uint16_t text = 0;
    std::uint32_t effect = 0;
    bool icons = false;
};

void Announce(const Notice& notice)
{
    if (notice.text != 0)
        Inven::Local::ChatLine(IChat::kSystemLine, Inven::Local::Text(80, notice.text));
    if (notice.effect != 0)
        PlayEventEffect(kQuestEvent, 10, 0, notice.effect, 0);
}

// Without a character the rebuild still runs and leaves the list empty. Rebuild also notifies the
// list's observers, so the window hears of a change even when show is false. The rebuild comes
// before ShowQuest so that the window opens on the new list.
void Conclude(const Notice& notice, bool show)
{
    if (IQuest::IReference::ms_pInstance != nullptr)
        IQuest::IReference::ms_pInstance->Rebuild();
    if (show && IQuest::IUIHandler::ms_pInstance != nullptr)
        IQuest::IUIHandler::ms_pInstance->ShowQuest();
    if (notice.icons)
        PostMessageToKernel(new CNotifyNPCIconMsg());
}

void OnCancel(Framework::Creature::IPC* pc, const PacketView& view)
{
    const std::uint16_t quest = view.U16(16);
    Util::FormatDebug("Quest Cancel Receivedt: %d", quest);
    const Notice notice{1, 3, true};
    Announce(notice);
    // A nonzero byte at offset 18 leaves the quest in the book, while the text, the effect and the
    // rebuild take place all the same.
    if (pc != nullptr && view.U8(18) == 0)
        Framework::Perform::RemoveQuest(*pc, quest);
    Conclude(notice, false);
}

void OnStart(Framework::Creature::IPC* pc, const PacketView& view)
{
    const std::uint16_t quest = view.U16(16);
    Util::FormatDebug("Quest Start Received. Quest: %d", quest);
    const Notice notice{2, 1, true};
    Announce(notice);
    if (pc != nullptr)
        Framework::Perform::AddQuest(*pc, quest);
    // A started quest is the one case that also opens the window; the other handlers pass false.
    Conclude(notice, true);
}

void OnCount(Framework::Creature::IPC* pc, const PacketView& view)
{
    const std::uint16_t quest = view.U16(16);
    const std::uint8_t counter = view.U8(18);
    Util::FormatDebug("Quest SN_Count Received. Quest: %d, CountIndex: %d, CountValue: %d", quest, counter, view.U8(19));
    // Only counters 0 to 3 exist; another number changes nothing.
    if (counter >= IQuest::kCounters)
        return;
    if (pc != nullptr)
        Framework::Perform::SetQuestCount(*pc, quest, counter, view.U8(19));
    // An empty notice asks for no icons. The new counter reaches the window through the rebuild.
    Conclude({}, false);
}

void OnState(Framework::Creature::IPC* pc, const PacketView& view)
{
    const std::uint16_t quest = view.U16(16);
    Util::FormatDebug("Quest SN_State Received. Quest: %d, State: %d", quest, view.U8(18));
    if (pc != nullptr)
        Framework::Perform::SetQuestState(*pc, quest, view.U8(18));
    // The state matters to the list: Rebuild turns a nonzero state into kMarked and zero into
    // kInProgress.
    Conclude({}, false);
}

// Takes the quest out just as an accepted cancel does, but does not call CompleteQuest; that
// happens in OnRecord, on a packet of its own.
void OnFinish(Framework::Creature::IPC* pc, const PacketView& view)
{
    const std::uint16_t quest = view.U16(16);
    Util::FormatDebug("Quest Finish Received. Quest: %d", quest);
    const Notice notice{3, 2, true};
    Announce(notice);
    if (pc != nullptr)
        Framework::Perform::RemoveQuest(*pc, quest);
    Conclude(notice, false);
}

void OnRecord(Framework::Creature::IPC* pc, const PacketView& view)
{
    const std::uint16_t quest = view.U16(16);
    Util::FormatDebug("Quest Record Received. Quest: %d ", quest);
    if (pc != nullptr)
        Framework::Perform::CompleteQuest(*pc, quest);
    Conclude({0, 0, true}, false);
}

void OnDelete(Framework::Creature::IPC* pc, const PacketView& view)
{
    const std::uint16_t quest = view.U16(16);
    Util::FormatDebug("Quest Delete Received. Quest: %d", quest);
    if (pc != nullptr)
        Framework::Perform::ForgetCompletedQuest(*pc, quest);
    Conclude({0, 0, true}, false);
}

// The end is one past the last byte the handler reads: the index fills bytes 16 and 17, so OnStart
// has 18, OnCancel with its byte at 18 has 19, and OnCount with its value at 19 has 20. A handler
// that reads further needs a larger end.
struct Handling {
    std::uint32_t opcode;
    std::uint32_t end;
    void (*run)(Framework::Creature::IPC*, const PacketView&);
};
constexpr Handling kHandlings[] = {
    {QUESTPACKETS::SN_Cancel, 19, OnCancel}, {QUESTPACKETS::SN_Start, 18, OnStart},   {QUESTPACKETS::SN_Count, 20, OnCount},
    {QUESTPACKETS::SN_State, 19, OnState},   {QUESTPACKETS::SN_Finish, 18, OnFinish}, {QUESTPACKETS::SN_Record, 18, OnRecord},
    {QUESTPACKETS::SN_Delete, 18, OnDelete},
};

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    return Common::TakePacket(kHandlings, message, [](const Handling& handling, const PacketView& view) {
        // The player is looked up anew for each packet and may be null, which is why the handlers
        // test it.
        if (view)
            handling.run(Inven::Local::Player(), view);
    });
}

} // namespace Framework::GameHandler::Quest
