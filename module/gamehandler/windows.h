#pragma once
// The windows that the game handlers' UI handlers show and hide for the game's keys. Each feature's
// UI handler is a process-wide singleton made with the other game handlers; until a feature is
// built its instance is absent and its window stays closed.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/skill/iskill.h"

namespace Framework::GameHandler {

// A feature window's show, hide and shown test.
class IWindowToggle {
public:
    virtual ~IWindowToggle() = default;
    virtual bool IsShown() const = 0;
    // Posts the feature's show message and marks the window shown.
    virtual void Show() = 0;
    // Posts the feature's hide message and marks the window hidden.
    virtual void Hide() = 0;
    // The chain's entry of the feature's UI handler: its console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
};

// The character information feature.
class IPCInfo {
public:
    class IUIHandler;
    class INetHandler;
};

// The stat packets.
class IPCInfo::INetHandler : public Common::MessageEntry<IPCInfo::INetHandler> {};

class IPCInfo::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IPCInfo::IUIHandler> {};

// The skills feature (ISkill is declared with its game handler, skill/iskill.h).

class ISkill::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<ISkill::IUIHandler> {
public:
    // The skill the skill window carries on the cursor, or null. Default: null.
    virtual const Framework::Article::ISkill::IFlyweight* GetHeldSkill() const { return nullptr; }
};

// The emotions feature.
class IEmotiMotion {
public:
    class IUIHandler;
};

class IEmotiMotion::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IEmotiMotion::IUIHandler> {};

// The guild feature.
class IGuild {
public:
    class IUIHandler;
    class INetHandler;
};

// The guild packets.
class IGuild::INetHandler : public Common::MessageEntry<IGuild::INetHandler> {};

class IGuild::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IGuild::IUIHandler> {
public:
    // The local player's level changed: the guild window shows what the new level allows.
    // Default: nothing.
    virtual void OnLevelChanged() {}
};

// The party feature.
class IParty {
public:
    class IUIHandler;
    class INetHandler;
};

// The party packets and the notice of a creature leaving the view.
class IParty::INetHandler : public Common::MessageEntry<IParty::INetHandler> {};

class IParty::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IParty::IUIHandler> {
public:
    // Whether the character of the name is in the local player's party. Default: false.
    virtual bool IsMember(const std::string& /*name*/) const { return false; }
};

// The quests feature.
class IQuest {
public:
    class IUIHandler;
    class INetHandler;
};

// The quest packets.
class IQuest::INetHandler : public Common::MessageEntry<IQuest::INetHandler> {};

class IQuest::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IQuest::IUIHandler> {};

// The help dialog feature.
class IHelpDialog {
public:
    class IUIHandler;
};

class IHelpDialog::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IHelpDialog::IUIHandler> {};

// The minimap feature's big map.
class IMinimap {
public:
    class IUIHandler;
    class INetHandler;
};

// The minimap packets.
class IMinimap::INetHandler : public Common::MessageEntry<IMinimap::INetHandler> {};

class IMinimap::IUIHandler : public Framework::Common::Singleton<IMinimap::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // Posts the big map's show message and marks it open.
    virtual void ShowBigmap() = 0;
    // Posts the big map's hide message and marks it closed.
    virtual void HideBigmap() = 0;
    virtual bool IsBigmapOpen() const = 0;
    // The chain's entry: the minimap's console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
};

// The servant feature.
class IServant {
public:
    class IUIHandler;
    class INetHandler;
};

// The servant packets.
class IServant::INetHandler : public Common::MessageEntry<IServant::INetHandler> {};

class IServant::IUIHandler : public Framework::Common::Singleton<IServant::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // The local player's servant came or went: the servant window shows it anew.
    virtual void Refresh() = 0;
    // The chain's entry: the servant's console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // The actor the player picked for his servant while targeting for it. Default: nothing.
    virtual void SetTarget(std::uint32_t actor) { (void)actor; }
    // Gives the servant the command 0 to 4 of the servant window. Default: nothing.
    virtual void SelectCommand(std::int32_t command) { (void)command; }
};

} // namespace Framework::GameHandler
