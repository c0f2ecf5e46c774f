#pragma once
// The view center: owner of the renderer and the doll stage, and the first handler of every
// message of the main loop.

namespace Framework::System {
class IMessage;
}

class IViewCenter {
public:
    // Deletes the doll stage and the renderer.
    virtual ~IViewCenter() = default;
    // True when the view center, its console words or the doll stage took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Draws one frame: the stage fills the frame description and the renderer draws it.
    virtual void RenderFrame() = 0;
};

// Makes the view center, owned by the caller: the gamma provider (when absent), the renderer and
// the doll stage, and registers its console words "test_nullexception", "test_stackwalk",
// "test_timerate", "test_window", "release_res", "sleep" and "resolution".
IViewCenter* CreateViewCenter();
