/*
 * Puts a body that falls to pieces in the place of a human doll's main body. SplitBody builds it
 * around the old body, runs the split script and turns the entries it returns into flying pieces
 * or into meshes kept on the old body; after that it swaps the bodies. From then on time messages
 * move the pieces and settle their landings, while Collect adds them to the frame on a pose frozen
 * at the split and starts their effects. The old body lives on inside the new one, where it
 * answers bone and matrix queries and draws the kept meshes.
 */
#include "module/dollstage/doll/human/splitbody.h"

#include <algorithm>
#include <bit>
#include <map>
#include <utility>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/human/splitnames.h"
#include "module/dollstage/effect.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "share/collision/facade.h"

namespace Framework::DollStage::Doll::Human {

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::Resource::Units::Helper::GiveBack;
using MeshUnit = Framework::ResManager::Resource::Units::Mesh;
using PackUnit = Framework::ResManager::Resource::Units::TexturePack;

// The ID factory's kind of the attachments' instance ids.
constexpr std::uint32_t kSplitIdKind = 0;
// The first effect id of each effect, before the split effect kind is added.
constexpr std::uint32_t kSplitEffectBase[] = {0x60032, 0x6003C, 0x60046, 0x60050};
// Kinds 1 to 6 have effects and 0 has none. The bases above lie ten apart, so the ranges cannot
// overlap: kind 3 gives 0x60035 for the first effect and 0x6003F for the second.
constexpr std::uint8_t kMostSplitEffectKind = 6;
constexpr std::uint32_t kSplitScene = 1;

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
// The sub-mesh of a piece's mesh whose vertices give the piece's box.
constexpr const char* kExtraBoxPart = "EXBOX";
// The box of a piece whose EXBOX cannot be had.
const Math::Box kUnitBox{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
// The linked body whose meshes a direction-0 entry chooses.
constexpr const char* kSplitMainBody = "MainBody";
// A landed piece sinks by more than this share of its height before it counts as landed, and is
// lifted out of the ground down to this share when it breaks apart.
constexpr float kBreakSink = 0.29f;
// The middle of the old body the start effects fly from, above its height.
constexpr float kStartRise = 0.6f;
constexpr float kMainOffset = 0.6f;
// Alpha a resting piece of a dead body loses per millisecond.
constexpr float kSplitFadePerMs = 0.0002f;

// Lengths of the endings the piece names replace: ".mesh" and ".tpack".
constexpr std::size_t kMeshEnding = 5;
constexpr std::size_t kPackEnding = 6;

const SMeshInstance kBlankSplitInstance{};

IIDFactory* SplitIds()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    return kernel != nullptr ? kernel->GetIDFactory() : nullptr;
}

// Height 0 stands in for the ground when there is no collision facade, so pieces can still land.
float SplitGround(float x, float z)
{
    Framework::Collision::IFacade* facade = Framework::Collision::IFacade::ms_pInstance;
    return facade != nullptr ? facade->GetHeight({x, z}) : 0.0f;
}

void SplitPrint(const std::string& text)
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->PrintConsole(text);
}

Platform::Vector3 Translation(const Platform::Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

// The world box of the box moved by the matrix: its lowest and highest y and its middle.
struct SinkSpan {
    float bottom = 0.0f;
    float top = 0.0f;
    // The ground height under the middle of the box in x and z, not a value of the box itself.
    float ground = 0.0f;
};

SinkSpan SpanOf(const Math::Box& box, const Platform::Matrix& world)
{
    const Math::Box moved = Math::TransformedBounds(box, world);
    return {moved.low.y, moved.high.y, SplitGround((moved.low.x + moved.high.x) * 0.5f, (moved.low.z + moved.high.z) * 0.5f)};
}

// A 40-byte mesh vertex: the position in values 0 to 2, the two bone indices (as floats) in
// values 6 and 7, their weights in 8 and 9.
Platform::Vector3 VertexPoint(const Framework::ResManager::Resource::Units::MeshVertex& vertex)
{
    return {std::bit_cast<float>(vertex[0]), std::bit_cast<float>(vertex[1]), std::bit_cast<float>(vertex[2])};
}

// The bone id of the vertex's bone index in the part's bone list; false for an index that is no
// whole number inside the list.
bool VertexBone(const Framework::ResManager::Resource::Units::ExtraPart& part, std::uint32_t value, std::uint32_t& bone)
{
    const float index = std::bit_cast<float>(value);
    // The negated comparison refuses NaN as well as negative values, which a plain index < 0 would
    // let through to the cast. A fraction is cut off below, so 2.7 picks entry 2.
    if (!(index >= 0.0f) || index >= static_cast<float>(part.vecBoneId.size()))
        return false;
    bone = part.vecBoneId[static_cast<std::size_t>(index)];
    return true;
}

void Include(Math::Box& box, bool& any, const Platform::Vector3& p)
{
    // The first point sets both corners. Starting from the default box instead would pull the
    // box's own corners into the result.
    if (!any) {
        box = {p, p};
        any = true;
        return;
    }
    box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z)};
    box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y), std::max(box.high.z, p.z)};
}

} // namespace

