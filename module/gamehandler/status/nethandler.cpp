// The status packets: the player's statuses begin and end, and the status icons of the creatures in
// view come and go, each with its effects and the status window's refresh.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/packettable.h"
#include "module/gamehandler/status/provider.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicprocess/perform/character.h"
#include "share/packet/bytes.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Status {

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;
namespace Model2 = Framework::ModelCenter::Model2;

// The payload: the player's status, as its index alone (the short form) or as its 12-byte record
// (the status index first), or an icon notice (actor, point value, "HP" value, attack and move
// states, status number).
constexpr std::uint32_t kRecordAt = 16;
constexpr std::uint32_t kIndexEnd = kRecordAt + 2;
constexpr std::uint32_t kRecordEnd = kRecordAt + Framework::Article::Status::IMemento::kSize;
constexpr std::uint32_t kIconEnd = 31;

struct Entry {
    std::uint32_t opcode;
    std::uint32_t end;
};
constexpr Entry kNotices[] = {
    {STATUSPACKETS::SN_Insert, kIndexEnd},
    {STATUSPACKETS::SN_Delete, kIndexEnd},
    {STATUSPACKETS::SN_IconInsert, kIconEnd},
    {STATUSPACKETS::SN_IconDelete, kIconEnd},
};

const Framework::Article::Status::IFlyweight* RowOf(std::uint16_t index)
{
    auto* rows = Framework::Article::Status::IFlyweight::IContainer::ms_pInstance;
    const Framework::Article::Status::IFlyweight* row = rows != nullptr ? rows->Find(index) : nullptr;
    return row != nullptr && row->Get() != nullptr ? row : nullptr;
}

// The local player's character; reported when missing.
Framework::Creature::IPC* NeedPlayer()
{
    Framework::Creature::IPC* pc = Inven::Local::Player();
    if (pc == nullptr)
        Inven::Local::Report("A status packet came without the player's character.");
    return pc;
}

// The status record of an SN_Insert: the packet's own, or for the short form the index with a
// zero second word and the latest end time the game clock still reads as later than now, so that
// the status lasts until the server removes it. False, reported, for a packet of neither length.
bool RecordOf(const PacketView& view, std::uint8_t (&record)[Framework::Article::Status::IMemento::kSize])
{
    if (const std::uint8_t* block = view.GetLength() >= kRecordEnd ? view.Bytes(kRecordAt, sizeof record) : nullptr) {
        std::copy(block, block + sizeof record, record);
        return true;
    }
    if (view.GetLength() != kIndexEnd) {
        PacketView::ReportMalformed(view.GetOpcode(), view.GetLength());
        return false;
    }
    Packet::PutU32(record, view.U16(kRecordAt));
    Packet::PutU32(record + 4, 0);
    Packet::PutU32(record + 8, Model2::Actor::ServerNow() + static_cast<std::uint32_t>(INT32_MAX));
    return true;
}

void Insert(const PacketView& view)
{
    std::uint8_t record[Framework::Article::Status::IMemento::kSize];
    if (!RecordOf(view, record))
        return;
    Framework::Creature::IPC* pc = NeedPlayer();
    if (pc == nullptr || !Framework::Perform::AddStatus(*pc, record))
        return;
    const Framework::Article::Status::IFlyweight* row = RowOf(view.U16(kRecordAt));
    if (row == nullptr)
        return;
    const std::uint8_t number = row->Get()->byIcon;
    PlayBegin(number, 0);
    ShowAndRefresh();
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(Util::Format("My status - num = %d", number));
}

void Delete(const PacketView& view)
{
    Framework::Creature::IPC* pc = NeedPlayer();
    if (pc == nullptr)
        return;
    const std::uint16_t index = view.U16(kRecordAt);
    Framework::Perform::RemoveStatus(*pc, index);
    if (const Framework::Article::Status::IFlyweight* row = RowOf(index))
        PlayEnd(row->Get()->byIcon, 0);
    ShowAndRefresh();
}

// What an icon notice says.
struct Icon {
    std::uint32_t actor;
    std::int32_t points;
    float value;
    std::uint8_t attack;
    std::uint8_t move;
    std::uint8_t number;
};

