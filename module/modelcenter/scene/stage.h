#pragma once
// The character screens' stage, shared by the character selection and creation scenes: a stage
// entry per character class read from a settings file, the pre-loading of the classes' maps, and
// the shown class's background map, background sound and doll.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFadeProducer;
namespace Framework::System {
class IMessage;
}
namespace Framework::UI {
class IWindow;
}
namespace Framework::ModelCenter::Model2 {
class CTestMap;
namespace RemoteDoll {
class CRemoteDoll;
}
} // namespace Framework::ModelCenter::Model2

namespace SceneStage {

// One class's stage.
struct Entry {
    float stand = 1.0f;        // "stand": the stand animation's speed
    float special = 5.0f;      // "stand_special": the special stand animation's speed
    float scale = 1.0f;        // "scale"
    float x = 0.0f, y = 0.0f;  // "position"
    std::int32_t mapIndex = 100;                 // "mapindex"
    float target[3] = {0.0f, 0.0f, 0.0f};        // "cameratarget"
    std::string skeleton;                        // "skeleton"
    std::string standAnim;                       // "stand_anim"
    std::string specialAnim;                     // "stand_special_anim"
    std::vector<std::string> meshes;             // "mesh", one per line (creation only)
};
using Table = std::map<std::uint8_t, Entry>;

// The animation types the doll plays: the sub-index of the STAND entry of the class's action row.
constexpr std::uint32_t kStandAnimation = 2;
constexpr std::uint32_t kSpecialAnimation = 3;

// One default entry per row of the class table, keyed by the class id.
Table MakeTable();
// Applies setting lines "key class value..." to the table: a line of fewer than three tokens, of
// a class (the id's low byte) without an entry or of an unknown key is skipped; a value that is
// missing leaves its field. "mesh" lines count only with meshes. Answers the lines applied.
std::uint32_t ReadLines(const std::vector<std::string>& lines, Table& table, bool meshes);
// Reads the settings file into the table; false (reported) when it cannot be loaded.
bool ReadFile(const std::string& name, Table& table, bool meshes);
// Queues every entry's map files (map, objects, effects, keep-out, pre-load list) for the
// pre-loader, in class order; an entry without a map-list row queues nothing.
void QueuePreload(const Table& table);
// Steps the pre-loader until it reports completion or budget milliseconds of the raw clock have
// passed; true when complete (also without a pre-loader).
bool StepPreload(std::uint32_t budget);
// Empties the pre-loader's queue.
void ClearPreload();

// The shown class's map, sound and doll.
class Show {
public:
    Show();
    // Removes the doll and the map; the sound is the scene's to stop.
    ~Show();
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    // Points the camera at the entry's target, opens the entry's background map and moves the
    // background sound to the entry's map index.
    void LoadMap(const Entry& entry);
    // Stops the background sound that plays; nothing when none.
    void StopSound();
    // Removes the doll (its id given back) and the background map.
    void Clear();
    // Takes a new doll id and creates the human doll of the class at the entry's position facing
    // the yaw facing x pi/2 (2 faces +z); answers it (null without an ID factory).
    Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll* MakeDoll(const Entry& entry, std::uint8_t classId,
                                                                      float facing);
    // Plays the stand (or special stand) animation at the entry's speed, position and facing.
    void Play(const Entry& entry, float facing, bool special);
    // Offers the message to the background map; never taken.
    void OnMessage(Framework::System::IMessage* message);

    Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll* GetDoll() const { return m_pDoll.get(); }
    std::uint32_t GetDollId() const { return m_dwDollId; }
    bool HasMap() const { return m_pMap != nullptr; }
    std::int32_t GetSoundMap() const { return m_nSoundMap; }
    // The animation type of the last play; 0 before one.
    std::uint32_t GetLastAnimation() const { return m_dwLastAnimation; }

private:
    std::unique_ptr<Framework::ModelCenter::Model2::CTestMap> m_pMap;
    std::unique_ptr<Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll> m_pDoll;
    std::uint32_t m_dwDollId = 0;
    std::int32_t m_nSoundMap = -1;
    std::uint32_t m_dwLastAnimation = 0;
};

// The console word of the environment window, registered by the start scene.
constexpr const char* kEnvWndWord = "envwnd";
// Answers "envwnd": "1" posts the environment window's show message, any other argument its hide
// message; true (taken) for that word, false for any other message.
bool AnswerEnvWnd(Framework::System::IMessage* message);
// Runs a console line through the kernel.
void Execute(const std::string& line);
// Opens an error modal box with the text: the pending question becomes kind 7 with the text and
// no action, and the modal UI handler shows it.
void OpenErrorBox(const std::string& text);
// The window of the open window handler of the id; null when none is open.
Framework::UI::IWindow* WindowOf(std::int32_t windowId);
// A new fade producer over the current options' display size, on the top layer.
std::unique_ptr<CFadeProducer> NewFade();
// The text-table text of the key (category x 65536 + code).
std::string Text(std::uint32_t key);

} // namespace SceneStage