// ---- CSplitMesh ----

CSplitMesh::CSplitMesh(CSplitHumanBody& body, std::uint8_t effectKind) : m_Body(body), m_byEffectKind(effectKind) {}

CSplitMesh::~CSplitMesh()
{
    IIDFactory* ids = SplitIds();
    for (std::uint32_t id : m_Ids) {
        if (id != 0 && ids != nullptr)
            ids->Release(__FILE__, __LINE__, kSplitIdKind, id);
    }
}

// Reserves an instance id and announces the effect; Play starts it later. A second call for the
// same effect does nothing. When no id can be had the effect stays unregistered, so a later call
// may try again.
void CSplitMesh::Register(Effect effect)
{
    if (m_byEffectKind == 0 || m_byEffectKind > kMostSplitEffectKind || m_Registered[effect] != 0)
        return;
    IIDFactory* ids = SplitIds();
    const std::uint32_t id = ids != nullptr ? ids->Generate(kSplitIdKind, __FILE__, __LINE__) : 0;
    if (id == 0)
        return;
    m_Ids[effect] = id;
    m_Registered[effect] = 1;
    auto* message = new Framework::DollStage::Message::Effect::Register();
    message->m_dwEffectId = kSplitEffectBase[effect] + m_byEffectKind;
    // The doll id is read as a signed number here, so 0xFFFFFFFF arrives as -1 and is sent as 0.
    message->m_dwDoll = m_Body.GetDollId() >= 0 ? static_cast<std::uint32_t>(m_Body.GetDollId()) : 0;
    message->m_dwId = id;
    PostMessageToKernel(message);
}

// Starts the effects registered since the last call, each one once, at the place given by the
// piece's world matrix. It can therefore be called for each collected frame.
void CSplitMesh::Play(const Platform::Matrix& world)
{
    IEffect::IReference* effects = IEffect::IReference::ms_pInstance;
    const Platform::Vector3 position = Translation(world);
    Platform::Vector3 axis = Platform::Vec3TransformNormal({0.0f, 0.0f, 1.0f}, world);
    // A matrix that flattens the z axis gives a zero vector, which has no direction to normalize.
    if (axis != Platform::Vector3{})
        axis = Platform::Vec3Normalize(axis);
    for (std::size_t effect = 0; effect < m_Ids.size(); ++effect) {
        if (m_Registered[effect] == 0 || m_Played[effect] != 0)
            continue;
        // Marked before the player is looked up, so an effect that comes due without a player is
        // dropped and not started late.
        m_Played[effect] = 1;
        if (effects == nullptr)
            continue;
        const std::uint32_t id = m_Ids[effect];
        switch (effect) {
        case kStart: {
            float x = 0.0f, z = 0.0f;
            m_Body.GetPosition(x, z);
            effects->PlayPosToPos(id, kSplitScene, {x, m_Body.GetHeight() + kStartRise, z}, position, 0, 400, 400);
            break;
        }
        case kLanding:
        case kRemnant:
            effects->PlayPos(id, kSplitScene, position, axis, 1, 0, 4000);
            break;
        default:
            // The main effect starts 0.6 units out along the piece's z axis and points back
            // towards the piece.
            effects->PlayPos(id, kSplitScene, position + axis * kMainOffset, axis * -1.0f, 1, 0, 5000);
            break;
        }
    }
}

