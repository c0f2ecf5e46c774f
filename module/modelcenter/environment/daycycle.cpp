/*
 * Runs the light, fog, bloom, weather and sky of a map through the day from a list of key frames
 * sorted by start time. Load fills the list from a map light resource and sends the first frame in
 * full; after that each server time message reaches Update, which turns it into a time of day,
 * blends the two frames around it and passes the result to Apply. Apply compares it with
 * m_Applied, the state last sent, and sends what differs to the light object or as stage messages.
 * Because both the comparison and the fog blend rest on m_Applied, it must follow what was really
 * sent.
 */
#include "module/modelcenter/environment/daycycle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/dollstage/message/lightmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/environment/infotext.h"
#include "module/modelcenter/model2/actor/localplayer.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/system/util/util.h"

namespace SystemModel::Environment {

namespace {

namespace StageLight = Framework::DollStage::Message::Environment::Light;

// Values closer than this are the same.
constexpr float kSameValue = 0.001f;
// The fog moves from the applied state to a key frame's over this many ms of real time.
constexpr double kFogBlendMs = 5000.0;
constexpr std::uint32_t kMsPerMinute = 60000;

// Compares the length of the difference, not each axis, so small changes on several axes count
// together.
bool VectorDiffers(const float (&a)[3], const float (&b)[3])
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) > kSameValue;
}

bool FloatDiffers(float a, float b) { return std::fabs(a - b) > kSameValue; }

void Copy(float (&to)[3], const float (&from)[3]) { std::copy(std::begin(from), std::end(from), std::begin(to)); }

// The factor is not clamped: 0 gives a, 1 gives b, and the caller must keep it between them.
void LerpInto(float (&to)[3], const float (&a)[3], const float (&b)[3], float t)
{
    for (int i = 0; i < 3; ++i)
        to[i] = a[i] + (b[i] - a[i]) * t;
}

float LerpValue(float a, float b, float t) { return a + (b - a) * t; }

C3DLight* DayLight() { return EnvironmentLight(); }

void PostToStage(Framework::System::IMessage* message) { PostMessageToKernel(message); }

// Without a kernel the entry is dropped silently.
void SetDayInfo(const std::string& key, const std::string& value)
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->SetSystemInfo(key, value);
}


} // namespace

// Copies the record by value, so the result stays valid after the resource is released. The fourth
// bloom value is not taken from the record and keeps its LightValue default.
LightValue FromRecord(const Framework::ResManager::Resource::Units::MapLight::Record& record)
{
    LightValue value;
    value.time = static_cast<std::uint32_t>(record.nTime);
    value.sunDirection[0] = record.vDirLightDir.x;
    value.sunDirection[1] = record.vDirLightDir.y;
    value.sunDirection[2] = record.vDirLightDir.z;
    value.sunColor[0] = record.vDirLightColor.x;
    value.sunColor[1] = record.vDirLightColor.y;
    value.sunColor[2] = record.vDirLightColor.z;
    value.ambientColor[0] = record.vAmbientColor.x;
    value.ambientColor[1] = record.vAmbientColor.y;
    value.ambientColor[2] = record.vAmbientColor.z;
    value.fogStart = record.fFogValue[0];
    value.fogEnd = record.fFogValue[1];
    value.fogColor[0] = record.vFogColor.x;
    value.fogColor[1] = record.vFogColor.y;
    value.fogColor[2] = record.vFogColor.z;
    value.shadeDistance = record.fLightDistance;
    value.weatherOn = record.bWeather;
    value.weatherEffect = record.wWeatherEffect;
    value.weatherParameter = record.wWeatherParameter;
    value.weatherValue = static_cast<std::uint32_t>(record.nWeatherValue);
    value.bloomOn = record.bBloom;
    value.bloom[0] = record.fBloomValue[0];
    value.bloom[1] = record.fBloomValue[1];
    value.bloom[2] = record.fBloomValue[2];
    value.skyType = record.dwSkyType;
    value.skyFlag = record.bSky;
    value.night = record.bNight;
    return value;
}

