/*
 * Passes file and colour requests to the one installed back end and checks each answer before the
 * caller sees it. ChooseFile and ChooseColor hold an OpenDialog guard across the back end's call,
 * so a request made from inside a running dialog, for instance out of a lent loop pass, is
 * refused. The scripted back end at the end answers from queues and records what it was asked.
 */
#include "platform/dialog.h"

#include <sys/stat.h>

#include "platform/filesystem.h"
#include "platform/memory_dialog.h"

namespace Platform {

namespace {

std::unique_ptr<IDialogBackend>& InstalledDialogs()
{
    static std::unique_ptr<IDialogBackend> backend;
    return backend;
}

bool g_bDialogOpen = false;

std::function<bool()>& LentPump()
{
    static std::function<bool()> pump;
    return pump;
}

// Marks a dialog open for its lifetime; false when one was open already.
class OpenDialog {
public:
    OpenDialog() : m_bOwner(!g_bDialogOpen) { g_bDialogOpen = true; }
    // Only the guard that set the flag clears it. A refused inner request would otherwise mark the
    // outer dialog closed while it still runs.
    ~OpenDialog()
    {
        if (m_bOwner)
            g_bDialogOpen = false;
    }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;
    bool Owner() const { return m_bOwner; }

private:
    bool m_bOwner;
};

// 1 folder, 0 file, -1 nothing of the name.
int DialogEntryKind(const std::string& name)
{
    struct stat info {};
    if (::stat(ResolvePath(name).c_str(), &info) != 0)
        return -1;
    return S_ISDIR(info.st_mode) ? 1 : 0;
}

// Accepts both separators and keeps a root: "saves/a.txt" gives "saves", "/a.txt" gives "/", and
// "a.txt" gives ".".
std::string FolderPart(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

} // namespace

std::unique_ptr<IDialogBackend> InstallDialogBackend(std::unique_ptr<IDialogBackend> backend)
{
    std::unique_ptr<IDialogBackend> previous = std::move(InstalledDialogs());
    InstalledDialogs() = std::move(backend);
    return previous;
}

void LendDialogPump(std::function<bool()> pass) { LentPump() = std::move(pass); }

bool HasDialogPump() { return static_cast<bool>(LentPump()); }

bool RunDialogPass()
{
    // A copy, so that a pass that takes the loan back does not end the function it runs in.
    const std::function<bool()> pump = LentPump();
    return pump && pump();
}

bool ChooseFile(const FileRequest& request, std::string& path)
{
    IDialogBackend* backend = InstalledDialogs().get();
    const OpenDialog open;
    if (backend == nullptr || !open.Owner())
        return false;
    std::string chosen;
    if (!backend->ChooseFile(request, chosen) || chosen.empty())
        return false;
    // A folder is refused in both modes. A missing name (-1) passes when saving, or when opening
    // without fileMustExist. The caller's path is written only after the last check.
    const int kind = DialogEntryKind(chosen);
    if (kind == 1)
        return false;
    if (request.pathMustExist && DialogEntryKind(FolderPart(chosen)) != 1)
        return false;
    if (!request.save && request.fileMustExist && kind != 0)
        return false;
    path = chosen;
    return true;
}

bool ChooseColor(const ColorRequest& request, std::uint32_t& color)
{
    IDialogBackend* backend = InstalledDialogs().get();
    const OpenDialog open;
    if (backend == nullptr || !open.Owner())
        return false;
    std::uint32_t chosen = 0;
    if (!backend->ChooseColor(request, chosen))
        return false;
    color = chosen & 0x00FFFFFFu;
    return true;
}

bool ScriptedDialogBackend::ChooseFile(const FileRequest& request, std::string& path)
{
    m_FileRequests.push_back(request);
    if (m_Files.empty())
        return false;
    // An empty optional is a scripted cancel, and a drained queue cancels too. The request has
    // been recorded before either, so a refused one can still be inspected.
    std::optional<std::string> answer = std::move(m_Files.front());
    m_Files.pop_front();
    if (!answer)
        return false;
    path = *answer;
    return true;
}

bool ScriptedDialogBackend::ChooseColor(const ColorRequest& request, std::uint32_t& color)
{
    m_ColorRequests.push_back(request);
    if (m_Colors.empty())
        return false;
    const std::optional<std::uint32_t> answer = m_Colors.front();
    m_Colors.pop_front();
    if (!answer)
        return false;
    color = *answer;
    return true;
}

} // namespace Platform
