/*
 * Sends the connection flow's server requests and turns the answers into a result, an error and
 * changes to the shared Memento. Start checks connection kind and state, lets the command fill its
 * payload and sends it; OnMessage hands matching answers to OnAnswer and checks the time limit on
 * ticks; GetResult gives the outcome to the poller. The commands build on each other through the
 * Memento: Login stores the ids that Checkin and Lock send back, Checkout stores the name that
 * Checkin repeats, and Lock creates the character that Unlock releases.
 */
#include "module/modelcenter/connect/command/request.h"

#include <cstring>

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/connect/state/states.h"
#include "module/modelcenter/fixedstring.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/support/iversion.h"

namespace Model::Connect::State::Command {

namespace Header = Network::PacketHeader;

// The whole field is zeroed first, so terminator and padding are in place for a short or null
// text. A 17-byte field takes at most 16 characters. The caller has to choose at and size so that
// the field lies inside the packet.
void PutText(Network::PacketBuffer& packet, std::uint32_t at, std::uint32_t size, const char* text)
{
    System::FillBytes(packet.bytes + at, 0, size);
    for (std::uint32_t i = 0; text != nullptr && i + 1 < size && text[i] != '\0'; ++i)
        packet.bytes[at + i] = static_cast<std::uint8_t>(text[i]);
}

namespace {

// Sends a header-only packet or a built one through the selector; without a selector it is dropped.
void SendPacket(Network::PacketBuffer* packet)
{
    // The packet is given up in both branches, so callers must not touch it afterwards. A dropped
    // request is not reported here; its command keeps running until the time limit.
    if (CSenderSelector::ms_pInstance != nullptr)
        CSenderSelector::ms_pInstance->Send(packet);
    else
        delete packet;
}

// Copies a text field of the answer into the destination, bounded and always terminated.
template <std::size_t N>
void CopyText(char (&destination)[N], const Network::PacketBuffer& packet, std::uint32_t at, std::uint32_t size)
{
    std::size_t length = 0;
    for (; length + 1 < N && length < size && packet.bytes[at + length] != 0; ++length)
        destination[length] = static_cast<char>(packet.bytes[at + length]);
    destination[length] = '\0';
}

// The negated result as a 16-bit detail.
std::uint16_t Negated(std::int32_t result) { return static_cast<std::uint16_t>(0u - static_cast<std::uint32_t>(result)); }

} // namespace

bool Request::Start(Memento& memento)
{
    // m_dwStartTime stays 0 on this path, which lets GetResult report the failure without the
    // minimum wait.
    if (memento.m_eConnectKind != m_eKind || memento.GetState() != m_pState) {
        Util::FormatDebug("    >> %s %s", m_pWord, m_pStartFail);
        memento.Dump();
        m_dwResult = kFailed;
        m_Error = m_StartError;
        return false;
    }
    Util::FormatDebug("    >> %s Start", m_pWord);
    Network::PacketBuffer* packet = Header::Make(m_dwOpcode, m_wLength, 0);
    Build(*packet, memento);
    // Build has to be finished by now, as the packet is handed over here. Its payload holds its
    // own copy of the data, so OnSent may wipe the command's password.
    SendPacket(packet);
    OnSent(memento);
    m_dwStartTime = Clock::GameTime();
    m_dwResult = kRunning;
    // False keeps the command current in Memento::RunCommands, as in the failure case above; a
    // later poll picks up m_dwResult.
    return false;
}

bool Request::OnMessage(Framework::System::IMessage* message, Memento& memento)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        const auto* tick = static_cast<const CTimeMsg*>(message);
        // The limit must be exceeded: 20000 after the request the command still runs, at 20001 it
        // times out. A result already set but held back by the minimum duration is not
        // overwritten.
        if (m_dwResult == kRunning && tick->m_dwGameTime - m_dwStartTime > kTimeLimit) {
            m_dwResult = kTimedOut;
            m_Error = {300, 1};
        }
        return false;
    }
    if (message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto* received = static_cast<const CReceivePacketMsg*>(message);
    if (!IsAnswer(received->m_dwOpcode))
        return false;
    // A missing packet, or one shorter than its header, is still taken but leaves the result
    // unchanged, so the command times out unless a usable answer follows.
    if (received->m_pPacket != nullptr && Holds(*received->m_pPacket, Network::kHeaderSize))
        OnAnswer(received->m_dwOpcode, *received->m_pPacket, memento);
    return true;
}

