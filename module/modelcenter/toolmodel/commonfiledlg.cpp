/*
 * Asks the platform layer for a file and accepts the answer if it lies below the data folder. The
 * folder member has two roles: it is the starting folder before DoModal and the full chosen path
 * after a success, which GetPathAfter then cuts. Filters pass through a block of limited size and
 * back, so those that do not fit never reach the dialog. Paths are compared in normalised,
 * lower-cased form, but the parts handed out keep their letter case.
 */
#include "module/modelcenter/toolmodel/commonfiledlg.h"

#include <cstdio>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "platform/dialog.h"

namespace {

const CCommonFileDlg::Filter kAllFiles{"All Files(*.*)", "*.*"};

std::string DataPathProperty()
{
    // Read anew on each call; without a kernel the path is empty.
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    return kernel != nullptr ? kernel->GetPropertyManager()->GetValue("DataPath") : "";
}

// The path with '\' as '/', its "." parts dropped and each ".." taking the part before it away;
// a ".." above the top is kept so that the path stays recognisably outside.
std::string NormalisePath(const std::string& path)
{
    std::vector<std::string> parts;
    std::vector<std::string> kept;
    Util::Split(Util::ReplaceEach(path, {"\\"}, {"/"}), parts, "/");
    for (const std::string& part : parts) {
        // Dropping empty parts removes doubled and trailing slashes: "/a//b/../c/" becomes "/a/c".
        if (part.empty() || part == ".")
            continue;
        // Without the test of the last kept part, "../.." would cancel itself out to an empty
        // path.
        if (part == ".." && !kept.empty() && kept.back() != "..")
            kept.pop_back();
        else
            kept.push_back(part);
    }
    // The split loses a leading slash as an empty part, so it is put back here.
    std::string out = !path.empty() && (path.front() == '/' || path.front() == '\\') ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i)
        out += (i == 0 ? "" : "/") + kept[i];
    return out;
}

} // namespace

CCommonFileDlg::CCommonFileDlg() : m_strFolder(DataPathProperty()), m_Filters{kAllFiles} {}

// No separator is added between the two, so either the property or sub has to bring the slash.
void CCommonFileDlg::SetFolder(const std::string& sub) { m_strFolder = DataPathProperty() + sub; }

void CCommonFileDlg::AddFilter(const std::string& description, const std::string& pattern)
{
    // The filter added last comes first, and CFileDialogWnd starts with the first one; the
    // all-files entry stays at the end.
    m_Filters.insert(m_Filters.begin(), Filter{description, pattern});
}

void CCommonFileDlg::ResetFilters() { m_Filters.assign(1, kAllFiles); }

// Each filter writes its description with at most (255 - position) bytes and its pattern with at
// most (254 - position - description length) bytes, each followed by a NUL. A description that
// does not fit ends the block where it would start; a pattern that does not fit ends it just after
// the description's NUL. A final NUL closes the block.
std::string CCommonFileDlg::BuildFilterBlock() const
{
    // Signed on purpose: after a 255-byte description at position 0 the room for the pattern is
    // -1, so even an empty pattern is stopped. Unsigned arithmetic would wrap to a huge limit.
    constexpr long kSize = static_cast<long>(kFilterBlockSize);
    std::string block;
    for (const Filter& filter : m_Filters) {
        // The all-files filter takes 14 + 1 + 3 + 1 = 19 bytes, so a filter after it starts at 19
        // and may have a description of up to 236 bytes.
        const long position = static_cast<long>(block.size());
        const long description = static_cast<long>(filter.first.size());
        if (description > kSize - 1 - position)
            break;
        block += filter.first;
        block += '\0';
        if (static_cast<long>(filter.second.size()) > kSize - 2 - position - description)
            break;
        block += filter.second;
        block += '\0';
    }
    block += '\0';
    return block;
}

std::vector<CCommonFileDlg::Filter> CCommonFileDlg::ParseFilterBlock(const std::string& block)
{
    std::vector<Filter> filters;
    std::size_t at = 0;
    while (at < block.size() && block[at] != '\0') {
        const std::size_t descriptionEnd = block.find('\0', at);
        // A description directly followed by the closing NUL is one whose pattern was cut off by
        // the builder; it is dropped.
        if (descriptionEnd == std::string::npos || descriptionEnd + 1 >= block.size() || block[descriptionEnd + 1] == '\0')
            break;
        const std::size_t patternEnd = block.find('\0', descriptionEnd + 1);
        if (patternEnd == std::string::npos)
            break;
        filters.emplace_back(block.substr(at, descriptionEnd - at), block.substr(descriptionEnd + 1, patternEnd - descriptionEnd - 1));
        at = patternEnd + 1;
    }
    return filters;
}

std::string CCommonFileDlg::AbsoluteDataFolder()
{
    std::string folder = Util::ReplaceEach(Util::FromInstallationRoot(DataPathProperty()), {"\\"}, {"/"});
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

bool CCommonFileDlg::InDataFolder(const std::string& path, std::string& relative)
{
    const std::string inner = NormalisePath(Util::FromInstallationRoot(path));
    // Normalising takes off the trailing slash, so the data folder itself can be compared on equal
    // terms.
    const std::string outer = NormalisePath(AbsoluteDataFolder());
    if (Util::ToLower(inner) == Util::ToLower(outer)) {
        relative.clear();
        return true;
    }
    // The added slash keeps "/game/data2/x" from passing as a path below "/game/data".
    const std::string prefix = Util::ToLower(outer) + "/";
    if (inner.size() <= prefix.size() || Util::ToLower(inner.substr(0, prefix.size())) != prefix)
        return false;
    // Cut from the path in its own letter case: with the data folder "/game/Data",
    // "/game/data/Char/a.txt" gives "Char/a.txt".
    relative = inner.substr(prefix.size());
    return true;
}

bool CCommonFileDlg::DoModal()
{
    Platform::FileRequest request;
    request.title = m_strTitle;
    request.folder = Util::FromInstallationRoot(m_strFolder);
    request.save = m_nMode != kOpen;
    request.filters = ParseFilterBlock(BuildFilterBlock());
    request.pathMustExist = true;
    request.fileMustExist = true;
    // A separate variable, so that a cancelled or refused choice leaves m_strFolder as it was.
    std::string chosen;
    if (!Platform::ChooseFile(request, chosen) || chosen.size() >= kMaxPath)
        return false;
    std::string inside;
    // An empty remainder means the data folder itself, which is refused like a path outside.
    if (!InDataFolder(chosen, inside) || inside.empty()) {
        // The length test above leaves at most 259 bytes of path; with 39 bytes of fixed text and
        // the NUL that is 299 of 324.
        char text[kMaxPath + 64];
        std::snprintf(text, sizeof(text), "The file %s lies outside the data folder.", chosen.c_str());
        Platform::MessageBox(text, m_strTitle.c_str());
        return false;
    }
    m_strFolder = chosen;
    return true;
}

std::string CCommonFileDlg::GetPathAfter(const std::string& word) const
{
    // Folding swaps one slash byte for another, so a position found in the folded text is used in
    // the original: "Data/" in "C:\Game\Data\Char\a.txt" leaves "Char\a.txt".
    const auto fold = [](const std::string& text) { return Util::ToLower(Util::ReplaceEach(text, {"\\"}, {"/"})); };
    const std::size_t at = fold(m_strFolder).find(fold(word));
    if (at == std::string::npos || word.empty())
        return m_strFolder;
    return m_strFolder.substr(at + word.size());
}