// Posts an Unregister for the weather key, so that the stage starts with no effect under it.
Provider::Provider() { WeatherOff(); }

Provider::~Provider() { m_KeyFrames.clear(); }

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    // Time messages are ignored until the cycle is enabled, which Load does on success. The return
    // value is false even for a message that was used.
    if (message != nullptr && message->GetType() == CTimeMsg::kType && m_bEnabled)
        Update(static_cast<const CTimeMsg*>(message)->m_dwServerTime);
    return false;
}

void Provider::Load(const std::string& name)
{
    using Framework::ResManager::IResource;
    using Framework::ResManager::Resource::Units::MapLight;
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    IResource* unit = repository != nullptr ? repository->Load({name, Framework::ResManager::ResourceType::MapLight}) : nullptr;
    if (unit == nullptr)
        return;
    // The type is checked before the cast, since the repository hands back a general resource.
    const auto* light = unit->GetType() == Framework::ResManager::ResourceType::MapLight ? static_cast<const MapLight*>(unit) : nullptr;
    if (light == nullptr || light->GetRecords().empty()) {
        repository->Release(unit);
        return;
    }
    // The old frames are cleared only now that the new unit has proved usable; a failed load
    // leaves the running cycle as it was.
    Clear();
    // A record whose time lies outside the day is refused by AddKeyFrame and skipped.
    for (const MapLight::Record& record : light->GetRecords())
        AddKeyFrame(FromRecord(record));
    SetEnable(true);
    // The list is sorted, so this is the earliest frame of the day, whatever the time is now. The
    // next time message brings the state to the real time.
    if (const LightValue* first = GetFirstKeyFrame())
        ApplyInitial(*first);
    repository->Release(unit);
}

// Gives the index of the frame whose span holds the time, or -1. The binary search needs the
// frames sorted by begin, and finds the last one that starts at or before the time.
std::ptrdiff_t Provider::Holding(std::uint32_t time) const
{
    const auto after = std::upper_bound(m_KeyFrames.begin(), m_KeyFrames.end(), time,
                                        [](std::uint32_t t, const KeyFrame& frame) { return t < frame.begin; });
    if (after == m_KeyFrames.begin())
        return -1;
    const KeyFrame& frame = *(after - 1);
    // The span excludes its end, but a frame always holds its own start, even when the span is
    // empty. A frame from 10 to 10 thus holds 10 and not 11.
    if (frame.begin == time || time < frame.end)
        return (after - 1) - m_KeyFrames.begin();
    return -1;
}

const LightValue* Provider::GetFirstKeyFrame() const
{
    return m_KeyFrames.empty() ? nullptr : &m_KeyFrames.front().value;
}

// Gives null when no frame holds the time and also for the last frame: unlike Update, it does not
// wrap round to the first.
const LightValue* Provider::GetNextKeyFrame(std::uint32_t time) const
{
    const std::ptrdiff_t index = Holding(time);
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= m_KeyFrames.size())
        return nullptr;
    return &m_KeyFrames[static_cast<std::size_t>(index) + 1].value;
}

// Matches only a frame that starts exactly at the time, not one that merely spans it.
const LightValue* Provider::GetKeyFrame(std::uint32_t time) const
{
    const std::ptrdiff_t index = Holding(time);
    if (index < 0 || m_KeyFrames[static_cast<std::size_t>(index)].begin != time)
        return nullptr;
    return &m_KeyFrames[static_cast<std::size_t>(index)].value;
}

void Provider::SetDayLength(std::int32_t minutes)
{
    // The product is formed in 64 bits so that an overlong day is noticed instead of wrapping; the
    // longest accepted is 71582 minutes. Zero must be refused because TimeOfDay divides by the
    // length.
    const std::int64_t length = static_cast<std::int64_t>(minutes) * kMsPerMinute;
    if (length <= 0 || length > std::numeric_limits<std::uint32_t>::max()) {
        if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
            kernel->PrintConsole(Util::Format("Environment: a day of %d minutes is refused; the day stays %u ms",
                                              minutes, m_dwDayLength));
        return;
    }
    m_dwDayLength = static_cast<std::uint32_t>(length);
}