// Holds back success and failure alike: an answer that comes 300 after the request is reported as
// kRunning until 1000 has passed. A start time of 0 marks a command whose start check failed,
// which is reported at once.
std::uint32_t Request::GetResult(Memento&)
{
    if (m_dwStartTime != 0 && Clock::GameTime() - m_dwStartTime < kMinimum)
        return kRunning;
    return m_dwResult;
}

// end is one past the last byte needed, so a 32-bit field at 16 asks for 20. The upper bound
// rejects a Length larger than the packet buffer.
bool Request::Holds(const Network::PacketBuffer& packet, std::uint32_t end) const
{
    const std::uint16_t length = Header::GetLength(packet);
    if (length >= end && length <= Network::kPacketSize)
        return true;
    Util::FormatDebug("    >> %s answer %08X too short (%u of %u bytes) %s(%d)", m_pWord, Header::GetOpcode(packet),
                      length, end, __FILE__, __LINE__);
    return false;
}

bool Request::ReadResult(const Network::PacketBuffer& packet, std::int32_t& result, std::uint32_t at) const
{
    if (!Holds(packet, at + 4))
        return false;
    result = static_cast<std::int32_t>(Network::GetU32(packet, at));
    return true;
}

// A negative result becomes a positive detail: -7 is stored as 7. Negated subtracts in unsigned
// arithmetic, so the lowest 32-bit value cannot overflow, and keeps the low 16 bits, so a result
// of 1 becomes 65535.
void Request::Refuse(std::uint16_t code, std::int32_t result)
{
    m_dwResult = kFailed;
    m_Error = {code, Negated(result)};
}

// The required state is read from ms_pInstance when the command is built, not when it starts.
Login::Login(std::string userId, const char* password)
    : Request("LOGINCMD", ConnectKind::LOGIN, NotLogined::ms_pInstance, Opcode::kLogin, 52),
      m_strUserId(std::move(userId))
{
    // At most 63 characters are kept. The last byte stays zero from the member's initialiser,
    // which terminates longer passwords too.
    for (std::size_t i = 0; password != nullptr && i + 1 < kPasswordSize && password[i] != '\0'; ++i)
        m_szPassword[i] = password[i];
}

Login::~Login() { WipePassword(); }

void Login::WipePassword() { Util::Wipe(m_szPassword, sizeof(m_szPassword)); }

void Login::Build(Network::PacketBuffer& packet, Memento&)
{
    PutText(packet, 16, kFieldSize, m_strUserId.c_str());
    PutText(packet, 33, kFieldSize, m_szPassword);
}

void Login::OnAnswer(std::uint32_t, const Network::PacketBuffer& packet, Memento& memento)
{
    std::int32_t result = 0;
    // The result sits at 20 here, behind the serial key, not at the default 16. A refusal needs
    // only 24 bytes, so the check for the full 44 comes after the result is known to be 0.
    if (!ReadResult(packet, result, 20))
        return;
    if (result != 0) {
        Util::FormatDebug("    >> LOGINCMD End Fail");
        Refuse(600, result);
        return;
    }
    if (!Holds(packet, 44))
        return;
    Util::FormatDebug("    >> LOGINCMD End");
    memento.m_dwSerialKey = Network::GetU32(packet, 16);
    memento.m_dwSessionServerId = Network::GetU32(packet, 24);
    CopyText(memento.m_szUserNumber, packet, 28, Memento::kUserNumberSize);
    memento.m_byLoginFlag = packet.bytes[43];
    m_dwResult = kDone;
}

