/*
 * Shows one character, put together from a skeleton, an animation and a list of meshes, on an
 * empty map. The choices come from console words, the window's menu and file dialogs; the methods
 * that store them then call Rebuild. Once all three kinds are there, Rebuild writes a temporary
 * action script, binds it with the skeleton to the viewer's category and makes the doll anew. Play
 * starts the animation, and the doll's end notice leads back to Play. Init has to run first, since
 * it draws the doll id and makes the map.
 */
#include "module/modelcenter/toolmodel/charviewer.h"

#include <bit>
#include <cstdio>
#include <numbers>

#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/driverkernel/data/actionscript.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/toolmodel/charviewermsg.h"
#include "module/modelcenter/toolmodel/commonfiledlg.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace {

using Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll;
using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;

// Generate in Init and Release in the destructor have to name the same kind for the one doll id.
constexpr std::uint32_t kDollIdKind = 0;
// The negative sign turns the wheel's direction round: a delta of 120 zooms by -0.12.
constexpr float kZoomPerWheelUnit = -0.001f;
constexpr const char* kSetSkeleton = "setskeleton";
constexpr const char* kInsertMesh = "insertmesh";
constexpr const char* kInsertAnim = "insertanim";
constexpr const char* kClearAnim = "clearanim";
constexpr const char* kTexturePackTitle = "TexturePack File Select";
// Where the character stands and the way it faces.
constexpr Platform::Vector2 kPlace{CCharViewer::kCentre, CCharViewer::kCentre};
constexpr Platform::Vector2 kFacing{0.0f, -1.0f};

IResource::IRepository* Repository() { return IResource::IRepository::ms_pInstance; }

// The name format with the kernel's game time in milliseconds.
std::string TimedName(const char* format)
{
    // The time goes in as upper-case hexadecimal, so that names made at different times differ:
    // 4096 turns EMPTYMAP%X into EMPTYMAP1000. A result longer than 63 characters would be cut.
    char name[64];
    std::snprintf(name, sizeof(name), format, Clock::GameTime());
    return name;
}

void PostToKernel(Framework::System::IMessage* message) { PostMessageToKernel(message); }

// A common file dialog of the title over the data folder's sub-folder with the one filter in
// front of the all-files filter; the chosen path after the word, or false.
bool PickFile(const char* title, const char* folder, const char* description, const char* pattern, const char* word,
              std::string& path)
{
    CCommonFileDlg dialog;
    dialog.m_strTitle = title;
    dialog.SetFolder(folder);
    dialog.m_nMode = CCommonFileDlg::kOpen;
    dialog.AddFilter(description, pattern);
    if (!dialog.DoModal())
        return false;
    // Written only after the dialog was accepted; on false the caller's string stays as it was.
    path = dialog.GetPathAfter(word);
    return true;
}

// The texture pack dialog; the chosen path after the texture pack folder, or false.
bool PickTexturePackFile(std::string& path)
{
    return PickFile(kTexturePackTitle, "TexturePack\\", "TexturePack Files(*.tpack)", "*.tpack", "TexturePack\\", path);
}

} // namespace

CCharViewer::CCharViewer() = default;

CCharViewer::~CCharViewer()
{
    m_UI.Release();
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    // 0xFFFFFFFF is taken as no id drawn, and then nothing is given back.
    if (kernel != nullptr && m_dwDollId != 0xFFFFFFFFu)
        kernel->GetIDFactory()->Release(__FILE__, __LINE__, kDollIdKind, m_dwDollId);
    m_pDoll.reset();
    if (m_bInitialised) {
        PostToKernel(new CDestroyEnvironmentMapMsg());
        if (m_pMapRes != nullptr && Repository() != nullptr)
            Repository()->Release(m_pMapRes);
    }
    ReleaseActionResource();
    // Empty names replace the skeleton and script that Rebuild bound to the category. When no
    // rebuild got that far there is nothing to undo.
    if (m_bBound)
        PostToKernel(new CBindAnimDescMsg(kCategory, "", ""));
    if (m_bInitialised && kernel != nullptr) {
        for (const char* word : {kSetSkeleton, kInsertMesh, kInsertAnim, kClearAnim})
            kernel->GetCommandFilter()->Unregister(word);
    }
}

