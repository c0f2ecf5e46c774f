/*
 * Fills the NPC dialog from server packets. Each of the three handlers passes its message to
 * Dispatch with its own table, which names the function for an opcode, the length that function
 * needs and the wait to release. The functions that show a dialog keep one order: Open sets the
 * text and the sending action, the answers are added to the dialog, and ShowDialog comes last.
 * Dialog line, end of talk and teleport answer open nothing; they write to the chat, close the
 * window or start the map change. Texts come from client tables by the indices in the packet, so
 * each lookup has to cope with a missing row.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/npcdialog/provider.h"
#include "module/gamehandler/operation/player.h"
#include "module/gamehandler/packettable.h"
#include "module/gamehandler/quest.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/gamefield/mapopen.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/quest/iflyweight.h"
#include "share/logicobject/article/quest/itext.h"
#include "share/logicobject/creature/inpc.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/support/location/iflyweight.h"
#include "share/logicobject/support/teleport/iflyweight.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::NPCDialog {

namespace {

using Framework::ModelCenter::Model2::IActor;
using Framework::ModelCenter::Model2::Event::PacketView;

constexpr std::int32_t kTalkEvent = 18;
constexpr std::uint32_t kMostSlots = 128;
// The two job kinds whose wValue is a table index: a location for 4, a quest for 1. For other
// kinds the kind itself selects the text.
constexpr std::uint8_t kPlaceJob = 4;
constexpr std::uint8_t kQuestJob = 1;
// Text types of the text table: common texts, quest texts, teleport texts.
constexpr std::int32_t kNormalText = 0;
constexpr std::int32_t kQuestText = 1;
constexpr std::int32_t kTeleportText = 3;

// Splits a key into its halves: 0x000A0003 is index 10, code 3. The casts drop the other half.
std::string KeyText(std::int32_t type, std::uint32_t key)
{
    return Operation::Player::Text(type, static_cast<std::uint16_t>(key >> 16), static_cast<std::uint16_t>(key));
}

// The inverse of KeyText's split: index 10 and code 3 give 0x000A0003. The index is widened before
// the shift because a 16-bit value would be promoted to a signed int, which an index from 0x8000
// up would overflow.
std::uint32_t Key(std::uint16_t index, std::uint16_t code) { return (static_cast<std::uint32_t>(index) << 16) | code; }

void Released(std::uint32_t type)
{
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Release(type);
}

// Null when either the table or the row is missing. Callers treat that differently: an NPC menu
// stops its list, a teleport list shows a substitute name.
const Framework::Support::Location::Stock* Location(std::uint16_t index)
{
    auto* table = Framework::Support::Location::IFlyweight::IContainer::ms_pInstance;
    const auto* row = table != nullptr ? table->Find(index) : nullptr;
    return row != nullptr ? row->Get() : nullptr;
}

// A message index counts only within its quest, so both numbers form the lookup key.
const Framework::Article::Quest::IText* QuestText(std::uint16_t quest, std::uint16_t message)
{
    auto* texts = Framework::Article::Quest::IText::IReference::ms_pInstance;
    return texts != nullptr ? texts->Find({quest, message}) : nullptr;
}

void ReportMissingText(std::uint16_t quest, std::uint16_t message)
{
    Util::FormatDebug("Error!! pText == NULL. wQuestIndex : %d, wMessageIndex : %d", quest, message);
}

// Skip leaves out one slot and goes on; Stop ends the list, but the answers added so far stay and
// the dialog is still shown.
enum class Slot { Add, Skip, Stop };

// The text of an answer slot of the NPC's job table, and whether it joins the list.
Slot SlotText(const Framework::Creature::NPC::Stock::Job& job, std::string& text)
{
    if (job.byKind == kPlaceJob) {
        const auto* place = Location(job.wValue);
        if (place == nullptr)
            return Slot::Stop;
        // The 4 is the value of kPlaceJob, so the label comes from the same text group as that of
        // the plain kinds below, with the place name added.
        text = Inven::Local::Text(200, 4) + " : " + place->strName.c_str();
        return Slot::Add;
    }
    if (job.byKind == kQuestJob) {
        auto* quests = Framework::Article::Quest::IFlyweight::IReference::ms_pInstance;
        const auto* row = quests != nullptr ? quests->Find(job.wValue) : nullptr;
        // An unknown quest costs the menu only this entry, while an unknown place ends the list.
        if (row == nullptr) {
            Util::FormatDebug("해당 인덱스 퀘스트가 없음.(테이블): quest index %d", job.wValue);
            return Slot::Skip;
        }
        // The first value of the quest row is the code of the text shown for the quest.
        text = KeyText(kQuestText, Key(job.wValue, row->Get()->wValue[0]));
        return Slot::Add;
    }
    // Other kinds need no lookup: a job of kind 7 shows text 7 of group 200.
    text = Inven::Local::Text(200, job.byKind);
    return Slot::Add;
}

// The dialog the reference holds, or null without one.
INPCDialog* Dialog()
{
    // Asked again after each Open, since the reference may be absent; the callers then return
    // without adding answers or showing anything.
    return INPCDialog::IReference::ms_pInstance != nullptr ? INPCDialog::IReference::ms_pInstance->GetDialog() : nullptr;
}

void OnMenu(const PacketView& view)
{
    const std::uint32_t id = view.U32(16);
    IActor* actor = IActor::IRepository::FindRegistered(id);
    // The id comes from the packet and may name an actor that is not present or is no NPC; such a
    // menu is ignored without a report.
    if (actor == nullptr || actor->GetKind() != Framework::ModelCenter::Model2::AT_NPC || actor->GetInfo() == nullptr)
        return;
    // The cast yields null for a creature that is not an NPC, and also for a null creature, so the
    // one test of the row below covers these cases.
    const auto* npc = dynamic_cast<const Framework::Creature::INPC*>(actor->GetInfo()->GetLogicCreature());
    const auto* row = npc != nullptr && npc->GetRow() != nullptr ? npc->GetRow()->Get() : nullptr;
    if (row == nullptr) {
        Util::FormatDebug("pCreature!=NULL");
        return;
    }
    PlayEventEffect(kTalkEvent, 0, row->wIndex, 0, id);
    // Open must come before the answers, because setting a new dialog removes the old ones.
    Open(KeyText(kNormalText, row->dwValue4), std::make_unique<Send::Normal>(id));
    INPCDialog* dialog = Dialog();
    if (dialog == nullptr)
        return;
    // At most 128 slots, none past the packet; a slot beyond the NPC's jobs is skipped.
    const std::uint32_t room = view.GetLength() > 21 ? view.GetLength() - 21 : 0;
    // The slot bytes start at 21, after the count at 20. A packet of 26 bytes that claims 9 slots
    // has room for 5, so 5 are read. The length test above keeps the unsigned subtraction from
    // wrapping.
    const std::uint32_t count = std::min<std::uint32_t>({view.U8(20), kMostSlots, room});
    // The smaller of the row's stated count and the jobs really stored, so that a slot below it is
    // a valid index.
    const std::uint32_t jobs = std::min<std::uint32_t>(row->byJobCount, row->stJob.GetCount());
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t slot = view.U8(21 + i);
        if (slot >= jobs)
            continue;
        std::string text;
        const Slot kind = SlotText(row->stJob[slot], text);
        if (kind == Slot::Stop)
            break;
        // The answer carries the slot number and not its place in the list. If slots 0, 2 and 5
        // arrive and 2 is skipped, the two answers still send 0 and 5.
        if (kind == Slot::Add)
            dialog->AddAnswer(text, slot);
    }
    ShowDialog();
}

void OnEndTalk(const PacketView&)
{
    // Hides the window directly instead of calling the dialog's Close, which would send an end of
    // talk that the server has just announced itself.
    if (INPCDialog::IReference::ms_pInstance != nullptr)
        INPCDialog::IReference::ms_pInstance->Hide();
    if (IGameState::ms_pInstance != nullptr)
        IGameState::ms_pInstance->SetState(IGameState::kPlay);
}

void OnDialogLine(const PacketView& view)
{
    const std::uint16_t quest = view.U16(16);
    const std::uint16_t message = view.U16(18);
    const auto* text = QuestText(quest, message);
    if (text == nullptr) {
        ReportMissingText(quest, message);
        return;
    }
    const IQuest::IQuestTreeInfo* tree = IQuest::IQuestTreeInfo::ms_pInstance;
    // Without the quest tree the counters are all zero, so the line is still written, with 0 for
    // each count.
    const IQuest::Progress progress = tree != nullptr ? tree->GetProgress(quest) : IQuest::Progress{quest, {}, 0};
    std::vector<std::string> counts;
    for (std::uint32_t i = 0; i < IQuest::kCounters; ++i)
        counts.push_back(Util::Format("%d", progress.byCounter[i]));
    // The counts match the placeholders by position: the first counter replaces <COUNT0>, the
    // second <COUNT1>.
    const std::string line = Util::ReplaceEach(KeyText(kQuestText, Key(quest, text->GetMessage())),
                                               {"<COUNT0>", "<COUNT1>", "<COUNT2>", "<COUNT3>"}, counts);
    Inven::Local::ChatLine(IChat::kSystemLine, line);
}

void OnDialog(const PacketView& view)
{
    const std::uint32_t actor = view.U32(16);
    const std::uint16_t quest = view.U16(20);
    const std::uint16_t message = view.U16(22);
    const auto* text = QuestText(quest, message);
    if (text == nullptr) {
        ReportMissingText(quest, message);
        // A dialog is opened even without its text, so the player gets a window whose close can
        // end the talk with this actor.
        Open("No Text", std::make_unique<Send::Normal>(actor));
        ShowDialog();
        return;
    }
    Open(KeyText(kQuestText, Key(quest, text->GetMessage())), std::make_unique<Send::Quest>(actor, quest));
    INPCDialog* dialog = Dialog();
    if (dialog == nullptr)
        return;
    for (std::uint8_t i = 0; i < text->GetLinkCount(); ++i) {
        // The link serves twice: it finds the text of the answer, and it is the value sent when
        // that answer is chosen.
        const std::uint16_t link = text->GetLink(i);
        const auto* answer = QuestText(quest, link);
        // A broken link ends the list; the answers before it remain and the dialog is shown with
        // them.
        if (answer == nullptr) {
            Util::FormatDebug("잘못된 퀘스트 정보");
            break;
        }
        dialog->AddAnswer(KeyText(kQuestText, Key(quest, answer->GetMessage())), link);
    }
    ShowDialog();
}

void OnTeleportOpen(const PacketView& view)
{
    // The NPC is a 16-bit number here, unlike the 32-bit actor id of the menu and quest packets.
    const std::uint16_t npc = view.U16(16);
    const std::uint16_t index = view.U16(18);
    auto* table = Framework::Support::Teleport::IFlyweight::IContainer::ms_pInstance;
    const auto* row = table != nullptr ? table->Find(index) : nullptr;
    if (row == nullptr) {
        // An unknown list opens an empty dialog whose close ends the talk.
        Open("No Text", std::make_unique<Send::Teleport>(npc, index));
        ShowDialog();
        return;
    }
    const Framework::Support::Teleport::Stock& stock = *row->Get();
    // A mismatch is only logged; the list is still built from the units that can be read.
    if (stock.byUnitCount != stock.stUnit.GetCount())
        Util::FormatDebug("stStock.byUnitCount == stStock.stUnit.GetCount()");
    Open(KeyText(kTeleportText, Key(index, stock.wTitle)), std::make_unique<Send::Teleport>(npc, index));
    INPCDialog* dialog = Dialog();
    if (dialog == nullptr)
        return;
    // The smallest of the three bounds holds: a stated count of 6 with 4 stored units lists 4, and
    // none goes beyond the fixed capacity.
    const std::uint32_t units = std::min<std::uint32_t>({stock.byUnitCount, stock.stUnit.GetCount(), Framework::Support::Teleport::Stock::kUnits});
    for (std::uint32_t i = 0; i < units; ++i) {
        const auto& unit = stock.stUnit[i];
        const auto* place = Location(unit.wLocation);
        // A unit with an unknown location stays in the list under a substitute name, because its
        // destination is a separate field and can still be sent.
        const std::string text = Operation::Player::Text(kTeleportText, index, unit.wText,
                                                         {{"<MAPNAME>", place != nullptr ? place->strName.c_str() : "Invalid Location"},
                                                          {"<LEVEL>", Util::Format("%u", unit.wLevel)},
                                                          {"<COST>", Util::Format("%u", unit.dwCost)}});
        dialog->AddAnswer(text, unit.wDestination);
    }
    ShowDialog();
}

void OnTeleportAnswer(const PacketView& view)
{
    const std::uint32_t result = view.U32(16);
    if (result == 0) {
        // A journey to a map the map list lacks could not be made: it costs nothing.
        if (!Framework::ModelCenter::Model2::GameField::IsListedMap(view.U16(20))) {
            Util::FormatDebug("SA_Select refused: map %u is not in the map list", static_cast<unsigned>(view.U16(20)));
            return;
        }
        if (Framework::Creature::IPC* pc = Inven::Local::Player())
            Framework::Perform::SpendMoney(*pc, view.U32(28));
        // Comes after the payment, so that those notified read the reduced sum.
        Inven::Local::NotifyAll();
        PostMessageToKernel(new Model::Message::State::ChangeMap(view.U16(20), view.U16(22), view.U16(24)));
        return;
    }
    // Result 2 selects text 3, result 1 text 4, and each other failure, 7 for example, text 5.
    Inven::Local::ChatLine(IChat::kSystemLine, Inven::Local::Text(90, result == 2 ? 3 : result == 1 ? 4 : 5));
}

struct Handling {
    std::uint32_t opcode;
    // The first byte past the fixed fields its function reads: OnMenu's last is the byte at 20,
    // hence 21; OnTeleportAnswer's is the 32-bit cost at 28, hence 32. Raise it when a function
    // reads further, since the functions do not test these fields themselves.
    std::uint32_t end;
    void (*run)(const PacketView&);
    std::uint32_t release;  // the wait the answer releases even when malformed; E_TYPE::__MAX__ for none
};

// The array is taken by reference, so the table keeps its size and needs no separate count.
template <std::size_t N>
bool Dispatch(const Handling (&table)[N], Framework::System::IMessage* message)
{
    return Common::TakePacket(table, message, [](const Handling& handling, const PacketView& view) {
        // An answer releases its wait first, a malformed one too.
        if (handling.release != E_TYPE::__MAX__)
            Released(handling.release);
        if (view)
            handling.run(view);
    });
}

// Only the end of talk releases a wait; a menu can arrive without one.
constexpr Handling kNPCPackets[] = {
    {NPCPACKETS::SN_Menu, 21, OnMenu, E_TYPE::__MAX__},
    {NPCPACKETS::SN_EndTalk, 16, OnEndTalk, E_TYPE::END_TALK},
};
constexpr Handling kQuestPackets[] = {
    {QUESTPACKETS::SN_DialogLine, 20, OnDialogLine, E_TYPE::__MAX__},
    {QUESTPACKETS::SN_Dialog, 24, OnDialog, E_TYPE::__MAX__},
};
// Opening the list releases nothing; the TELEPORT wait ends with the server's answer to the chosen
// destination, whether it succeeded or not.
constexpr Handling kTeleportPackets[] = {
    {TELEPORTPACKETS::SN_Open, 20, OnTeleportOpen, E_TYPE::__MAX__},
    {TELEPORTPACKETS::SA_Select, 32, OnTeleportAnswer, E_TYPE::TELEPORT},
};

} // namespace

bool NPCHandler::OnMessage(Framework::System::IMessage* message)
{
    return Dispatch(kNPCPackets, message);
}

bool QuestHandler::OnMessage(Framework::System::IMessage* message)
{
    return Dispatch(kQuestPackets, message);
}

bool TeleportHandler::OnMessage(Framework::System::IMessage* message)
{
    return Dispatch(kTeleportPackets, message);
}

} // namespace Framework::GameHandler::NPCDialog
