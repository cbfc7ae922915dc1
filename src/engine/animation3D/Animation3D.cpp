#include "engine/animation3D/Animation3D.h"

#include "core/archive/ArchiveMemory.h"
#include "engine/animation3D/Animation3DArchive.h"

#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr const char* Owner = "3D animation";
// A property takes at least its name, type, event kind and key count.
constexpr u32 PropertyMinBytes = 16;
constexpr u32 KeyBytes = 12;

using Animation3DArchive::serializeList;
using Animation3DArchive::serializeName;

void serializeKey(ArchiveMemory& archive, Animation3D::Key& key)
{
    archive.serialize(key.m_frame);
    archive.serialize(key.m_interpolate);
    archive.serialize(key.m_value);
}

f32 asFloat(u32 bits)
{
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

u32 asBits(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// value a + trunc(f x (b - a)) of an integer property, in 32-bit two's
// complement. The step is held inside the 32-bit range before it is
// truncated (f < 0 before the first key can make it any size).
u32 interpolateInteger(u32 a, u32 b, f32 f)
{
    const i64 difference = static_cast<i64>(static_cast<i32>(b)) - static_cast<i64>(static_cast<i32>(a));
    f32 step = f * static_cast<f32>(difference);
    if (!(step > -4294967296.0f))
        step = -4294967296.0f;
    else if (step > 4294967296.0f)
        step = 4294967296.0f;
    const i64 result = static_cast<i64>(static_cast<i32>(a)) + static_cast<i64>(step);
    return static_cast<u32>(static_cast<u64>(result));
}

bool lowByteSet(u32 value)
{
    return (value & 0xFFu) != 0;
}
} // namespace

Animation3D::PropertyEventSender Animation3D::s_propertyEventSender = &Animation3D::sendPropertyEventToActor;

void Animation3D::clear()
{
    m_name = StringID();
    m_headerValue = 0;
    m_frequency = 60;
    m_startFrame = 0;
    m_endFrame = 0;
    m_bones.clear();
    m_userProperties.clear();
    m_block.assign(nullptr, 0, Owner);
}

void Animation3D::serialize(ArchiveMemory& archive, bool)
{
    const bool reading = archive.isReading();
    if (reading)
        clear();
    u32 version = reading ? 0 : FormatVersion;
    // Files of other versions are read with this layout all the same.
    archive.serialize(version);
    serializeName(archive, m_name);
    archive.serialize(m_headerValue);
    archive.serialize(m_frequency);
    archive.serialize(m_startFrame);
    archive.serialize(m_endFrame);
    // A clip's times are its frames divided by its frame rate (its end time
    // in a set, the player's time and frame time): at a rate of 0 an end
    // frame of 40 ends at +inf and frame times are NaN, so the clip never
    // finishes; a negative rate runs the frames down from 0, so the clip
    // never loops nor ends. Such a file is refused.
    if (reading && !archive.hasFailed() && m_frequency <= 0)
        archive.setFailed("%s: frequency %d is not a frame rate", Owner, m_frequency);

    serializeList(archive, m_bones, 4, Owner, "bones", [&](StringID& bone) { serializeName(archive, bone); });
    serializeList(archive, m_userProperties, PropertyMinBytes, Owner, "user properties",
                  [&](UserProperty& property)
                  {
                      serializeName(archive, property.m_name);
                      archive.serialize(property.m_type);
                      archive.serialize(property.m_eventKind);
                      serializeList(archive, property.m_keys, KeyBytes, Owner, "keys",
                                    [&](Key& key) { serializeKey(archive, key); });
                  });
    Animation3DArchive::serializeBlock(archive, m_block, Owner);
    if (reading && archive.hasFailed())
        clear();
}

bool Animation3D::readFromBytes(const u8* bytes, u32 size)
{
    return Animation3DArchive::readFromBytes(*this, bytes, size);
}

bool Animation3D::openBinary(const Path& cookedPath, bool skipExistenceCheck, bool)
{
    return Animation3DArchive::openBinary(*this, cookedPath, skipExistenceCheck);
}

i32 Animation3D::getMaxBones() const
{
    const i32 boneCount = static_cast<i32>(m_bones.size());
    const i32 blockCount = static_cast<i32>(getBlockBoneCount());
    return blockCount > boneCount ? blockCount : boneCount;
}

bool Animation3D::getUserPropertyIndexByName(const StringID& name, i32& index) const
{
    for (u32 i = 0; i < m_userProperties.size(); ++i)
    {
        if (m_userProperties[i].m_name == name)
        {
            index = static_cast<i32>(i);
            return true;
        }
    }
    return false;
}

namespace
{
// Samples one property with keys at a frame; Frame is u32 (unsigned frame
// comparisons) or i32 (signed). The key search starts at key 'first'.
template <typename Frame>
void sampleProperty(const Animation3D::UserProperty& property, Animation3D::UserPropertyKey& state, Frame frame,
                    u32 first)
{
    const u32 keyCount = property.m_keys.size();
    const Animation3D::Key* keys = property.m_keys.data();
    u32 j = first;
    while (j + 1 < keyCount && static_cast<Frame>(keys[j + 1].m_frame) <= frame)
        ++j;
    state.m_keyIndex = static_cast<i32>(j);
    const bool hold = keys[j].m_interpolate == 0 || property.m_type == Animation3D::PropertyType_Step;
    if (j + 1 == keyCount)
    {
        // Past the last key an interpolating key keeps the value of the
        // previous sampling.
        if (hold)
            state.m_value = keys[j].m_value;
        return;
    }
    const Animation3D::Key& from = keys[j];
    const Animation3D::Key& to = keys[j + 1];
    if (hold)
    {
        state.m_value = from.m_value;
        return;
    }
    if (from.m_frame == to.m_frame)
        return;
    // Before the first key, f < 0.
    const f32 f = (static_cast<f32>(frame) - static_cast<f32>(static_cast<Frame>(from.m_frame))) /
                  static_cast<f32>(static_cast<Frame>(to.m_frame - from.m_frame));
    if (property.m_type == Animation3D::PropertyType_Real)
    {
        const f32 a = asFloat(from.m_value);
        state.m_value = asBits(a + f * (asFloat(to.m_value) - a));
    }
    else
    {
        state.m_value = interpolateInteger(from.m_value, to.m_value, f);
    }
}
} // namespace

void Animation3D::computeUserProperties(UserPropertyKeyList& out, u32 frame) const
{
    const u32 count = m_userProperties.size();
    if (!out.resize(count, UserPropertyKey()))
        return;
    for (u32 i = 0; i < count; ++i)
    {
        const UserProperty& property = m_userProperties[i];
        if (!property.m_keys.empty())
            sampleProperty<u32>(property, out[i], frame, 0);
    }
}

void Animation3D::sampleUserPropertySigned(u32 index, UserPropertyKey& state, i32 frame) const
{
    if (index >= m_userProperties.size())
        return;
    const UserProperty& property = m_userProperties[index];
    const u32 keyCount = property.m_keys.size();
    if (keyCount == 0)
        return;
    // Resume from the stored key when it exists and is not after the frame.
    const i32 stored = state.m_keyIndex;
    const bool resume = stored >= 0 && static_cast<u32>(stored) < keyCount &&
                        static_cast<i32>(property.m_keys[static_cast<u32>(stored)].m_frame) <= frame;
    sampleProperty<i32>(property, state, frame, resume ? static_cast<u32>(stored) : 0);
}

void Animation3D::generateOneEvent(Actor* actor, const UserProperty* property, const UserPropertyKey* key)
{
    if (property == nullptr)
        return;
    PropertyEvent event;
    switch (property->m_eventKind)
    {
    case 0:
    case 1:
        event.m_kind = PropertyEvent::Kind_Gameplay;
        event.m_gameplayFlag = key != nullptr && lowByteSet(key->m_value);
        break;
    case 2:
        event.m_kind = PropertyEvent::Kind_FX;
        break;
    case 3:
        event.m_kind = PropertyEvent::Kind_Animation;
        break;
    default:
        return;
    }
    event.m_name = property->m_name;
    if (s_propertyEventSender != nullptr)
        s_propertyEventSender(actor, event);
}

void Animation3D::generateEventFromUserProperties(Actor* actor, const UserPropertyKeyList* current,
                                                  const UserPropertyKeyList* previous, bool sendOff) const
{
    const u32 count = m_userProperties.size();
    if (current == nullptr)
    {
        // The clip stopped playing: kind-1 properties that were on report
        // switching off.
        if (!sendOff || previous == nullptr)
            return;
        for (u32 i = 0; i < count && i < previous->size(); ++i)
        {
            const UserProperty& property = m_userProperties[i];
            if (property.m_type == PropertyType_Step && property.m_eventKind == 1 && !property.m_keys.empty() &&
                lowByteSet((*previous)[i].m_value))
                generateOneEvent(actor, &property, nullptr);
        }
        return;
    }
    if (current->size() != count)
        return;
    const bool compare = previous != nullptr && previous->size() == count;
    for (u32 i = 0; i < count; ++i)
    {
        const UserProperty& property = m_userProperties[i];
        // Only step properties raise events; one without keys is never
        // sampled and stays silent.
        if (property.m_type != PropertyType_Step || property.m_keys.empty())
            continue;
        const UserPropertyKey& now = (*current)[i];
        const bool on = lowByteSet(now.m_value);
        if (!compare)
        {
            if (on)
                generateOneEvent(actor, &property, &now);
            continue;
        }
        const bool wasOn = lowByteSet((*previous)[i].m_value);
        if (on && !wasOn)
            generateOneEvent(actor, &property, &now);
        else if (!on && wasOn && sendOff && property.m_eventKind == 1)
            generateOneEvent(actor, &property, &now);
    }
}
} // namespace ZOR