Logout::Logout() : Request("LOGOUTCMD", ConnectKind::LOGIN, Logined::ms_pInstance, Opcode::kLogout, 16) {}

// A refusal gives the fixed error {200, 12}, not the server's number as Refuse would. The key and
// the session id are cleared only on success.
void Logout::OnAnswer(std::uint32_t, const Network::PacketBuffer& packet, Memento& memento)
{
    std::int32_t result = 0;
    if (!ReadResult(packet, result))
        return;
    if (result != 0) {
        Util::FormatDebug("    >> LOGOUTCMD End Fail");
        m_dwResult = kFailed;
        m_Error = {200, 12};
        return;
    }
    Util::FormatDebug("    >> LOGOUTCMD End");
    memento.m_dwSerialKey = 0;
    memento.m_dwSessionServerId = 0;
    m_dwResult = kDone;
}

Checkout::Checkout(std::string name)
    : Request("CHECKOUTCMD", ConnectKind::LOGIN, Logined::ms_pInstance, Opcode::kCheckout, 44),
      m_strName(std::move(name))
{
}

// Searching backwards from position 0 can match only at the beginning, which makes this a prefix
// test: "[GM]Ann" gives kGameMaster, "Ann[GM]" gives kOrdinary.
std::uint32_t Checkout::PrivilegeOf(const std::string& name)
{
    if (name.rfind("[GM]", 0) == 0)
        return IConnect::kGameMaster;
    if (name.rfind("[DEV]", 0) == 0)
        return IConnect::kDeveloper;
    return IConnect::kOrdinary;
}

void Checkout::Build(Network::PacketBuffer& packet, Memento&)
{
    FormatFixedString25(reinterpret_cast<char*>(packet.bytes + 16), "%s", m_strName.c_str());
}

void Checkout::OnAnswer(std::uint32_t, const Network::PacketBuffer& packet, Memento& memento)
{
    std::int32_t result = 0;
    if (!ReadResult(packet, result))
        return;
    if (result != 0) {
        Util::FormatDebug("    >> CHECKOUTCMD End ( Fail )");
        // A privilege from an earlier check-out may still be stored, so a refusal resets it.
        memento.m_dwPrivilege = IConnect::kOrdinary;
        Refuse(400, result);
        return;
    }
    Util::FormatDebug("    >> CHECKOUTCMD End");
    m_dwResult = kDone;
    memento.m_strCharacterName = m_strName;
    memento.m_dwPrivilege = PrivilegeOf(m_strName);
}

Checkin::Checkin()
    : Request("CHECKINCMD", ConnectKind::LOGIN, Checkouted::ms_pInstance, Opcode::kCheckin, 64, {200, 1}, "Fail")
{
}

void Checkin::Build(Network::PacketBuffer& packet, Memento& memento)
{
    Network::PutU32(packet, 16, memento.m_dwSerialKey);
    Network::PutU32(packet, 20, memento.m_dwSessionServerId);
    FormatFixedString25(reinterpret_cast<char*>(packet.bytes + 24), "%s", memento.m_strCharacterName.c_str());
    PutText(packet, 49, Memento::kUserNumberSize, memento.m_szUserNumber);
}

void Checkin::OnAnswer(std::uint32_t, const Network::PacketBuffer& packet, Memento& memento)
{
    std::int32_t result = 0;
    if (!ReadResult(packet, result))
        return;
    if (result != 0) {
        Util::FormatDebug("    >> CHECKINCMD End ( Fail )");
        Refuse(401, result);
        return;
    }
    Util::FormatDebug("    >> CHECKINCMD End");
    m_dwResult = kDone;
    memento.m_strCharacterName.clear();
}

Lock::Lock() : Request("LOCKCMD", ConnectKind::GAME, Checkouted::ms_pInstance, Opcode::kLock, 64, {200, 3}) {}

