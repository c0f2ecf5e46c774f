#pragma once
// The doll stage: the scene of everything visible. The view center makes it once and offers it
// every message it does not take itself; once per main-loop pass the stage fills the frame
// description and has the renderer draw it.

namespace Framework::System {
class IMessage;
}
namespace Framework::DollStage::Construct {
class Parts;
}

class IDollStage {
public:
    // Unregisters "setmovement", deletes the construct with the stage's singletons, then the
    // render-unit registry.
    virtual ~IDollStage() = default;
    // True when one of the stage's takers took the message: the environment, the doll handler,
    // the effect handler, the camera, the mouse, the stage's own "setmovement", then the renderer,
    // the first taker ending the walk. Packet messages (ids 0x50000 to 0x5FFFF) reach nobody.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The frame step: culls the render units, updates the camera, collects a fresh frame
    // description and hands it to IRenderer::Update, then calls IRenderer::Render.
    virtual void RenderFrame() = 0;
};

// Makes the doll stage, owned by the caller: its render-unit registry, then the construct with
// the stage's singletons (made through the parts, not owned; null: the program's own), the
// console word "setmovement" and the property "setmovement" = "1". Null when the stage cannot be
// allocated.
IDollStage* CreateDollStage(Framework::DollStage::Construct::Parts* parts = nullptr);
