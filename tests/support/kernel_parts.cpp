/*
 * Makes the kernel's services, each wrapped in a layer that writes its name to a shared log when
 * it is built and the name with a tilde when it is destroyed. The kernel calls the Create methods,
 * and the order of the log entries is the order of its start-up and shutdown. Two hooks let a test
 * step in while the option table and the network manager are made. The log is held by reference
 * and must outlive every service.
 */
#include "kernel_parts.h"

#include <filesystem>
#include <fstream>

#include "module/controller/support/network/facade.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/network/manager/manager.h"
#include "module/script/lua.h"
#include "module/system/analysis/network.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "module/system/time/time.h"
#include "pack_writer.h"
#include "share/collision/facade.h"
#include "share/navigator/construct.h"
#include "share/sequence/construct.h"

namespace {

// A service of the program that logs its construction and destruction.
template <typename Base>
class Logged : public Base {
public:
    template <typename... Args>
    Logged(std::vector<std::string>& log, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), m_log(log), m_name(std::move(name))
    {
        // The base is complete by now, so a service whose constructor throws leaves no entry.
        m_log.push_back(m_name);
    }
    // Runs before the base's destructor, so the entry precedes whatever the base logs or destroys
    // while it ends.
    ~Logged() override { m_log.push_back("~" + m_name); }

protected:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class LoggedLoader final : public Logged<Framework::DriverKernel::Data::Loader::Blocked::Provider> {
public:
    using Logged::Logged;
    void EnablePack() override
    {
        // Logged before the call is passed on, so the entry marks the request and not its success.
        m_log.push_back("pack");
        Provider::EnablePack();
    }
};

class LoggedNetworkManager final : public Logged<Network::Manager::Provider> {
public:
    LoggedNetworkManager(std::vector<std::string>& log, Platform::WindowHandle window,
                         std::vector<std::uint32_t>* messages)
        : Logged(log, "network manager", window), m_messages(messages)
    {
    }
    bool OnWindowMessage(const Network::WindowMessage& message) override
    {
        // Noted before the program's manager handles the message, whatever it then answers. A null
        // list means that nothing is noted.
        if (m_messages != nullptr)
            m_messages->push_back(message.message);
        return Provider::OnWindowMessage(message);
    }

private:
    // Not owned. The pointer is copied when the manager is made, so networkMessages must be set
    // before that; a later change does not reach an existing manager.
    std::vector<std::uint32_t>* m_messages;
};

} // namespace

void LayOutBareData(const std::string& root)
{
    PackWriter().Write(root);
    // The directory must exist first, as opening a file stream does not create it.
    std::filesystem::create_directories(root + "Data");
    // Binary mode keeps the line end as written, and the temporary stream closes the file at the
    // end of the statement.
    std::ofstream(root + "Data/quorin.txt", std::ios::binary | std::ios::trunc) << "// no values\r\n";
}

// These parts keep no pointer to what they make and delete nothing; the tilde entry appears when
// the service's owner destroys it.
void RecordingParts::CreateDataLoader() { new LoggedLoader(m_log, "loader"); }

void RecordingParts::CreateDataFactory()
{
    new Logged<Framework::DriverKernel::Data::Factory::FactoryImpl>(m_log, "factory");
}

void RecordingParts::CreateMessagePool() { new Logged<Framework::System::Message::Allocator>(m_log, "message pool"); }

void RecordingParts::CreateFrameClock() { new Logged<Framework::System::Time::Provider>(m_log, "clock"); }

void RecordingParts::CreateConsole() { new Logged<Framework::System::Support::Console::Provider>(m_log, "console"); }

void RecordingParts::CreatePacketStatistics()
{
    new Logged<Framework::System::Support::Analysis::Network::Provider>(m_log, "packet statistics");
}

void RecordingParts::CreateOptionTable(const std::string& fileName)
{
    new Logged<Framework::DriverKernel::Table::OptionTable::Provider>(m_log, "option table", fileName);
    // The table is already built and logged here, so the hook can reach its record. An empty hook
    // must be skipped, since calling one throws.
    if (onOptionTable)
        onOptionTable();
}

Network::IManager* RecordingParts::CreateNetworkManager(Platform::WindowHandle window)
{
    // Unlike the option table's hook, this one runs before the object exists, so anything it logs
    // stands ahead of "network manager".
    if (onNetworkManager)
        onNetworkManager(window);
    return new LoggedNetworkManager(m_log, window, networkMessages);
}

Framework::Controller::Support::Network::IFacade* RecordingParts::CreateNetworkFacade()
{
    return new Logged<Framework::Controller::Support::Network::Facade::Provider>(m_log, "network facade");
}

ILua* RecordingParts::CreateLua()
{
    auto* lua = new Logged<CLuaImpl>(m_log, "lua");
    // Runs on the finished object, after its entry is logged, so the caller receives an
    // interpreter on which Init has been called.
    lua->Init();
    return lua;
}

Framework::Collision::IFacade* RecordingParts::CreateCollisionFacade()
{
    return new Logged<Framework::Collision::Facade::Provider>(m_log, "collision");
}

ItemShapeTable::CItemShapeTable* RecordingParts::CreateItemShapeTable()
{
    return new Logged<ItemShapeTable::CItemShapeTable>(m_log, "item shapes");
}

Framework::Sequence::ISquenceConstruct* RecordingParts::CreateSequenceConstruct()
{
    return new Logged<Framework::Sequence::SquenceConstruct::Provider>(m_log, "sequence");
}

Framework::Navigator::Construct::Provider* RecordingParts::CreateNavigatorConstruct()
{
    return new Logged<Framework::Navigator::Construct::Provider>(m_log, "navigator");
}
