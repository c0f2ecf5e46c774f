/*
 * Builds each position's object in layers: Stubbed fills in the interface's other operations,
 * Registered publishes the object through the interface's static ms_pInstance, and Held gives the
 * otherwise unrelated types one base to be owned through. ChainList carries the order as a type;
 * InstallChain hands it to InstallList, which unpacks it for Install, where the objects are made.
 * The returned vector owns them, so the positions stay filled only while it lives. The static
 * pointers are shared by the whole process, so two installed chains must not overlap.
 */
#pragma once
// A member at each of the 51 positions of the game-handler chain, for tests and benchmarks of the
// chain itself: every position's interface with its operations other than the message entry
// stubbed out, and InstallChain, which registers a Member<Interface> at every position in the
// chain's order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/gamehandler/auction.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/developer.h"
#include "module/gamehandler/gamemaster.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/helpdialog.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/messenger.h"
#include "module/gamehandler/minihelp.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/modal.h"
#include "module/gamehandler/npcdialog.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/pcdialog.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/quest.h"
#include "module/gamehandler/repair.h"
#include "module/gamehandler/selectchannel.h"
#include "module/gamehandler/selectcreate.h"
#include "module/gamehandler/servant.h"
#include "module/gamehandler/shop.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/status.h"
#include "module/gamehandler/storage.h"
#include "module/gamehandler/target.h"
#include "module/gamehandler/trade.h"
#include "module/gamehandler/upgrade.h"
#include "module/gamehandler/wait.h"
#include "inven_ui_stub.h"

