/*
 * Stands in for the camera, the light and the environments so that a test can see what the code
 * under test asked of them. Calls that are logged become one text line each through a shared
 * formatter, and each object keeps its own log, so the order between camera and light calls cannot
 * be read from them. Most reads answer public fields that the test fills beforehand, or fixed
 * values, and mostly do not follow the setters.
 */
#pragma once
// A recording environment: its camera adds up every turn, tilt and zoom it is asked for and counts
// the calls, and writes every other call into its log ("SetDistance 12.5"); its light and the
// system model's environment log theirs the same way (its reads answer nothing). The system
// environment registers itself.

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
    // Floats show six significant digits at most: 1.0f gives "1" and 1234567.0f gives
    // "1.23457e+06", so expected lines must be written that way. Without values the line is the
    // bare name, with no space after it.
    std::ostringstream line;
    line << name;
    ((line << ' ' << values), ...);
    return line.str();
}
} // namespace CameraFake

// Turns, tilts and zooms raise the call count but leave no log line, while logged calls do both.
// Unless a test resets one of them, calls minus the log size is the number of turns, tilts and
// zooms.
class FakeCamera final : public C3DCamera {
public:
    void RotateHorizontal(float radians) override
    {
        // Just the sum is kept: turns of 0.5 and -0.5 leave 0 here, and the call count of 2 shows
        // that they happened.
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
    // Both array parameters are plain pointers, and two floats are read from each. The line lists
    // the first point and then the second, in the same layout as Slide.
    void BeginSlide(const float a[2], const float b[2]) override { Write("BeginSlide", a[0], a[1], b[0], b[1]); }
    void UpdateSlide(const float a[2], const float b[2]) override { Write("UpdateSlide", a[0], a[1], b[0], b[1]); }
    void SetNearLimit(float d, float lo, float hi) override { Write("SetNearLimit", d, lo, hi); }
    void SetFarLimit(float d, float lo, float hi) override { Write("SetFarLimit", d, lo, hi); }
    void SetNearHeight(float height) override { Write("SetNearHeight", height); }
    void SetFarHeight(float height) override { Write("SetFarHeight", height); }
    // The value goes to the log alone; GetDistance keeps answering what the test stored in the
    // field.
    void SetDistance(float value) override { Write("SetDistance", value); }
    float GetDistance() const override { return distance; }
    CameraLimit GetNearLimit() const override { return nearLimit; }
    CameraLimit GetFarLimit() const override { return farLimit; }
    void SetHorizontalAngle(float radians) override
    {
        // The one camera setter that can be read back: GetHorizontalAngle returns this value
        // afterwards, and the call is logged as well.
        horizontalAngle = radians;
        Write("SetHorizontalAngle", radians);
    }
    float GetHorizontalAngle() const override { return horizontalAngle; }
    // Unlike the horizontal angle, this one is not stored, so a read after it still gives the old
    // field value.
    void SetVerticalAngle(float radians) override { Write("SetVerticalAngle", radians); }
    float GetVerticalAngle() const override { return verticalAngle; }
    void SetOption(float value) override { Write("SetOption", value); }
    float GetOption() const override { return option; }
    void SetOwner(std::uint32_t actorId) override { Write("SetOwner", actorId); }
    void ReleaseOwner() override { Write("ReleaseOwner"); }
    void SetTargetPos(float x, float y, float z) override { Write("SetTargetPos", x, y, z); }
    void SetFogColor(float red, float green, float blue) override { Write("SetFogColor", red, green, blue); }
    void SetFog(float start, float end) override { Write("SetFog", start, end); }
    void PostFog() override { Write("PostFog"); }
    void SetAccel(float accel) override { Write("SetAccel", accel); }
    void SetDecel(float decel) override { Write("SetDecel", decel); }
    void SetMaxSpeed(float speed) override { Write("SetMaxSpeed", speed); }
    void SetMoveSpeed(float verticalSpeed, float horizontalSpeed) override
    {
        // The vertical speed comes first: "SetMoveSpeed 1 2" means 1 vertical and 2 horizontal.
        Write("SetMoveSpeed", verticalSpeed, horizontalSpeed);
    }

    // A running sum of the turns, without limit or wrapping; horizontalAngle is separate and holds
    // the last angle set.
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float zoom = 0.0f;
    float horizontalAngle = 0.0f;
    // What the reads answer; the setters leave them alone.
    float verticalAngle = 0.0f;
    float distance = 0.0f;
    float option = 0.0f;
    // Filled by the test; SetNearLimit and SetFarLimit do not change these two.
    CameraLimit nearLimit;
    CameraLimit farLimit;
    int calls = 0;
    std::vector<std::string> log;

private:
    // Takes any number of values, including none, and counts the call together with its line.
    template <typename... Values>
    void Write(const char* name, const Values&... values)
    {
        log.push_back(CameraFake::Line(name, values...));
        ++calls;
    }
};

// Its lines start with "light", which keeps them apart from camera lines such as SetOwner when
// logs are compared. There is no call counter here.
class FakeLight final : public C3DLight {
public:
    void SetAmbientColor(float r, float g, float b) override { Write("light SetAmbientColor", r, g, b); }
    void SetAmbientIntensity(float intensity) override { Write("light SetAmbientIntensity", intensity); }
    void SetDirection(float x, float y, float z) override { Write("light SetDirection", x, y, z); }
    void SetDirectionColor(float r, float g, float b) override { Write("light SetDirectionColor", r, g, b); }
    void SetDirectionIntensity(float intensity) override { Write("light SetDirectionIntensity", intensity); }
    void SetShadePos(float x, float y, float z) override { Write("light SetShadePos", x, y, z); }
    void SetShadeDistance(float distance) override { Write("light SetShadeDistance", distance); }
    void SetOwner(std::uint32_t actorId) override
    {
        // Only a flag is kept, the id is found in the log. Owners are not counted, so one release
        // clears the flag after several SetOwner calls.
        owned = true;
        Write("light SetOwner", actorId);
    }
    void ReleaseOwner() override
    {
        owned = false;
        Write("light ReleaseOwner");
    }
    bool HasOwner() const override { return owned; }
    void PostShade() override { Write("light PostShade"); }
    // Not logged: a test checks the night through the field or IsNight.
    void SetNight(bool value) override { night = value; }
    bool IsNight() const override { return night; }

