#pragma once
// The messages the game model sends to the doll stage about its dolls: doll commands, creation and
// destruction, pick and collision flags, visibility, and the effects the stage shows on a doll
// (death fades, blood, traces, damage numbers, water); and the stage's effect reports that come
// back to the actors. Every message addressed to one doll keeps the doll id as its delivery target.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/dollstage/message/dollcategory.h"
#include "module/dollstage/message/dollcommand.h"
#include "module/system/message/message.h"
#include "platform/math/math3d.h"

namespace DollStageMessage {
template <typename Derived, std::uint32_t Id>
using Delivery = Framework::System::Message::Pooled<Derived, Id, Framework::System::Message::IDelivery>;
}

// An ordered list of doll commands for one doll, which runs them in list order. The message owns
// its commands and deletes them with itself.
class CDollCommandMsg final : public DollStageMessage::Delivery<CDollCommandMsg, 0x20010010> {
public:
    explicit CDollCommandMsg(std::uint32_t doll) : DollStageMessage::Delivery<CDollCommandMsg, 0x20010010>(doll) {}

    std::uint32_t GetDollId() const { return m_dwTarget; }
    // Appends the command, owned from now on.
    void Add(std::unique_ptr<TDoll::ICommand> command) { m_Commands.push_back(std::move(command)); }
    const std::vector<std::unique_ptr<TDoll::ICommand>>& GetCommands() const { return m_Commands; }

private:
    std::vector<std::unique_ptr<TDoll::ICommand>> m_Commands;
};

// The creation of a doll (one message id, told apart by the create kind).
class ICreateDollMsg : public Framework::System::IMessage {
public:
    enum DollCreateKind : std::uint32_t {
        kHuman = 1,
        kEditor = 2, // editor and field dolls
        kEffect = 5,
        kFieldItem = 6,
        kFlyObject = 7,
        kPaper = 8,
        kPanel = 9,
    };

    explicit ICreateDollMsg(std::uint32_t doll) : m_dwDoll(doll) {}
    virtual std::uint32_t GetCreateKind() const = 0;
    // The doll the new one hangs under; 0 for a doll of its own.
    std::uint32_t GetParentId() const { return m_dwParent; }
    std::uint32_t GetDollId() const { return m_dwDoll; }

protected:
    std::uint32_t m_dwParent = 0;
    std::uint32_t m_dwDoll;
};

namespace DollStageMessage {
template <typename Derived, ICreateDollMsg::DollCreateKind Kind>
class Create : public Framework::System::Message::Pooled<Derived, 0x20020001, ICreateDollMsg> {
public:
    static constexpr ICreateDollMsg::DollCreateKind kCreateKind = Kind;
    using Framework::System::Message::Pooled<Derived, 0x20020001, ICreateDollMsg>::Pooled;
    std::uint32_t GetCreateKind() const override { return Kind; }
};
} // namespace DollStageMessage

// A human doll: a character, monster, servant or NPC, drawn from bodies of parts.
class CCreateHumanDollMsg final : public DollStageMessage::Create<CCreateHumanDollMsg, ICreateDollMsg::kHuman> {
public:
    explicit CCreateHumanDollMsg(std::uint32_t doll) : Create(doll) {}

    std::uint32_t m_dwBodyCode = 1;
    std::uint8_t m_byIntersectable = 0; // whether picks hit the doll
    float m_fPosition[2] = {0.0f, 0.0f};  // x, z
    float m_fDirection[2] = {0.0f, 0.0f}; // x, z
    float m_fValue = 0.0f;
    float m_fFactor = 1.0f;
    DollCategory m_Category;            // selects the animation set
    std::uint32_t m_dwClassWord = 0;    // 0 player characters and NPCs, 1 monsters and servants
    std::uint8_t m_byDisplayA = 0;
    std::uint8_t m_byDisplayB = 0;
};

// The position doll of a flying or placed effect: it reports its position and its end.
class CCreateFlyObjectDollMsg final : public DollStageMessage::Create<CCreateFlyObjectDollMsg, ICreateDollMsg::kFlyObject> {
public:
    explicit CCreateFlyObjectDollMsg(std::uint32_t doll) : Create(doll) {}

    float m_fFrom[3] = {0.0f, 0.0f, 0.0f};
    float m_fTo[3] = {0.0f, 0.0f, 0.0f};
    float m_fDirection[3] = {0.0f, 0.0f, 0.0f};
    float m_fSpeed = 0.0f;
    std::uint32_t m_dwWord = 0;
    std::string m_strText1;
    std::string m_strText2;
};

