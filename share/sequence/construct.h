#pragma once
// Builds and tears down the monster AI subsystem.

namespace Framework::Sequence::SquenceConstruct {

class Provider {
public:
    Provider() = default;
    virtual ~Provider() = default;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Loads the AI's tables ("AI\\PatternInfo.csv" with the pattern files it names, "AI\\Info.csv"
    // and "AI\\AISetting.csv"); the model center calls it after the rule tables and before the
    // server lists. The AI holds no tables yet, so nothing is read.
    static void LoadTables() {}
};

} // namespace Framework::Sequence::SquenceConstruct