bool Provider::AddKeyFrame(const LightValue& value)
{
    const std::uint32_t time = value.time;
    // Valid times run from 0 up to, but not including, kDayUnits.
    if (time >= kDayUnits)
        return false;
    // The first frame lasts from its start to the end of the day; later ones are split off from
    // it.
    if (m_KeyFrames.empty()) {
        m_KeyFrames.push_back({time, kDayUnits, value});
        return true;
    }
    const std::ptrdiff_t index = Holding(time);
    if (index < 0) {
        // A time that no span holds gets a frame with an empty span, placed so that the list stays
        // sorted. The neighbours' spans are not touched.
        const auto at = std::upper_bound(m_KeyFrames.begin(), m_KeyFrames.end(), time,
                                         [](std::uint32_t t, const KeyFrame& frame) { return t < frame.begin; });
        m_KeyFrames.insert(at, {time, time, value});
        return true;
    }
    KeyFrame& frame = m_KeyFrames[static_cast<std::size_t>(index)];
    // A second frame for the same start replaces the values and keeps the span, so no start occurs
    // twice.
    if (frame.value.time == time) {
        frame.value = value;
        return true;
    }
    // Splits the span: a frame from 10 to 50 and a new time of 30 give 10 to 30 and 30 to 50. The
    // old end is saved first because it is overwritten next, and the insertion may move the
    // vector's storage and leave the frame reference dangling.
    const std::uint32_t end = frame.end;
    frame.end = time;
    m_KeyFrames.insert(m_KeyFrames.begin() + index + 1, {time, end, value});
    return true;
}

// The time may lie anywhere in the frame's span, not just at its start. The neighbours are not
// widened, so Holding gives -1 for the span that was freed.
bool Provider::RemoveKeyFrame(std::uint32_t time)
{
    const std::ptrdiff_t index = Holding(time);
    if (index < 0)
        return false;
    m_KeyFrames.erase(m_KeyFrames.begin() + index);
    return true;
}

// Maps server milliseconds to day units, starting again with each day; dayLength must not be zero.
// With a day of 3,600,000 ms, a server time of 4,500,000 is 900,000 into the day, a quarter of it,
// which stands for 6 o'clock.
std::uint32_t TimeOfDay(std::uint32_t serverTime, std::uint32_t dayLength)
{
    const double day = static_cast<double>(dayLength);
    return static_cast<std::uint32_t>(static_cast<double>(serverTime % dayLength) / day * IEnvironment::kDayUnits);
}

// The way back from TimeOfDay: the earliest millisecond of a day at which the time is reached. A
// time at or past the end of the day gives the day's last millisecond.
std::uint32_t ServerTimeAt(std::uint32_t time, std::uint32_t dayLength)
{
    if (dayLength == 0)
        return time;
    if (time >= IEnvironment::kDayUnits)
        return dayLength - 1;
    // The exact quotient rounded up, then past any rounding of the floating-point way back.
    const std::uint64_t units = IEnvironment::kDayUnits;
    // The product can exceed 32 bits, hence the 64-bit arithmetic. Adding units - 1 rounds up, so
    // a quotient of 10.2 gives 11; rounding down would land just before the wanted time.
    const std::uint64_t exact = (std::uint64_t{time} * dayLength + units - 1) / units;
    auto serverTime = static_cast<std::uint32_t>(std::min<std::uint64_t>(exact, dayLength - 1));
    while (serverTime + 1 < dayLength && TimeOfDay(serverTime, dayLength) < time)
        ++serverTime;
    return serverTime;
}

