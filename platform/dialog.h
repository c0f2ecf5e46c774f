#pragma once
// The open, save and colour dialogs. A request goes to the installed dialog back end; with none
// installed every request answers cancelled at once. One dialog runs at a time: a request made
// while one is open answers cancelled.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// An open or save request. The filters are {description, pattern} pairs in display order.
struct FileRequest {
    std::string title;
    std::string folder;
    bool save = false;
    std::vector<std::pair<std::string, std::string>> filters;
    bool pathMustExist = true;
    bool fileMustExist = true;
};

// A colour request: the start colour and the 16 custom colours, each 0x00BBGGRR.
struct ColorRequest {
    std::uint32_t color = 0;
    std::array<std::uint32_t, 16> custom{};
};

// What shows the dialogs. Each call runs one dialog to its end.
class IDialogBackend {
public:
    virtual ~IDialogBackend() = default;
    // True with the chosen path; false when cancelled.
    virtual bool ChooseFile(const FileRequest& request, std::string& path) = 0;
    // True with the chosen colour; false when cancelled.
    virtual bool ChooseColor(const ColorRequest& request, std::uint32_t& color) = 0;
};

// Installs the dialog back end (the layer owns it); null removes it. Returns the previous one.
std::unique_ptr<IDialogBackend> InstallDialogBackend(std::unique_ptr<IDialogBackend> backend);

// The main loop's one-pass entry, lent to the modal dialogs: one pass of the loop; false once the
// quit message has been read. An empty function takes the loan back.
void LendDialogPump(std::function<bool()> pass);
// Whether a one-pass entry is lent.
bool HasDialogPump();
// Runs one pass of the lent entry for a modal dialog. False without a lent entry, or when the pass
// read the quit message (the dialog then answers cancelled).
bool RunDialogPass();

// Runs a file dialog. True with path set when a name was chosen that the request's rules allow:
// with pathMustExist its folder exists, and in open mode with fileMustExist it names an existing
// file. Otherwise false and path unchanged.
bool ChooseFile(const FileRequest& request, std::string& path);
// Runs a colour dialog. True with color set (upper byte cleared) when one was chosen.
bool ChooseColor(const ColorRequest& request, std::uint32_t& color);

} // namespace Platform