std::int32_t CSplitMesh::GetDollId() const { return m_Body.GetDollId(); }

IBody* CSplitMesh::GetMainBody() { return &m_Body; }

void CSplitMesh::GetDirection(float& x, float& z) const { m_Body.GetDirection(x, z); }

void CSplitMesh::GetPosition(float& x, float& z) const { m_Body.GetPosition(x, z); }

float CSplitMesh::GetHeight() const { return m_Body.GetHeight(); }

// ---- SplitBodyPiece ----

SplitBodyPiece::~SplitBodyPiece()
{
    attachment.reset();
    for (MeshUnit*& mesh : meshes) {
        IResource* unit = mesh;
        GiveBack(unit);
    }
    for (PackUnit*& pack : texturePacks) {
        IResource* unit = pack;
        GiveBack(unit);
    }
}

// ---- CSplitHumanBody ----

CSplitHumanBody::CSplitHumanBody(std::uint32_t dollId, std::uint8_t effectKind)
    : m_dwDollId(dollId), m_bySplitEffectKind(effectKind)
{
}

CSplitHumanBody::~CSplitHumanBody()
{
    // The attachments hold a reference to this body, so they are deleted while it is still whole.
    m_Pieces.clear();
    m_pOldBody.reset();
}

// Takes the old body over only on success; on false the pointer is still the caller's. It must run
// before AddEntry, which needs the file names, the frozen pose and the old body set here.
bool CSplitHumanBody::Init(std::unique_ptr<IMainBody>& oldBody, const std::string& meshName, const std::string& texturePackName,
                           const Platform::Vector2& direction)
{
    if (oldBody == nullptr)
        return false;
    {
        SFrameDescription scratch;
        m_Frozen = kBlankSplitInstance;
        oldBody->FillInstance(scratch, m_Frozen);
        // Nobody draws the scratch frame: its damage numbers are this body's to delete.
        for (SDamageNumberInstance* number : scratch.damageNumbers)
            delete number;
    }
    if (m_Frozen.bodies.empty()) {
        Util::NullLog("-------------------------------------");
        Util::NullLog("-- SplitException BoneObject Empty --");
        Util::NullLog("-------------------------------------");
        return false;
    }
    // The rest of the class works on the first body alone: FillInstance appends the pieces to it
    // and ExtraBox reads its bone pose.
    if (m_Frozen.bodies.size() > 1) {
        Util::NullLog("---------------------");
        Util::NullLog("-- Split Exception --");
        Util::NullLog("---------------------");
        m_Frozen.bodies.resize(1);
    }
    m_Direction = direction;
    // The facing comes from the split command, not from the old body. BodyMatrix uses this
    // rotation, so it also turns the space the pieces fly in.
    m_Frozen.rotation = Math::RotationFromDirection2D(direction);
    m_Frozen.kind = 0;
    m_Frozen.late = 0;
    m_strMeshName = meshName;
    m_strTexturePackName = texturePackName;
    // m_Position is a ground position: its y member holds the world z. m_Direction is laid out the
    // same way.
    oldBody->GetPosition(m_Position.x, m_Position.y);
    m_fHeight = oldBody->GetHeight();
    oldBody->GetBounds(m_Box);

    // This piece has no meshes and carries the main effect. As it never flies, Tick cannot remove
    // it, and so the list stays filled and Collect does not return early.
    std::unique_ptr<SplitBodyPiece> main = NewPiece();
    main->flight.flying = false;
    main->flight.direction = direction;
    main->attachment->Register(CSplitMesh::kMain);
    m_Pieces.push_back(std::move(main));
    // Comes last, since the steps above still read the old body through the caller's pointer.
    m_pOldBody = std::move(oldBody);
    return true;
}

std::unique_ptr<SplitBodyPiece> CSplitHumanBody::NewPiece()
{
    auto piece = std::make_unique<SplitBodyPiece>();
    piece->attachment = std::make_unique<CSplitMesh>(*this, m_bySplitEffectKind);
    return piece;
}

