/*
 * Turns the rows of a comma-separated table into AI records and files them in the shared container
 * under the id in column 0. Load does nothing unless both the table builder and the container
 * exist. A row is read as 40 integers, tested, mapped to fields by InfoRecord and handed over in a
 * new Provider.
 */
#include "share/sequence/actor/flyweight/container.h"

#include "platform/debug.h"
#include "share/sequence/itable.h"

namespace Framework::Sequence::Actor::Flyweight {

namespace {

constexpr std::int32_t kInfoRows = 255;
constexpr std::int32_t kInfoColumns = 40;

// The record of a row's columns 1 to 39 (column[0] is the id).
AIInfoRecord InfoRecord(const std::int32_t (&c)[kInfoColumns])
{
    AIInfoRecord r;
    r.ExploreRange = c[1];
    // Columns 2 and 3 stand in the other order than the fields: Sight is column 2, PersuitRange
    // column 3.
    r.PersuitRange = c[3];
    r.Sight = c[2];
    r.AvoidRange = c[4];
    r.RestTime = c[5];
    r.WanderDelay = c[6];
    r.StandTime = c[7];
    r.MoveTime = c[8];
    r.AssistRange = c[9];
    r.FollowRange = c[10];
    r.WarpRange = c[11];
    r.CallTeamHP = c[12];
    r.CallTeamLimit = c[13];
    r.CallTeamRange = c[14];
    // Keeps 0 to 255: 256 becomes 0 and -1 becomes 255.
    r.BlockedKeepsBusy = c[15] & 0xFF;
    r.MaxPersuers = c[16];
    r.Column23 = c[23];
    r.Column24 = c[24];
    r.Column25 = c[25];
    r.Column26 = c[26];
    r.Column27 = c[27];
    r.Column28 = c[28];
    r.Column29 = c[29];
    r.Column30 = c[30];
    r.Column32 = c[32];
    r.Column33 = c[33];
    r.Column34 = c[34];
    r.Column31 = c[31];
    r.Column35 = c[35];
    r.Special1HP = c[17];
    r.Special1MeleeRate = c[18];
    r.Special1RangeRate = c[19];
    r.Special2HP = c[20];
    r.Special2MeleeRate = c[21];
    r.Special2RangeRate = c[22];
    r.SummonMax = c[36];
    r.SummonInterval = c[37];
    r.SummonRange = c[38];
    r.SummonPlayers = c[39];
    return r;
}

} // namespace

void Facade::Load(Framework::IStorage::IReader* reader)
{
    ITable::IBuilder* builder = ITable::IBuilder::ms_pInstance;
    Container* container = Container::ms_pInstance;
    if (builder == nullptr || container == nullptr)
        return;
    const TableRequest request{reader, ',', 255, kInfoRows};
    ITable* table = builder->Build(&request);
    for (std::int32_t row = 1; row < kInfoRows && row < table->GetRowCount(); ++row) {
        if (table->GetCell(row, 0)[0] == '\0')
            continue;
        std::int32_t columns[kInfoColumns];
        for (std::int32_t k = 0; k < kInfoColumns; ++k)
            columns[k] = table->GetInt(row, k);
        // The comparison is unsigned, so a PersuitRange of -1 passes with any Sight, while a Sight
        // of -1 with a PersuitRange of 10 drops the row. Equal values pass.
        if (static_cast<std::uint32_t>(columns[2]) > static_cast<std::uint32_t>(columns[3])) {
            for (int i = 0; i < 3; ++i)
                Platform::DebugOutput("Info.csv Error : Sight > PersuitRange\n");
            continue;
        }
        auto* entry = new Provider();
        entry->Set(InfoRecord(columns));
        // Insert takes ownership even when the id is a duplicate, so the entry must not be used or
        // deleted afterwards.
        container->Insert(static_cast<std::uint32_t>(columns[0]), entry);
    }
    builder->Release(table);
}

} // namespace Framework::Sequence::Actor::Flyweight
