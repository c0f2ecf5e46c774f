#pragma once
// The 3-D environment system model: the camera and the light, their tick and their console words.

#include <cstdint>
#include <memory>

#include "module/modelcenter/environment/camera.h"
#include "module/modelcenter/environment/light.h"

class CConsoleCommandMsg;

namespace Environment3D {

class Provider final : public C3DEnvironment {
public:
    // The console words Create registers: word, argument count and usage (none: built from the
    // count).
    struct Word {
        const char* word;
        int count;
        const char* usage;
    };
    static const Word kWords[21];

    // Nothing is made until Create.
    Provider() = default;
    // Unregisters the words Create registered; the light (posting its ambient light off) and the
    // camera go with it.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Run once after construction: makes the camera and the light and registers the console words.
    void Create();

    std::int32_t GetId() const override { return kId; }
    // The tick posts the shade light while it has an owner and turns the camera by its inertia (not
    // taken); the console words are answered (taken). Anything else: false.
    bool OnMessage(Framework::System::IMessage* message) override;
    C3DCamera* GetCamera() override { return m_pCamera.get(); }
    C3DLight* GetLight() override { return m_pLight.get(); }

private:
    // True when the word is one of the environment's and was answered.
    bool HandleConsole(const CConsoleCommandMsg& command);

    std::unique_ptr<Camera> m_pCamera;
    std::unique_ptr<Light> m_pLight;
    bool m_bRegistered = false;
};

} // namespace Environment3D
