#pragma once
// A simple object: the description of a placed object (its mesh, texture pack, skeleton and
// animation, and its drawing switches), read from a text file of key and value lines.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource::Units {

class SimpleObject final : public IResource {
public:
    enum MeshKind : std::int32_t { None = 0, Plant = 1, Tree = 2, Rock = 3, BuildingExtra = 4, Building = 5 };

    explicit SimpleObject(std::string name) : IResource(std::move(name)) {}
    // Gives back what it holds unless Unload did.
    ~SimpleObject() override;
    ResourceType GetType() const override { return ResourceType::SimpleObject; }
    // From a text data object: resets every field, reads the description and takes each named unit
    // (loaded now while the unit is loaded synchronously, else requested, and the unit waits, not
    // loaded). On a later call while waiting, whatever the data: loaded once every unit held has
    // loaded. The data is deleted; false (data left to the caller) only for another data type when
    // not waiting.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;
    // Appends the description's lines to the kept text data object and saves it under the name in
    // the type's folder; false without a kept text data object.
    bool Save(const std::string& name) override;
    // Gives back the four units, stops waiting.
    void Unload() override;

    std::int32_t GetShadow() const { return m_nShadow; }
    bool IsTwoSided() const { return m_bTwoSide != 0; }
    bool HasDiffuseLimit() const { return m_bMaxDiffuse != 0; }
    std::int32_t GetNoFog() const { return m_nNoFog; }
    std::int32_t GetTransparent() const { return m_nTransparent; }
    std::int32_t GetMeshKind() const { return m_nMeshKind; }
    std::uint32_t GetMaterial() const { return m_dwMaterial; }
    const std::string& GetMeshName() const { return m_strMesh; }
    const std::string& GetTexturePackName() const { return m_strTexturePack; }
    const std::string& GetSkeletonName() const { return m_strSkeleton; }
    const std::string& GetAnimationName() const { return m_strAnimation; }
    float GetAnimationSpeed() const { return m_fAnimationSpeed; }
    const std::array<float, 3>& GetUVAnimation() const { return m_UVAnimation; }
    // The units named; null when not named or when none could be had.
    IResource* GetMesh() const { return m_pMesh; }
    IResource* GetTexturePack() const { return m_pTexturePack; }
    IResource* GetBone() const { return m_pBone; }
    IResource* GetBoneAnimation() const { return m_pBoneAnimation; }

private:
    // Gives back the four units.
    void GiveBackUnits();
    // Every description field back to its default, the units given back.
    void Reset();
    void ReadLine(const std::vector<std::string>& tokens);

    std::int32_t m_nShadow = 0;
    std::uint8_t m_bTwoSide = 0;
    std::uint8_t m_bMaxDiffuse = 0;
    std::int32_t m_nNoFog = 0;
    std::int32_t m_nTransparent = 0;
    std::int32_t m_nMeshKind = None;
    std::uint32_t m_dwMaterial = 0;
    std::string m_strMesh;
    std::string m_strTexturePack;
    std::string m_strSkeleton;
    std::string m_strAnimation;
    float m_fAnimationSpeed = 1.0f;
    std::array<float, 3> m_UVAnimation{};
    IResource* m_pMesh = nullptr;
    IResource* m_pTexturePack = nullptr;
    IResource* m_pBone = nullptr;
    IResource* m_pBoneAnimation = nullptr;
    std::uint8_t m_bWaiting = 0;
};

} // namespace Framework::ResManager::Resource::Units
