#pragma once
// The body of a creature cut apart on death. It keeps the whole body it replaced (which goes on
// animating and fading, drawn only when the script left it some of its meshes), draws a frozen
// copy of that body as it looked at the moment of death together with the pieces flying off it,
// and leaves effects where the pieces start, bounce and land.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/doll/human.h"
#include "module/dollstage/doll/human/splitpiece.h"
#include "module/dollstage/doll/human/splitscript.h"
#include "module/dollstage/framedescription.h"

struct lua_State;
namespace Framework::ResManager::Resource::Units {
class Mesh;
class TexturePack;
}

namespace Framework::DollStage::Doll::Human {

class CSplitHumanBody;

// The effects of one piece: each takes an instance id (kind 0) from the kernel's ID factory and
// posts an effect Register for the doll when registered, and is played once at the first collect
// after. The effect ids are 0x60032, 0x6003C, 0x60046 and 0x60050 plus the split effect kind; a
// kind of 0 or above 6 makes no effect. Its kind is kBodySplit; it draws nothing.
class CSplitMesh final : public IBody {
public:
    enum Effect : std::uint8_t { kStart = 0, kLanding = 1, kRemnant = 2, kMain = 3 };

    CSplitMesh(CSplitHumanBody& body, std::uint8_t effectKind);
    // Gives the instance ids it took back to the ID factory.
    ~CSplitMesh() override;
    CSplitMesh(const CSplitMesh&) = delete;
    CSplitMesh& operator=(const CSplitMesh&) = delete;

    // Takes an id and posts the Register of the effect; nothing for a kind without effects or an
    // effect registered already.
    void Register(Effect effect);
    // Plays the registered effects not played yet at the piece's world matrix: the start flying
    // from the body's middle to the piece, landing and remnant at the piece facing its z axis, the
    // main a little along that axis facing back.
    void Play(const Platform::Matrix& world);
    // The instance id of the effect; 0 when it has none.
    std::uint32_t GetInstanceId(Effect effect) const { return m_Ids[effect]; }

    bool Intersect(const Linked::IntersectQuery&, Linked::PickResult&) override { return false; }
    void FillInstance(SFrameDescription&, SMeshInstance&) override {}
    void GetBounds(Math::Box& box) override { box = {}; }
    void CollectTrace(TraceDesc&, std::vector<Linked::LinkedMeshEntry>&) override {}
    std::int32_t GetDollId() const override;
    IBody* GetMainBody() override;
    bool GetLocalBoneMatrix(std::uint32_t, Platform::Matrix&) override { return false; }
    void GetDirection(float& x, float& z) const override;
    void GetPosition(float& x, float& z) const override;
    float GetHeight() const override;
    float GetHalfHeight() const override { return 0.5f; }
    std::int32_t GetKind() const override { return kBodySplit; }

private:
    CSplitHumanBody& m_Body;
    std::uint8_t m_byEffectKind;
    std::array<std::uint32_t, 4> m_Ids{};
    std::array<std::uint8_t, 4> m_Registered{};
    std::array<std::uint8_t, 4> m_Played{};
};

// One piece of a split body: its flight, the meshes and texture packs of its letters (paired; held
// until the piece goes) and its effects.
struct SplitBodyPiece {
    SplitBodyPiece() = default;
    // Gives the meshes and texture packs back.
    ~SplitBodyPiece();
    SplitBodyPiece(const SplitBodyPiece&) = delete;
    SplitBodyPiece& operator=(const SplitBodyPiece&) = delete;

    Split::SplitPiece flight;
    std::vector<Framework::ResManager::Resource::Units::Mesh*> meshes;
    std::vector<Framework::ResManager::Resource::Units::TexturePack*> texturePacks;
    std::unique_ptr<CSplitMesh> attachment;
};

class CSplitHumanBody final : public IMainBody {
public:
    // An empty split body of the doll; the effects of its pieces are chosen by the split effect
    // kind (0 to 6).
    CSplitHumanBody(std::uint32_t dollId, std::uint8_t effectKind);
    // Deletes the pieces, then the old body.
    ~CSplitHumanBody() override;
    CSplitHumanBody(const CSplitHumanBody&) = delete;
    CSplitHumanBody& operator=(const CSplitHumanBody&) = delete;

    // Freezes the old body as it looks now (its first linked part only, turned to the direction,
    // without shadow or blending), takes its place, height and box and the file names, makes the
    // main piece with the main effect, and takes the old body. False, the old body left to the
    // caller and reported on the debug log, when the old body draws no linked part.
    bool Init(std::unique_ptr<IMainBody>& oldBody, const std::string& meshName, const std::string& texturePackName,
              const Platform::Vector2& direction);
    // Gives the old body back (the split body keeps none after).
    std::unique_ptr<IMainBody> ReleaseOldBody() { return std::move(m_pOldBody); }
    // Adds the script entry: direction 0 leaves the old body exactly the meshes of the entry's
    // letters (drawing it from now on); 1 to 5 makes a flying piece with its start effect. An
    // entry whose letters need file names the body's names cannot give is skipped with a report.
    void AddEntry(const Split::SplitEntry& entry);

