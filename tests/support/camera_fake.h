#pragma once
// A recording environment: its camera adds up every turn, tilt and zoom it is asked for and counts
// the calls, and writes every other call into its log ("SetDistance 12.5"); its light and the
// system model's environment log theirs the same way. The system environment registers itself.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "module/modelcenter/environment/environment.h"

namespace CameraFake {
// "name a b ..." with the values in the stream's default form.
template <typename... Values>
std::string Line(const char* name, const Values&... values)
{
    std::ostringstream line;
    line << name;
    ((line << ' ' << values), ...);
    return line.str();
}
} // namespace CameraFake

class FakeCamera final : public C3DCamera {
public:
    void RotateHorizontal(float radians) override
    {
        horizontal += radians;
        ++calls;
    }
    void RotateVertical(float radians) override
    {
        vertical += radians;
        ++calls;
    }
    void Zoom(float steps) override
    {
        zoom += steps;
        ++calls;
    }
    void Slide(float ax, float ay, float bx, float by) override { Write("Slide", ax, ay, bx, by); }
    void UpdateSlide(const float a[2], const float b[2]) override { Write("UpdateSlide", a[0], a[1], b[0], b[1]); }
    void SetNearLimit(float d, float lo, float hi) override { Write("SetNearLimit", d, lo, hi); }
    void SetFarLimit(float d, float lo, float hi) override { Write("SetFarLimit", d, lo, hi); }
    void SetNearHeight(float height) override { Write("SetNearHeight", height); }
    void SetFarHeight(float height) override { Write("SetFarHeight", height); }
    void SetDistance(float distance) override { Write("SetDistance", distance); }
    void SetHorizontalAngle(float radians) override
    {
        horizontalAngle = radians;
        Write("SetHorizontalAngle", radians);
    }
    float GetHorizontalAngle() const override { return horizontalAngle; }
    void SetVerticalAngle(float radians) override { Write("SetVerticalAngle", radians); }
    void SetTargetPos(const Platform::Vector3& p) override { Write("SetTargetPos", p.x, p.y, p.z); }
    void SetOption(float option) override { Write("SetOption", option); }
    void SetOwner(std::uint32_t actorId) override { Write("SetOwner", actorId); }
    void ReleaseOwner() override { Write("ReleaseOwner"); }

    float horizontal = 0.0f;
    float vertical = 0.0f;
    float zoom = 0.0f;
    float horizontalAngle = 0.0f;
    int calls = 0;
    std::vector<std::string> log;

private:
    template <typename... Values>
    void Write(const char* name, const Values&... values)
    {
        log.push_back(CameraFake::Line(name, values...));
        ++calls;
    }
};

class FakeLight final : public C3DLight {
public:
    void SetOwner(std::uint32_t actorId) override { log.push_back(CameraFake::Line("light SetOwner", actorId)); }
    void ReleaseOwner() override { log.push_back("light ReleaseOwner"); }
    void SetAmbientIntensity(float v) override { log.push_back(CameraFake::Line("light SetAmbientIntensity", v)); }
    void SetAmbientColor(const Platform::Vector3& c) override { Write("SetAmbientColor", c); }
    void SetDirection(const Platform::Vector3& d) override { Write("SetDirection", d); }
    void SetDirectionColor(const Platform::Vector3& c) override { Write("SetDirectionColor", c); }
    void SetDirectionIntensity(float v) override { log.push_back(CameraFake::Line("light SetDirectionIntensity", v)); }
    void SetShadePos(const Platform::Vector3& p) override { Write("SetShadePos", p); }
    void SetShadeDistance(float v) override { log.push_back(CameraFake::Line("light SetShadeDistance", v)); }

    std::vector<std::string> log;

private:
    void Write(const char* name, const Platform::Vector3& v)
    {
        log.push_back(CameraFake::Line((std::string("light ") + name).c_str(), v.x, v.y, v.z));
    }
};

class FakeEnvironment final : public C3DEnvironment {
public:
    C3DCamera* GetCamera() override { return &camera; }
    C3DLight* GetLight() override { return &light; }

    FakeCamera camera;
    FakeLight light;
};

class FakeSystemEnvironment final : public SystemModel::IEnvironment {
public:
    void SetFlag(std::uint32_t flag) override { log.push_back(CameraFake::Line("SetFlag", flag)); }
    void ClearLightKeyFrames() override { log.push_back("ClearLightKeyFrames"); }
    void LoadLightKeyFrames(const std::string& file) override { log.push_back("LoadLightKeyFrames " + file); }
    void SetDayLength(std::int32_t minutes) override { log.push_back(CameraFake::Line("SetDayLength", minutes)); }

    std::vector<std::string> log;
};