void Provider::Update(std::uint32_t serverTime)
{
    if (m_KeyFrames.empty())
        return;
    const double day = static_cast<double>(m_dwDayLength);
    const std::uint32_t d = TimeOfDay(serverTime, m_dwDayLength);
    // Stored before anything is applied, because PublishTime and GetHour read it.
    m_dwCurrentTime = d;
    const std::ptrdiff_t index = Holding(d);
    const KeyFrame* q = nullptr;
    const KeyFrame* p = nullptr;
    // Before the day's first frame, the blend runs from the last frame across midnight to the
    // first.
    if (index < 0) {
        q = &m_KeyFrames.back();
        p = &m_KeyFrames.front();
    } else {
        q = &m_KeyFrames[static_cast<std::size_t>(index)];
        // Exactly on a frame's start there is nothing to blend: p stays null and the frame is
        // applied as it is. After the last frame the target wraps to the first.
        if (q->begin != d) {
            const auto next = static_cast<std::size_t>(index) + 1;
            p = next < m_KeyFrames.size() ? &m_KeyFrames[next] : &m_KeyFrames.front();
        }
    }
    if (p == nullptr) {
        Apply(q->value);
        return;
    }
    const LightValue& from = q->value;
    const LightValue& to = p->value;
    m_dwBlendFrom = from.time;
    m_dwBlendTo = to.time;
    const double tq = from.time;
    double tp = to.time;
    double blendTime = d;
    // Times past midnight are moved on by a day so that the order holds. In hours, a blend from 22
    // to 4 seen at 1 becomes 22, 28 and 25, and the factor is 3 / 6 = 0.5.
    if (tp < tq)
        tp += kDayUnits;
    if (blendTime < tq)
        blendTime += kDayUnits;
    // Both times are equal when the list has a single frame, which would divide by zero; a factor
    // of 0 keeps that frame's values.
    const auto b = static_cast<float>(tp == tq ? 0.0 : (blendTime - tq) / (tp - tq));

    // Starting from a copy of the earlier frame means that weather, sky, night and the bloom
    // switch are not blended; they hold until the next frame begins.
    LightValue blended = from;
    blended.time = d;
    LerpInto(blended.sunDirection, from.sunDirection, to.sunDirection, b);
    const float length = std::sqrt(blended.sunDirection[0] * blended.sunDirection[0] +
                                   blended.sunDirection[1] * blended.sunDirection[1] +
                                   blended.sunDirection[2] * blended.sunDirection[2]);
    // A direction of zero length stays as it is: the light then keeps its own.
    if (length > 0.0f) {
        // Blending two unit vectors gives a shorter one, so the direction is brought back to
        // length 1.
        for (float& axis : blended.sunDirection)
            axis /= length;
    }
    LerpInto(blended.sunColor, from.sunColor, to.sunColor, b);
    LerpInto(blended.ambientColor, from.ambientColor, to.ambientColor, b);
    blended.shadeDistance = LerpValue(from.shadeDistance, to.shadeDistance, b);
    for (int i = 0; i < 3; ++i)
        blended.bloom[i] = LerpValue(from.bloom[i], to.bloom[i], b);
    blended.bloom[3] = 0.0f;

    // Converts the 5000 ms into day units, because the blend times are measured in those. With a
    // day of 3,600,000 ms it is 1/720 of the day, two minutes on the game's clock.
    const double fogSpan = kFogBlendMs * kDayUnits / day;
    const auto rate = static_cast<float>(std::min(1.0, (blendTime - tq) / fogSpan));
    // Unlike the colours, the fog does not head for the next frame: it moves from the state last
    // applied to the current frame's values, and has reached them once the rate is 1.
    LerpInto(blended.fogColor, m_Applied.fogColor, from.fogColor, rate);
    blended.fogStart = LerpValue(m_Applied.fogStart, from.fogStart, rate);
    blended.fogEnd = LerpValue(m_Applied.fogEnd, from.fogEnd, rate);
    PublishFogRate(rate);
    Apply(blended);
}

// The hour has a fraction, so half past six gives 6.5. It is as recent as the last Update.
float Provider::GetHour() const
{
    return static_cast<float>(m_dwCurrentTime) * 24.0f / static_cast<float>(kDayUnits);
}

