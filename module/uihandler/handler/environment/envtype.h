#pragma once
// The environment editor's table from control names to value kinds: the light kinds that
// ChangeLightValue takes (1 to 28) and the camera kinds that EnvInputData::SetCameraValue takes
// (1 to 12). Names are compared whole; any other name gives kind 0, which changes nothing.

#include <cstdint>
#include <string>

namespace Framework::UIHandler::Handler::Environment {

class EnvType {
public:
    // The light kind of the control name.
    static std::int32_t LightKind(const std::string& name);
    // The camera kind of the control name.
    static std::int32_t CameraKind(const std::string& name);
};

} // namespace Framework::UIHandler::Handler::Environment
