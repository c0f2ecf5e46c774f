/*
 * Reads a description of key and value lines and takes the mesh, texture pack, skeleton and
 * animation it names. Load has two paths chosen by m_bWaiting: the first call resets the fields,
 * passes each line to ReadLine and takes the units, and calls made while waiting check whether
 * those units have loaded. Save appends the current names and shadow value to the text kept in the
 * stock, so it needs that text to be there. Unload gives the units back and ends the waiting, so
 * that a later Load reads a text again.
 */
#include "module/resmanager/resource/units/simpleobject.h"

#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace {

using Framework::DriverKernel::DataTypeId;
using Framework::DriverKernel::IData;
using Framework::DriverKernel::Data::Text2;

// Whole words are compared, so "building" and "building_extra" cannot be confused. "rock" gives 3,
// and an unknown word leaves the kind as it was.
std::int32_t MeshKindOf(const std::string& word, std::int32_t current)
{
    static constexpr std::pair<const char*, std::int32_t> kKinds[] = {
        {"plant", SimpleObject::Plant}, {"tree", SimpleObject::Tree}, {"rock", SimpleObject::Rock},
        {"building_extra", SimpleObject::BuildingExtra}, {"building", SimpleObject::Building},
    };
    for (const auto& [name, kind] : kKinds) {
        if (word == name)
            return kind;
    }
    return current;
}

} // namespace

SimpleObject::~SimpleObject()
{
    if (GetStock().bReleased == 0)
        Unload();
}

void SimpleObject::GiveBackUnits()
{
    Helper::GiveBack(m_pMesh);
    Helper::GiveBack(m_pTexturePack);
    Helper::GiveBack(m_pBone);
    Helper::GiveBack(m_pBoneAnimation);
}

// ReadLine sets just the fields whose keys occur in the text, so without this a second read would
// keep values from the first.
void SimpleObject::Reset()
{
    GiveBackUnits();
    m_nShadow = 0;
    m_bTwoSide = 0;
    m_bMaxDiffuse = 0;
    m_nNoFog = 0;
    m_nTransparent = 0;
    m_nMeshKind = None;
    m_dwMaterial = 0;
    m_strMesh.clear();
    m_strTexturePack.clear();
    m_strSkeleton.clear();
    m_strAnimation.clear();
    m_fAnimationSpeed = 1.0f;
    m_UVAnimation = {};
}

// Handles one line, the key first. Unknown keys and keys without a value are ignored, and a
// repeated key overwrites the earlier value. A "uvanim" line needs three numbers after the key,
// four tokens in all, or it is ignored as well.
void SimpleObject::ReadLine(const std::vector<std::string>& tokens)
{
    if (tokens.size() < 2)
        return;
    const std::string& key = tokens[0];
    const std::string& value = tokens[1];
    if (key == "mesh")
        m_strMesh = value;
    else if (key == "texpack")
        m_strTexturePack = value;
    else if (key == "skeleton")
        m_strSkeleton = value;
    else if (key == "animation") {
        m_strAnimation = value;
        // The speed is optional: a third token of "1.5" gives 1.5, and without one the speed goes
        // back to 1.
        m_fAnimationSpeed = tokens.size() > 2 ? Util::ToFloat(tokens[2]) : 1.0f;
    } else if (key == "shadow")
        m_nShadow = Util::ToInt(value);
    else if (key == "nofog")
        m_nNoFog = Util::ToInt(value);
    else if (key == "meshtype")
        m_nMeshKind = MeshKindOf(value, m_nMeshKind);
    else if (key == "transparent")
        m_nTransparent = Util::ToInt(value);
    else if (key == "material")
        m_dwMaterial = static_cast<std::uint32_t>(Util::ToInt(value));
    else if (key == "twoside")
        m_bTwoSide = Util::ToInt(value) != 0 ? 1 : 0;
    else if (key == "maxdiffuse")
        m_bMaxDiffuse = Util::ToInt(value) != 0 ? 1 : 0;
    else if (key == "uvanim" && tokens.size() > 3)
        m_UVAnimation = {Util::ToFloat(tokens[1]), Util::ToFloat(tokens[2]), Util::ToFloat(tokens[3])};
}

bool SimpleObject::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    Stock& stock = GetStock();
    if (m_bWaiting != 0) {
        // A unit that was not named or could not be had is null and does not hold up the others.
        // Until all are ready the call still returns true, with bLoaded unchanged.
        if (Helper::IsLoadedOrAbsent(m_pMesh) && Helper::IsLoadedOrAbsent(m_pTexturePack) &&
            Helper::IsLoadedOrAbsent(m_pBone) && Helper::IsLoadedOrAbsent(m_pBoneAnimation))
            stock.bLoaded = 1;
        data.reset();
        return true;
    }
    if (!IsDataOf(data, DataTypeId::Text2))
        return false;
    Reset();
    std::vector<std::string> tokens;
    for (const std::string& line : static_cast<const Text2&>(*data).GetLines()) {
        Util::TokenizeLine(line, tokens);
        ReadLine(tokens);
    }
    // Done after the last line, since a texpack line may follow the mesh line. A mesh "rock.mesh"
    // with no pack named gets "rock.tpack".
    if (!m_strMesh.empty() && m_strTexturePack.empty())
        m_strTexturePack = Util::StripExtension(m_strMesh) + ".tpack";

    const bool sync = stock.bSync != 0;
    const auto take = [sync](const std::string& name, ResourceType type) {
        return name.empty() ? nullptr : Helper::TakeSubResource({name, type}, sync);
    };
    m_pMesh = take(m_strMesh, ResourceType::Mesh);
    m_pTexturePack = take(m_strTexturePack, ResourceType::TexturePack);
    m_pBone = take(m_strSkeleton, ResourceType::Bone);
    m_pBoneAnimation = take(m_strAnimation, ResourceType::BoneAnimation);
    Helper::FinishLoad(stock, data, m_bWaiting);
    return true;
}

bool SimpleObject::Save(const std::string& name)
{
    IData* kept = GetStock().pData.get();
    if (kept == nullptr || kept->GetType() != DataTypeId::Text2)
        return false;
    // The lines go after those already in the text. ReadLine lets the last line of a key win, so
    // on reading back these override the earlier ones.
    auto& text = static_cast<Text2&>(*kept);
    if (!m_strMesh.empty())
        text.AddLine("mesh " + m_strMesh);
    if (!m_strTexturePack.empty())
        text.AddLine("texpack " + m_strTexturePack);
    if (!m_strSkeleton.empty())
        text.AddLine("skeleton " + m_strSkeleton);
    if (!m_strAnimation.empty())
        text.AddLine(Util::Format("animation %s %f", m_strAnimation.c_str(), static_cast<double>(m_fAnimationSpeed)));
    text.AddLine(Util::Format("shadow %d", m_nShadow));
    return IResource::Save(name);
}

void SimpleObject::Unload()
{
    m_bWaiting = 0;
    GiveBackUnits();
    GetStock().bReleased = 1;
}

} // namespace Framework::ResManager::Resource::Units
