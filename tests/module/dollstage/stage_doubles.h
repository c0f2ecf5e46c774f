#pragma once
// Doubles of the doll stage's tests: a render unit and a map unit that record what the registry
// asks of them, singletons of the stage that write their creation, initialisation, messages and
// destruction into one log, construct parts that make them, and a renderer that logs its calls.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camera_double.h"
#include "effect_doubles.h"
#include "module/dollstage/animcache.h"
#include "module/dollstage/construct.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/linked.h"
#include "module/dollstage/effect.h"
#include "module/dollstage/environment.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/imagetable.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/sketch.h"
#include "module/dollstage/stagesetting.h"
#include "module/system/message/message.h"
#include "renderer_double.h"

namespace StageDoubles {

using CallLog = std::vector<std::string>;
using Framework::DollStage::Sketch::CornerRays;
using Framework::DollStage::Sketch::Frustum;
using Framework::DollStage::Sketch::NodeList;

// "<name> <message id in hex>".
inline std::string MessageLine(const std::string& name, const Framework::System::IMessage* message)
{
    char id[16];
    std::snprintf(id, sizeof id, "%x", message->GetType());
    return name + " " + id;
}

// "create <name>", noting whether the construct was published already.
inline std::string CreateLine(const std::string& name)
{
    return "create " + name + (Framework::DollStage::IConstruct::ms_pInstance != nullptr ? " (construct published)" : "");
}

// "destroy <name>", noting whether the construct and the render-unit registry still existed.
inline std::string DestroyLine(const std::string& name)
{
    std::string line = "destroy " + name;
    if (Framework::DollStage::IConstruct::ms_pInstance != nullptr)
        line += " (construct published)";
    if (Framework::DollStage::Sketch::CSketchBook::ms_pInstance == nullptr)
        line += " (no registry)";
    return line;
}

// A message of any id, not pooled.
class AnyMessage final : public Framework::System::IMessage {
public:
    explicit AnyMessage(std::uint32_t type) : m_type(type) {}
    std::uint32_t GetType() const override { return m_type; }

private:
    std::uint32_t m_type;
};

// A render unit whose cull answer and zones the test sets; it logs "<name> inside", and
// "<name> collect <owner>" (with the ambient intensity it found, when asked to).
class SpyUnit final : public Framework::DollStage::Sketch::IRenderUnit {
public:
    SpyUnit(CallLog& log, std::string unitName, NodeList unitZones = {})
        : name(std::move(unitName)), zones(std::move(unitZones)), m_log(log)
    {
    }

    bool IsInside(const Frustum&, const CornerRays&) override
    {
        m_log.push_back(name + " inside");
        return inside;
    }
    void GetNodes(const Framework::ResManager::Resource::Units::Map* map, NodeList& nodes) override
    {
        if (map != nullptr)
            nodes.insert(nodes.end(), zones.begin(), zones.end());
    }
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override
    {
        m_log.push_back(name + " collect " + std::to_string(ownerId));
        ambientSeen = frame.ambient.intensity;
        frame.ambient.intensity = 0.4f;
    }
    void SetCulled(bool value) override { culled = value; }
    bool IsCulled() const override { return culled; }

    std::string name;
    NodeList zones;       // the zones it touches on any map
    bool inside = true;   // its own cull answer
    bool culled = false;
    float ambientSeen = -1.0f;

private:
    CallLog& m_log;
};

// The map's render unit with the visible zones the test chooses.
class MapUnitStub final : public Framework::DollStage::Sketch::Unit::IRenderMapUnit {
public:
    explicit MapUnitStub(CallLog& log) : m_log(log) {}

    bool IsInside(const Frustum&, const CornerRays&) override { return loaded; }
    void GetNodes(const Framework::ResManager::Resource::Units::Map*, NodeList&) override {}
    void Collect(std::uint32_t ownerId, SFrameDescription&) override { m_log.push_back("map collect " + std::to_string(ownerId)); }
    void SetCulled(bool) override {}
    bool IsCulled() const override { return false; }
    const NodeList& GetVisibleNodes() const override { return visible; }

