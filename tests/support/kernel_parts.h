#pragma once
// Start-up parts that record, in one log, the creation and the destruction of every service the
// kernel makes, in the order they happen. Each service is the program's own, with a recording
// layer on top.

#include <functional>
#include <string>
#include <vector>

#include "module/driverkernel/driverkernel.h"

// Lays out under the installation root (ending in '/') what the kernel start-up reads without a
// word: a pack with no files and a property file with no values.
void LayOutBareData(const std::string& root);

class RecordingParts : public CDriverKernel::Parts {
public:
    explicit RecordingParts(std::vector<std::string>& log) : m_log(log) {}

    // Runs when the network manager is made, before anything after it.
    std::function<void(Platform::WindowHandle)> onNetworkManager;
    // Runs when the option table is made; may adjust its current record.
    std::function<void()> onOptionTable;
    // Receives every window message the network manager is offered.
    std::vector<std::uint32_t>* networkMessages = nullptr;

    void CreateDataLoader() override;
    void CreateDataFactory() override;
    void CreateMessagePool() override;
    void CreateFrameClock() override;
    void CreateConsole() override;
    void CreatePacketStatistics() override;
    void CreateOptionTable(const std::string& fileName) override;
    Network::IManager* CreateNetworkManager(Platform::WindowHandle window) override;
    Framework::Controller::Support::Network::IFacade* CreateNetworkFacade() override;
    ILua* CreateLua() override;
    Framework::Collision::IFacade* CreateCollisionFacade() override;
    ItemShapeTable::CItemShapeTable* CreateItemShapeTable() override;
    Framework::Sequence::ISquenceConstruct* CreateSequenceConstruct() override;
    Framework::Navigator::Construct::Provider* CreateNavigatorConstruct() override;

private:
    std::vector<std::string>& m_log;
};
