#pragma once
// The process-wide game mode: one integer that tells the tool windows whether the map tool runs
// (0 normally, 1 while the map tool scene is entered).

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::ModelCenter {

class IMode : public Framework::Common::Singleton<IMode> {
public:
    // The normal mode (start scene, game, character viewer) and the map tool's.
    static constexpr std::int32_t kNormal = 0;
    static constexpr std::int32_t kMapTool = 1;

    virtual ~IMode() = default;
    // The integer stored last.
    virtual std::int32_t GetMode() const = 0;
    // Stores the integer.
    virtual void SetMode(std::int32_t mode) = 0;
};

namespace Mode {

// Publishes itself while it lives; the mode starts at 0. The model center makes it when absent and
// deletes it in its destructor.
class Provider final : public IMode {
public:
    Provider() { Register(this); }
    ~Provider() override { Unregister(); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    std::int32_t GetMode() const override { return m_nMode; }
    void SetMode(std::int32_t mode) override { m_nMode = mode; }

private:
    std::int32_t m_nMode = kNormal;
};

} // namespace Mode

} // namespace Framework::ModelCenter