namespace {

using PartLoader = bool (Framework::Creature::IPC::*)(const Framework::SectionBlock*);

// The further record parts of the lock: opcode, the character's loader and the detail of a failure.
struct RecordPartKind {
    std::uint32_t opcode;
    PartLoader load;
    std::uint16_t detail;
};

// Every detail must be non-zero: Lock::IsAnswer recognises a record part by PartDetail not
// returning 0, so an entry with 0 would not be taken as an answer. The last two entries share
// detail 10, so the error does not tell them apart.
constexpr RecordPartKind kRecordParts[] = {
    {0x02040001, &Framework::Creature::IPC::LoadSuit, 5},
    {0x02040002, &Framework::Creature::IPC::LoadBag, 6},
    {0x02040003, &Framework::Creature::IPC::LoadStorage, 7},
    {0x02040013, &Framework::Creature::IPC::LoadStore, 13},
    {0x0204000F, &Framework::Creature::IPC::LoadSkill, 8},
    {0x02040010, &Framework::Creature::IPC::LoadSkillSlot, 9},
    {0x02040011, &Framework::Creature::IPC::LoadQuestDoing, 10},
    {0x02040012, &Framework::Creature::IPC::LoadQuestDone, 10},
};

const RecordPartKind* FindRecordPart(std::uint32_t opcode)
{
    for (const RecordPartKind& part : kRecordParts)
        if (part.opcode == opcode)
            return &part;
    return nullptr;
}

} // namespace

std::uint16_t Lock::PartDetail(std::uint32_t opcode)
{
    const RecordPartKind* part = FindRecordPart(opcode);
    return part != nullptr ? part->detail : 0;
}

bool Lock::IsAnswer(std::uint32_t opcode) const
{
    return opcode == Opcode::kLockStart || opcode == Opcode::kLockEnd || opcode == Opcode::kCharacterInfo ||
           opcode == Opcode::kCharacterName || PartDetail(opcode) != 0;
}

void Lock::Build(Network::PacketBuffer& packet, Memento& memento)
{
    // The session server id comes before the serial key here, the reverse of Checkin.
    Network::PutU32(packet, 16, memento.m_dwSessionServerId);
    Network::PutU32(packet, 20, memento.m_dwSerialKey);
    PutText(packet, 24, Memento::kUserNumberSize, memento.m_szUserNumber);
    Framework::Support::IVersion::Text version{};
    if (Framework::Support::IVersion::ms_pInstance != nullptr)
        Framework::Support::IVersion::ms_pInstance->Get(version);
    // The text is copied only if a zero byte ends it within the buffer. Without an IVersion the
    // buffer is still zero from its initialisation, so an empty text goes out.
    if (std::memchr(version.data(), 0, version.size()) != nullptr)
        std::memcpy(packet.bytes + 39, version.data(), version.size());
}

void Lock::OnAnswer(std::uint32_t opcode, const Network::PacketBuffer& packet, Memento& memento)
{
    switch (opcode) {
    case Opcode::kLockStart: {
        std::int32_t result = 0;
        if (!ReadResult(packet, result))
            return;
        Util::FormatDebug("    >> Receive LOCKACKSTART");
        // A result of 0 leaves the command running, because only kLockEnd completes the lock.
        if (result != 0)
            Refuse(500, result);
        return;
    }
    case Opcode::kCharacterInfo:
        OnCharacterInfo(packet, memento);
        return;
    case Opcode::kCharacterName:
        if (!Holds(packet, 18 + 25))
            return;
        if (memento.m_pCharacter == nullptr) {
            Fail({200, 4});
            return;
        }
        SetCharacterName(packet, memento);
        return;
    case Opcode::kLockEnd:
        if (!Holds(packet, 20))
            return;
        Util::FormatDebug("    >> Receive LOCKACKEND");
        if (memento.m_pCharacter == nullptr) {
            Fail({200, 11});
            return;
        }
        m_dwResult = kDone;
        memento.m_pCharacter->SetObjectId(Network::GetU32(packet, 16));
        SendPacket(Header::Make(Opcode::kGuildFirst, 16, 0));
        return;
    default:
        OnRecordPart(opcode, packet, memento);
        return;
    }
}

