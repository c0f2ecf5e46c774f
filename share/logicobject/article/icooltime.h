#pragma once
// The cool-time of the local player character: one cool-down period that the server starts and the
// item slots show. Times are milliseconds of server time.

#include <cstdint>

#include "share/logicobject/iarticle.h"

namespace Framework::Article {

// Start, end and remaining time all 0 when constructed.
class ICoolTime : public Framework::IArticle {
public:
    class IManager;

    // Only when end lies after start (unsigned): remaining := end - start, and both are stored.
    virtual void Start(std::uint32_t start, std::uint32_t end) = 0;
    virtual bool IsReady() const = 0;
    virtual std::uint32_t GetRemaining() const = 0;
    // remaining / (end - start); 0 before the first Start.
    virtual float GetFraction() const = 0;
    // The start and the end time.
    virtual const std::uint32_t* GetPeriod() const = 0;
};

// The article: one cool-time and the time of its last update.
class ICoolTime::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::COOLTIME;

    // Remaining time and last update 0.
    void Close() override = 0;
    virtual std::uint32_t GetLastUpdate() const = 0;
    // Nothing when now is not after the last update; else the last update := now and the
    // remaining time := end - now while the end lies after now, else 0.
    virtual void Update(std::uint32_t now) = 0;
    // The cool-time of index 0; null for another index.
    virtual ICoolTime* Get(std::uint32_t index) = 0;
};

} // namespace Framework::Article
