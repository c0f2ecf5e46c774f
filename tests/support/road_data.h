#pragma once
// The installation of the client's road from the start menu into the game, written into a folder
// of the test's: the property file, the server lists naming the scripted servers' ports, the rule
// tables the lock's character and the character screens read, the text entries, the layouts of the
// road's windows with their named controls, the producer and fade scripts, the class stage files,
// "bgsound.csv" and a small stage map written by the map format's own writer.

#include <cstdint>
#include <string>
#include <vector>

namespace Road {

class Installation {
public:
    // The server group the player picks on the login window, and the list group it names.
    static constexpr std::uint8_t kGroup = 1;
    static constexpr std::uint8_t kListGroup = 1;
    // The game server's channel.
    static constexpr std::uint8_t kChannel = 3;
    // The classes of the class table, and the map every class's stage and the game stand on.
    static constexpr std::uint8_t kClasses = 4;
    static constexpr std::uint16_t kMap = 7;
    static constexpr const char* kMapFile = "road.map";
    static constexpr const char* kMapName = "Roadside";
    static constexpr const char* kVersion = "1.2.3";
    // The background sound file of the map's key.
    static constexpr const char* kMapSound = "road.wav";

    // The root folder, ending in '/': the program lies in "bin/", the data in "Data/".
    explicit Installation(std::string root) : m_root(std::move(root)) {}

    // Writes every file; the server lists name 127.0.0.1 with the ports.
    void Write(std::uint16_t loginPort, std::uint16_t gamePort) const;
    // Writes the file of the name, taken from the root; its folders are made.
    void WriteFile(const std::string& name, const std::string& contents) const;
    // The layout of an 800 x 600 window with one control line per entry {kind, name}, stacked; the
    // controls named in hidden start hidden.
    static std::string Layout(const std::string& window, const std::vector<std::pair<std::string, std::string>>& controls,
                              const std::vector<std::string>& hidden = {});

    const std::string& Root() const { return m_root; }

private:
    void WriteTables(std::uint16_t loginPort, std::uint16_t gamePort) const;
    void WriteLayouts() const;
    void WriteScripts() const;
    void WriteTexts() const;
    void WriteMap() const;

    std::string m_root;
};

} // namespace Road
