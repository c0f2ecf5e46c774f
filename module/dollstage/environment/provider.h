#pragma once
// The environment: the render unit that writes the light, fog, bloom, sky and object-grid settings
// into every frame, the light element that keeps them, the map element with the terrain, and the
// console word "objectgridvisible".
// The stage construct makes it and calls Init; it is the first to see the stage's messages.

#include <cstdint>
#include <memory>

#include "module/dollstage/environment.h"

class CConsoleCommandMsg;

namespace Framework::DollStage::Sketch::Unit {
class CEnvironment;
}

namespace Framework::DollStage::Environment {

namespace Element {
class Light;
class Map;
}

class Provider final : public IEnvironment {
public:
    Provider();
    // Unregisters and deletes the render unit, gives the object id back, deletes the map and light
    // elements and unregisters the console word.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    void Init() override;
    bool OnMessage(Framework::System::IMessage* message) override;
    void GetFogRange(float& start, float& end) const override;
    float GetMapListValue(int kind) const override;
    Element::Map* GetMap() const override { return m_pMap.get(); }

    // The render unit and the light element; null before Init.
    Sketch::Unit::CEnvironment* GetUnit() const { return m_pUnit.get(); }
    const Element::Light* GetLight() const { return m_pLight.get(); }

private:
    bool OnConsoleCommand(const CConsoleCommandMsg& command);

    std::uint32_t m_dwObjectId = 0xFFFFFFFF;
    std::unique_ptr<Sketch::Unit::CEnvironment> m_pUnit;
    std::unique_ptr<Element::Map> m_pMap;
    std::unique_ptr<Element::Light> m_pLight;
};

} // namespace Framework::DollStage::Environment
