/*
 * Drives the scene from two entries, one for messages and one for frames. The environment, dolls,
 * effects, camera, mouse and renderer are reached through singletons tested for null at each use,
 * so the stage runs with some of them absent. SetUp has to follow construction, as CreateDollStage
 * does, since it makes the construct and announces the console word.
 */
#include "module/dollstage/dollstage.h"

#include <new>
#include <string>

#include "module/dollstage/construct.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/effect.h"
#include "module/dollstage/environment.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/sketch.h"
#include "module/dollstage/stagesetting.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/renderer/renderer.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"

namespace Framework::DollStage::Implement {

namespace {

constexpr const char* kMovementWord = "setmovement";

ICommandFilter* Commands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// The value is dropped silently when there is no kernel or property manager.
void SetProperty(const std::string& key, const std::string& value)
{
    if (IDriverKernel::ms_pInstance != nullptr && IDriverKernel::ms_pInstance->GetPropertyManager() != nullptr)
        IDriverKernel::ms_pInstance->GetPropertyManager()->SetValue(key, value);
}

// The packet family: received and sent packets are no business of the stage.
constexpr bool IsPacketMessage(std::uint32_t type) { return (type >> 16) == 0x0005; }

} // namespace

// The sketch book is a member, so it exists before SetUp makes the construct and outlives the
// destructor body that deletes it. Units leaving during that deletion still have a book to
// unregister from.
class CDollStage final : public IDollStage {
public:
    CDollStage() = default;
    ~CDollStage() override;
    // The stage owns m_pConstruct through a raw pointer, so a copy would delete it twice.
    CDollStage(const CDollStage&) = delete;
    CDollStage& operator=(const CDollStage&) = delete;

    // Makes the construct, registers "setmovement" and sets its property to "1".
    void SetUp(Construct::Parts* parts);

    bool OnMessage(Framework::System::IMessage* message) override;
    void RenderFrame() override;

private:
    bool OnConsoleCommand(Framework::System::IMessage* message);

    Sketch::CSketchBook m_SketchBook;
    IConstruct* m_pConstruct = nullptr;
    SFrameDescription m_Frame;  // the frame being described, cleared at each frame
};

// Meant to run once: another call would overwrite m_pConstruct without deleting the first
// construct.
void CDollStage::SetUp(Construct::Parts* parts)
{
    m_pConstruct = new Construct::Provider(parts);
    if (ICommandFilter* commands = Commands())
        commands->Register(kMovementWord, 1);
    SetProperty(kMovementWord, "1");
}

CDollStage::~CDollStage()
{
    if (ICommandFilter* commands = Commands())
        commands->Unregister(kMovementWord);
    // Still null if SetUp never ran, which delete accepts.
    delete m_pConstruct;
    m_pConstruct = nullptr;
}

bool CDollStage::OnMessage(Framework::System::IMessage* message)
{
    // Tested ahead of the singletons, so a packet such as 0x51234, which shifts to 5, costs one
    // comparison and reaches none of them.
    if (IsPacketMessage(message->GetType()))
        return false;
    if (IEnvironment* environment = IEnvironment::ms_pInstance; environment != nullptr && environment->OnMessage(message))
        return true;
    if (IDoll::IHandler* dolls = IDoll::IHandler::ms_pInstance; dolls != nullptr && dolls->OnMessage(message))
        return true;
    if (IEffect::IHandler* effects = IEffect::IHandler::ms_pInstance; effects != nullptr && effects->OnMessage(message))
        return true;
    if (IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance; camera != nullptr && camera->OnMessage(message))
        return true;
    if (IStageSetting::IMouse* mouse = IStageSetting::IMouse::ms_pInstance; mouse != nullptr && mouse->OnMessage(message))
        return true;
    if (OnConsoleCommand(message))
        return true;
    return IRenderer::ms_pInstance != nullptr && IRenderer::ms_pInstance->OnMessage(message);
}

bool CDollStage::OnConsoleCommand(Framework::System::IMessage* message)
{
    if (message->GetType() != CConsoleCommandMsg::kType)
        return false;
    const auto* command = dynamic_cast<const CConsoleCommandMsg*>(message);
    // Other console words give false here, so they go on to the renderer.
    if (command == nullptr || command->word != kMovementWord)
        return false;
    // The argument is stored as typed; no value is checked here.
    SetProperty(kMovementWord, command->GetArg(0));
    return true;
}

void CDollStage::RenderFrame()
{
    // Culling precedes the camera update, so a unit tested against the camera in Cull sees the
    // state from before this frame's Update.
    m_SketchBook.Cull();
    if (IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance)
        camera->Update();
    SFrameDescription& frame = m_Frame;
    // The frame is a reused member, and without this the previous frame's records would be drawn
    // again.
    frame.Clear();
    m_SketchBook.Collect(frame);
    // The damage numbers are heap objects: Update takes them over when there is a renderer,
    // otherwise they must be freed here.
    if (IRenderer* renderer = IRenderer::ms_pInstance) {
        renderer->Update(frame);
        renderer->Render();
    } else {
        // Nobody takes the damage numbers over.
        for (SDamageNumberInstance* number : frame.damageNumbers)
            delete number;
    }
}

} // namespace Framework::DollStage::Implement

IDollStage* CreateDollStage(Framework::DollStage::Construct::Parts* parts)
{
    // The nothrow form turns a failed allocation into null, which skips SetUp and goes back to the
    // caller.
    auto* stage = new (std::nothrow) Framework::DollStage::Implement::CDollStage();
    if (stage != nullptr)
        stage->SetUp(parts);
    return stage;
}
