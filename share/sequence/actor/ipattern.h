#pragma once
// The behaviour pattern of an AI actor: rules that, in a mood and on an event, switch to a next
// mood and start an action; the tables of those rules, read from the pattern files, and the
// loader that reads them.

#include <cstdint>
#include <tuple>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"
#include "share/sequence/idirector.h"

namespace Framework::Sequence::Actor {

namespace Pattern {
class IFlyweight;
class Provider;
} // namespace Pattern

class IPattern {
public:
    class IFacade;
    class IFactory;

    // A pattern rule's key: the mood, then the event, both signed; ordered by mood, then event.
    struct Key {
        std::int32_t mood = 0;
        std::int32_t event = 0;

        bool operator<(const Key& other) const { return std::tie(mood, event) < std::tie(other.mood, other.event); }
    };

    // What a rule does: the mood to switch to and the action to start.
    struct Task {
        std::int32_t nextMood = 0;
        std::int32_t action = 0;
    };

    virtual ~IPattern() = default;
    // Makes the actor use the rule table (shared, not owned).
    virtual void SetTable(Pattern::IFlyweight* table) = 0;
    // The rule of the key in the held table, or null (also without a table).
    virtual const Task* Find(const Key& key) const = 0;
};

// The loader of the pattern files.
class IPattern::IFacade : public Framework::Common::Single<IPattern::IFacade> {
public:
    virtual ~IFacade() = default;
    // Reads one pattern file into a new rule table and files it under the pattern id: rows from 1
    // whose column 0 is not empty give event, mood, next mood and action by name; a repeated
    // {mood, event} is reported and the first rule stays.
    virtual void Load(std::uint32_t patternId, Framework::IStorage::IReader* reader) = 0;

    // The value of the whole name, compared case-sensitively; AIEVENT_UNKNOWN, AIMOOD_UNKNOWN or
    // AIACTION_UNKNOWN for a text that names none.
    static AIEvent ParseEvent(const char* text);
    static AIMood ParseMood(const char* text);
    static AIAction ParseAction(const char* text);
};

// The pool of pattern instances, one for each AI actor.
class IPattern::IFactory : public Framework::Basis::IFactory<Pattern::Provider>,
                           public Framework::Common::Single<IPattern::IFactory> {};

} // namespace Framework::Sequence::Actor

namespace Framework::Sequence::Actor::Pattern {

// One pattern file's rules.
class IFlyweight {
public:
    virtual ~IFlyweight() = default;
    // Files the rule; a key already present keeps its rule. True when it went in.
    virtual bool Insert(const IPattern::Key& key, const IPattern::Task& task) = 0;
    // The rule of the key, or null.
    virtual const IPattern::Task* Find(const IPattern::Key& key) const = 0;
};

} // namespace Framework::Sequence::Actor::Pattern
