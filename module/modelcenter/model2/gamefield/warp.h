#pragma once
// The warp zones of the open map: each watches the local player's position on every tick and asks
// the server for the warp when the player walks into it. The registry keeps the zones by warp
// index and offers them the messages in ascending index order.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/common/singleton.h"
#include "share/packet/catalogue.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::Model::Arrange {

class IWarp {
public:
    class IReference;

    virtual ~IWarp() = default;
    // Takes the zone of the warp row of the index; false when the row or its location is missing.
    virtual bool Init(std::uint16_t index) = 0;
    virtual std::uint16_t GetIndex() const = 0;
    // True when the zone took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

// The zones by warp index, owned. A process-wide instance while it lives.
class IWarp::IReference : public ISingleton<IWarp::IReference> {
public:
    // Deletes every zone.
    ~IReference() override = default;
    // Takes the zone under its index; false, and the caller keeps it, when the index is held.
    virtual bool Add(IWarp* warp) = 0;
    // Deletes the zone held under the warp's index when it is that very zone; false otherwise.
    virtual bool Remove(IWarp* warp) = 0;
    // The zone of the index, or null.
    virtual IWarp* Find(std::uint16_t index) = 0;
    // Offers the message to the zones in ascending index order; true at the first taker.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

namespace Warp {

// One zone: x0 <= x < x1 and y0 <= y < y1 in whole world units.
class Provider final : public IWarp {
public:
    static constexpr std::uint32_t kRequestOpcode = MAPPACKETS::CQ_Warp;

    // x0, y0 from the row's location, x1, y1 that plus the row's width and height; the inside flag
    // from the local player's position now (outside without a player or actor).
    bool Init(std::uint16_t index) override;
    std::uint16_t GetIndex() const override { return m_wIndex; }
    // On the tick: the inside flag follows the local player's position, truncated to whole units;
    // on becoming inside the warp request (20 bytes, time 0, the index at 16) is sent. Never takes
    // a message.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    // Whether the local player's actor stands inside the zone.
    bool IsPlayerInside() const;

    std::uint16_t m_wIndex = 0;
    std::int32_t m_nX0 = 0;
    std::int32_t m_nY0 = 0;
    std::int32_t m_nX1 = 0;
    std::int32_t m_nY1 = 0;
    bool m_bInside = false;
};

namespace Reference {

class Provider final : public IWarp::IReference {
public:
    bool Add(IWarp* warp) override;
    bool Remove(IWarp* warp) override;
    IWarp* Find(std::uint16_t index) override;
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    std::map<std::uint16_t, std::unique_ptr<IWarp>> m_Warps;
};

} // namespace Reference

} // namespace Warp

} // namespace Framework::Model::Arrange