void CCharViewer::Init(const std::string&)
{
    m_UI.Init(this);
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    // Without a kernel only the window is set up; m_bInitialised stays false, and the destructor
    // then leaves the map and the console words alone.
    if (kernel == nullptr)
        return;
    m_bInitialised = true;
    // One id serves every doll that Rebuild makes, so OnMessage can tell the viewer's own notices
    // by it.
    m_dwDollId = kernel->GetIDFactory()->Generate(kDollIdKind, __FILE__, __LINE__);
    CreateEmptyMap();
    if (C3DCamera* camera = EnvironmentCamera(); camera != nullptr) {
        // Just short of a right angle: 90 * 0.99 = 89.1 degrees. The vertical angle set below is
        // half a right angle, 45 degrees.
        constexpr float kHighest = std::numbers::pi_v<float> / 2.0f * 0.99f;
        camera->SetNearLimit(2.0f, 0.01f, kHighest);
        camera->SetFarLimit(1000.0f, 0.01f, kHighest);
        camera->SetNearHeight(0.0f);
        camera->SetFarHeight(0.0f);
        camera->SetVerticalAngle(std::numbers::pi_v<float> / 2.0f * 0.5f);
        // The camera looks at the same point where Rebuild and Play place the doll.
        camera->SetTargetPos(kCentre, 0.0f, kCentre);
    }
    if (C3DLight* light = EnvironmentLight())
        light->SetAmbientColor(1.0f, 1.0f, 1.0f);
    ICommandFilter* filter = kernel->GetCommandFilter();
    // The two numbers are the fewest and the most arguments. The fewest is 0, so that the bare
    // word can open a file dialog in OnConsole.
    filter->Register(kSetSkeleton, 0, 1, "setskeleton [(skeleton file path)]");
    filter->Register(kInsertMesh, 0, 2, "insertmesh [(mesh file path)] [(tpack filepath)]");
    filter->Register(kInsertAnim, 0, 3,
                     "insertanim [(anim file path)] [(interpolate value)] [(animation time length)]");
    filter->Register(kClearAnim, 0);
}

void CCharViewer::CreateEmptyMap()
{
    const std::string name = TimedName("EMPTYMAP%X");
    if (Repository() != nullptr) {
        Repository()->CreateMap(name, kMapCells, kMapCells, 0);
        // This hold on the map lasts until the destructor releases it; the environment is told
        // only the map's name.
        m_pMapRes = Repository()->Load({name, ResourceType::Map});
    }
    PostToKernel(new CCreateEnvironmentMapMsg(name));
}

bool CCharViewer::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case CMouseEventMsg::kType:
        return OnMouseButton(message);
    case CDragNDropMsg::kType:
        return OnDrag(*static_cast<const CDragNDropMsg*>(message));
    case CMouseWheelMsg::kType:
        // The wheel is taken even when there is no camera to zoom.
        if (C3DCamera* camera = EnvironmentCamera(); camera != nullptr)
            camera->Zoom(static_cast<float>(static_cast<const CMouseWheelMsg*>(message)->m_nDelta) * kZoomPerWheelUnit);
        return true;
    case CConsoleCommandMsg::kType:
        return OnConsole(*static_cast<const CConsoleCommandMsg*>(message));
    case CNotifyDollEventMsg::kType: {
        const auto* notice = static_cast<const CNotifyDollEventMsg*>(message);
        // Notices about other dolls are left to the other models.
        if (notice->m_dwID != m_dwDollId)
            return false;
        // The animation has played through: it starts again, so that it plays for as long as the
        // character stands.
        if (notice->m_dwKind == CNotifyDollEventMsg::kAnimationEnd)
            Play();
        return true;
    }
    case CCharViewerMainWndMenuMsg::kType:
        return OnMenu(message);
    default:
        return false;
    }
}

bool CCharViewer::OnMouseButton(Framework::System::IMessage* message)
{
    const auto* mouse = static_cast<const CMouseEventMsg*>(message);
    // Only a mouse event of kind 1 on the ground makes the doll anew. It is taken even when
    // Rebuild finds a choice still unset and does nothing.
    if (mouse->m_dwKind != 1 || mouse->m_Mouse.pickKind != MouseRecord::kGround)
        return false;
    Rebuild();
    return true;
}

