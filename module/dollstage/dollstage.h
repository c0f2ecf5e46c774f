#pragma once
// The doll stage: the scene of everything visible. The view center makes it once and offers it
// every message it does not take itself; once per main-loop pass the stage fills the frame
// description and has the renderer draw it.

namespace Framework::System {
class IMessage;
}

class IDollStage {
public:
    virtual ~IDollStage() = default;
    // True when the stage took the message; the renderer is offered it last.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Fills one frame description and hands it to IRenderer::Update, then calls IRenderer::Render.
    virtual void RenderFrame() = 0;
};

// Makes the doll stage, owned by the caller. Until the stage has its dolls it hands the renderer
// an empty frame and offers it every message.
IDollStage* CreateDollStage();
