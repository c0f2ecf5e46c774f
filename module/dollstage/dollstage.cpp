#include "module/dollstage/dollstage.h"

#include "module/dollstage/framedescription.h"
#include "module/renderer/renderer.h"

namespace {

class EmptyStage final : public IDollStage {
public:
    bool OnMessage(Framework::System::IMessage* message) override
    {
        return IRenderer::ms_pInstance != nullptr && IRenderer::ms_pInstance->OnMessage(message);
    }

    void RenderFrame() override
    {
        IRenderer* renderer = IRenderer::ms_pInstance;
        if (renderer == nullptr)
            return;
        const SFrameDescription frame;
        renderer->Update(frame);
        renderer->Render();
    }
};

} // namespace

IDollStage* CreateDollStage(Framework::DollStage::Construct::Parts*) { return new EmptyStage(); }
