#pragma once
// Doubles of the body tests: a linked body that logs what reaches it and answers as the test says,
// the linked-body construct that hands out prepared bodies, and a camera whose cull ring the test
// moves.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camera_double.h"
#include "effect_doubles.h"
#include "module/dollstage/doll/linked.h"
#include "module/dollstage/effect.h"
#include "module/dollstage/framedescription.h"

namespace BodyDoubles {

namespace Linked = Framework::DollStage::Doll::Linked;
namespace Doll = Framework::DollStage::Doll;
using CallLog = std::vector<std::string>;

// A linked body named by the test: it logs "<name> <call> ..." for the commands, animation calls
// and parts, takes the commands of the types it is given, hits at its hit point and has its box.
class LinkedBodyDouble final : public Linked::ILinkedBody {
public:
    LinkedBodyDouble(CallLog& log, std::string bodyName) : name(std::move(bodyName)), m_log(log) {}
    ~LinkedBodyDouble() override { m_log.push_back(name + " deleted"); }

    bool Execute(const TDoll::ICommand& command) override
    {
        m_log.push_back(name + " execute " + std::to_string(command.GetType()));
        for (std::uint32_t type : takes) {
            if (type == command.GetType())
                return true;
        }
        return false;
    }
    bool Intersect(const Linked::IntersectQuery& ray, Linked::PickResult& hit) override
    {
        lastRay = ray;
        if (!hits)
            return false;
        hit = {1, id, point};
        return true;
    }
    void FillInstance(SFrameDescription&, SMeshInstance& instance) override
    {
        m_log.push_back(name + " fill");
        instance.bodies.emplace_back();
    }
    void GetBounds(Math::Box& out) override { out = box; }
    void CollectTrace(Doll::TraceDesc& trace, std::vector<Linked::LinkedMeshEntry>&) override { trace.kind += name; }
    bool GetBoneMatrix(std::uint32_t wanted, Platform::Matrix& out) override { return FindBone(wanted, out); }
    bool GetBoneMatrixDirect(std::uint32_t wanted, Platform::Matrix& out) override { return FindBone(wanted, out); }
    std::int32_t GetDollId() const override { return parent != nullptr ? parent->GetDollId() : -1; }
    Doll::IBody* GetMainBody() override { return parent != nullptr ? parent->GetMainBody() : this; }
    bool GetLocalBoneMatrix(std::uint32_t, Platform::Matrix&) override { return false; }
    void GetDirection(float& x, float& z) const override
    {
        x = 0.0f;
        z = 1.0f;
    }
    void GetPosition(float& x, float& z) const override { x = z = 0.0f; }
    float GetHeight() const override { return 0.0f; }
    float GetHalfHeight() const override { return 0.5f; }
    std::int32_t GetKind() const override { return Doll::kBodyLinked; }

    void FindLine(Doll::BodyLines& line, const std::string& body, const std::string&) override
    {
        if (body == name)
            line.bones.push_back(7);
    }
    void SetLinkBone(std::int32_t) override {}
    void SetParent(Doll::IBody* body) override { parent = body; }
    void SetRenderValue(std::int32_t) override {}
    void PlayAnimation(const TDoll::AnimationKey& key, float time) override
    {
        m_log.push_back(name + " play " + std::to_string(key.kind) + " " + Number(time));
    }
    void PlayAnimationScaled(const TDoll::AnimationKey& key, float time, float speed) override
    {
        m_log.push_back(name + " play scaled " + std::to_string(key.kind) + " " + Number(time) + " " + Number(speed));
    }
    void UpdateAnimation(float time, float weight) override { m_log.push_back(name + " update " + Number(time) + " " + Number(weight)); }
    bool HasGround() override { return ground; }
    const std::string& GetName() const override { return name; }
    std::int32_t GetLinkBone() const override { return 0; }

    // "%.4g" of the value.
    static std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", value);
        return text;
    }

    std::string name;
    std::vector<std::uint32_t> takes;  // the command types it takes
    bool hits = false;
    std::uint32_t id = 0;              // the id of its hits
    Platform::Vector3 point;           // where its hits lie
    Linked::IntersectQuery lastRay;
    Math::Box box{{-0.5f, 0.0f, -0.5f}, {0.5f, 2.0f, 0.5f}};
    bool ground = false;
    std::uint32_t bone = 0;            // the one bone it has (0: none)
    Platform::Matrix boneMatrix = Platform::MatrixIdentity();
    Doll::IBody* parent = nullptr;

private:
    bool FindBone(std::uint32_t wanted, Platform::Matrix& out) const
    {
        if (bone == 0 || wanted != bone)
            return false;
        out = boneMatrix;
        return true;
    }

    CallLog& m_log;
};

// The linked-body construct: each create command takes the next prepared body (none when they have
// run out) and logs "create <body name>".
class ConstructDouble final : public Linked::ILinkedBody::IConstruct {
public:
    explicit ConstructDouble(CallLog& log) : m_log(log) { Register(this); }
    ~ConstructDouble() override { Unregister(); }

    // Prepares a body for the next create command; the pointer stays valid while the body lives.
    LinkedBodyDouble* Prepare(const std::string& name)
    {
        m_Prepared.push_back(std::make_unique<LinkedBodyDouble>(m_log, name));
        return m_Prepared.back().get();
    }

    std::unique_ptr<Linked::ILinkedBody> Create(const TDoll::CCreateLinkedBodyCmd& command) override
    {
        m_log.push_back("create " + command.body);
        if (m_Prepared.empty())
            return nullptr;
        std::unique_ptr<Linked::ILinkedBody> body = std::move(m_Prepared.front());
        m_Prepared.erase(m_Prepared.begin());
        return body;
    }

private:
    CallLog& m_log;
    std::vector<std::unique_ptr<LinkedBodyDouble>> m_Prepared;
};

// A camera whose cull ring the test places: a position is beyond it while beyond is set, and the
// radius and position of the last test are kept.
class CullCamera final : public CameraDouble {
public:
    bool IsBeyondCullDistance(float radius, const Platform::Vector3& position) const override
    {
        lastRadius = radius;
        lastPosition = position;
        return beyond;
    }

    bool beyond = false;
    mutable float lastRadius = 0.0f;
    mutable Platform::Vector3 lastPosition;
};

// The effect factory and reference: they log "register <doll> <id> <effect>" and
// "play <id> <scene> <loop> <start> <lifetime>".
class EffectsDouble final : public EffectDoubles::QuietEffectFactory<Framework::DollStage::IEffect::IFactory>,
                            public EffectDoubles::QuietEffectReference<Framework::DollStage::IEffect::IReference> {
public:
    explicit EffectsDouble(CallLog& log) : m_log(log)
    {
        Framework::Common::Singleton<IFactory>::Register(this);
        Framework::Common::Singleton<IReference>::Register(this);
    }
    ~EffectsDouble() override
    {
        Framework::Common::Singleton<IReference>::Unregister();
        Framework::Common::Singleton<IFactory>::Unregister();
    }

    using EffectDoubles::QuietEffectReference<Framework::DollStage::IEffect::IReference>::Register;
    void Register(std::uint32_t doll, std::uint32_t id, std::uint32_t effect) override
    {
        m_log.push_back("register " + std::to_string(doll) + " " + std::to_string(id) + " " + std::to_string(effect));
    }
    void Play(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime) override
    {
        m_log.push_back("play " + std::to_string(id) + " " + std::to_string(scene) + " " + std::to_string(loop) + " " +
                        std::to_string(start) + " " + std::to_string(lifetime));
    }

private:
    CallLog& m_log;
};

} // namespace BodyDoubles