    // Only the death-effect command: the old body gets it and the pieces start to fade; true.
    bool Execute(const TDoll::ICommand& command) override;
    bool Intersect(const Linked::IntersectQuery&, Linked::PickResult&) override { return false; }
    // The frozen copy with one sub-mesh per letter of every visible piece (its local matrix; landed
    // pieces of a dead body white with their alpha).
    void FillInstance(SFrameDescription& frame, SMeshInstance& instance) override;
    void GetBounds(Math::Box& box) override { box = m_Box; }
    void CollectTrace(TraceDesc&, std::vector<Linked::LinkedMeshEntry>&) override {}
    bool GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out) override;
    bool GetBoneMatrixDirect(std::uint32_t, Platform::Matrix&) override { return false; }
    std::int32_t GetDollId() const override { return static_cast<std::int32_t>(m_dwDollId); }
    void UpdateBounds() override;
    IBody* GetMainBody() override { return this; }
    void GetWorldMatrix(Platform::Matrix& out) const override;
    bool GetLocalBoneMatrix(std::uint32_t bone, Platform::Matrix& out) override;
    void GetDirection(float& x, float& z) const override;
    void GetPosition(float& x, float& z) const override;
    float GetHeight() const override { return m_fHeight; }
    float GetHalfHeight() const override { return 0.5f; }
    std::int32_t GetKind() const override { return kBodySplit; }

    // The tick moves the pieces, then goes to the old body; false for every message.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Nothing without pieces; else the frozen body with the pieces, the old body's own instance
    // when it is drawn, and the pieces' effects.
    void Collect(SFrameDescription& frame) override;
    void SetVisible(bool) override {}
    bool IsBeyondCullRing() const override { return false; }
    void FindLine(BodyLines&, const std::string&, const std::string&) override {}
    Linked::IGateBody* GetGateBody() override { return nullptr; }

    // For the attachments, tests and tools.
    const std::vector<std::unique_ptr<SplitBodyPiece>>& GetPieces() const { return m_Pieces; }
    const SMeshInstance& GetFrozenInstance() const { return m_Frozen; }
    bool IsOldBodyDrawn() const { return m_bOldBodyDrawn != 0; }
    bool IsDead() const { return m_bDead != 0; }
    IMainBody* GetOldBody() const { return m_pOldBody.get(); }
    // The body matrix of the frozen copy: its rotation, then its position.
    Platform::Matrix BodyMatrix() const;

private:
    // The file names of a letter's mesh and texture pack; false when the body's names are too
    // short to give them.
    bool PieceFiles(char letter, std::string& mesh, std::string& texturePack) const;
    // Loads the letters' meshes and texture packs into the piece (a letter only with both) and
    // takes the box of their EXBOX in the frozen pose.
    void LoadLetters(SplitBodyPiece& piece, const std::string& letters);
    Math::Box ExtraBox(const SplitBodyPiece& piece) const;
    void Tick(std::uint32_t elapsed);
    // What the landed piece does; new pieces go to the list.
    void Land(SplitBodyPiece& piece, std::vector<std::unique_ptr<SplitBodyPiece>>& added, bool& removed);
    std::unique_ptr<SplitBodyPiece> Remnant(const SplitBodyPiece& piece);
    std::unique_ptr<SplitBodyPiece> NewPiece();

    std::uint8_t m_bOldBodyDrawn = 0;
    std::uint32_t m_dwDollId;
    SMeshInstance m_Frozen;
    Platform::Vector2 m_Direction;
    std::string m_strMeshName;
    std::string m_strTexturePackName;
    std::vector<std::unique_ptr<SplitBodyPiece>> m_Pieces;
    std::unique_ptr<IMainBody> m_pOldBody;
    Platform::Vector2 m_Position;
    float m_fHeight = 0.0f;
    Math::Box m_Box;
    std::uint8_t m_bDead = 0;
    std::uint8_t m_bySplitEffectKind;
};

// What a split needs besides the command.
struct SplitContext {
    std::uint32_t dollId = 0;
    std::uint8_t effectKind = 0;
    std::uint8_t monsterType = 0;
    lua_State* state = nullptr;
    const std::string* script = nullptr;  // the split script's text; null: none loaded
};

// Splits the body by the command: a split body is made on it, the split script is run with the
// command's names (attack direction, type, A, finish type, B, weapon class, the doll's monster
// type), and every entry it answers is added. True with body the split body (holding the old one);
// false with body untouched when the split body cannot be made or the script fails (one console
// line says why).
bool SplitBody(std::unique_ptr<IMainBody>& body, const TDoll::CSplitCmd& command, const SplitContext& context);

} // namespace Framework::DollStage::Doll::Human
