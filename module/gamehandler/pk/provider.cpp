/*
 * Answers the PK values of an actor and writes them back, whichever logic object holds them.
 * Reference sorts the actor id into the local player or another player, replacing a servant by its
 * owner, and hands the work to the matching unit, UserPC or OtherPC. Handler and UIHandler keep no
 * data: they ask through Held and turn a missing record into 0, false or white. All reads share
 * the one record inside Reference, so a returned pointer holds its values only until the next
 * query, even one about a different actor.
 */
#include "module/gamehandler/pk/provider.h"

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/info/creatureinfo.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/ichaotic.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::GameHandler::PK {

namespace {

using Framework::ModelCenter::Model2::IActor;

Framework::Creature::IPC* LocalPlayer() { return Framework::ModelCenter::Model2::LocalPC(); }

// The actor's logic creature, or null.
Framework::ICreature* LogicOf(IActor* actor)
{
    // Accepts null, so the result of an actor lookup can be passed straight in.
    return actor != nullptr && actor->GetInfo() != nullptr ? actor->GetInfo()->GetLogicCreature() : nullptr;
}

Framework::Article::IChaotic* ChaoticOf(const Framework::ICreature& creature)
{
    auto* article = creature.GetArticleOf<Framework::Article::IChaotic::IManager>();
    return article != nullptr ? article->GetChaotic() : nullptr;
}

// The local player: its state record, its information record and its chaotic state.
class UserPC final : public Reference::IUnit {
public:
    // Needs dwActor set beforehand. A false may come after some fields are written; GetRecord then
    // answers null, so a half-filled record is not handed out.
    bool Fill(IPK::Record& record) override
    {
        Framework::Creature::IPC* pc = LocalPlayer();
        if (pc == nullptr || pc->GetObjectId() != record.dwActor)
            return false;
        auto* states = pc->GetArticleOf<Framework::Article::IState::IManager>();
        // The state is asked for at the current server time, the same clock that Apply starts the
        // chaotic timer with.
        Framework::Article::IState* state = states != nullptr ? states->GetState(Clock::ServerTime()) : nullptr;
        const Framework::Article::StateRecord* values = state != nullptr ? state->GetRecord() : nullptr;
        if (values == nullptr)
            return false;
        record.fValueA = values->fShield;
        record.fValueB = values->fMaxShield;
        Framework::Article::IChaotic* chaotic = ChaoticOf(*pc);
        if (chaotic == nullptr)
            return false;
        const std::uint32_t* start = chaotic->GetStartTime();
        record.dwChaotic = start != nullptr ? *start : 0;
        record.wPKCount = pc->GetInfo() != nullptr ? pc->GetInfo()->stRecord.wPKCount : 0;
        record.wSpare = 0;
        record.wPKValue = chaotic->GetChaoticValue();
        // The flag is not stored for the local player but derived from the chaotic timer: 1 while
        // it runs, else 0.
        record.byPKFlag = chaotic->IsTimerRunning() ? 1 : 0;
        return true;
    }
    // Writes the PK count, the timer and the chaotic value. The shield values, the spare field and
    // dwChaotic of the record are ignored.
    bool Apply(const IPK::Record& record) override
    {
        Framework::Creature::IPC* pc = LocalPlayer();
        if (pc == nullptr || pc->GetObjectId() != record.dwActor)
            return false;
        pc->SetPKCount(record.wPKCount);
        Framework::Article::IChaotic* chaotic = ChaoticOf(*pc);
        if (chaotic == nullptr)
            return false;
        // Flag 1 starts the timer from the current server time, not from the record's dwChaotic; a
        // flag of any other value stops it.
        if (record.byPKFlag == 1)
            chaotic->StartTimer(Clock::ServerTime());
        else
            chaotic->StopTimer();
        chaotic->SetChaoticValue(record.wPKValue);
        return true;
    }
    std::uint32_t GetKind() const override { return Reference::kUserPC; }
};

// Another player: the PK values of the record the game model keeps of it, read at the current
// server time. Its PK count and the local player's state values are not known of it: they read 0.
class OtherPC final : public Reference::IUnit {
public:
    bool Fill(IPK::Record& record) override
    {
        Framework::Creature::IMiniPC* other = nullptr;
        const Framework::Creature::IMiniPC::MiniPCRecord* kept = Player(record.dwActor, other);
        if (kept == nullptr)
            return false;
        // For another player this field carries the kept PK points instead of a shield. The fields
        // not set here keep the zeros GetRecord put in before the call.
        record.fValueA = static_cast<float>(kept->stPK.nPoints);
        record.wPKValue = kept->stPK.wValue;
        record.byPKFlag = kept->stPK.byFlag;
        return true;
    }
    bool Apply(const IPK::Record& record) override
    {
        Framework::Creature::IMiniPC* other = nullptr;
        const Framework::Creature::IMiniPC::MiniPCRecord* kept = Player(record.dwActor, other);
        if (kept == nullptr)
            return false;
        // The record has no field for byExtra, so the kept value is passed back unchanged; writing
        // something else here would lose it. The PK count of the record is not used.
        other->SetPK(record.wPKValue, record.byPKFlag, kept->stPK.byExtra);
        return true;
    }
    std::uint32_t GetKind() const override { return Reference::kOtherPC; }

private:
    // The record kept of the player character of the actor, and its creature; null when the actor
    // is none.
    static const Framework::Creature::IMiniPC::MiniPCRecord* Player(std::uint32_t actor, Framework::Creature::IMiniPC*& other)
    {
        IActor* found = IActor::IRepository::FindRegistered(actor);
        if (found == nullptr || found->GetKind() != Framework::ModelCenter::Model2::AT_PC)
            return nullptr;
        // The cast gives null both for a missing logic creature and for one of another type. A
        // non-null return therefore means that other is set too, which Apply relies on.
        other = dynamic_cast<Framework::Creature::IMiniPC*>(LogicOf(found));
        return other != nullptr ? other->GetRecord(Clock::ServerTime()) : nullptr;
    }
};

// The way to the record for Handler and UIHandler; null also while no reference is registered.
const IPK::Record* Held(std::uint32_t actor)
{
    return IPK::IReference::ms_pInstance != nullptr ? IPK::IReference::ms_pInstance->GetRecord(actor) : nullptr;
}

} // namespace

Reference::Reference()
{
    // Both units are in place before Register makes the object reachable for queries.
    m_Units.emplace(kUserPC, std::make_unique<UserPC>());
    m_Units.emplace(kOtherPC, std::make_unique<OtherPC>());
    Register(this);
}

Reference::~Reference()
{
    Unregister();
    m_bActive = false;
}

Reference::IUnit* Reference::Unit(std::uint32_t kind) const
{
    const auto found = m_Units.find(kind);
    return found != m_Units.end() ? found->second.get() : nullptr;
}

// The id is changed in place, so the caller goes on with the owner. For servant 900 owned by the
// local player 42, the first step sets actor to 42 and the second answers kUserPC.
std::uint32_t Reference::Classify(std::uint32_t& actor) const
{
    // One servant-to-owner step at most: an owner that is again a servant, or the servant
    // itself, has no values, so bad data cannot make the walk endless.
    for (int step = 0; step < 2; ++step) {
        const Framework::Creature::IPC* pc = LocalPlayer();
        // Tested before the actor lookup, because the local player is a player character too and
        // would otherwise be classed as kOtherPC. It also works while no actor is registered for
        // the own id.
        if (pc != nullptr && pc->GetObjectId() == actor)
            return kUserPC;
        IActor* found = IActor::IRepository::FindRegistered(actor);
        // LogicOf answers null for a null actor, so found can be used without a further check
        // below.
        if (LogicOf(found) == nullptr)
            return 0;
        if (found->GetKind() == Framework::ModelCenter::Model2::AT_PC)
            return kOtherPC;
        if (found->GetKind() != Framework::ModelCenter::Model2::AT_SERVANT || step > 0)
            return 0;
        const auto* servant = dynamic_cast<const Framework::ModelCenter::Model2::Actor::Info::CServantInfo*>(found->GetInfo());
        if (servant == nullptr)
            return 0;
        actor = servant->GetOwner();
    }
    return 0;
}

const IPK::Record* Reference::GetRecord(std::uint32_t actor)
{
    if (!m_bActive)
        return nullptr;
    // Cleared for each query, since OtherPC fills only some fields and would otherwise show the
    // previous actor's values in the rest.
    m_Record = IPK::Record{};
    const std::uint32_t kind = Classify(actor);
    // Set after Classify, which may have changed the id: a query for a servant returns a record
    // whose dwActor is the owner.
    m_Record.dwActor = actor;
    IUnit* unit = Unit(kind);
    return unit != nullptr && unit->Fill(m_Record) ? &m_Record : nullptr;
}

bool Reference::Apply(const IPK::Record& record)
{
    if (!m_bActive)
        return false;
    m_Record = IPK::Record{};
    std::uint32_t actor = record.dwActor;
    const std::uint32_t kind = Classify(actor);
    m_Record.dwActor = actor;
    IUnit* unit = Unit(kind);
    if (unit == nullptr)
        return false;
    IPK::Record given = record;
    // The units find their player by dwActor, so the copy must carry the resolved id; with a
    // servant's own id neither unit would match.
    given.dwActor = actor;
    return unit->Apply(given);
}

bool Handler::HasPKValue(std::uint32_t actor)
{
    const IPK::Record* record = Held(actor);
    return record != nullptr && record->wPKValue != 0;
}

std::uint8_t Handler::GetPKFlag(std::uint32_t actor)
{
    const IPK::Record* record = Held(actor);
    return record != nullptr ? record->byPKFlag : 0;
}

std::uint16_t Handler::GetPKValue(std::uint32_t actor)
{
    const IPK::Record* record = Held(actor);
    return record != nullptr ? record->wPKValue : 0;
}

// Only the local player has a count here; for another player the answer is 0 even when a record
// exists.
std::uint16_t Handler::GetPKCount(std::uint32_t actor)
{
    const IPK::Record* record = Held(actor);
    return record != nullptr ? record->wPKCount : 0;
}

// Both units leave the spare field at 0, so the answer is 0 with or without a record.
std::uint16_t Handler::GetSpare(std::uint32_t actor)
{
    const IPK::Record* record = Held(actor);
    return record != nullptr ? record->wSpare : 0;
}

const IPK::Record* Handler::GetRecord(std::uint32_t actor) { return Held(actor); }

std::uint32_t UIHandler::GetPKColour(std::uint32_t actor)
{
    const IPK::Record* record = Held(actor);
    if (record == nullptr)
        return IPK::kPlainColour;
    // The flag wins over the value: flag 1 with value 300 gives kFlagColour, flag 0 with value 300
    // gives kValueColour. Swapping the two tests would hide the flag of players who also have a
    // value.
    if (record->byPKFlag == 1)
        return IPK::kFlagColour;
    return record->wPKValue != 0 ? IPK::kValueColour : IPK::kPlainColour;
}

} // namespace Framework::GameHandler::PK
