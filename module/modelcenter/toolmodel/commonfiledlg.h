#pragma once
// The tools' open and save dialog: starts in a folder under the data folder, lists its file-type
// filters, and returns the chosen path, also cut to the part after a folder word. The dialog runs
// through the platform layer's file dialog; a chosen path outside the data folder is refused.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CCommonFileDlg {
public:
    using Filter = std::pair<std::string, std::string>;  // {description, pattern}
    static constexpr std::size_t kFilterBlockSize = 256;
    static constexpr std::size_t kMaxPath = 260;
    static constexpr std::int32_t kOpen = 1;

    // Title "File open", folder the property "DataPath", open mode, the all-files filter alone.
    CCommonFileDlg();

    // folder = the property "DataPath" followed by sub.
    void SetFolder(const std::string& sub);
    // Puts the pair in front of the filters.
    void AddFilter(const std::string& description, const std::string& pattern);
    // The filters become the all-files entry alone.
    void ResetFilters();
    // Runs the dialog. True when a path was chosen: folder becomes it. False when cancelled,
    // failed, 260 bytes or longer, or outside the data folder (the last shown in a message box
    // under the title); then nothing changes.
    bool DoModal();
    // The folder member from just after the first occurrence of word (letter case ignored, '\'
    // and '/' alike); the whole folder member when word does not occur.
    std::string GetPathAfter(const std::string& word) const;

    // The filter block as handed to the dialog: description NUL pattern NUL per filter, cut at
    // 256 bytes as described at its builder, and a closing NUL.
    std::string BuildFilterBlock() const;
    // The {description, pattern} pairs a filter block lists, in order.
    static std::vector<Filter> ParseFilterBlock(const std::string& block);
    // The data folder as an absolute folder ending in '/': a relative "DataPath" is taken from the
    // installation root.
    static std::string AbsoluteDataFolder();
    // Whether the path (taken from the installation root when relative) lies in the data folder
    // once its "." and ".." parts are resolved (letter case ignored); relative then gets its part
    // below the data folder, '/'-separated (empty for the data folder itself).
    static bool InDataFolder(const std::string& path, std::string& relative);

    const std::string& GetFolder() const { return m_strFolder; }
    const std::vector<Filter>& GetFilters() const { return m_Filters; }

    std::string m_strTitle = "File open";
    std::int32_t m_nMode = kOpen;

private:
    std::string m_strFolder;
    std::vector<Filter> m_Filters;
};
