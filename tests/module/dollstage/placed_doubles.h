#pragma once
// Stand-ins around the placed dolls: a flat collision map at one height, an environment with a
// fixed fog end and map-list values, a camera whose cull ring the test places, and a stage test
// with the placed dolls' registries and a frame clock.

#include <cmath>
#include <map>
#include <memory>

#include "camera_double.h"
#include "module/dollstage/environment.h"
#include "module/dollstage/sketch.h"
#include "module/system/message/message.h"
#include "set_clock.h"
#include "share/collision/map.h"
#include "share/collision/object.h"
#include "stage_data_fixture.h"

namespace PlacedDoubles {

// Ground at one height everywhere; every cell walkable.
class FlatMap final : public Framework::Collision::IMap {
public:
    explicit FlatMap(float ground) : height(ground) { Register(this); }
    ~FlatMap() override { Unregister(); }
    bool HitTest(const Framework::Collision::Ray&) override { return false; }
    bool Pick(const Framework::Collision::Ray&, Framework::Collision::Hit&) override { return false; }
    bool GetHeight(const Framework::Collision::GroundPosition&, float& out) override
    {
        out = height;
        return true;
    }
    bool GetGroundKind(const Framework::Collision::GroundPosition&, std::uint32_t& kind) override
    {
        kind = 0;
        return true;
    }
    bool IsMovableCell(const Framework::Collision::Cell&) override { return true; }

    float height;
};

// An environment of a fixed fog range and map-list values by kind (0 for the others).
class FixedEnvironment final : public Framework::DollStage::IEnvironment {
public:
    FixedEnvironment() { Register(this); }
    ~FixedEnvironment() override { Unregister(); }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void GetFogRange(float& start, float& end) const override
    {
        start = fogEnd - 10.0f;
        end = fogEnd;
    }
    float GetMapListValue(int kind) const override
    {
        const auto found = values.find(kind);
        return found != values.end() ? found->second : 0.0f;
    }
    Framework::DollStage::Environment::Element::Map* GetMap() const override { return nullptr; }

    float fogEnd = 100.0f;
    std::map<int, float> values;
};

// A camera looking at a point the test sets, with a cull ring of the test's distance: a position
// is beyond it when its ground distance from the look-at point is at least the distance less the
// radius.
class RingCamera final : public CameraDouble {
public:
    Platform::Vector3 GetLookAt() const override { return lookAt; }
    float GetCullDistance() const override { return cullDistance; }
    bool IsBeyondCullDistance(float radius, const Platform::Vector3& position) const override
    {
        return std::hypot(position.x - lookAt.x, position.z - lookAt.z) >= cullDistance - radius;
    }

    Platform::Vector3 lookAt;
    float cullDistance = 1000.0f;
};

// A stage test with the message pool, a frame clock, the render-unit registry and the collision
// object registry.
class PlacedTest : public StageDataTest {
protected:
    void SetUp() override
    {
        StageDataTest::SetUp();
        messages = std::make_unique<Framework::System::Message::Allocator>();
        clock = std::make_unique<SetClock>();
        book = std::make_unique<Framework::DollStage::Sketch::CSketchBook>();
        objects = std::make_unique<Framework::Collision::Object::Reference::Provider>();
    }
    void TearDown() override
    {
        objects.reset();
        book.reset();
        clock.reset();
        kernel->posted.clear();
        StageDataTest::TearDown();
        messages.reset();
    }

    std::unique_ptr<Framework::System::Message::Allocator> messages;
    std::unique_ptr<SetClock> clock;
    std::unique_ptr<Framework::DollStage::Sketch::CSketchBook> book;
    std::unique_ptr<Framework::Collision::Object::Reference::Provider> objects;
};

} // namespace PlacedDoubles
