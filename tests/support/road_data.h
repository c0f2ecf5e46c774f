#pragma once
// The installation of the client's road from the start menu into the game, laid out in a folder
// of the test's: the sample data set, packed, with the server lists naming the scripted servers'
// ports.

#include <cstdint>
#include <string>
#include <utility>

#include "sampledata.h"

namespace Road {

class Installation {
public:
    // The server group the player picks on the login window.
    static constexpr std::uint8_t kGroup = SampleData::kGroup;
    // The game server's channel.
    static constexpr std::uint8_t kChannel = SampleData::kChannel;
    // The map the game starts on, and the one every class's stage stands on.
    static constexpr std::uint16_t kMap = SampleData::kStartMap;
    static constexpr const char* kMapName = SampleData::kStartMapName;
    static constexpr const char* kStageMapFile = SampleData::kStageMapFile;

    // The root folder, ending in '/': the program lies in "bin/", the data in "Data/".
    explicit Installation(std::string root) : m_root(std::move(root)) {}

    // Lays out the set; the server lists name 127.0.0.1 with the ports. A file that cannot be
    // written is a test failure.
    void Write(std::uint16_t loginPort, std::uint16_t gamePort) const;
    // Writes the file of the name, taken from the root; its folders are made.
    void WriteFile(const std::string& name, const std::string& contents) const;

    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

} // namespace Road