bool CCharViewer::OnDrag(const CDragNDropMsg& drag)
{
    C3DCamera* camera = EnvironmentCamera();
    if (drag.m_dwDropped != 0 || camera == nullptr)
        return false;
    // Both points come from this one message, so the camera is given the way since the previous
    // mouse position, not since the press.
    const float a[2] = {static_cast<float>(drag.m_Mouse.previousX), static_cast<float>(drag.m_Mouse.previousY)};
    const float b[2] = {static_cast<float>(drag.m_Mouse.x), static_cast<float>(drag.m_Mouse.y)};
    switch (drag.m_Press.button) {
    case PressRecord::kRight:
        camera->BeginSlide(a, b);
        return true;
    case PressRecord::kMiddle:
        camera->Slide(a[0], a[1], b[0], b[1]);
        return true;
    default:
        return false;
    }
}

bool CCharViewer::OnConsole(const CConsoleCommandMsg& command)
{
    const std::uint32_t count = command.GetArgCount();
    if (command.word == kSetSkeleton) {
        if (count >= 1)
            SetSkeleton(command.GetArg(0));
        else
            PickSkeleton();
        return true;
    }
    if (command.word == kInsertMesh) {
        // Mesh and texture pack are used as a pair; with fewer than two arguments the dialogs ask
        // for both.
        if (count >= 2)
            AddMesh(command.GetArg(0), command.GetArg(1));
        else
            PickMesh();
        return true;
    }
    if (command.word == kInsertAnim) {
        // Numbers left out count as 1: a path followed by 0.5 passes an interpolation of 0.5 and a
        // time length of 1.
        if (count == 0)
            PickAnimation();
        else
            SetAnimation(command.GetArg(0), count >= 2 ? Util::ToFloat(command.GetArg(1)) : 1.0f,
                         count >= 3 ? Util::ToFloat(command.GetArg(2)) : 1.0f);
        return true;
    }
    return command.word == kClearAnim;
}

bool CCharViewer::OnMenu(Framework::System::IMessage* message)
{
    const auto* menu = static_cast<const CCharViewerMainWndMenuMsg*>(message);
    switch (menu->m_nType) {
    case 0:
        PickSkeleton();
        return true;
    case 1:
        PickMesh();
        return true;
    case 3:
        PickAnimation();
        return true;
    // The window sends the path and the length itself here, so no dialog opens and the
    // interpolation is fixed at 1.
    case 4:
        SetAnimation(menu->m_strText, 1.0f, Util::ToFloat(menu->m_strTimeLength));
        return true;
    case 2:
        PickTexturePack();
        return true;
    case 5:
        return true;
    default:
        return false;
    }
}

void CCharViewer::SetSkeleton(const std::string& path)
{
    // A change of skeleton starts the character anew; the first skeleton keeps what was chosen
    // before it, so that the three may come in any order.
    if (!m_strSkeleton.empty() && (!m_strAnimation.empty() || !m_Meshes.empty())) {
        m_strAnimation.clear();
        m_Meshes.clear();
        // The kinds are those the Pick methods send: 1 is the animation, 2 the mesh and 3 the
        // texture pack. Kind 0, the skeleton, is left out because a new one is being set.
        for (const std::int32_t cleared : {1, 2, 3})
            PostToKernel(new CCharViewerMainWndSendMsg(cleared, ""));
    }
    m_strSkeleton = path;
    Rebuild();
}

void CCharViewer::AddMesh(const std::string& mesh, const std::string& texturePack)
{
    MeshPartDesc part;
    part.mesh = mesh;
    part.texturePack = texturePack;
    // Parts add up: each call puts one more mesh on the character, even when the same one is
    // already in the list.
    m_Meshes.push_back(std::move(part));
    Rebuild();
}

void CCharViewer::SetAnimation(const std::string& path, float interpolate, float timeLength)
{
    m_strAnimation = path;
    m_fInterpolate = interpolate;
    m_fTimeLength = timeLength;
    Rebuild();
}

bool CCharViewer::PickSkeleton()
{
    std::string path;
    if (!PickFile("Skeleton File Select", "Skel\\", "Skeleton Files(*.skel)", "*.skel", "skel\\", path))
        return false;
    SetSkeleton(path);
    PostToKernel(new CCharViewerMainWndSendMsg(0, path));
    return true;
}

bool CCharViewer::PickMesh()
{
    std::string mesh;
    if (!PickFile("Mesh File Select", "Mesh\\", "Mesh Files(*.mesh)", "*.mesh", "mesh\\", mesh))
        return false;
    PostToKernel(new CCharViewerMainWndSendMsg(2, mesh));
    std::string texturePack;
    // Cancelling this second dialog adds no part, so a mesh picked here does not enter the list
    // without a texture pack.
    if (!PickTexturePackFile(texturePack))
        return false;
    PostToKernel(new CCharViewerMainWndSendMsg(3, texturePack));
    AddMesh(mesh, texturePack);
    return true;
}

