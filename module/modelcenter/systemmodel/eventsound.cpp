/*
 * Turns play and stop commands into sound messages and replays the current key by counting ticks.
 * Load fills the table row by row, Command looks a key up in it, and Tick replays the key that the
 * last play command left in m_nKey. Command and Tick share m_dwWait, where 0 means that no replay
 * is pending; Play restarts both the count and the pause.
 */
#include "module/modelcenter/systemmodel/eventsound.h"

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/message/soundmsg.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"

namespace {

constexpr std::size_t kCells = 4;

// The next pause, drawn from the program's random generator.
std::uint32_t DrawWait() { return CEventSound::WaitFor(Math::Random()); }

} // namespace

std::uint32_t CEventSound::WaitFor(int randomValue)
{
    // The share runs from 0 to 0.5, so the pause lies between 300000 and 600000 ms: a value of
    // 16383 gives 449995. It does not come out as 0, which Tick reads as no replay pending.
    const float share = static_cast<float>(randomValue) / 32767.0f * 0.5f;
    return static_cast<std::uint32_t>(static_cast<float>(kShortestWait) + share * static_cast<float>(kWaitSpread));
}

bool CEventSound::OnMessage(Framework::System::IMessage* message)
{
    if (message != nullptr && message->GetType() == CTimeMsg::kType)
        Tick(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
    return false;
}

void CEventSound::Load()
{
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(kTable);
    if (script == nullptr) {
        Util::FormatDebug("Background sound table missing: %s", kTable);
        return;
    }
    std::vector<std::string> cells;
    for (const std::string& line : script->GetLines()) {
        cells.clear();
        Util::Split(line, cells, ",");
        AddRow(cells);
    }
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
}

void CEventSound::AddRow(const std::vector<std::string>& cells)
{
    if (cells.size() < kCells)
        return;
    BackgroundSound row;
    row.key = Util::ToInt(cells[0]);
    if (m_mapTable.contains(row.key))
        return;
    row.file = cells[1];
    // Values past 16 bits wrap: 70000 becomes 4464.
    row.extraWait = static_cast<std::uint16_t>(Util::ToInt(cells[2]));
    row.repeat = static_cast<std::uint16_t>(Util::ToInt(cells[3]));
    PostMessageToKernel(new CSoundNewMsg(SoundMessage::kStream, row.file, ""));
    m_mapTable.emplace(row.key, std::move(row));
}

void CEventSound::Command(std::int32_t command, std::int32_t key)
{
    const auto found = m_mapTable.find(key);
    if (found == m_mapTable.end())
        return;
    // Cancelled before the command is looked at, even when the key is not the one last played. An
    // unknown key has already returned and leaves the pending replay alone.
    m_dwWait = 0;
    if (command == kPlay) {
        m_nKey = key;
        Play(found->second);
    } else if (command == kStop) {
        PostMessageToKernel(new CSoundStopMsg(SoundMessage::kStream, found->second.file, ""));
    }
}

void CEventSound::Tick(std::uint32_t elapsed)
{
    if (m_dwWait == 0)
        return;
    const auto found = m_mapTable.find(m_nKey);
    if (found == m_mapTable.end() || found->second.repeat == 0)
        return;
    // The sum stops at the largest value instead of wrapping to a small one, which would put the
    // replay off.
    m_dwElapsed = elapsed > UINT32_MAX - m_dwElapsed ? UINT32_MAX : m_dwElapsed + elapsed;
    if (static_cast<std::uint64_t>(found->second.extraWait) + m_dwWait < m_dwElapsed)
        Play(found->second);
}

void CEventSound::Play(const BackgroundSound& row)
{
    m_dwElapsed = 0;
    m_dwWait = DrawWait();
    PostMessageToKernel(new CSoundPlayMsg(SoundMessage::kStream, row.repeat, row.file, ""));
}
