#pragma once
// The kernel's front of the console command registry: registrations, removals, prefix completion
// and line parsing, forwarded to the one registry. It keeps nothing of its own.

#include <string>
#include <vector>

class CConsoleCommandMsg;

class ICommandFilter {
public:
    virtual ~ICommandFilter() = default;
    // Registers the word with its argument counts and usage (an empty usage is built from the
    // counts). The counts keep their low 8 bits.
    virtual void Register(const std::string& word, int minimum, int maximum, const std::string& usage) = 0;
    // Registers the word for exactly count arguments, with the usage.
    virtual void Register(const std::string& word, int count, const std::string& usage) = 0;
    // Registers the word for exactly count arguments, with a usage built from the count.
    virtual void Register(const std::string& word, int count) = 0;
    // Removes the word from the registry.
    virtual void Unregister(const std::string& word) = 0;
    // Appends the registered words that begin with the prefix, in byte order; the empty prefix
    // appends nothing.
    virtual void Complete(const std::string& prefix, std::vector<std::string>& words) = 0;
    // The command message of a line whose word is registered and whose argument count fits, owned
    // by the caller (who posts or deletes it); nothing is printed then. For an unknown word or a
    // wrong count the console shows "] " and the line, then the failure line, and null is returned;
    // a line without tokens gives null and prints nothing.
    virtual CConsoleCommandMsg* Parse(const std::string& line) = 0;
};

class CCommandFilter final : public ICommandFilter {
public:
    void Register(const std::string& word, int minimum, int maximum, const std::string& usage) override;
    void Register(const std::string& word, int count, const std::string& usage) override;
    void Register(const std::string& word, int count) override;
    void Unregister(const std::string& word) override;
    void Complete(const std::string& prefix, std::vector<std::string>& words) override;
    CConsoleCommandMsg* Parse(const std::string& line) override;
};
