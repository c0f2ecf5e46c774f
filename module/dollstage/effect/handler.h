#pragma once
// The effect handler: the effects' message entry. It turns the effect messages into factory and
// reference calls, serves the effect console words and hands every other message to the
// reference's tick walk.

#include <cstdint>

#include "module/dollstage/effect.h"

class CConsoleCommandMsg;

namespace Framework::DollStage::Effect {

class Handler final : public IEffect::IHandler {
public:
    // Registers the console words "effectreg" (3 arguments), "effectplay" (5), "effectregplay"
    // (6), "effectplayp2p" (11), "effectplayp2d" (9) and "refresh_effect" (none), each with its
    // usage, then becomes the handler instance.
    Handler();
    // Clears the instance and unregisters the six words.
    ~Handler() override;

    // The effect messages (0x60010000 to 0x6001000a) are carried out and taken whatever the
    // outcome; the handler's console words post their message and are taken; everything else
    // goes to the reference and is not taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Destroy(std::uint32_t id) override;

private:
    // True when the word is the handler's.
    static bool OnConsoleCommand(const CConsoleCommandMsg& command);
    // Carries out the effect message of the id.
    static void OnEffectMessage(std::uint32_t id, Framework::System::IMessage* message);
    // Releases every instance, reloads the effect model, unit and scene tables, then posts Reset.
    static void RefreshEffects();
};

} // namespace Framework::DollStage::Effect