    NodeList visible;
    bool loaded = true;  // its IsInside answer

private:
    CallLog& m_log;
};

// A singleton of the stage that logs "create <name>" and "destroy <name>"; the destruction also
// notes whether the construct and the render-unit registry still existed.
template <typename Interface>
class LoggedSingleton : public Interface {
public:
    LoggedSingleton(CallLog& log, std::string name) : m_log(log), m_name(std::move(name))
    {
        m_log.push_back(CreateLine(m_name));
        Framework::Common::Singleton<Interface>::Register(this);
    }
    ~LoggedSingleton() override
    {
        Framework::Common::Singleton<Interface>::Unregister();
        m_log.push_back(DestroyLine(m_name));
    }

protected:
    CallLog& m_log;
    std::string m_name;
};

// A message taker of the stage: logs "<name> <id in hex>" for each message and takes those of
// one id.
template <typename Interface>
class LoggedTaker : public LoggedSingleton<Interface> {
public:
    using LoggedSingleton<Interface>::LoggedSingleton;
    void Init() { this->m_log.push_back("init " + this->m_name); }
    bool Take(Framework::System::IMessage* message)
    {
        this->m_log.push_back(MessageLine(this->m_name, message));
        return message->GetType() == takes;
    }
    std::uint32_t takes = 0;
};

class LoggedEnvironment final : public LoggedTaker<Framework::DollStage::IEnvironment> {
public:
    using LoggedTaker::LoggedTaker;
    void Init() override { LoggedTaker::Init(); }
    bool OnMessage(Framework::System::IMessage* message) override { return Take(message); }
    void GetFogRange(float& start, float& end) const override { start = 0.0f, end = 0.0f; }
    float GetMapListValue(int) const override { return 0.0f; }
    Framework::DollStage::Environment::Element::Map* GetMap() const override { return nullptr; }
};

class LoggedDollHandler final : public LoggedTaker<Framework::DollStage::IDoll::IHandler> {
public:
    using LoggedTaker::LoggedTaker;
    bool OnMessage(Framework::System::IMessage* message) override { return Take(message); }
};

// The doll factory and registry: they only log their creation and destruction.
class LoggedDollFactory final : public LoggedSingleton<Framework::DollStage::IDoll::IFactory> {
public:
    using LoggedSingleton::LoggedSingleton;
    Framework::DollStage::IDoll* Create(const ICreateDollMsg*) override { return nullptr; }
    Framework::DollStage::Doll::IStrategy* GetStrategy(std::uint32_t) const override { return nullptr; }
    Framework::ResManager::Resource::Units::LuaScript* GetSplitScript() const override { return nullptr; }
    bool ReloadSplit() override { return false; }
    const Framework::DollStage::DamageEffect& GetDamageTable() const override { return m_damage; }
    void RefreshDamage() override {}

private:
    Framework::DollStage::DamageEffect m_damage;
};

class LoggedDollRegistry final : public LoggedSingleton<Framework::DollStage::IDoll::IReference> {
public:
    using LoggedSingleton::LoggedSingleton;
    bool Register(std::uint32_t, Framework::DollStage::IDoll*) override { return false; }
    void Destroy(std::uint32_t) override {}
    Framework::DollStage::IDoll* Find(std::uint32_t) const override { return nullptr; }
    bool CreateDoll(const ICreateDollMsg*) override { return true; }
    bool Route(Framework::System::IMessage*) override { return false; }
};

// The linked-body construct: it only logs its creation and destruction.
class LoggedLinkedBodies final : public LoggedSingleton<Framework::DollStage::Doll::Linked::ILinkedBody::IConstruct> {
public:
    using LoggedSingleton::LoggedSingleton;
    std::unique_ptr<Framework::DollStage::Doll::Linked::ILinkedBody> Create(const TDoll::CCreateLinkedBodyCmd&) override
    {
        return nullptr;
    }
};

// The animation descriptions: they only log their creation and destruction.
class LoggedAnimDescFactory final : public LoggedSingleton<Framework::DollStage::Doll::Linked::IAnimDesc::IFactory> {
public:
    using LoggedSingleton::LoggedSingleton;
    Framework::DollStage::Doll::Linked::IAnimDesc* Get(const DollCategory&) override { return nullptr; }
    void GiveBack(Framework::DollStage::Doll::Linked::IAnimDesc*) override {}
    void Bind(const DollCategory&, const std::string&, const std::string&) override {}
};

// The image tables: they only log their creation and destruction.
class LoggedImageString final : public LoggedSingleton<Framework::DollStage::IImageTable::IImageString> {
public:
    using LoggedSingleton::LoggedSingleton;
    std::uint32_t GetOrAddId(const std::string&) override { return 0; }
    std::uint32_t FindId(const std::string&) const override { return 0; }
};

class LoggedImageTable final : public LoggedSingleton<Framework::DollStage::IImageTable> {
public:
    using LoggedSingleton::LoggedSingleton;
    const Entry* Acquire(const Key&) override { return nullptr; }
    void Release(const Key&) override {}
    Rect GetRect(const Key&) const override { return {}; }
};

class LoggedEffectHandler final : public LoggedTaker<Framework::DollStage::IEffect::IHandler> {
public:
    using LoggedTaker::LoggedTaker;
    bool OnMessage(Framework::System::IMessage* message) override { return Take(message); }
    void Destroy(std::uint32_t) override {}
};

// The effect factory and reference: they only log their creation and destruction.
class LoggedEffectFactory final
    : public EffectDoubles::QuietEffectFactory<LoggedSingleton<Framework::DollStage::IEffect::IFactory>> {
public:
    using QuietEffectFactory::QuietEffectFactory;
};

class LoggedEffectReference final
    : public EffectDoubles::QuietEffectReference<LoggedSingleton<Framework::DollStage::IEffect::IReference>> {
public:
    using QuietEffectReference::QuietEffectReference;
};

class LoggedEffectUnitFactory final : public LoggedSingleton<Framework::DollStage::Effect::IUnit::IFactory> {
public:
    using LoggedSingleton::LoggedSingleton;
    void Release(Framework::DollStage::Effect::IUnit*) override {}
    Framework::DollStage::Effect::IUnit* Create(const Framework::ResManager::Resource::Units::EffectUnitDesc&,
                                                Framework::DollStage::Effect::Provider*) override
    {
        return nullptr;
    }
};

class LoggedMouse final : public LoggedTaker<Framework::DollStage::IStageSetting::IMouse> {
public:
    using LoggedTaker::LoggedTaker;
    void Init() override { LoggedTaker::Init(); }
    bool OnMessage(Framework::System::IMessage* message) override { return Take(message); }
    void Hover(std::uint32_t, const MouseRecord&) override {}
    void SetPress(const PressRecord&) override {}
    void GetCursor(std::int32_t& x, std::int32_t& y) const override { x = y = 0; }
};

// The camera: it also logs the frame step's calls ("camera frustum", "camera update").
class LoggedCamera final : public CameraDouble {
public:
    explicit LoggedCamera(CallLog& log) : m_log(log) { m_log.push_back(CreateLine("camera")); }
    ~LoggedCamera() override { m_log.push_back(DestroyLine("camera")); }
    void Init() override { m_log.push_back("init camera"); }
    bool OnMessage(Framework::System::IMessage* message) override
    {
        m_log.push_back(MessageLine("camera", message));
        return message->GetType() == takes;
    }
    void Update() override { m_log.push_back("camera update"); }
    void GetFrustum(Frustum& planes) override
    {
        m_log.push_back("camera frustum");
        planes = {};
    }
    std::uint32_t takes = 0;

private:
    CallLog& m_log;
};

class LoggedAnimCache final : public LoggedSingleton<Framework::DollStage::IAnimCache> {
public:
    using LoggedSingleton::LoggedSingleton;
    bool Has(const Animation*, std::uint32_t, float) const override { return false; }
    void Store(const Animation*, std::uint32_t, float, const Platform::Matrix&) override {}
    const Platform::Matrix& Get(const Animation*, std::uint32_t, float) const override { return m_None; }
    void RemoveAnimation(const Animation*) override {}

private:
    Platform::Matrix m_None;
};

class LoggedPanelUnitFactory final : public LoggedSingleton<Framework::DollStage::Doll::Panel::IUnit::IFactory> {
public:
    using LoggedSingleton::LoggedSingleton;
    void Release(Framework::DollStage::Doll::Panel::IUnit*) override {}
    Framework::DollStage::Doll::Panel::IUnit* Create(const Framework::ResManager::Resource::Units::EffectUnitDesc&,
                                                     Framework::DollStage::Doll::Panel::Effect*) override
    {
        return nullptr;
    }
};

// Parts that make every singleton as a logged double.
class LoggedParts final : public Framework::DollStage::Construct::Parts {
public:
    explicit LoggedParts(CallLog& log) : m_log(log) {}