namespace {

// A copy of a record part's bytes, [24, Length) of the packet (none below 24), as a block for the
// character's loaders.
class RecordPart {
public:
    explicit RecordPart(const Network::PacketBuffer& packet)
    {
        const std::uint16_t length = Header::GetLength(packet);
        // A Length of 40 gives 16 bytes; 24 or less, or more than the packet size, gives an empty
        // block.
        const std::uint32_t size = length > 24 && length <= Network::kPacketSize ? length - 24u : 0u;
        std::memcpy(m_Bytes, packet.bytes + 24, size);
        m_Block.dwSize = size;
        // The block points into this object, so it is valid only while the RecordPart lives, and a
        // copied RecordPart would still point at the original's bytes.
        m_Block.pData = m_Bytes;
    }
    const Framework::SectionBlock* Block() const { return &m_Block; }

private:
    std::uint8_t m_Bytes[Network::kPacketSize] = {};
    Framework::SectionBlock m_Block;
};

} // namespace

void Lock::OnCharacterInfo(const Network::PacketBuffer& packet, Memento& memento)
{
    auto* factory = Framework::Creature::IPC::IFactory::ms_pInstance;
    if (factory == nullptr) {
        Fail({200, 4});
        return;
    }
    // A second Info part within one lock replaces the first character, which goes back first.
    memento.ReleaseCharacter();
    Framework::Creature::IPC* character = factory->Create(1, nullptr);
    if (character == nullptr) {
        Fail({200, 4});
        return;
    }
    const RecordPart part(packet);
    if (!character->LoadInfoStream(part.Block())) {
        // The memento does not hold this character yet, so ReleaseCharacter cannot reach it; it is
        // given back here with the same 1 it was created with.
        character->Reset();
        factory->Release(1, character);
        Fail({200, 4});
        return;
    }
    // The derived state and the points count from now on the server's clock.
    const std::uint32_t now = Clock::ServerTime();
    if (auto* state = character->GetArticleOf<Framework::Article::IState::IManager>())
        state->SetLastUpdate(now);
    if (auto* points = character->GetArticleOf<Framework::Article::IPoint::IManager>())
        points->SetLastRegen(now);
    memento.m_pCharacter = character;
}

void Lock::OnRecordPart(std::uint32_t opcode, const Network::PacketBuffer& packet, Memento& memento)
{
    if (memento.m_pCharacter == nullptr) {
        Fail({200, 4});
        return;
    }
    const RecordPartKind* kind = FindRecordPart(opcode);
    const RecordPart part(packet);
    // The loader is called through the table's member pointer. The error detail names the part
    // that failed: a failing LoadBag gives {200, 6}.
    if (kind == nullptr || !(memento.m_pCharacter->*kind->load)(part.Block())) {
        memento.ReleaseCharacter();
        Fail({200, PartDetail(opcode)});
    }
}

void Lock::SetCharacterName(const Network::PacketBuffer& packet, Memento& memento)
{
    char name[Framework::Creature::Info::kNameSize] = {};
    CopyText(name, packet, 18, sizeof(name));
    memento.m_pCharacter->SetName(name);
}

Unlock::Unlock() : Request("UNLOCKCMD", ConnectKind::GAME, Playing::ms_pInstance, Opcode::kUnlock, 16) {}

// The contents of the answer are not read; its arrival alone finishes the command and gives the
// character back.
void Unlock::OnAnswer(std::uint32_t, const Network::PacketBuffer&, Memento& memento)
{
    Util::FormatDebug("    >> UNLOCKCMD End");
    m_dwResult = kDone;
    memento.ReleaseCharacter();
}

} // namespace Model::Connect::State::Command
