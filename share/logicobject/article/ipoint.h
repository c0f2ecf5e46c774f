#pragma once
// The point article of player characters, monsters, servants and other players' characters: the
// current and maximum HP, MP and shield with their rates of change.

#include <cstdint>

#include "share/logicobject/iarticle.h"

namespace Framework::Article {

// All 0 after construction.
struct PointRecord {
    float fMaxHP = 0.0f;
    float fHP = 0.0f;
    float fHPRate = 0.0f; // change per second
    float fMaxMP = 0.0f;
    float fMP = 0.0f;
    float fMPRate = 0.0f;
    float fMaxShield = 0.0f;
    float fShield = 0.0f;
    float fShieldRate = 0.0f;
    // The shield stays 0 until 60000 ms after this time (milliseconds of the game clock).
    std::uint32_t dwShieldHoldTime = 0;
    float fShieldSnapshot = 0.0f;
    float fHPSnapshot = 0.0f;
    std::uint32_t dwSnapshotTime = 0;
};

class IPoint : public Framework::IArticle {
public:
    class IManager;

    // Copies the record; true.
    virtual bool SetAll(const PointRecord& points) = 0;
    virtual const PointRecord* GetPoints() const = 0;
    // Every entry 0.
    virtual void Clear() = 0;
    // Each sets the entry its name says, then tells the creature's mediator to regenerate and
    // answers its answer; false while mediation is off (Framework::Mediator::Tell).
    virtual bool SetHP(float value) = 0;
    virtual bool SetHPRate(float value) = 0;
    virtual bool SetMaxHP(float value) = 0;
    virtual bool SetMP(float value) = 0;
    virtual bool SetMPRate(float value) = 0;
    virtual bool SetMaxMP(float value) = 0;
    virtual bool SetShield(float value) = 0;
    virtual bool SetShieldRate(float value) = 0;
    virtual bool SetMaxShield(float value) = 0;
    // The snapshot and its time.
    virtual void SetHPSnapshot(float hp, std::uint32_t time) = 0;
    virtual void SetShieldSnapshot(float shield, std::uint32_t time) = 0;
};

// The article: the point value and the time of the last regeneration step (0 after construction).
// Close changes nothing.
class IPoint::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::POINT;

    virtual const IPoint* GetValue() const = 0;
    virtual IPoint* GetValue() = 0;
    virtual void SetLastRegen(std::uint32_t time) = 0;
    // When now lies more than 500 ms after the last step: HP and MP change by their rates over the
    // time passed (unbounded) and the step's time becomes now. Otherwise nothing.
    virtual void Regenerate(std::uint32_t now) = 0;
    virtual std::uint32_t GetLastRegen() const = 0;
};

} // namespace Framework::Article
