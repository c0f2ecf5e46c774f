#pragma once
// What the demo program reads from and writes into its installation root: the initial session
// key of the property file, and the two server lists, pointed at its own servers.

#include <array>
#include <cstdint>
#include <string>

namespace Demo {

// The server lists under the root, as the client reads them.
constexpr const char* kLoginList = "Data/share/Loginlist.csv";
constexpr const char* kChannelList = "Data/share/channellist.csv";
// The property file under the root.
constexpr const char* kPropertyFile = "Data/quorin.txt";

// The initial session key of the root's property file ("session_key"), by the client's own rule:
// its built-in key when the file or the property is missing, or the value is malformed.
std::array<std::uint8_t, 2> SessionKeyOf(const std::string& root);

// The list's text with every data row (each row after the first whose first cell is not empty)
// pointed at 127.0.0.1 and the port: the address and port cells (the third and fourth) replaced,
// the other cells and the line ends kept. A text without data rows gets the title row when it is
// empty and one row of list group 1, number 1 (and, with a name, the name).
std::string PointedList(const std::string& text, std::uint16_t port, const std::string& titles, const std::string& name);

// Points the root's two server lists at the ports: each file is written beside itself and renamed
// over the old one, and nothing else is touched. False, with why in error, when a list cannot be
// written; the old file then stays as it was.
bool PointServerLists(const std::string& root, std::uint16_t loginPort, std::uint16_t gamePort, std::string& error);

} // namespace Demo
