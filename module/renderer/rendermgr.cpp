/*
 * Forwards the renderer interface to one render core, which it looks up anew through
 * CRenderCore::ms_pInstance on each call instead of holding a pointer. Init turns the options and
 * properties into device settings, then builds record pools, core and environment textures in that
 * order; Shutdown takes them down from the other end. Between the two, a frame goes to the core
 * through Update and is drawn by Render. Without a core the calls do nothing or answer false or
 * null, so callers need no check of their own.
 */
#include "module/renderer/rendermgr.h"

#include <cstdlib>

#include "framework/common/factory/smallfactory.h"
#include "framework/common/singleton.h"
#include "module/renderer/envtexture/envtexture.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercontext/bone/bonedata.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/rendercore.h"

namespace {

namespace Bone = Renderer::RenderCore::RenderContext::Bone;
using Framework::System::SmallFactory;

} // namespace

// Shutdown may have run before; the repeat finds nothing left to take down.
CRenderMgr::~CRenderMgr() { Shutdown(); }

void CRenderMgr::Init()
{
    namespace Kernel = Framework::Renderer::Kernel;
    using Framework::Common::CreateIfAbsent;
    const Framework::DriverKernel::Table::OptionRecord option = Kernel::Options();

    DeviceSettings settings;
    settings.zBufferDepth = static_cast<std::uint32_t>(Kernel::IntProperty("z_depth"));
    settings.textureDepth = static_cast<std::uint32_t>(Kernel::IntProperty("texture_depth"));
    settings.height = static_cast<std::uint32_t>(option.height);
    settings.width = static_cast<std::uint32_t>(option.width);
    settings.displayDepth = option.depth;
    // Mode 0 is the windowed one; any other value gives 0 here, full screen.
    settings.windowed = option.mode == 0 ? 1 : 0;
    settings.anisotropy = Kernel::IntProperty("anisotropy_filtering") != 0 ? 1 : 0;
    settings.adapter = 0;
    // The handle travels as hexadecimal text: "1A2" becomes 418, and text without leading hex
    // digits becomes 0.
    settings.window = static_cast<Platform::WindowHandle>(std::strtoull(Kernel::Property("WindowHandle").c_str(), nullptr, 16));
    settings.multiSample = 0;
    settings.backBufferCount = static_cast<std::uint32_t>(Kernel::IntProperty("buffer_count"));
    settings.clearColorTarget = 1;
    settings.trilinear = option.tri_filter;

    CreateIfAbsent<SmallFactory<Bone::SBoneMeshData>, SmallFactory<Bone::SBoneMeshData>>();
    CreateIfAbsent<SmallFactory<Bone::SBoneAnimParameter>, SmallFactory<Bone::SBoneAnimParameter>>();
    CreateIfAbsent<SmallFactory<Bone::StatusMeshData>, SmallFactory<Bone::StatusMeshData>>();
    // The settings reach the core only here, so an Init that finds a core already present leaves
    // that core's settings as they were. The new address is not kept; GetRenderCore and Shutdown
    // find the core through ms_pInstance.
    if (CRenderCore::ms_pInstance == nullptr)
        (new CRenderCore())->Initialize(settings);
    Framework::Renderer::CreateEnvTexture();
}

void CRenderMgr::Shutdown()
{
    using Framework::Common::DestroyIfPresent;
    IsAvailable();
    // Reverse of Init: the textures go before the core, and the record pools outlive both.
    // Deleting a null core does nothing.
    Framework::Renderer::DestroyEnvTexture();
    delete CRenderCore::ms_pInstance;
    DestroyIfPresent<SmallFactory<Bone::SBoneAnimParameter>>();
    DestroyIfPresent<SmallFactory<Bone::SBoneMeshData>>();
    DestroyIfPresent<SmallFactory<Bone::StatusMeshData>>();
}

void CRenderMgr::Update(const SFrameDescription& frame)
{
    if (CRenderCore* core = GetRenderCore())
        core->Update(frame);
}

void CRenderMgr::Render()
{
    if (CRenderCore* core = GetRenderCore())
        core->Render();
}

bool CRenderMgr::OnMessage(Framework::System::IMessage* message)
{
    CRenderCore* core = GetRenderCore();
    return core != nullptr && core->OnMessage(message);
}

bool CRenderMgr::GetTextureInfo(const std::string& name, TextureInfo& info)
{
    // Cleared before the core is looked up, so a caller gets zeros rather than old values when
    // there is no core.
    info = TextureInfo{};
    CRenderCore* core = GetRenderCore();
    return core != nullptr && core->GetTextureInfo(name, info);
}

IRenderDevice* CRenderMgr::GetDevice()
{
    CRenderCore* core = GetRenderCore();
    return core != nullptr && core->GetDxMgr() != nullptr ? core->GetDxMgr()->GetDevice() : nullptr;
}

bool CRenderMgr::GetView(Platform::Matrix& viewProjection, std::uint32_t& width, std::uint32_t& height)
{
    CRenderCore* core = GetRenderCore();
    // All three checks come before the first assignment, so a false answer leaves the caller's
    // variables untouched.
    if (core == nullptr || core->GetDxMgr() == nullptr || core->GetCamera() == nullptr)
        return false;
    viewProjection = core->GetCamera()->GetViewProjection();
    width = core->GetDxMgr()->GetSettings().width;
    height = core->GetDxMgr()->GetSettings().height;
    return true;
}

bool CRenderMgr::OnWindowEvent(std::uint32_t message, Platform::WPARAM, Platform::LPARAM)
{
    if (message != Platform::WM_MOVE)
        return false;
    // The answer for WM_MOVE is true even when no device manager exists to re-read the rectangles.
    if (CRenderCore* core = GetRenderCore(); core != nullptr && core->GetDxMgr() != nullptr)
        core->GetDxMgr()->ReadWindowRects();
    return true;
}

CRenderCore* CRenderMgr::GetRenderCore() { return CRenderCore::ms_pInstance; }