    bool owned = false;
    bool night = false;

    std::vector<std::string> log;

private:
    template <typename... Values>
    void Write(const char* name, const Values&... values)
    {
        log.push_back(CameraFake::Line(name, values...));
    }
};

class FakeEnvironment final : public C3DEnvironment {
public:
    std::int32_t GetId() const override { return kId; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    // Points to a member, so the pointer is valid only as long as this environment lives.
    C3DCamera* GetCamera() override { return &camera; }
    C3DLight* GetLight() override { return &light; }

    FakeCamera camera;
    FakeLight light;
};

// Logs four calls: SetEnable, Clear, Load and SetDayLength. The others leave no trace, so a test
// cannot tell from the log whether Update or Apply was called.
class FakeSystemEnvironment final : public SystemModel::IEnvironment {
public:
    using LightValue = SystemModel::Environment::LightValue;
    std::int32_t GetId() const override { return -1; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    // The flag is written as a number, "SetEnable 1" or "SetEnable 0", and is not stored:
    // IsEnabled stays false.
    void SetEnable(bool enable) override { log.push_back(CameraFake::Line("SetEnable", enable)); }
    bool IsEnabled() const override { return false; }
    void Clear() override { log.push_back("Clear"); }
    void Load(const std::string& file) override { log.push_back("Load " + file); }
    void SetDayLength(std::int32_t minutes) override { log.push_back(CameraFake::Line("SetDayLength", minutes)); }
    // A fixed answer that does not follow SetDayLength.
    std::uint32_t GetDayLength() const override { return 240000; }
    const LightValue* GetFirstKeyFrame() const override { return nullptr; }
    const LightValue* GetNextKeyFrame(std::uint32_t) const override { return nullptr; }
    const LightValue* GetKeyFrame(std::uint32_t) const override { return nullptr; }
    // Refuses every key frame, in line with the lookups above, which find none.
    bool AddKeyFrame(const LightValue&) override { return false; }
    bool RemoveKeyFrame(std::uint32_t) override { return false; }
    void Update(std::uint32_t) override {}
    // Gives a reference to the member, so a change the test makes later is seen by code that kept
    // it.
    const LightValue& GetCurrent() const override { return current; }
    float GetHour() const override { return hour; }
    void Apply(const LightValue&) override {}

    LightValue current;
    // Set by the test; Update does not move it on.
    float hour = 0.0f;

    std::vector<std::string> log;
};