Icon IconOf(const PacketView& view)
{
    return {view.U32(16), view.I32(20), std::bit_cast<float>(view.U32(24)), view.U8(28), view.U8(29), view.U8(30)};
}

void SetPoints(Framework::ICreature& creature, std::int32_t points)
{
    auto* article = creature.GetArticleOf<Framework::Article::IPoint::IManager>();
    if (Framework::Article::IPoint* value = article != nullptr ? article->GetValue() : nullptr)
        value->SetHP(static_cast<float>(points));
}

void SetState(Model2::IActor& actor, const Icon& icon)
{
    if (auto* state = dynamic_cast<Model2::Actor::State::CCreatureState*>(actor.GetState())) {
        state->SetRegeneration(icon.value);
        state->SetAttackSpeed(icon.attack);
        state->SetMoveSpeed(icon.move);
    }
}

// The actor of the notice with its logic creature when the notice may change it; the texts are
// written to the debug output when it may not.
Framework::ICreature* NoticedCreature(const Icon& icon, const char* missing, const char* wrongKind, Model2::IActor*& actor)
{
    Model2::IActor::IRepository* actors = Model2::IActor::IRepository::ms_pInstance;
    if (actors == nullptr)
        return nullptr;
    actor = actors->Find(icon.actor);
    if (actor == nullptr) {
        Inven::Local::Report(missing);
        return nullptr;
    }
    const int kind = actor->GetKind();
    if (kind != Model2::AT_PC && kind != Model2::AT_MONSTER && kind != Model2::AT_SERVANT) {
        Inven::Local::Report(wrongKind);
        return nullptr;
    }
    Framework::ICreature* creature = CreatureOf(*actor);
    if (creature == nullptr)
        Inven::Local::Report("A status icon came for an actor without its creature.");
    return creature;
}

void Log(const char* format, const Icon& icon)
{
    Util::NullLog(Util::Format(format, icon.number, static_cast<double>(icon.value), icon.attack, icon.move, Model2::Actor::ServerNow()));
}

// SN_IconInsert (insert) or SN_IconDelete: the creature's points, its actor's state and its icons
// change and the number's effects play on it. The player's own insert changes only his points; the
// delete sets the state before the points.
void ApplyIcon(const PacketView& view, bool insert)
{
    const Icon icon = IconOf(view);
    Model2::IActor* actor = nullptr;
    Framework::ICreature* creature =
        insert ? NoticedCreature(icon, "STATUSPACKETS::SN_IconInsert Actor == NULL.", "PC,MONSTER,SERVANT 가 아닌 상대에게 상태이상을 걸엇음.", actor)
               : NoticedCreature(icon, "STATUSPACKETS::SN_IconDelete Actor == NULL.", "PC 나 몬스터가 아닌 상대에게 상태이상을 해제함.", actor);
    if (creature == nullptr)
        return;
    if (insert) {
        SetPoints(*creature, icon.points);
        if (creature == Inven::Local::Player())
            return;
        SetState(*actor, icon);
        Framework::Perform::AddStatusIcon(*creature, icon.number);
        PlayBegin(icon.number, icon.actor);
    } else {
        SetState(*actor, icon);
        SetPoints(*creature, icon.points);
        Framework::Perform::RemoveStatusIcon(*creature, icon.number);
        PlayEnd(icon.number, icon.actor);
    }
    ShowAndRefresh();
    Log(insert ? "Mon status Insert - num = %d,HP(%.1f),Attack(%d),Move(%d),%d" : "Mon status del - num = %d,HP(%.1f),Attack(%d),Move(%d),%d", icon);
}

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    return Common::TakePacket(kNotices, message, [](const Entry& entry, const PacketView& view) {
        if (!view)
            return;
        switch (entry.opcode) {
        case STATUSPACKETS::SN_Insert: Insert(view); break;
        case STATUSPACKETS::SN_Delete: Delete(view); break;
        default: ApplyIcon(view, entry.opcode == STATUSPACKETS::SN_IconInsert); break;
        }
    });
}

} // namespace Framework::GameHandler::Status