void Provider::Apply(const LightValue& value)
{
    LightValue& applied = m_Applied;
    C3DLight* light = DayLight();
    // The applied copy changes only together with a send, so slow drifts add up instead of being
    // lost: steps of 0.0004 go out on the third, at 0.0012.
    if (VectorDiffers(value.sunDirection, applied.sunDirection)) {
        if (light != nullptr)
            light->SetDirection(value.sunDirection[0], value.sunDirection[1], value.sunDirection[2]);
        Copy(applied.sunDirection, value.sunDirection);
    }
    if (VectorDiffers(value.sunColor, applied.sunColor)) {
        if (light != nullptr)
            light->SetDirectionColor(value.sunColor[0], value.sunColor[1], value.sunColor[2]);
        Copy(applied.sunColor, value.sunColor);
    }
    if (VectorDiffers(value.ambientColor, applied.ambientColor)) {
        if (light != nullptr)
            light->SetAmbientColor(value.ambientColor[0], value.ambientColor[1], value.ambientColor[2]);
        Copy(applied.ambientColor, value.ambientColor);
    }
    if (FloatDiffers(value.shadeDistance, applied.shadeDistance)) {
        if (light != nullptr)
            light->SetShadeDistance(value.shadeDistance);
        applied.shadeDistance = value.shadeDistance;
    }
    // Colour and range share one message, so a change in either sends both.
    if (VectorDiffers(value.fogColor, applied.fogColor) || FloatDiffers(value.fogStart, applied.fogStart) ||
        FloatDiffers(value.fogEnd, applied.fogEnd)) {
        PostFog(value);
        Copy(applied.fogColor, value.fogColor);
        applied.fogStart = value.fogStart;
        applied.fogEnd = value.fogEnd;
    }
    if (FloatDiffers(value.bloom[0], applied.bloom[0]) || FloatDiffers(value.bloom[1], applied.bloom[1]) ||
        FloatDiffers(value.bloom[2], applied.bloom[2]) || value.bloomOn != applied.bloomOn) {
        PostBloom(value);
        applied.bloomOn = value.bloomOn;
        for (int i = 0; i < 3; ++i)
            applied.bloom[i] = value.bloom[i];
    }
    // These are identifiers and settings, not blended values, so they are compared exactly.
    if (value.weatherOn != applied.weatherOn || value.weatherEffect != applied.weatherEffect ||
        value.weatherParameter != applied.weatherParameter || value.weatherValue != applied.weatherValue) {
        if (value.weatherOn == 0)
            WeatherOff();
        else
            WeatherOn(value);
        // Outside the game the weather is sent again on every apply.
        if (Framework::ModelCenter::Model2::IGameUser::ms_pInstance != nullptr) {
            // WeatherOn sends nothing without a game user. Recording the weather then would mark
            // it as sent, and it would not start once a user exists.
            applied.weatherOn = value.weatherOn;
            applied.weatherEffect = value.weatherEffect;
            applied.weatherParameter = value.weatherParameter;
            applied.weatherValue = value.weatherValue;
        }
    }
    if (value.skyFlag != applied.skyFlag || value.skyType != applied.skyType) {
        PostSky(value);
        applied.skyFlag = value.skyFlag;
        applied.skyType = value.skyType;
    }
    // Night is passed on at each apply, without a comparison.
    if (light != nullptr)
        light->SetNight(value.night != 0);
    applied.night = value.night;
    applied.time = value.time;
    PublishTime();
}

