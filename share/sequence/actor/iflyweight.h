#pragma once
// The behaviour record of a monster kind, read from "Info.csv", and the table of those records.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"

namespace Framework::Sequence {

// One monster kind's AI values. Distances are map cells, times milliseconds, rates percent.
struct AIInfoRecord {
    std::int32_t ExploreRange = 0;
    std::int32_t PersuitRange = 0;
    std::int32_t Sight = 0;
    std::int32_t AvoidRange = 0;
    std::int32_t RestTime = 0;
    std::int32_t WanderDelay = 0;
    std::int32_t StandTime = 0;
    std::int32_t MoveTime = 0;
    std::int32_t AssistRange = 0;
    std::int32_t FollowRange = 0;
    std::int32_t WarpRange = 0;
    std::int32_t CallTeamHP = 0;
    std::int32_t CallTeamLimit = 0;
    std::int32_t CallTeamRange = 0;
    // Only the lowest byte is stored.
    std::int32_t BlockedKeepsBusy = 0;
    std::int32_t MaxPersuers = 0;
    std::int32_t Column23 = 0;
    std::int32_t Column24 = 0;
    std::int32_t Column25 = 0;
    std::int32_t Column26 = 0;
    std::int32_t Column27 = 0;
    std::int32_t Column28 = 0;
    std::int32_t Column29 = 0;
    std::int32_t Column30 = 0;
    std::int32_t Column32 = 0;
    std::int32_t Column33 = 0;
    std::int32_t Column34 = 0;
    std::int32_t Column31 = 0;
    std::int32_t Column35 = 0;
    std::int32_t Special1HP = 0;
    std::int32_t Special1MeleeRate = 0;
    std::int32_t Special1RangeRate = 0;
    std::int32_t Special2HP = 0;
    std::int32_t Special2MeleeRate = 0;
    std::int32_t Special2RangeRate = 0;
    std::int32_t SummonMax = 0;
    std::int32_t SummonInterval = 0;
    std::int32_t SummonRange = 0;
    std::int32_t SummonPlayers = 0;
};

} // namespace Framework::Sequence

namespace Framework::Sequence::Actor {

// One monster kind's record.
class IFlyweight {
public:
    class IFacade;

    virtual ~IFlyweight() = default;
    // Copies all values of the record.
    virtual void Set(const AIInfoRecord& record) = 0;
    virtual const AIInfoRecord* Get() const = 0;
};

// The loader of "Info.csv".
class IFlyweight::IFacade : public Framework::Common::Single<IFlyweight::IFacade> {
public:
    virtual ~IFacade() = default;
    // Reads the file into the info container: rows 1 to 254 whose column 0 is not empty, keyed by
    // column 0; a row whose Sight exceeds its PersuitRange is reported and dropped, and the first
    // row of an id wins.
    virtual void Load(Framework::IStorage::IReader* reader) = 0;
};

} // namespace Framework::Sequence::Actor
