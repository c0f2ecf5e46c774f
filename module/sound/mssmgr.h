#pragma once
// The sound manager: samples, streams and their volumes, driven by sound messages. Made by the
// main loop's initialisation as its last part and deleted by its teardown.

namespace Framework::System {
class IMessage;
}

class CMssMgr {
public:
    CMssMgr();
    virtual ~CMssMgr();
    // Opens the sound output.
    virtual void Init();
    // True when the sound manager took the message.
    virtual bool OnMessage(Framework::System::IMessage* message);
};