// Sends the whole state without comparing, since nothing is known yet of what the stage shows for
// this map.
void Provider::ApplyInitial(const LightValue& value)
{
    m_Applied = LightValue{};
    if (C3DLight* light = DayLight()) {
        light->SetDirection(value.sunDirection[0], value.sunDirection[1], value.sunDirection[2]);
        light->SetDirectionColor(value.sunColor[0], value.sunColor[1], value.sunColor[2]);
        light->SetAmbientColor(value.ambientColor[0], value.ambientColor[1], value.ambientColor[2]);
        light->SetShadeDistance(value.shadeDistance);
    }
    PostFog(value);
    PostBloom(value);
    if (value.weatherOn == 0)
        WeatherOff();
    else
        WeatherOn(value);
    if (C3DLight* light = DayLight())
        light->SetNight(value.night != 0);
    PostSky(value);
    // From here on Apply measures changes against this state, and the fog blend starts from it.
    m_Applied = value;
}

void Provider::WeatherOn(const LightValue& value)
{
    if (Framework::ModelCenter::Model2::IGameUser::ms_pInstance == nullptr)
        return;
    // A zero effect or parameter means no weather, so a running effect is ended instead of a new
    // one being registered.
    if (value.weatherEffect == 0 || value.weatherParameter == 0) {
        WeatherOff();
        return;
    }
    // The effect is bound to the local player's doll, so a character must exist first.
    const ::Model::IConnect* connect = ::Model::IConnect::ms_pInstance;
    if (connect == nullptr || connect->GetCharacter() == nullptr)
        return;
    auto* play = new Framework::DollStage::Message::Effect::RegisterPlay;
    play->m_dwEffectId = kWeatherEffectBase + value.weatherEffect;
    play->m_dwDoll = Framework::ModelCenter::Model2::Actor::LocalPlayerId();
    // The weather uses one fixed key, so WeatherOff can end it without knowing which effect was
    // started.
    play->m_dwId = kWeatherKey;
    play->m_dwScene = value.weatherParameter;
    play->m_dwLifetime = value.weatherValue;
    play->m_dwLoop = 0;
    PostToStage(play);
}

// Posted whether or not a weather effect is running.
void Provider::WeatherOff()
{
    auto* stop = new Framework::DollStage::Message::Effect::Unregister;
    stop->m_dwId = kWeatherKey;
    PostToStage(stop);
}

void Provider::PostFog(const LightValue& value)
{
    PostToStage(new CMapFogMsg(1.0f, value.fogStart, value.fogEnd, value.fogColor[0], value.fogColor[1], value.fogColor[2]));
}

void Provider::PostBloom(const LightValue& value)
{
    // The key frames hold bloom in larger units than the message: 10, 5 and 50 are sent as 1.0,
    // 0.5 and 0.5. The fourth value goes out unscaled.
    PostToStage(new StageLight::Bloom(value.bloomOn, value.bloom[0] * 0.1f, value.bloom[1] * 0.1f,
                                      value.bloom[2] * 0.01f, value.bloom[3]));
}

void Provider::PostSky(const LightValue& value)
{
    // Any flag other than zero is sent as 1.
    PostToStage(new StageLight::SkyType(value.skyFlag != 0 ? 1 : 0, value.skyType));
}

void Provider::PublishTime()
{
    const auto hour = static_cast<std::int32_t>(m_dwCurrentTime / kHourUnits);
    // Multiplying before the integer division keeps the minutes: half an hour's units give 30,
    // where dividing first would give 0.
    const auto minute = static_cast<std::int32_t>(m_dwCurrentTime % kHourUnits * 60 / kHourUnits);
    // Updates can come many times within one shown minute, so the text is built only when the
    // minute changes.
    if (hour * 60 + minute == m_nShownMinute)
        return;
    m_nShownMinute = hour * 60 + minute;
    SetDayInfo("( Curent Time )", Util::Format("%d h: %d m ", hour, minute));
}

void Provider::PublishFogRate(float rate)
{
    // Once the blend is complete the rate stays at 1, and this exact comparison saves formatting
    // the same text again.
    if (rate == m_fShownFogRate)
        return;
    m_fShownFogRate = rate;
    std::string text;
    EnvironmentInfo::AppendFixed(text, rate, 6);
    SetDayInfo("Fog Rate", text);
}

} // namespace SystemModel::Environment