    void CreateEffectFactory() override { new LoggedEffectFactory(m_log, "effect factory"); }
    void CreateEffectHandler() override { effects = new LoggedEffectHandler(m_log, "effects"); }
    void CreateEffectReference() override { new LoggedEffectReference(m_log, "effect reference"); }
    void CreateEffectUnitFactory() override { new LoggedEffectUnitFactory(m_log, "effect units"); }
    void CreateAnimDescFactory() override { new LoggedAnimDescFactory(m_log, "anim descs"); }
    void CreateDollFactory() override { new LoggedDollFactory(m_log, "doll factory"); }
    void CreateDollHandler() override { dolls = new LoggedDollHandler(m_log, "dolls"); }
    void CreateDollReference() override { new LoggedDollRegistry(m_log, "doll registry"); }
    void CreateLinkedBodyConstruct() override { new LoggedLinkedBodies(m_log, "linked bodies"); }
    void CreatePanelUnitFactory() override { new LoggedPanelUnitFactory(m_log, "panel units"); }
    void CreateEnvironment() override { environment = new LoggedEnvironment(m_log, "environment"); }
    void CreateMouse() override { mouse = new LoggedMouse(m_log, "mouse"); }
    void CreateCamera() override { camera = new LoggedCamera(m_log); }
    void CreateImageString() override { new LoggedImageString(m_log, "image strings"); }
    void CreateImageTable() override { new LoggedImageTable(m_log, "image table"); }
    void CreateAnimCache() override { new LoggedAnimCache(m_log, "anim cache"); }

    // The takers as made (owned by the construct).
    LoggedEnvironment* environment = nullptr;
    LoggedDollHandler* dolls = nullptr;
    LoggedEffectHandler* effects = nullptr;
    LoggedCamera* camera = nullptr;
    LoggedMouse* mouse = nullptr;

private:
    CallLog& m_log;
};

// A renderer that logs "renderer <id>" for each message, "renderer update" and "renderer render",
// keeps a copy of the last frame and answers the messages as the test says.
class LoggedRenderer final : public RendererDouble {
public:
    explicit LoggedRenderer(CallLog& log) : m_log(log) {}
    bool OnMessage(Framework::System::IMessage* message) override
    {
        m_log.push_back(MessageLine("renderer", message));
        return answer;
    }
    void Update(const SFrameDescription& frame) override
    {
        m_log.push_back("renderer update");
        last = frame;
    }
    void Render() override { m_log.push_back("renderer render"); }

    bool answer = false;
    SFrameDescription last;

private:
    CallLog& m_log;
};

} // namespace StageDoubles
