#pragma once
// The waits: one blocked flag per kind of request, set when a request of the kind goes out and
// cleared by its answer, so that the player cannot send a second request of the kind before the
// first is answered. The server's failure notice releases every kind at once.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

// The kinds of guarded request.
struct E_TYPE {
    enum TYPE : std::uint32_t {
        ITEM = 0,       // item, money and window requests of the item features
        SKILL_SLOT = 1, // skill quick-slot registrations
        STAT_POINT = 2, // stat-point requests
        TELEPORT = 3,   // a teleport choice made in an NPC dialog
        END_TALK = 4,   // the end of an NPC talk
        GUILD = 5,      // guild requests
        __MAX__ = 6,
    };
};

class IWait : public Framework::Common::Singleton<IWait> {
public:
    class INetHandler;

    virtual ~IWait() = default;
    // Sets the kind's flag; a flag already set is logged ("IWait::Block 시에 잘못된 타입") and kept.
    virtual void Block(std::uint32_t type) = 0;
    // Clears the kind's flag; a clear flag is logged ("IWait::Release 시에 잘못된 타입") and kept.
    virtual void Release(std::uint32_t type) = 0;
    // Whether the kind's flag is set. A kind outside 0 to 5 raises the debug trap and answers true,
    // so that nothing is sent for it.
    virtual bool IsBlocked(std::uint32_t type) const = 0;
    // Clears every flag.
    virtual void ReleaseAll() = 0;
};

// Takes the server's failure notice (SN_FailNotify) and releases every wait.
class IWait::INetHandler : public Common::MessageEntry<IWait::INetHandler> {};

// Whether a request of the kind must wait for an earlier one; false while there are no waits.
inline bool IsWaiting(std::uint32_t type)
{
    return IWait::ms_pInstance != nullptr && IWait::ms_pInstance->IsBlocked(type);
}

} // namespace Framework::GameHandler
