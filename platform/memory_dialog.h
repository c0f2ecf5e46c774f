#pragma once
// The scripted dialog back end for tests: gives queued answers in order (an empty queue answers
// cancelled) and records every request.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace Platform {

class ScriptedDialogBackend final : public IDialogBackend {
public:
    // Queues the next file answer: a path, or nullopt for cancelled.
    void QueueFile(std::optional<std::string> answer) { m_Files.push_back(std::move(answer)); }
    // Queues the next colour answer: a colour, or nullopt for cancelled.
    void QueueColor(std::optional<std::uint32_t> answer) { m_Colors.push_back(answer); }

    bool ChooseFile(const FileRequest& request, std::string& path) override;
    bool ChooseColor(const ColorRequest& request, std::uint32_t& color) override;

    const std::vector<FileRequest>& FileRequests() const { return m_FileRequests; }
    const std::vector<ColorRequest>& ColorRequests() const { return m_ColorRequests; }

private:
    std::deque<std::optional<std::string>> m_Files;
    std::deque<std::optional<std::uint32_t>> m_Colors;
    std::vector<FileRequest> m_FileRequests;
    std::vector<ColorRequest> m_ColorRequests;
};

} // namespace Platform
