/*
 * Turns property text into a session key, and server list text into the same list pointed at the
 * local machine. SessionKeyOf only reads. PointServerLists takes the login list and then the
 * channel list through WriteList, which reads the old text, lets PointedList work out the new one
 * in memory and swaps it in by way of a temporary file. PointedList itself touches no file.
 */
#include "tools/demo/root.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "module/network/session/factory.h"
#include "module/system/util/util.h"
#include "platform/filesystem.h"

namespace Demo {

namespace {

// The whole file, or nothing when it cannot be read.
bool ReadWhole(const std::string& path, std::string& text)
{
    // Binary mode keeps "\r\n" as it is on disk; PointedList needs that to give each row back its
    // own ending.
    std::ifstream in(Platform::ResolvePath(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream whole;
    whole << in.rdbuf();
    text = whole.str();
    return true;
}

std::string Joined(const std::vector<std::string>& cells)
{
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i)
        row += (i == 0 ? "" : ",") + cells[i];
    return row;
}

bool WriteList(const std::string& root, const char* list, std::uint16_t port, const std::string& titles,
               const std::string& name, std::string& error)
{
    const std::string path = Platform::ResolvePath(root + list);
    std::string text;
    // A missing list leaves text empty, and PointedList then builds the title row and one data row
    // from nothing.
    ReadWhole(path, text);
    const std::string pointed = PointedList(text, port, titles, name);
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    if (!folder.empty())
        Platform::CreateDirectories(folder);
    const std::string temporary = Platform::TemporaryNameBeside(path);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << pointed;
        // Closing before the test flushes the buffer, so a failure in the last bytes still shows
        // in the stream and a cut list never replaces the old one.
        out.close();
        if (!out) {
            Platform::RemoveFile(temporary);
            error = std::string(list) + " could not be written";
            return false;
        }
    }
    if (!Platform::ReplaceFile(temporary, path)) {
        Platform::RemoveFile(temporary);
        error = std::string(list) + " could not be replaced";
        return false;
    }
    return true;
}

} // namespace

std::array<std::uint8_t, 2> SessionKeyOf(const std::string& root)
{
    std::string text;
    if (!ReadWhole(root + kPropertyFile, text))
        return Network::Session::kDefaultKey;
    std::istringstream lines(text);
    std::string line;
    std::string value;
    std::vector<std::string> tokens;
    while (std::getline(lines, line)) {
        Util::TokenizeLine(line, tokens);
        if (tokens.size() >= 2 && tokens[0] == Network::Session::kKeyProperty)
            value = tokens[1];  // the last one stands, as in the client's table of properties
    }
    return Network::Session::KeyFromText(value);
}

std::string PointedList(const std::string& text, std::uint16_t port, const std::string& titles, const std::string& name)
{
    std::string result;
    bool rows = false;
    bool first = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::string row = text.substr(start, end - start);
        std::string ending = last ? "" : "\n";
        if (!row.empty() && row.back() == '\r') {
            row.pop_back();
            ending = "\r" + ending;
        }
        std::vector<std::string> cells;
        Util::Split(row, cells, ",");
        if (!first && !cells[0].empty()) {
            cells.resize(std::max<std::size_t>(cells.size(), 4));
            cells[2] = "127.0.0.1";
            cells[3] = std::to_string(port);
            row = Joined(cells);
            rows = true;
        }
        result += row + ending;
        first = false;
        // Steps over the newline. After a final newline start equals the size, so no empty extra
        // row is added.
        start = end + 1;
    }
    if (!rows) {
        if (result.empty())
            result = titles + "\n";
        else if (result.back() != '\n')
            result += "\n";
        result += "1,1,127.0.0.1," + std::to_string(port) + (name.empty() ? "" : "," + name) + "\n";
    }
    return result;
}

bool PointServerLists(const std::string& root, std::uint16_t loginPort, std::uint16_t gamePort, std::string& error)
{
    // The channel list is tried only once the login list is written; if it then fails, the login
    // list already points at the new port.
    return WriteList(root, kLoginList, loginPort, "ListGroup,Id,Address,Port", "", error) &&
           WriteList(root, kChannelList, gamePort, "ListGroup,Channel,Address,Port,Name", "Demo", error);
}

} // namespace Demo
