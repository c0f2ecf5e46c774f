#pragma once
// The background music. Every screen and map has a key (the login screen 9999, a map its map id);
// "bgsound.csv" names the sound file of each key. A scene plays its key's sound when it is entered
// and stops it when it is left; while it plays, the sound starts again after a pause of five to ten
// minutes and the row's extra wait. The sound manager plays it on the sound messages.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/common/singleton.h"
#include "module/modelcenter/systemmodel/isystemmodel.h"

// One row of the table.
struct BackgroundSound {
    std::int32_t key = 0;
    std::string file;
    std::uint16_t extraWait = 0;  // ms
    // 0 plays once; anything else repeats and goes to the sound manager with every play.
    std::uint16_t repeat = 0;
};

class CEventSound final : public ISystemModel, public ISingleton<CEventSound> {
public:
    static constexpr std::int32_t kId = 10;
    static constexpr const char* kTable = "bgsound.csv";
    // The commands.
    static constexpr std::int32_t kPlay = 0;
    static constexpr std::int32_t kStop = 1;
    // The pause before a replay: kShortestWait plus up to kWaitSpread ms.
    static constexpr std::uint32_t kShortestWait = 300000;
    static constexpr std::uint32_t kWaitSpread = 600000;

    // Empty, nothing playing; publishes the instance.
    CEventSound() = default;
    ~CEventSound() override = default;
    CEventSound(const CEventSound&) = delete;
    CEventSound& operator=(const CEventSound&) = delete;

    std::int32_t GetId() const override { return kId; }
    // The tick counts toward the replay; never taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Reads "bgsound.csv" (every line a row, cells split at commas) once after construction. A
    // missing file leaves the table empty and is reported once.
    void Load();
    // One row of cells: key, file, extra wait, repeat (numbers as integers, the waits kept to 16
    // bits). A new key is stored and its file announced with CSoundNewMsg; a known key or a row of
    // fewer than four cells is skipped.
    void AddRow(const std::vector<std::string>& cells);
    // Play (0): the key plays now (CSoundPlayMsg) and its replay pause is drawn anew, counted from
    // now. Stop (1): the key's file is stopped (CSoundStopMsg), and no replay is pending. Any other
    // command only cancels the pending replay. A key without a row: nothing.
    void Command(std::int32_t command, std::int32_t key);
    // Counts the elapsed ms while a replay is pending; once more than the extra wait and the pause
    // have passed since the last play, plays again (a repeat value of 0 never replays).
    void Tick(std::uint32_t elapsed);

    // The pause drawn for a value of the program's 15-bit random generator:
    // 300000 + (value / 32767 × 0.5) × 600000 ms, truncated.
    static std::uint32_t WaitFor(int randomValue);

    const std::map<std::int32_t, BackgroundSound>& GetTable() const { return m_mapTable; }
    std::uint32_t GetWait() const { return m_dwWait; }

private:
    void Play(const BackgroundSound& row);

    std::map<std::int32_t, BackgroundSound> m_mapTable;
    std::int32_t m_nKey = 0;
    std::uint32_t m_dwWait = 0;     // 0: no replay pending
    std::uint32_t m_dwElapsed = 0;  // since the last play
};
