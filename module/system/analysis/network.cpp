/*
 * Counts packets and bytes per opcode for each direction, in one profile for the running interval
 * and one for the whole run. CountSend and CountReceive add a packet to both profiles; Tick
 * compares the game clock with the last report, shows progress until the interval has passed, then
 * publishes both profiles as system information and starts the interval profile afresh. Save
 * writes only the whole-run profile as text, so those restarts do not affect it. Output goes
 * through the kernel and loader instances and is dropped while they are null.
 */
#include "module/system/analysis/network.h"

#include <algorithm>
#include <string>
#include <vector>

#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/text2.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/network/packet.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"

namespace Framework::System::Support::Analysis::Network {

namespace {

std::uint32_t GameTime()
{
    // Without a time instance the clock reads 0, so a provider built that early starts its first
    // interval at 0.
    return ::Framework::System::ITime::ms_pInstance != nullptr ? ::Framework::System::ITime::ms_pInstance->GetGameTime() : 0;
}

void SetInfo(const std::string& name, std::uint32_t value)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->SetSystemInfo(name, Util::Format("%u", value));
}

double Percent(std::uint32_t part, std::uint32_t whole)
{
    // The product is formed in double, so part times 100 cannot overflow 32 bits; 1 of 8 gives
    // 12.5.
    return static_cast<double>(part) * 100.0 / static_cast<double>(whole);
}

// The lines of one direction's entries: the most frequent first, and among equal counts the
// higher opcode first.
void AddEntries(const Profile::Direction& direction, const char* word, Framework::DriverKernel::Data::Text2& text)
{
    std::vector<Entry> entries;
    entries.reserve(direction.table.size());
    for (const auto& [opcode, entry] : direction.table)
        entries.push_back(entry);
    // The map is ordered by opcode, so its entries are copied out to be sorted by count. Opcodes
    // 1, 2 and 3 with counts 5, 9 and 5 come out as 2, 3, 1.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.count != b.count ? a.count > b.count : a.opcode > b.opcode;
    });
    for (const Entry& entry : entries) {
        text.AddLine(Util::Format("Packet Code : %u", entry.opcode));
        text.AddLine(Util::Format("\t%s Count : %u(%f%%)", word, entry.count, Percent(entry.count, direction.count)));
        text.AddLine(Util::Format("\t%s Size  : %u(%f%%)", word, entry.bytes, Percent(entry.bytes, direction.bytes)));
    }
}

} // namespace

void Profile::Direction::Count(std::uint32_t opcode, std::uint32_t size)
{
    count += 1;
    bytes += size;
    // The first packet of an opcode creates a zeroed entry here, which is why the opcode is stored
    // along with the counts.
    Entry& entry = table[opcode];
    entry.opcode = opcode;
    entry.count += 1;
    entry.bytes += size;
}

Provider::Provider() : m_dwLastReport(GameTime()) { Register(this); }

Provider::~Provider() { Unregister(); }

void Provider::CountSend(const ::Network::PacketBuffer& packet)
{
    const std::uint32_t opcode = ::Network::PacketHeader::GetOpcode(packet);
    const std::uint32_t size = ::Network::PacketHeader::GetLength(packet);
    m_Interval.send.Count(opcode, size);
    m_Total.send.Count(opcode, size);
}

void Provider::CountReceive(const ::Network::PacketBuffer& packet)
{
    const std::uint32_t opcode = ::Network::PacketHeader::GetOpcode(packet);
    const std::uint32_t size = ::Network::PacketHeader::GetLength(packet);
    m_Interval.receive.Count(opcode, size);
    m_Total.receive.Count(opcode, size);
}

void Provider::Show(const char* prefix, const Profile& profile)
{
    const std::string start(prefix);
    SetInfo(start + "Send Count", profile.send.count);
    SetInfo(start + "Send Size ", profile.send.bytes);
    SetInfo(start + "Receive Count", profile.receive.count);
    SetInfo(start + "Receive Size ", profile.receive.bytes);
}

void Provider::Tick()
{
    // Unsigned differences, so that the reports go on across the wrap of the clock.
    const std::uint32_t elapsed = GameTime() - m_dwLastReport;
    if (elapsed < m_dwInterval) {
        if (IDriverKernel::ms_pInstance != nullptr)
            IDriverKernel::ms_pInstance->SetSystemInfo("[PACKET] Interval", Util::Format("%u/%u", elapsed, m_dwInterval));
        return;
    }
    Show("[PACKET] ", m_Interval);
    // Must follow the Show above, which reads the finished interval; the whole-run profile keeps
    // growing.
    m_Interval = Profile();
    Show("[PACKET] Total ", m_Total);
    // Time past the interval is not carried over: with 1000 ms, a report made at 1300 puts the
    // next one at 2300 or later.
    m_dwLastReport = GameTime();
}

void Provider::Save()
{
    using Framework::DriverKernel::Data::ILoader;
    Framework::DriverKernel::Data::Text2 text;
    text.AddLine(Util::Format("Send    Count : %u", m_Total.send.count));
    text.AddLine(Util::Format("Send    Size  : %u", m_Total.send.bytes));
    text.AddLine(Util::Format("Receive Count : %u", m_Total.receive.count));
    text.AddLine(Util::Format("Receive Size  : %u", m_Total.receive.bytes));
    text.AddLine("======================================");
    text.AddLine("--------------- Send -----------------");
    AddEntries(m_Total.send, "Send", text);
    text.AddLine("======================================");
    text.AddLine("--------------- Receive --------------");
    AddEntries(m_Total.receive, "Receive", text);
    if (ILoader::ms_pInstance != nullptr)
        ILoader::ms_pInstance->Save(Framework::DriverKernel::Data::Loader::ExecutableFolder() + "packet.txt", text);
}

} // namespace Framework::System::Support::Analysis::Network
