#pragma once
// Object identifiers by kind, from fixed ranges.

#include <cstdint>
#include <map>
#include <memory>

class IIDFactory {
public:
    virtual ~IIDFactory() = default;
};

// One kind's range of identifiers.
class CIDStorage {
public:
    CIDStorage(std::uint32_t begin, std::uint32_t end);
    virtual ~CIDStorage() = default;

    std::uint32_t m_dwGenerateBeginID;
    std::uint32_t m_dwGenerateEndID;
    std::uint32_t m_dwMaxGeneratedID;
};

class CIDFactory final : public IIDFactory {
public:
    // Creates the three kinds: 0 from 42, 1 from 0x200000, 2 from 0x400000.
    void Init();
    // The storage of a kind, null when the kind does not exist.
    const CIDStorage* Storage(std::uint32_t kind) const;

private:
    std::map<std::uint32_t, std::unique_ptr<CIDStorage>> m_mapIDStorage;
};
