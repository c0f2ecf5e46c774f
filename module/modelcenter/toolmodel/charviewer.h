#pragma once
// The character viewer: shows one human character assembled from a skeleton, an animation and
// any number of meshes with their texture packs, standing on an empty map under a free camera.
// Its main window and four console words drive it; everything it shows goes out as messages.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/message/dollcategory.h"
#include "module/dollstage/message/dollcommand.h"
#include "module/modelcenter/toolmodel/charviewerui.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::ModelCenter::Model2::RemoteDoll {
class CRemoteDoll;
}
namespace Framework::ResManager {
class IResource;
}
class CConsoleCommandMsg;
class CDragNDropMsg;

class CCharViewer {
public:
    static constexpr std::uint32_t kMapCells = 256;
    static constexpr float kCentre = 64.0f;
    // The doll's category: a creature kind no action-table row uses; each rebuild binds it at the
    // stage to the skeleton and the temporary action script.
    static constexpr DollCategory kCategory{DollCategory::NONE, 0};

    CCharViewer();
    // Removes the window, gives the doll id back, deletes the doll, drops and gives back the map,
    // gives back the action resource, unbinds the category at the stage and unregisters the four
    // console words.
    virtual ~CCharViewer();
    CCharViewer(const CCharViewer&) = delete;
    CCharViewer& operator=(const CCharViewer&) = delete;

    // Creates the main window, takes the doll id, creates and shows the empty map, sets the camera
    // and registers the console words. The script name is not used.
    void Init(const std::string& scriptName);
    // True when the message is taken.
    bool OnMessage(Framework::System::IMessage* message);

    // Each stores its input and rebuilds the character. A skeleton that replaces another clears
    // the animation and the meshes (and the window's lines of them).
    void SetSkeleton(const std::string& path);
    void AddMesh(const std::string& mesh, const std::string& texturePack);
    void SetAnimation(const std::string& path, float interpolate, float timeLength);
    // File pickers; true when a file was chosen (for meshes, both the mesh and its texture pack).
    bool PickSkeleton();
    bool PickMesh();
    bool PickAnimation();
    // The texture pack dialog for the last mesh chosen, which is drawn with the pack chosen; with
    // no mesh yet a box says why no dialog opens. True when a pack was chosen.
    bool PickTexturePack();

    std::uint32_t GetDollId() const { return m_dwDollId; }
    const std::string& GetSkeleton() const { return m_strSkeleton; }
    const std::string& GetAnimation() const { return m_strAnimation; }
    float GetInterpolate() const { return m_fInterpolate; }
    float GetTimeLength() const { return m_fTimeLength; }
    const std::vector<MeshPartDesc>& GetMeshes() const { return m_Meshes; }
    Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll* GetDoll() const { return m_pDoll.get(); }
    Framework::ResManager::IResource* GetActionResource() const { return m_pActionRes; }

private:
    void CreateEmptyMap();
    void Rebuild();
    // Places the character in the middle, facing the camera, and plays the animation through once.
    void Play();
    bool OnMouseButton(Framework::System::IMessage* message);
    bool OnDrag(const CDragNDropMsg& drag);
    bool OnConsole(const CConsoleCommandMsg& command);
    bool OnMenu(Framework::System::IMessage* message);
    void ReleaseActionResource();

    CCharViewerUIMgr m_UI;
    std::uint32_t m_dwDollId = 0xFFFFFFFFu;
    std::unique_ptr<Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll> m_pDoll;
    Framework::ResManager::IResource* m_pMapRes = nullptr;
    Framework::ResManager::IResource* m_pActionRes = nullptr;
    std::string m_strSkeleton;
    std::string m_strAnimation;
    float m_fInterpolate = 1.0f;
    float m_fTimeLength = 1.0f;
    std::vector<MeshPartDesc> m_Meshes;
    bool m_bInitialised = false;
    bool m_bBound = false;  // the stage was told the category's skeleton and action script
};
