/*
 * Turns operations on a doll's named bodies into doll commands and keeps the bodies by name. The
 * manager's Init stores the sender and adds the main body; AddBody hands that sender to each new
 * body and links it at once. A body fills a command from its own fields and the arguments and
 * passes it through Send, the single way out to the sender. Nothing comes back from the doll, so
 * the map records what was asked for.
 */
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"

#include <utility>

#include "module/modelcenter/model2/remotedoll/idollcommandsender.h"
#include "module/system/util/util.h"

namespace Framework::ModelCenter::Model2::RemoteDoll {

namespace {
// The word the doll stage expects in the link command of a body.
constexpr std::uint32_t kLinkWord = 4;
} // namespace

// Only stores the values; the doll hears of the body when Attach is called.
CRemoteBody::CRemoteBody(IDollCommandSender* sender, const std::string& name, const std::string& bone,
                         std::int32_t boneIndex, const DollCategory& category)
    : m_pSender(sender), m_strName(name), m_strBone(bone), m_nBoneIndex(boneIndex), m_Category(category)
{
}

void CRemoteBody::Send(std::unique_ptr<TDoll::ICommand> command)
{
    // The command is owned by this function, so returning here destroys it and the operation has
    // no effect on the doll.
    if (m_pSender == nullptr) {
        Util::FormatDebug("DollCommandSender Not Set %s(%d)", __FILE__, __LINE__);
        return;
    }
    m_pSender->SendCommand(std::move(command));
}

void CRemoteBody::Attach()
{
    auto command = std::make_unique<TDoll::CCreateLinkedBodyCmd>();
    command->body = m_strName;
    command->bone = m_strBone;
    command->boneIndex = m_nBoneIndex;
    command->word = kLinkWord;
    command->category = m_Category;
    Send(std::move(command));
}

// Needs only the name. The object keeps its bone, index and category, so a later Attach would send
// the same link again.
void CRemoteBody::Detach()
{
    auto command = std::make_unique<TDoll::CDestroyLinkedBodyCmd>();
    command->body = m_strName;
    Send(std::move(command));
}

void CRemoteBody::PlayEffect(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    auto command = std::make_unique<TDoll::CEffectCmd>();
    command->a = a;
    command->b = b;
    command->c = c;
    Send(std::move(command));
}

void CRemoteBody::AttachEffect(const std::string& name, std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    auto command = std::make_unique<TDoll::CCreateLinkedEffectCmd>();
    command->a = a;
    command->b = b;
    command->c = c;
    command->name = name;
    Send(std::move(command));
}

// The list is copied into the command, so the caller may change its own afterwards. An empty list
// still sends a replace command, with no parts in it.
void CRemoteBody::SetMeshes(const std::vector<MeshPartDesc>& parts)
{
    auto command = std::make_unique<TDoll::CMeshCommand>();
    command->body = m_strName;
    command->mode = TDoll::CMeshCommand::kReplace;
    command->parts = parts;
    Send(std::move(command));
}

// Same command type as SetMeshes, but in add mode and with exactly one part.
void CRemoteBody::AddMesh(const std::string& mesh, const std::string& texturePack, std::uint8_t part)
{
    auto command = std::make_unique<TDoll::CMeshCommand>();
    command->body = m_strName;
    command->mode = TDoll::CMeshCommand::kAdd;
    command->parts.push_back({mesh, texturePack, part});
    Send(std::move(command));
}

CRemoteBodyMgr::~CRemoteBodyMgr() = default;

void CRemoteBodyMgr::Init(IDollCommandSender* sender, const DollCategory& category)
{
    // Must be set before AddBody, which copies the pointer into the new body. Bodies already held
    // keep the sender they were made with if Init is called again.
    m_pSender = sender;
    m_Category = category;
    AddBody(kMainBody, "", 0, category);
}

void CRemoteBodyMgr::AddBody(const std::string& name, const std::string& bone, std::int32_t boneIndex,
                             const DollCategory& category)
{
    // One lookup both tests the name and reserves its entry. For a name already held it returns
    // before a body is made, so no second link command goes out.
    auto [entry, added] = m_Bodies.try_emplace(name);
    if (!added)
        return;
    entry->second = std::make_unique<CRemoteBody>(m_pSender, name, bone, boneIndex, category);
    entry->second->Attach();
}

// The map keeps ownership; the pointer is valid until the body is removed or the manager is
// destroyed.
CRemoteBody* CRemoteBodyMgr::FindBody(const std::string& name)
{
    auto found = m_Bodies.find(name);
    return found != m_Bodies.end() ? found->second.get() : nullptr;
}

void CRemoteBodyMgr::RemoveBody(const std::string& name)
{
    auto found = m_Bodies.find(name);
    if (found == m_Bodies.end())
        return;
    // Detach comes before the erase, because erasing destroys the body whose name and sender the
    // command needs.
    found->second->Detach();
    m_Bodies.erase(found);
}

} // namespace Framework::ModelCenter::Model2::RemoteDoll
