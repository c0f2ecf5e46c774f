#pragma once
// The bodies of a doll: named bodies linked to bones of the doll, each with its meshes and
// effects, kept by name; every doll starts with its "MainBody".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/message/dollcategory.h"
#include "module/dollstage/message/dollcommand.h"

namespace Framework::ModelCenter::Model2::RemoteDoll {

class IDollCommandSender;

// One named body of a doll. Each operation sends one doll command; without a sender it sends
// nothing and logs "DollCommandSender Not Set".
class CRemoteBody {
public:
    // The sender is kept, not owned.
    CRemoteBody(IDollCommandSender* sender, const std::string& name, const std::string& bone, std::int32_t boneIndex,
                const DollCategory& category);

    const std::string& GetName() const { return m_strName; }
    const std::string& GetBoneName() const { return m_strBone; }
    std::int32_t GetBoneIndex() const { return m_nBoneIndex; }
    const DollCategory& GetCategory() const { return m_Category; }

    // Links the body to its bone.
    void Attach();
    // Removes the body from the doll.
    void Detach();
    // Plays an effect on the body with three values of the caller's choosing.
    void PlayEffect(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Links a named effect to the body.
    void AttachEffect(const std::string& name, std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Replaces all of the body's meshes by the list, in its order.
    void SetMeshes(const std::vector<MeshPartDesc>& parts);
    // Adds one mesh to the body.
    void AddMesh(const std::string& mesh, const std::string& texturePack, std::uint8_t part);

private:
    void Send(std::unique_ptr<TDoll::ICommand> command);

    IDollCommandSender* m_pSender;
    std::string m_strName;
    std::string m_strBone;
    std::int32_t m_nBoneIndex;
    DollCategory m_Category;
};

// The bodies of one doll by name (byte-wise order), owned.
class CRemoteBodyMgr {
public:
    static constexpr const char* kMainBody = "MainBody";

    CRemoteBodyMgr() = default;
    // Deletes every body without sending anything.
    ~CRemoteBodyMgr();
    CRemoteBodyMgr(const CRemoteBodyMgr&) = delete;
    CRemoteBodyMgr& operator=(const CRemoteBodyMgr&) = delete;

    // Stores the sender (kept, not owned) and the category, then adds "MainBody" (no bone, index 0).
    void Init(IDollCommandSender* sender, const DollCategory& category);
    // Makes the body and attaches it. A name already held keeps its body: the new one is neither
    // entered nor attached.
    void AddBody(const std::string& name, const std::string& bone, std::int32_t boneIndex, const DollCategory& category);
    // The body of the name, or null.
    CRemoteBody* FindBody(const std::string& name);
    CRemoteBody* FindMainBody() { return FindBody(kMainBody); }
    // Detaches and deletes the body of the name; nothing when there is none.
    void RemoveBody(const std::string& name);
    const DollCategory& GetCategory() const { return m_Category; }

private:
    DollCategory m_Category;
    IDollCommandSender* m_pSender = nullptr;
    std::map<std::string, std::unique_ptr<CRemoteBody>> m_Bodies;
};

} // namespace Framework::ModelCenter::Model2::RemoteDoll
