/*
 * Keeps a job as one 32-bit value that can be loaded, read and replaced, and names the pool type
 * for such values. The job article beside it holds a flag of its own and shares no state with the
 * value.
 */
#pragma once
// The job value, its pool and the job article.

#include <cstdint>

#include "share/logicobject/article/ijob.h"
#include "share/logicobject/pool.h"

namespace Framework::Article::Job {

class Provider final : public IJob {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::JOB; }
    bool Load(const std::uint32_t* value) override
    {
        // The number is copied, so the pointer must not be null but need not outlive the call.
        m_dwValue = *value;
        return true;
    }
    const std::uint32_t* Get() const override { return &m_dwValue; }
    void Set(std::uint32_t value) override { m_dwValue = value; }

    // The pool hooks change nothing.
    void OnPoolCreate() {}
    // m_dwValue is left as it stands; Load or Set is what replaces it.
    void OnPoolRelease() {}

private:
    std::uint32_t m_dwValue = 0;
};

// The pool of job values.
using Factory = Framework::Pool<IJob, Provider>;

class Manager final : public IJob::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::JOB; }
    Framework::ArticleKind GetKind() const override { return Framework::ArticleKind::JOB; }
    // Flag 0.
    void Close() override { m_byFlag = 0; }
    std::uint8_t GetFlag() const override { return m_byFlag; }

private:
    std::uint8_t m_byFlag = 0;
};

} // namespace Framework::Article::Job
