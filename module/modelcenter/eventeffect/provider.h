#pragma once
// The effect events' system model (see eventeffect.h): the event table read from
// "Effect\soundscript.csv" (sounds) and "Effect\modeleffect.csv" (model effects), the delayed
// events, and the console word "refresh_modeleffect", which reads the tables again.

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/systemmodel/isystemmodel.h"

// What an event plays: the effect id, its two play parameters (the second doubles as the event's
// duration in ms) and its flag.
struct EffectEvent {
    std::uint32_t effect = 0;
    std::uint32_t param1 = 0;
    std::uint32_t param2 = 0;
    std::uint8_t flag = 0;

    bool operator==(const EffectEvent&) const = default;
};

// An event that plays once its milliseconds have passed.
struct DelayedEvent {
    EventKey key;
    std::uint32_t remaining = 0;
};

namespace Model::EventEffect {

class Provider final : public CEventEffect, public ISystemModel {
public:
    static constexpr std::int32_t kId = 11;
    static constexpr const char* kSoundTable = "Effect\\soundscript.csv";
    static constexpr const char* kModelTable = "Effect\\modeleffect.csv";
    static constexpr const char* kRefreshWord = "refresh_modeleffect";

    // Empty tables; registers the console word and publishes the instance.
    Provider();
    // Unregisters the word; the tables and the queue go with the object.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    std::int32_t GetId() const override { return kId; }
    // The tick runs the delayed events (never taken); "refresh_modeleffect" refreshes (taken).
    bool OnMessage(Framework::System::IMessage* message) override;

    std::uint32_t FireEvent(const EventKey& key) override;
    void FireEventSecond(const EventKey& key) override;
    void FireEventBetween(const EventKey& key, std::uint32_t instance) override;
    void FireEventWithValue(const EventKey& key, std::uint32_t value) override;
    void FireEventWithTarget(const EventKey& key, const std::string& line) override;
    std::optional<std::uint32_t> FindDuration(const EventKey& key) const override;
    // AddDelayedEvent of the key and delay.
    void QueueEvent(const EventKey& key, std::uint32_t delay) override { AddDelayedEvent({key, delay}); }

    // The event's second play parameter (its duration), 0 when the key is not in the table.
    std::uint32_t FindEvent(const EventKey& key) const;
    // The event of the key; a key not in the table prints "Sound Event : %d %u %u %u" to the
    // console and answers nothing.
    std::optional<EffectEvent> LookupEvent(const EventKey& key) const;
    // Queues the event behind the others.
    void AddDelayedEvent(const DelayedEvent& event);
    // Counts the elapsed ms off every queued event; those whose time has come play through the
    // handler's PlayActor (when there is a local player and the key is known) and leave the queue.
    void UpdateDelayedEvents(std::uint32_t elapsed);

    // Empties the table and reads both files, the sounds first; a missing file leaves its events
    // absent (reported once).
    void LoadTables();
    // Forgets the cached model-effect file, so that it is read again, and loads the tables.
    void Refresh();
    // The rows of a sound table's lines (line 0 is the header): 7 or more cells make the key
    // (cells 0 to 3), the effect id (cell 4 | 0x40000), the two parameters (cells 5, 6), flag 1.
    // The first row of a key stays; short lines are skipped.
    void AddSoundLines(const std::vector<std::string>& lines);
    // The rows of a model-effect table's lines: 9 or more cells make the key, the effect id
    // (cell 4 and cell 5 as 16-bit halves, high first), the parameters (cells 6, 7) and the flag
    // (cell 8 as a byte).
    void AddModelLines(const std::vector<std::string>& lines);

    std::size_t GetEventCount() const { return m_mapEvents.size(); }
    std::size_t GetDelayedCount() const { return m_Delayed.size(); }

private:
    using Key = std::tuple<std::int32_t, std::uint32_t, std::uint32_t, std::uint32_t>;

    // The event and the actor it plays on (the local player for target 0), or nothing without a
    // local player or a known key.
    std::optional<std::pair<EffectEvent, std::uint32_t>> Resolve(const EventKey& key) const;
    // Reads the file's lines into the table through the adder; false when it is missing.
    bool LoadTable(const char* name, void (Provider::*add)(const std::vector<std::string>&));
    void AddLines(const std::vector<std::string>& lines, std::size_t cells, bool sound);

    std::map<Key, EffectEvent> m_mapEvents;
    std::list<DelayedEvent> m_Delayed;
    bool m_bRegistered = false;
};

} // namespace Model::EventEffect