// A field doll (a placed map object) or an editor doll (the map editor's object).
class CCreateEditorDollMsg final : public DollStageMessage::Create<CCreateEditorDollMsg, ICreateDollMsg::kEditor> {
public:
    // The doll types; any other makes no doll.
    enum DollType : std::int32_t { kFieldDoll = 0, kEditorDoll = 1 };

    explicit CCreateEditorDollMsg(std::uint32_t doll) : Create(doll) {}

    std::int32_t m_nSubKind = 0;
    std::int32_t m_nValue = 1;
    float m_fPosition[2] = {0.0f, 0.0f};  // x, z
    Platform::Quaternion m_Rotation;
    float m_fHeight = 0.0f;  // above the ground
    float m_fScale = 1.0f;
    std::int32_t m_nDollType = kFieldDoll;
    std::uint8_t m_byByte = 0;
    std::int32_t m_nFirstInt = 0;
    std::string m_strObjectName;  // the SimpleObject resource
    std::int32_t m_nSecondInt = 0;
};

// The map editor shows (1) or hides (0) every editor doll.
class CDollGroupVisibleMsg final : public Framework::System::Message::Pooled<CDollGroupVisibleMsg, 0x10040300> {
public:
    explicit CDollGroupVisibleMsg(std::uint8_t visible) : m_byVisible(visible) {}
    std::uint8_t m_byVisible;
};

// Binds the animation description of a category to a skeleton and an action resource by name
// (the tools' own dolls use a category no action-table row has); empty names unbind it. Post it
// before the creation of the dolls of that category.
class CBindAnimDescMsg final : public Framework::System::Message::Pooled<CBindAnimDescMsg, 0x20020002> {
public:
    CBindAnimDescMsg(const DollCategory& category, std::string skeleton, std::string action)
        : m_Category(category), m_strSkeleton(std::move(skeleton)), m_strAction(std::move(action))
    {
    }
    DollCategory m_Category;
    std::string m_strSkeleton;
    std::string m_strAction;
};

namespace Framework::DollStage::Message::Effect {

// An effect doll: an effect placed on the map.
class Create final : public DollStageMessage::Create<Create, ICreateDollMsg::kEffect> {
public:
    explicit Create(std::uint32_t doll) : DollStageMessage::Create<Create, ICreateDollMsg::kEffect>(doll) {}