// Builds the file names of one piece: "body.mesh" and "body.tpack" with the letter a become
// "body_a.mesh" and "body_a.tpack". Only the length of the names is checked; the ending is cut off
// whatever it is.
bool CSplitHumanBody::PieceFiles(char letter, std::string& mesh, std::string& texturePack) const
{
    if (m_strMeshName.size() < kMeshEnding || m_strTexturePackName.size() < kPackEnding)
        return false;
    mesh = m_strMeshName.substr(0, m_strMeshName.size() - kMeshEnding) + "_" + letter + ".mesh";
    texturePack = m_strTexturePackName.substr(0, m_strTexturePackName.size() - kPackEnding) + "_" + letter + ".tpack";
    return true;
}

void CSplitHumanBody::AddEntry(const Split::SplitEntry& entry)
{
    std::string mesh, pack;
    // Testing the first letter is enough. Failure depends on the length of the two body names
    // alone, so the calls for the other letters below give the same answer.
    if (!entry.meshName.empty() && !PieceFiles(entry.meshName[0], mesh, pack)) {
        Util::FormatDebug("split: the body names \"%s\", \"%s\" name no piece files", m_strMeshName.c_str(), m_strTexturePackName.c_str());
        return;
    }
    if (entry.direction == 0) {
        if (m_pOldBody == nullptr)
            return;
        // The first entry with direction 0 empties the main body's mesh list, and later ones add
        // to what is there: entries "a" and "bc" leave a, b and c. Clearing again would lose the
        // a. The flag also tells Collect to draw the old body.
        if (m_bOldBodyDrawn == 0) {
            TDoll::CMeshCommand clear;
            clear.body = kSplitMainBody;
            clear.mode = TDoll::CMeshCommand::kReplace;
            m_pOldBody->Execute(clear);
            m_bOldBodyDrawn = 1;
        }
        TDoll::CMeshCommand keep;
        keep.body = kSplitMainBody;
        keep.mode = TDoll::CMeshCommand::kAdd;
        for (char letter : entry.meshName) {
            MeshPartDesc desc;
            PieceFiles(letter, desc.mesh, desc.texturePack);
            keep.parts.push_back(std::move(desc));
        }
        m_pOldBody->Execute(keep);
        return;
    }
    std::unique_ptr<SplitBodyPiece> piece = NewPiece();
    Split::SplitPiece& flight = piece->flight;
    flight.letters = entry.meshName;
    // Must come before TurnPointOf, which reads the box that LoadLetters works out from the loaded
    // meshes.
    LoadLetters(*piece, entry.meshName);
    flight.arcHeight = entry.height;
    flight.arcLength = entry.length;
    flight.direction = Split::FlightDirection(entry.direction, Math::RandomDirection());
    flight.turnPoint = Split::TurnPointOf(entry.rotatePoint, flight.box);
    flight.turnAxis = Split::AxisOf(entry.rotateAxis);
    flight.turnSpeed = entry.rotateSpeed;
    flight.speed = entry.speed;
    flight.property = Split::PropertyOf(entry.property);
    piece->attachment->Register(CSplitMesh::kStart);
    m_Pieces.push_back(std::move(piece));
}

void CSplitHumanBody::LoadLetters(SplitBodyPiece& piece, const std::string& letters)
{
    for (char letter : letters) {
        std::string meshName, packName;
        if (!PieceFiles(letter, meshName, packName))
            break;
        IResource* mesh = Framework::ResManager::LoadMesh(meshName);
        IResource* pack = Framework::ResManager::LoadTexturePack(packName);
        auto* meshUnit = dynamic_cast<MeshUnit*>(mesh);
        auto* packUnit = dynamic_cast<PackUnit*>(pack);
        if (meshUnit == nullptr)
            Util::NullLog("No Splite Mesh " + meshName);
        if (packUnit == nullptr)
            Util::NullLog("Texture Pack Missing " + packName);
        // A mesh and its texture pack are kept as a pair or not at all, because FillInstance reads
        // both lists with the same index. A letter that fails is given back and skipped, and the
        // remaining letters still load.
        if (meshUnit == nullptr || packUnit == nullptr) {
            GiveBack(mesh);
            GiveBack(pack);
            continue;
        }
        piece.meshes.push_back(meshUnit);
        piece.texturePacks.push_back(packUnit);
    }
    piece.flight.box = ExtraBox(piece);
}