namespace ChainMembers {

namespace GameHandler = Framework::GameHandler;

// The interface with its operations other than the message entry stubbed out.
template <typename Interface>
class Stubbed : public Interface {};

// The primary template adds no overrides, so an interface with further pure operations needs a
// specialization like this one. A pure operation that neither Stubbed nor Member overrides leaves
// Member abstract, and make_unique in Install does not compile. A specialization has to stand
// before the first use that would instantiate the primary template for its interface.
template <>
class Stubbed<GameHandler::IChat::IUIHandler> : public GameHandler::IChat::IUIHandler {
public:
    void AddLine(std::uint32_t, const std::string&) override {}
};
template <>
class Stubbed<GameHandler::IStatus::IUIHandler> : public GameHandler::IStatus::IUIHandler {
public:
    void OnTick(std::uint32_t) override {}
};
template <>
class Stubbed<GameHandler::INPCDialog::IUIHandler> : public GameHandler::INPCDialog::IUIHandler {
public:
    void CloseDialog() override {}
};
// InvenUIStub has to derive from this interface, since Registered stores the object in the
// interface's ms_pInstance.
template <>
class Stubbed<GameHandler::IInven::IUIHandler> : public InvenUIStub {};
template <>
class Stubbed<GameHandler::IMainToolBar::IUIHandler> : public GameHandler::IMainToolBar::IUIHandler {
public:
    std::uint8_t GetRunMode() const override { return 0; }
};
template <>
class Stubbed<GameHandler::ISkill::IHandler> : public GameHandler::ISkill::IHandler {
public:
    // Null for every argument, so code that looks a skill up through this position finds none.
    const Framework::Article::ISkill::IFlyweight* FindSkill(std::uint16_t) override { return nullptr; }
    bool IsCasting() const override { return false; }
};
template <>
class Stubbed<GameHandler::IMinimap::IUIHandler> : public GameHandler::IMinimap::IUIHandler {
public:
    void ShowBigmap() override {}
    void HideBigmap() override {}
    // Stays false even after ShowBigmap, as the stubs keep no state.
    bool IsBigmapOpen() const override { return false; }
};
template <>
class Stubbed<GameHandler::IAuction> : public GameHandler::IAuction {
public:
    void SetStoreAllowed(std::uint8_t) override {}
};

template <>
class Stubbed<GameHandler::IModal::IUIHandler> : public GameHandler::IModal::IUIHandler {
public:
    void OnAnswer(std::int32_t) override {}
    void Show() override {}
    void Hide() override {}
    // No modal stands behind this stub, so a caller has to test the result before using it.
    GameHandler::IModal* GetModal() const override { return nullptr; }
};
// A window handler's show, hide and shown test stubbed out.
template <typename Interface>
class Toggle : public Interface {
public:
    // Independent of Show and Hide: the window reads as hidden even right after Show.
    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
};
// Toggle fits interfaces whose Show and Hide take no argument and whose IsShown returns bool.
template <>
class Stubbed<GameHandler::IParty::IUIHandler> : public Toggle<GameHandler::IParty::IUIHandler> {};
template <>
class Stubbed<GameHandler::IQuest::IUIHandler> : public Toggle<GameHandler::IQuest::IUIHandler> {};
template <>
class Stubbed<GameHandler::ISkill::IUIHandler> : public Toggle<GameHandler::ISkill::IUIHandler> {};
template <>
class Stubbed<GameHandler::IPCInfo::IUIHandler> : public Toggle<GameHandler::IPCInfo::IUIHandler> {};
template <>
class Stubbed<GameHandler::IHelpDialog::IUIHandler> : public Toggle<GameHandler::IHelpDialog::IUIHandler> {};
template <>
class Stubbed<GameHandler::IGuild::IUIHandler> : public Toggle<GameHandler::IGuild::IUIHandler> {};
// Toggle does not fit here: IsShown returns std::uint8_t, and an override returning bool would not
// compile.
template <>
class Stubbed<GameHandler::ISelectChannel::IUIHandler> : public GameHandler::ISelectChannel::IUIHandler {
public:
    void Show() override {}
    void Hide() override {}
    std::uint8_t IsShown() const override { return 0; }
};
// Besides the std::uint8_t result, Show takes a string here, which Toggle's Show without
// parameters would not override.
template <>
class Stubbed<GameHandler::ISelectCreate::IUIHandler> : public GameHandler::ISelectCreate::IUIHandler {
public:
    void Show(const std::string&) override {}
    void Hide() override {}
    std::uint8_t IsShown() const override { return 0; }
    std::string GetCharName() const override { return {}; }
};

// A member the installer keeps; deleting it clears its position.
class Held {
public:
    // Virtual because the vector deletes its members through Held; this is how deletion reaches
    // ~Registered, which clears the pointer.
    virtual ~Held() = default;
};

// Registers the member as its interface's instance for its lifetime.
template <typename Interface>
class Registered : public Stubbed<Interface>, public Held {
public:
    // Runs before the constructor body of a class derived from this one, so the instance is
    // already visible while that class is being built. An instance registered earlier is replaced
    // and not remembered.
    Registered() { Interface::ms_pInstance = this; }
    // Writes null whatever the pointer holds by then, so two objects for one interface must not
    // overlap: with A made first and B second, deleting A also unregisters B.
    ~Registered() override { Interface::ms_pInstance = nullptr; }
};

// A Member<Interface>(position, args...) at each of the positions, numbered from 1.
template <template <typename> class Member, typename... Interfaces, typename... Args>
std::vector<std::unique_ptr<Held>> Install(Args&... args)
{
    std::vector<std::unique_ptr<Held>> held;
    // Raised before each construction, so the first member gets 1. The comma fold runs left to
    // right, which keeps position, registration and vector order in step: interfaces A, B, C get
    // positions 1, 2, 3 at indexes 0, 1, 2. A Member should take the position by value, as a
    // reference would point at this local counter.
    int number = 0;
    (held.push_back(std::make_unique<Member<Interfaces>>(++number, args...)), ...);
    return held;
}

// The chain's 51 position interfaces, in the chain's order.
template <typename... Interfaces>
struct List {
    // Taken from the pack, so it follows any change to the list: for ChainList it is 51, with
    // IWait::INetHandler at position 1 and IMessenger::INetHandler at position 51.
    static constexpr std::size_t kCount = sizeof...(Interfaces);
};
using ChainList = List<
    GameHandler::IWait::INetHandler, GameHandler::IParty::INetHandler, GameHandler::IParty::IUIHandler,
    GameHandler::IQuest::INetHandler, GameHandler::IQuest::IUIHandler, GameHandler::INPCDialog::ITeleportHandler,
    GameHandler::INPCDialog::IQuestHandler, GameHandler::INPCDialog::INPCHandler, GameHandler::INPCDialog::IUIHandler,
    GameHandler::IChat::IUIHandler, GameHandler::IChat::INetHandler, GameHandler::IMainToolBar::IUIHandler,
    GameHandler::IMainToolBar::INetHandler, GameHandler::IModal::INetHandler, GameHandler::IModal::IUIHandler,
    GameHandler::IPCDialog::IUIHandler, GameHandler::IInven::INetHandler, GameHandler::IInven::IUIHandler,
    GameHandler::IStorage::INetHandler, GameHandler::IStorage::IUIHandler, GameHandler::ITrade::INetHandler,
    GameHandler::ITrade::IUIHandler, GameHandler::IShop::INetHandler, GameHandler::ISkill::INetHandler,
    GameHandler::ISkill::IUIHandler, GameHandler::ISkill::IHandler, GameHandler::IPCInfo::INetHandler,
    GameHandler::IPCInfo::IUIHandler, GameHandler::IStatus::INetHandler, GameHandler::IStatus::IUIHandler,
    GameHandler::ISelectCreate::INetHandler, GameHandler::ISelectCreate::IUIHandler,
    GameHandler::ISelectChannel::INetHandler, GameHandler::ISelectChannel::IUIHandler,
    GameHandler::IHelpDialog::IUIHandler, GameHandler::ITarget::INetHandler, GameHandler::ITarget::IUIHandler,
    GameHandler::IMinimap::IUIHandler, GameHandler::IMinimap::INetHandler, GameHandler::IServant::INetHandler,
    GameHandler::IServant::IUIHandler, GameHandler::IMiniHelp::IUIHandler, GameHandler::IAuction,
    GameHandler::IRepair::INetHandler, GameHandler::IGuild::INetHandler, GameHandler::IGuild::IUIHandler,
    GameHandler::IUpgrade::INetHandler, GameHandler::IUpgrade::IUIHandler, GameHandler::IGameMaster,
    GameHandler::IDeveloper, GameHandler::IMessenger::INetHandler>;

// Turns a list type back into a pack: the unnamed List parameter lets the compiler deduce
// Interfaces, so the caller names only Member.
template <template <typename> class Member, typename... Interfaces, typename... Args>
std::vector<std::unique_ptr<Held>> InstallList(List<Interfaces...>, Args&... args)
{
    // Member and Interfaces are spelled out because no parameter of Install mentions them; Args is
    // deduced. The arguments travel as lvalue references, so every Member's constructor is given
    // the same objects.
    return Install<Member, Interfaces...>(args...);
}

// A Member<Interface>(position, args...) at each of the chain's 51 positions, in the chain's
// order; the vector's index is the position − 1.
template <template <typename> class Member, typename... Args>
std::vector<std::unique_ptr<Held>> InstallChain(Args&... args)
{
    // ChainList{} is an empty value passed for its type alone. Keep the returned vector: dropping
    // it deletes the members at once.
    return InstallList<Member>(ChainList{}, args...);
}

// Whether each position's instance exists, in the chain's order.
template <typename... Interfaces>
std::vector<bool> Present(List<Interfaces...>)
{
    // Compares the static pointers without calling through them, so it also sees instances
    // registered by other means. The braces give one element per interface: for A and B with only
    // B registered, the result is {false, true}.
    return {(Interfaces::ms_pInstance != nullptr)...};
}

} // namespace ChainMembers