    std::uint32_t m_dwFirst = 0;  // not read by the doll
    float m_fPosition[3] = {0.0f, 0.0f, 0.0f};
    Platform::Quaternion m_Rotation;
    std::uint32_t m_dwSecond = 0;  // not read by the doll
    std::uint32_t m_dwEffect = 0;  // its high 16 bits are the effect category
    std::int32_t m_nScene = 0;
    std::int32_t m_nLifetime = 0;  // ms
    std::int32_t m_nFlyTime = 0;   // ms
    float m_fOffset[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace Framework::DollStage::Message::Effect

// An item or money lying on the ground.
class CCreateFieldItemDollMsg final : public DollStageMessage::Create<CCreateFieldItemDollMsg, ICreateDollMsg::kFieldItem> {
public:
    explicit CCreateFieldItemDollMsg(std::uint32_t doll) : Create(doll) {}

    std::uint8_t m_byOne = 1;
    float m_fPosition[2] = {0.0f, 0.0f}; // x, z
    std::uint32_t m_dwWord = 2;
    std::uint16_t m_wItem = 0;   // items only
    std::uint32_t m_dwAmount = 0; // money only
    std::uint8_t m_byMoney = 0;  // 0 item, 1 money
};

// Destroys the doll.
class CDestroyDollMsg final : public DollStageMessage::Delivery<CDestroyDollMsg, 0x2001ffff> {
public:
    explicit CDestroyDollMsg(std::uint32_t doll) : Pooled(doll) {}
    std::uint32_t GetDollId() const { return m_dwTarget; }
};

// A doll's flag: whether picks hit it, whether it collides.
template <typename Derived, std::uint32_t Id>
class CDollFlagMsg : public DollStageMessage::Delivery<Derived, Id> {
public:
    CDollFlagMsg(std::uint32_t doll, bool flag) : DollStageMessage::Delivery<Derived, Id>(doll), m_byFlag(flag ? 1 : 0) {}
    std::uint32_t GetDollId() const { return this->m_dwTarget; }
    std::uint8_t m_byFlag;
};

class CChangeIntersectableMsg final : public CDollFlagMsg<CChangeIntersectableMsg, 0x20010002> {
public:
    using CDollFlagMsg::CDollFlagMsg;
};

class CActiveCollisionMsg final : public CDollFlagMsg<CActiveCollisionMsg, 0x20010050> {
public:
    using CDollFlagMsg::CDollFlagMsg;
};

// The death fade of the doll, after a delay.
class CDeathEffectMsg final : public DollStageMessage::Delivery<CDeathEffectMsg, 0x20010041> {
public:
    CDeathEffectMsg(std::uint32_t doll, std::uint32_t delay) : Pooled(doll), m_dwDelay(delay) {}
    std::uint32_t GetDollId() const { return m_dwTarget; }
    std::uint32_t m_dwDelay; // ms
};

// The weapon trace of the doll, on or off.
class CBloodTraceEffectMsg final : public DollStageMessage::Delivery<CBloodTraceEffectMsg, 0x20010043> {
public:
    explicit CBloodTraceEffectMsg(std::uint32_t doll) : Pooled(doll) {}
    std::uint32_t GetDollId() const { return m_dwTarget; }

    float m_fLength = 0.0f;
    float m_fScale = 1.0f;
    std::uint8_t m_byBloodKind = 0;
    std::uint8_t m_bySkill = 0;
    std::uint8_t m_byExtra = 0;
    std::uint8_t m_byOn = 1;  // the trace is switched on
};

// Blood on the doll.
class CBloodEffectMsg final : public DollStageMessage::Delivery<CBloodEffectMsg, 0x20010044> {
public:
    explicit CBloodEffectMsg(std::uint32_t doll) : Pooled(doll) {}
    std::uint32_t GetDollId() const { return m_dwTarget; }

    std::uint8_t m_bySeverity = 0;
    std::uint8_t m_byBloodKind = 0;
    std::uint8_t m_byOne = 1;
    std::uint32_t m_dwTargetClass = 3; // 2 player character, 3 any other
};

// Clears the weapon traces of the doll.
class CClearTraceMsg final : public DollStageMessage::Delivery<CClearTraceMsg, 0x30060035> {
public:
    explicit CClearTraceMsg(std::uint32_t doll) : Pooled(doll) {}
    std::uint32_t GetDollId() const { return m_dwTarget; }
};

namespace Framework::DollStage::Message {

namespace Human {

// Shows or hides the doll. Lives on the heap.
class Visible final : public Framework::System::Message::Heap<0x60060010, Framework::System::Message::IDelivery> {
public:
    Visible(std::uint32_t doll, bool visible) : Heap(doll), m_byVisible(visible ? 1 : 0) {}
    std::uint32_t GetDollId() const { return m_dwTarget; }
    std::uint8_t m_byVisible;
};

} // namespace Human

namespace Effect {

// A damage number over the doll.
class Damage final : public ::DollStageMessage::Delivery<Damage, 0x60010030> {
public:
    explicit Damage(std::uint32_t doll) : Pooled(doll) {}
    std::uint32_t GetDollId() const { return m_dwTarget; }

    std::uint32_t m_dwKind = 0;
    std::uint8_t m_byStyle = 0;
    std::uint32_t m_dwValue = 0;
    float m_fExtra = 0.0f;
};

// The doll steps into or out of water.
class Water final : public ::DollStageMessage::Delivery<Water, 0x60010031> {
public:
    Water(std::uint32_t doll, bool inWater) : Pooled(doll), m_byInWater(inWater ? 1 : 0) {}
    std::uint32_t GetDollId() const { return m_dwTarget; }
    std::uint8_t m_byInWater;
};

// Reports of the stage's effects to the game model.

// The stage dropped every effect: the model forgets what it registered.
class Reset final : public Framework::System::Message::Pooled<Reset, 0x60010010> {
};

// An effect instance of the actor's doll has ended or was destroyed.
class NotifyEnd final : public Framework::System::Message::Pooled<NotifyEnd, 0x60010011> {
public:
    explicit NotifyEnd(std::uint32_t actor, std::uint32_t id = 0) : m_dwId(id), m_dwActor(actor) {}
    std::uint32_t m_dwId;    // the instance id
    std::uint32_t m_dwActor; // the owner doll
};

// An effect of the actor's doll asks for a model event.
class ModelEffect final : public Framework::System::Message::Pooled<ModelEffect, 0x60010012> {
public:
    explicit ModelEffect(std::uint32_t actor) : m_dwActor(actor) {}
    std::uint32_t m_dwActor;
    std::uint32_t m_dwValue[3] = {0, 0, 0};
    std::string m_strExtra;
};

} // namespace Effect

} // namespace Framework::DollStage::Message