// Measures the piece in the pose frozen at the split, in body space. One mesh without a usable
// EXBOX makes the whole piece fall back to the unit box, even if earlier meshes had already given
// points.
Math::Box CSplitHumanBody::ExtraBox(const SplitBodyPiece& piece) const
{
    if (piece.meshes.empty()) {
        Util::NullLog("split mesh missing");
        return kUnitBox;
    }
    // Static, so that the reference below has a living empty map to bind to when there is no
    // frozen body.
    static const std::map<std::uint32_t, Platform::Matrix> kNoPose;
    const std::map<std::uint32_t, Platform::Matrix>& pose = m_Frozen.bodies.empty() ? kNoPose : m_Frozen.bodies.front().bonePose;
    Math::Box box;
    bool any = false;
    for (const MeshUnit* mesh : piece.meshes) {
        const auto* extra = mesh->FindExtraPart(kExtraBoxPart);
        if (extra == nullptr) {
            Util::FormatDebug("Can't find EXBOX in %s mesh", mesh->GetStock().strName.c_str());
            return kUnitBox;
        }
        if (extra->vecVertex.empty()) {
            Util::NullLog("Split Extra Mesh Missing");
            return kUnitBox;
        }
        for (const auto& vertex : extra->vecVertex) {
            const Platform::Vector3 point = VertexPoint(vertex);
            // The weights are left out: the point is moved by each of its two bones and both
            // results go into the box. A weighted blend lies between the two, so the box holds it
            // as well. A bone missing from the pose leaves the point where it is.
            for (std::uint32_t value : {vertex[6], vertex[7]}) {
                std::uint32_t bone = 0;
                const auto matrix = VertexBone(*extra, value, bone) ? pose.find(bone) : pose.end();
                Include(box, any, matrix != pose.end() ? Platform::Vec3TransformCoord(point, matrix->second) : point);
            }
        }
    }
    return box;
}

// Takes the death effect alone and refuses other commands. It is passed to the old body too, and
// the flag set here lets Tick fade the pieces that no longer fly.
bool CSplitHumanBody::Execute(const TDoll::ICommand& command)
{
    if (command.GetType() != TDoll::kDeathEffect)
        return false;
    if (m_pOldBody != nullptr)
        m_pOldBody->Execute(command);
    m_bDead = 1;
    return true;
}

Platform::Matrix CSplitHumanBody::BodyMatrix() const
{
    // Vectors are rows here, so the left factor acts first: the piece is turned about the body's
    // origin and then moved to its place. The reverse order would swing it around the world
    // origin.
    return Platform::MatrixRotationQuaternion(m_Frozen.rotation) *
           Platform::MatrixTranslation(m_Frozen.position.x, m_Frozen.position.y, m_Frozen.position.z);
}

// The answer is false even for the time message it acts on. The old body gets that message as
// well, so that the meshes kept on it go on moving.
bool CSplitHumanBody::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() == CTimeMsg::kType) {
        Tick(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
        if (m_pOldBody != nullptr)
            m_pOldBody->OnMessage(message);
    }
    return false;
}

void CSplitHumanBody::Tick(std::uint32_t elapsed)
{
    const Platform::Matrix body = BodyMatrix();
    // New pieces wait in this list because Land runs inside the loop, and growing m_Pieces there
    // would invalidate the iterator. They make their first move on the next tick.
    std::vector<std::unique_ptr<SplitBodyPiece>> added;
    for (auto it = m_Pieces.begin(); it != m_Pieces.end();) {
        SplitBodyPiece& piece = **it;
        Split::SplitPiece& flight = piece.flight;
        // At 0.0002 per millisecond an alpha of 1 reaches 0 after 5000 ms; a tick of 16 ms takes
        // off 0.0032. Pieces still in the air keep their alpha until they come down.
        if (m_bDead != 0 && !flight.flying)
            flight.alpha = std::max(flight.alpha - static_cast<float>(elapsed) * kSplitFadePerMs, 0.0f);
        bool removed = false;
        if (flight.flying) {
            Split::Fly(flight, elapsed);
            if (Split::HasLanded(flight, body, SplitGround))
                Land(piece, added, removed);
        }
        // Erasing deletes the piece, so the references piece and flight must not be used past this
        // point.
        it = removed ? m_Pieces.erase(it) : it + 1;
    }
    for (auto& piece : added)
        m_Pieces.push_back(std::move(piece));
}