bool CCharViewer::PickTexturePack()
{
    // Checked before the dialog opens, because back() on an empty list further down would be
    // undefined behaviour.
    if (m_Meshes.empty()) {
        Platform::MessageBox("Choose a mesh first: a texture pack dresses the last mesh chosen.", kTexturePackTitle,
                             Platform::BoxKind::Information);
        return false;
    }
    std::string texturePack;
    if (!PickTexturePackFile(texturePack))
        return false;
    PostToKernel(new CCharViewerMainWndSendMsg(3, texturePack));
    m_Meshes.back().texturePack = texturePack;
    Rebuild();
    return true;
}

bool CCharViewer::PickAnimation()
{
    std::string path;
    if (!PickFile("Animation File Select", "Anim\\", "Animation Files(*.anim)", "*.anim", "anim\\", path))
        return false;
    PostToKernel(new CCharViewerMainWndSendMsg(1, path));
    SetAnimation(path, 1.0f, 1.0f);
    return true;
}

void CCharViewer::ReleaseActionResource()
{
    if (m_pActionRes != nullptr && Repository() != nullptr)
        Repository()->Release(m_pActionRes);
    // Cleared in every case, so that the next call, from Rebuild or the destructor, cannot release
    // the same resource twice.
    m_pActionRes = nullptr;
}

void CCharViewer::Rebuild()
{
    // Until all three are chosen nothing is touched, so a doll that already stands stays as it is.
    if (m_strSkeleton.empty() || m_strAnimation.empty() || m_Meshes.empty())
        return;
    // The old doll goes first, then the action script it was made with; the destructor keeps the
    // same order.
    m_pDoll.reset();
    ReleaseActionResource();

    // The temporary action script: made empty by the repository, held once, one action under
    // group key 0. Without one no doll is made.
    const std::string name = TimedName("CHARVIEWTEMPACTIONRES%X");
    if (Repository() == nullptr)
        return;
    Repository()->CreateAction(name, name);
    m_pActionRes = Repository()->Request({name, ResourceType::Action});
    auto* action = dynamic_cast<Framework::ResManager::Resource::Units::Action*>(m_pActionRes);
    Framework::DriverKernel::Data::ActionScript* script = action != nullptr ? action->GetScript() : nullptr;
    // Null when the request failed, when the resource is no action, or when it has no script.
    // Whatever was held is given back, and m_pDoll stays empty.
    if (script == nullptr) {
        ReleaseActionResource();
        return;
    }
    Framework::DriverKernel::Data::ScriptAction record;
    record.firstValue.name = m_strAnimation;
    record.firstValue.value = 100.0f;
    // The field is an integer that carries the bits of a float: 3.0f is stored as 0x40400000, not
    // as 3.
    record.firstNumber = std::bit_cast<std::uint32_t>(3.0f);
    script->SetAction(0, record);

    // The stage learns which skeleton and action script the viewer's category stands for.
    PostToKernel(new CBindAnimDescMsg(kCategory, m_strSkeleton, name));
    m_bBound = true;

    m_pDoll = std::make_unique<CRemoteDoll>();
    // The doll is given only the category, not the skeleton or the script, so the binding is
    // posted ahead of it. Each rebuild takes a new script name and therefore binds again.
    m_pDoll->CreateHuman(m_dwDollId, kPlace, kFacing, 0.0f, 1.0f, kCategory, 0, true, 1, 1);
    // CreateHuman is given no meshes, so they are set on the main body afterwards; without such a
    // body this step is skipped.
    if (auto* bodies = m_pDoll->GetBodyMgr(); bodies != nullptr) {
        if (auto* body = bodies->FindMainBody(); body != nullptr)
            body->SetMeshes(m_Meshes);
    }
    Play();
}

void CCharViewer::Play()
{
    auto* controller = m_pDoll != nullptr ? m_pDoll->GetController() : nullptr;
    if (controller == nullptr)
        return;
    // The place is set again on each start, so that a replay begins at the same spot wherever the
    // last one left the doll.
    controller->SetPosition(kPlace, kFacing, 0.0f);
    controller->MoveDirection(TDoll::AnimationKey{0, 1, 0}, kFacing, 1.0f, 0, 0.0f);
}
