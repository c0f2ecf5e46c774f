#pragma once
// Object identifiers by kind, from fixed ranges that do not overlap. An identifier given back
// becomes reusable only after the main-loop pass in which it was given back has ended.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

class IIDFactory {
public:
    virtual ~IIDFactory() = default;
    // A new identifier of the kind; the caller passes its own source file and line, kept until
    // the identifier comes back. 0 when the kind's range is used up.
    virtual std::uint32_t Generate(std::uint32_t kind, const char* file, int line) = 0;
    // Gives an outstanding identifier of the kind back (file and line are not used). An
    // identifier that is not outstanding is logged as invalid and changes nothing.
    virtual void Release(const char* file, int line, std::uint32_t kind, std::uint32_t id) = 0;
    virtual void Release(std::uint32_t kind, std::uint32_t id) = 0;
    // Makes the identifiers given back since the last call reusable, in the order they came back.
    virtual void EndFrame() = 0;
};

// One kind's range of identifiers.
class CIDStorage {
public:
    // The range [begin, end); the first identifier handed out is begin.
    CIDStorage(std::uint32_t begin, std::uint32_t end);
    // Reports the identifiers still outstanding to the trace, with the place that asked for each.
    virtual ~CIDStorage();

    // The next identifier: the one that became free earliest, else the next never used one; 0
    // (after reporting) when the range is used up.
    std::uint32_t Generate(const char* file, int line);
    // Queues an outstanding identifier for reuse after the pass; false (nothing changes) when the
    // identifier is not outstanding.
    bool Release(std::uint32_t id);
    // Moves the identifiers given back during the pass behind the free ones.
    void EndFrame();

    struct Generated {
        std::uint32_t id;
        std::string file;
        int line;
    };

    std::uint32_t m_dwGenerateBeginID;
    std::uint32_t m_dwGenerateEndID;
    std::uint32_t m_dwMaxGeneratedID;
    std::deque<std::uint32_t> m_dequeReleased;
    std::map<std::uint32_t, Generated> m_mapGenerated;
    std::deque<std::uint32_t> m_dequeFree;
};

class CIDFactory final : public IIDFactory {
public:
    // Deletes the storages in kind order.
    ~CIDFactory() override;
    // Creates the three kinds: 0 from 42, 1 from 0x200000, 2 from 0x400000.
    void Init();
    // The storage of a kind, null when the kind does not exist.
    const CIDStorage* Storage(std::uint32_t kind) const;

    std::uint32_t Generate(std::uint32_t kind, const char* file, int line) override;
    void Release(const char* file, int line, std::uint32_t kind, std::uint32_t id) override;
    void Release(std::uint32_t kind, std::uint32_t id) override;
    void EndFrame() override;

private:
    // The storage of a kind; a kind without one is a caller error that is trapped (null).
    CIDStorage* Find(std::uint32_t kind);

    std::map<std::uint32_t, std::unique_ptr<CIDStorage>> m_mapIDStorage;
};