// Settles one landed piece. New pieces go into added, and removed asks Tick to erase this one;
// erasing it here would pull it from under the caller's loop.
void CSplitHumanBody::Land(SplitBodyPiece& piece, std::vector<std::unique_ptr<SplitBodyPiece>>& added, bool& removed)
{
    Split::SplitPiece& flight = piece.flight;
    switch (Split::ActionOnLanding(flight)) {
    case Split::LandingAction::Bounce:
        Split::Bounce(flight);
        // The piece flies on while its remnant stays behind at the landing place. It is made after
        // Bounce and so copies the values Bounce has left in the flight.
        added.push_back(Remnant(piece));
        break;
    case Split::LandingAction::Rest:
        Split::Rest(flight);
        piece.attachment->Register(CSplitMesh::kLanding);
        break;
    case Split::LandingAction::Vanish:
        // The piece stays in the list but is neither drawn nor moved again. Leaving it flying
        // would bring it back here on a later tick.
        flight.flying = false;
        flight.visible = false;
        break;
    case Split::LandingAction::BreakApart: {
        const Platform::Matrix world = flight.local * BodyMatrix();
        for (char letter : flight.letters) {
            std::unique_ptr<SplitBodyPiece> part = NewPiece();
            // Each fragment loads its own letter, so its box covers that mesh alone and its sink
            // is measured separately from the others.
            LoadLetters(*part, std::string(1, letter));
            const SinkSpan span = SpanOf(part->flight.box, world);
            // With the ground at 0 and a box from -1 to 1, the sink is 1 - 0.29 * 2 = 0.42. Raised
            // by that much, the bottom lies at -0.58, which is 29 percent of the height of 2. A
            // negative result means the box is less deep than that.
            const float sink = (span.ground - span.bottom) - kBreakSink * (span.top - span.bottom);
            part->flight = Split::Fragment(flight, letter, part->flight.box, Math::RandomDirection(), sink);
            // The remnant has to be made before the move on the next line, which leaves part
            // empty.
            added.push_back(Remnant(*part));
            added.push_back(std::move(part));
        }
        removed = true;
        break;
    }
    }
}

// Makes a marker that stays where the piece is now. Neither letters nor meshes are copied, so it
// adds nothing to the drawn parts and serves to carry the remnant effect.
std::unique_ptr<SplitBodyPiece> CSplitHumanBody::Remnant(const SplitBodyPiece& piece)
{
    std::unique_ptr<SplitBodyPiece> remnant = NewPiece();
    Split::SplitPiece& flight = remnant->flight;
    const Split::SplitPiece& from = piece.flight;
    flight.box = from.box;
    flight.turnPoint = from.turnPoint;
    flight.turnAxis = from.turnAxis;
    flight.turnSpeed = from.turnSpeed;
    flight.speed = from.speed;
    flight.arcHeight = from.arcHeight;
    flight.arcLength = from.arcLength;
    flight.direction = from.direction;
    flight.local = from.local;
    flight.offset = from.offset;
    flight.property = from.property;
    flight.flying = false;
    remnant->attachment->Register(CSplitMesh::kRemnant);
    return remnant;
}

void CSplitHumanBody::FillInstance(SFrameDescription& /*frame*/, SMeshInstance& instance)
{
    // Starts from a fresh copy each time, so the parts added below do not pile up in m_Frozen from
    // frame to frame.
    instance = m_Frozen;
    if (instance.bodies.empty())
        return;
    SMeshBody& part = instance.bodies.front();
    for (const auto& piece : m_Pieces) {
        const Split::SplitPiece& flight = piece->flight;
        if (!flight.visible)
            continue;
        std::uint32_t color = kOpaqueWhite;
        // Alpha goes into the top byte and the colour stays white: 0.5 gives 127, so 0x7FFFFFFF.
        // The clamp keeps the product within 0 to 255, so the shift cannot lose bits.
        if (!flight.flying && m_bDead != 0)
            color = (static_cast<std::uint32_t>(std::clamp(flight.alpha, 0.0f, 1.0f) * 255.0f) << 24) | 0x00FFFFFF;
        for (std::size_t i = 0; i < piece->meshes.size(); ++i) {
            SMeshPart& sub = part.parts.emplace_back();
            sub.mesh = piece->meshes[i];
            sub.texturePack = piece->texturePacks[i];
            sub.color = color;
            sub.scale = 1.0f;
            sub.hasMatrix = 1;
            // Relative to the body, as the instance carries the body's own rotation and position.
            // Multiplying by BodyMatrix here would apply them twice.
            sub.matrix = flight.local;
        }
    }
}

void CSplitHumanBody::Collect(SFrameDescription& frame)
{
    if (m_Pieces.empty())
        return;
    SMeshInstance& instance = frame.meshes.emplace_back(kBlankSplitInstance);
    // Filled before the old body collects, since further meshes added to the frame could move this
    // instance in memory.
    FillInstance(frame, instance);
    if (m_bOldBodyDrawn != 0 && m_pOldBody != nullptr)
        m_pOldBody->Collect(frame);
    const Platform::Matrix body = BodyMatrix();
    // Effects start here and not in Tick, so one registered while the doll is not collected waits
    // for the first frame that shows it.
    for (const auto& piece : m_Pieces)
        piece->attachment->Play(piece->flight.local * body);
}

bool CSplitHumanBody::GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out)
{
    return m_pOldBody != nullptr && m_pOldBody->GetBoneMatrix(bone, out);
}

void CSplitHumanBody::UpdateBounds()
{
    if (m_pOldBody != nullptr)
        m_pOldBody->UpdateBounds();
}

void CSplitHumanBody::GetWorldMatrix(Platform::Matrix& out) const
{
    if (m_pOldBody != nullptr)
        m_pOldBody->GetWorldMatrix(out);
    else
        out = Platform::MatrixIdentity();
}

bool CSplitHumanBody::GetLocalBoneMatrix(std::uint32_t bone, Platform::Matrix& out)
{
    return m_pOldBody != nullptr && m_pOldBody->GetLocalBoneMatrix(bone, out);
}

void CSplitHumanBody::GetDirection(float& x, float& z) const
{
    x = m_Direction.x;
    z = m_Direction.y;
}

void CSplitHumanBody::GetPosition(float& x, float& z) const
{
    x = m_Position.x;
    z = m_Position.y;
}

// ---- The split ----

bool SplitBody(std::unique_ptr<IMainBody>& body, const TDoll::CSplitCmd& command, const SplitContext& context)
{
    // The two words carry the bit patterns of floats, the x and z of the facing, so they are
    // reinterpreted and not converted.
    const Platform::Vector2 direction{std::bit_cast<float>(command.pair[0]), std::bit_cast<float>(command.pair[1])};
    auto split = std::make_unique<CSplitHumanBody>(context.dollId, context.effectKind);
    if (!split->Init(body, command.name1, command.name2, direction))
        return false;
    if (context.script == nullptr || context.state == nullptr) {
        SplitPrint(context.script == nullptr ? "split: no split script" : "split: no Lua state");
        // The old body was moved into split by Init and must be taken back before split is
        // destroyed on return. No mesh command has run on it yet, so its meshes are as they were.
        body = split->ReleaseOldBody();
        return false;
    }
    // The order follows the script's arguments, not the command's words: words[3] comes before
    // words[2].
    const Split::SplitArguments arguments{Split::AttackDirectionName(command.words[0]),
                                          Split::AttackTypeName(command.words[1]),
                                          command.words[3],
                                          Split::FinishTypeName(command.words[2]),
                                          command.words[4],
                                          Split::WeaponClassName(static_cast<std::int32_t>(command.last)),
                                          Split::MonsterTypeName(context.monsterType)};
    const auto entries = Split::RunSplitScript(context.state, *context.script, arguments);
    // An empty optional means the script failed and the split is undone. An empty list is a valid
    // result and still replaces the body, with the main piece alone.
    if (!entries.has_value()) {
        body = split->ReleaseOldBody();
        return false;
    }
    for (const Split::SplitEntry& entry : *entries)
        split->AddEntry(entry);
    // From here the doll's main body is the split one, which owns the old body.
    body = std::move(split);
    return true;
}

} // namespace Framework::DollStage::Doll::Human
