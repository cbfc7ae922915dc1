#include "engine/animation/AnimTrack.h"

#include "core/archive/ArchiveMemory.h"
#include "core/archive/ByteOrder.h"
#include "core/file/Path.h"
#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/file/FileManager.h"

#include <lzo/lzo1x.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ZOR
{
namespace
{
// The animation manager's id-to-path table: reading a track fills it, writing
// one reads it.
void setPathStringID(const Path& path, StringID id)
{
    if (AnimManager* manager = AnimManager::getptr())
        manager->setPathStringID(path, id);
}

Path getPath(StringID id)
{
    const AnimManager* manager = AnimManager::getptr();
    return manager != nullptr ? Path(manager->getPath(id)) : Path::EmptyPath;
}

constexpr f32 Pi = 3.1415927f;
constexpr f32 TwoPi = 6.2831855f;
constexpr f32 AlphaUnit = 0.003921569f;
constexpr f32 QuantumScale = 1.0f / 32768.0f;

constexpr u32 PASRecordBytes = 12;
constexpr u32 ZALRecordBytes = 8;
// type, name, pos, bone index: the smallest marker record.
constexpr u32 MinMarkerBytes = 20;
// u32 id, then a path of two empty texts, an id and flags.
constexpr u32 MinResourceBytes = 20;
// LZO1X emits at most about 255 bytes per byte of input (a long match is one
// zero byte per 255 bytes of length), so a packed block never stands for more
// than 256 times its size.
constexpr u64 MaxLzoExpansion = 256;

[[gnu::noinline]] f32 wrapAngleOutside(f32 a)
{
    // Far-off values are brought near first: stepping by 2 pi would take
    // forever, or for ever when a step is below the value's precision.
    if (!std::isfinite(a))
        return a;
    if (std::fabs(a) > 1024.0f * Pi)
        a = std::remainder(a, TwoPi);
    while (a < -Pi)
        a += TwoPi;
    while (a > Pi)
        a -= TwoPi;
    return a;
}

// The angle brought into [-pi, pi] by steps of 2 pi.
[[gnu::always_inline]] inline f32 wrapAngle(f32 a)
{
    return std::fabs(a) <= Pi ? a : wrapAngleOutside(a);
}

bool lzoReady()
{
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

using AnimArchive::serializeId;

// Reading or writing: a list as its u32 count, then each record through
// record (which returns false to stop). Reading checks the count against the
// bytes left, records taking at least recordBytes each, and sizes the list.
// False when the count, the list's memory or a record failed.
template <typename List, typename Record>
[[nodiscard]] bool serializeList(ArchiveMemory& archive, List& list, u32 recordBytes, const char* what, Record record)
{
    u32 count = list.size();
    if (!AnimArchive::serializeCount(archive, count, recordBytes, what))
        return false;
    if (archive.isReading() && !list.resize(count))
        return false;
    for (auto& entry : list)
        if (!record(entry))
            return false;
    return true;
}

[[nodiscard]] bool serializePASKey(ArchiveMemory& archive, AnimTrackBonePAS& key)
{
    archive.serialize(key.m_frame);
    archive.serialize(key.m_angle);
    archive.serialize(key.m_posX);
    archive.serialize(key.m_posY);
    archive.serialize(key.m_scaleX);
    archive.serialize(key.m_scaleY);
    return true;
}

// The plain (not packed) position-angle-scale keys.
[[nodiscard]] bool serializePlainPASKeys(ArchiveMemory& archive, AnimTrack::PASKeyList& keys)
{
    return serializeList(archive, keys, PASRecordBytes, "position keys",
                         [&](AnimTrackBonePAS& key) { return serializePASKey(archive, key); });
}

[[nodiscard]] bool serializeTemplateKeys(ArchiveMemory& archive, AnimTrack& track)
{
    return serializeList(archive, track.m_templateKeys, 8, "template keys",
                         [&](AnimTrackBML& entry)
                         {
                             archive.serialize(entry.m_frame);
                             return serializeList(archive, entry.m_templates, 8, "templates",
                                                  [&](TemplateRef& ref)
                                                  {
                                                      serializeId(archive, ref.m_bankId);
                                                      serializeId(archive, ref.m_templateId);
                                                      return true;
                                                  });
                         });
}

// From the depth-alpha keys to the bone lists.
[[nodiscard]] bool serializeKeyTables(ArchiveMemory& archive, AnimTrack& track)
{
    const bool zal = serializeList(archive, track.m_zalKeys, ZALRecordBytes, "depth-alpha keys",
                                   [&](AnimTrackBoneZAL& key)
                                   {
                                       archive.serialize(key.m_frame);
                                       archive.serialize(key.m_z);
                                       archive.serialize(key.m_alpha);
                                       return true;
                                   });
    if (!zal)
        return false;

    archive.serialize(track.m_angleRange);
    archive.serialize(track.m_positionRange);
    archive.serialize(track.m_scaleRange);

    const bool polylines = serializeList(archive, track.m_polylineKeys, 8, "polyline keys",
                                         [&](AnimTrackPolyline& entry)
                                         {
                                             archive.serialize(entry.m_frame);
                                             return serializeList(archive, entry.m_polylines, 4, "polyline names",
                                                                  [&](StringID& name)
                                                                  {
                                                                      serializeId(archive, name);
                                                                      return true;
                                                                  });
                                         });
    if (!polylines)
        return false;

    return serializeList(archive, track.m_bonesLists, 8, "bone lists",
                         [&](AnimTrackBonesList& bone)
                         {
                             archive.serialize(bone.m_firstPAS);
                             archive.serialize(bone.m_pasCount);
                             archive.serialize(bone.m_firstZAL);
                             archive.serialize(bone.m_zalCount);
                             return true;
                         });
}

// A marker as its type number, then its own fields. Reading creates the
// marker of that type; writing fails on a marker without a type a reader
// would accept.
[[nodiscard]] bool serializeMarker(ArchiveMemory& archive, AnimMarkerEvent*& event, f32 frame)
{
    if (!archive.isReading())
    {
        // A plain marker has no type number a reader would accept.
        u32 type = event ? static_cast<u32>(event->getAnimEvtType()) : 0;
        if (!AnimMarkerEvent::isValidType(type))
        {
            archive.setFailed("anim track: a marker of frame %g has no kind to write", frame);
            return false;
        }
        archive.serialize(type);
        event->serialize(archive);
        return true;
    }
    u32 type = 0;
    archive.serialize(type);
    if (archive.hasFailed())
        return false;
    if (!AnimMarkerEvent::isValidType(type))
    {
        archive.setFailed("anim track: marker type %u outside 1..5", type);
        return false;
    }
    event = AnimMarkerEvent::createEvent(type);
    if (!event)
    {
        archive.setFailed("anim track: marker could not be allocated");
        return false;
    }
    event->serialize(archive);
    return true;
}

[[nodiscard]] bool serializeFrameEvents(ArchiveMemory& archive, AnimTrack& track)
{
    return serializeList(archive, track.m_frameEvents, 8, "frame events",
                         [&](AnimTrackFrameEvents& entry)
                         {
                             archive.serialize(entry.m_frame);
                             return serializeList(archive, entry.m_events, MinMarkerBytes, "markers",
                                                  [&](AnimMarkerEvent*& event)
                                                  { return serializeMarker(archive, event, entry.m_frame); });
                         });
}

// The sound events, the root positions and the two rectangles.
[[nodiscard]] bool serializeSoundsAndBoxes(ArchiveMemory& archive, AnimTrack& track)
{
    const bool sounds = serializeList(archive, track.m_soundEvents, 12, "sound events",
                                      [&](AnimTrackFrameSoundEvents& sound)
                                      {
                                          serializeId(archive, sound.m_soundName);
                                          archive.serialize(sound.m_soundValue0);
                                          archive.serialize(sound.m_soundValue1);
                                          return true;
                                      });
    if (!sounds)
        return false;
    auto serializeVec2 = [&](Vec2d& v)
    {
        archive.serialize(v.x);
        archive.serialize(v.y);
        return true;
    };
    if (!serializeList(archive, track.m_rootPositions, 8, "root positions", serializeVec2))
        return false;
    for (Vec2d* corner : {&track.m_boxMin, &track.m_boxMax, &track.m_scissorMin, &track.m_scissorMax})
        serializeVec2(*corner);
    return true;
}

void storePASKey(u8* out, const AnimTrackBonePAS& key)
{
    ByteOrder::storeBE(out, key.m_frame);
    ByteOrder::storeBE(out + 2, key.m_angle);
    ByteOrder::storeBE(out + 4, key.m_posX);
    ByteOrder::storeBE(out + 6, key.m_posY);
    ByteOrder::storeBE(out + 8, key.m_scaleX);
    ByteOrder::storeBE(out + 10, key.m_scaleY);
}

AnimTrackBonePAS loadPASKey(const u8* in)
{
    AnimTrackBonePAS key;
    key.m_frame = ByteOrder::loadBE<u16>(in);
    key.m_angle = ByteOrder::loadBE<i16>(in + 2);
    key.m_posX = ByteOrder::loadBE<i16>(in + 4);
    key.m_posY = ByteOrder::loadBE<i16>(in + 6);
    key.m_scaleX = ByteOrder::loadBE<i16>(in + 8);
    key.m_scaleY = ByteOrder::loadBE<i16>(in + 10);
    return key;
}

// Bisection over the keys first .. last (inclusive) for the truncated time,
// narrowed first by the hint h. Position-angle-scale keys keep h + 1 as the
// upper end unless its frame is below the time; depth-alpha keys only when
// its frame is above it.
template <bool PositionKeys, typename Key>
void searchKeys(const Key* keys, i64 first, i64 last, i64 h, f32 time, i64& lo, i64& hi, bool inOrder = false)
{
    lo = first;
    hi = last;
    if (h >= first && h + 1 < last)
    {
        if (!(static_cast<f32>(keys[h].m_frame) > time))
            lo = h;
        const f32 next = static_cast<f32>(keys[h + 1].m_frame);
        if (PositionKeys ? !(next < time) : next > time)
            hi = h + 1;
    }
    // Frames are whole numbers from 0 to 65535: frame < time holds exactly
    // when frame < below, which saves a conversion on each step.
    static_assert(std::is_same_v<decltype(Key::m_frame), u16>);
    i64 below = 0;
    if (time > 65535.0f)
        below = 65536;
    else if (time > 0.0f)
        below = static_cast<i64>(std::ceil(time));
    auto isBefore = [&](i64 k) { return static_cast<i64>(keys[k].m_frame) < below; };
    // With keys in frame order the halving ends on the last key before the
    // time within lo .. hi, or on lo: when it is one of the next keys, the
    // steps below reach it.
    if (inOrder)
    {
        for (u32 step = 0; step < 2 && hi - lo >= 2; ++step)
        {
            if (!isBefore(lo + 1))
            {
                hi = lo + 1;
                return;
            }
            ++lo;
        }
    }
    // Two halvings at a time while both are certain to happen, the three
    // frames they may read loaded together.
    while (hi - lo >= 4)
    {
        const i64 mid = (lo + hi) / 2;
        const i64 upper = (mid + hi) / 2;
        const i64 lower = (lo + mid) / 2;
        const bool atMid = isBefore(mid);
        const bool atUpper = isBefore(upper);
        const bool atLower = isBefore(lower);
        const i64 newLo = atMid ? (atUpper ? upper : mid) : (atLower ? lower : lo);
        const i64 newHi = atMid ? (atUpper ? hi : upper) : (atLower ? mid : lower);
        lo = newLo;
        hi = newHi;
    }
    while (hi - lo >= 2)
    {
        const i64 mid = (lo + hi) / 2;
        if (isBefore(mid))
            lo = mid;
        else
            hi = mid;
    }
}

void copySlot(AnimTrackBone& values, const AnimTrackBonePASCut& slot)
{
    values.m_posX = slot.m_posX;
    values.m_posY = slot.m_posY;
    values.m_angle = slot.m_angle;
    values.m_scaleX = slot.m_scaleX;
    values.m_scaleY = slot.m_scaleY;
}

// The values u of the way from slot p to slot q.
[[gnu::always_inline]] inline void interpolateSlots(AnimTrackBone& values, const AnimTrackBonePASCut& p,
                                                    const AnimTrackBonePASCut& q, f32 u)
{
    values.m_posX = (1.0f - u) * p.m_posX + u * q.m_posX;
    values.m_posY = (1.0f - u) * p.m_posY + u * q.m_posY;
    values.m_scaleX = (1.0f - u) * p.m_scaleX + u * q.m_scaleX;
    values.m_scaleY = (1.0f - u) * p.m_scaleY + u * q.m_scaleY;
    values.m_angle = p.m_angle + u * wrapAngle(q.m_angle - p.m_angle);
}

// The entry in force at t over a list sorted by frame.
template <typename Entry, typename List>
const Entry* findFrameEntry(const List& entries, f32 t)
{
    const u32 n = entries.size();
    if (n == 0)
        return nullptr;
    const f32 frame = std::floor(t + 0.5f);
    u32 lo = 0;
    u32 hi = n - 1;
    if (hi >= 2)
    {
        while (hi - lo > 1)
        {
            const u32 mid = (lo + hi) / 2;
            if (entries[mid].m_frame > frame)
                hi = mid;
            else
                lo = mid;
        }
    }
    if (entries[hi].m_frame <= frame)
        return &entries[hi];
    if (entries[lo].m_frame <= frame)
        return &entries[lo];
    return nullptr;
}
} // namespace

AnimTrack::AnimTrack() : m_boxMin(FLT_MAX, FLT_MAX), m_boxMax(-FLT_MAX, -FLT_MAX) {}

AnimTrack::~AnimTrack()
{
    clear();
}

void AnimTrack::clear()
{
    for (AnimTrackFrameEvents& entry : m_frameEvents)
        for (AnimMarkerEvent* event : entry.m_events)
            delete event;
    m_frameEvents.clear();
    m_templateKeys.clear();
    m_pasKeys.clear();
    m_pasKeysInOrder = false;
    m_zalKeys.clear();
    m_polylineKeys.clear();
    m_bonesLists.clear();
    m_soundEvents.clear();
    m_rootPositions.clear();
    m_resourceIds.clear();
}

bool AnimTrack::needRecook()
{
    FileManager* files = FileManager::getptr();
    if (!files)
        return false;
    return files->getLastTimeWriteAccess(getPath(m_trackId)) != m_sourceTime;
}

void AnimTrack::serialize(ArchiveMemory& archive, bool compressed)
{
    if (!archive.isReading())
    {
        write(archive, compressed);
        return;
    }
    clear();
    if (!read(archive, compressed))
    {
        if (!archive.hasFailed())
            archive.setFailed("anim track: rejected");
        clear();
    }
}

bool AnimTrack::read(ArchiveMemory& archive, bool compressed)
{
    u32 version = 0;
    archive.serialize(version);
    archive.serialize(m_lastFrame);
    if (!serializeTemplateKeys(archive, *this) || !readPASKeys(archive, compressed) ||
        !serializeKeyTables(archive, *this))
        return false;
    if (archive.hasFailed() || !checkKeyRanges(archive))
        return false;
    notePASKeyOrder();
    if (!serializeFrameEvents(archive, *this) || !serializeSoundsAndBoxes(archive, *this))
        return false;

    // The paths are registered only once the whole archive has been read, in
    // archive order, so a rejected archive leaves the table as it was.
    serializeId(archive, m_trackId);
    Path trackPath;
    if (!trackPath.serialize(archive))
        return false;

    u32 count = 0;
    if (!AnimArchive::serializeCount(archive, count, MinResourceBytes, "resource ids") || !m_resourceIds.reserve(count))
        return false;
    vector<Path, MemoryId::mId_Animation> resourcePaths;
    if (!resourcePaths.resize(count))
        return false;
    for (Path& path : resourcePaths)
    {
        StringID id;
        serializeId(archive, id);
        if (!path.serialize(archive))
            return false;
        m_resourceIds.push_back(id);
    }

    archive.serialize(m_sourceTime);
    archive.serialize(m_flags);
    if (archive.hasFailed())
        return false;

    setPathStringID(trackPath, m_trackId);
    for (u32 i = 0; i < resourcePaths.size(); ++i)
        setPathStringID(resourcePaths[i], m_resourceIds[i]);
    return true;
}

void AnimTrack::notePASKeyOrder()
{
    const u32 keyCount = m_pasKeys.size();
    m_pasKeysInOrder = true;
    for (const AnimTrackBonesList& bone : m_bonesLists)
    {
        const u32 first = bone.m_firstPAS;
        const u32 end = std::min<u32>(first + bone.m_pasCount, keyCount);
        for (u32 k = first + 1; k < end; ++k)
        {
            if (m_pasKeys[k].m_frame < m_pasKeys[k - 1].m_frame)
            {
                m_pasKeysInOrder = false;
                return;
            }
        }
    }
}

bool AnimTrack::checkKeyRanges(ArchiveMemory& archive) const
{
    // An empty range points nowhere, whatever its first index.
    for (u32 i = 0; i < m_bonesLists.size(); ++i)
    {
        const AnimTrackBonesList& bone = m_bonesLists[i];
        if ((bone.m_pasCount != 0 && static_cast<u32>(bone.m_firstPAS) + bone.m_pasCount > m_pasKeys.size()) ||
            (bone.m_zalCount != 0 && static_cast<u32>(bone.m_firstZAL) + bone.m_zalCount > m_zalKeys.size()))
        {
            archive.setFailed("anim track: keys of bone %u outside the key lists (%u position, %u depth keys)", i,
                              m_pasKeys.size(), m_zalKeys.size());
            return false;
        }
    }
    return true;
}

bool AnimTrack::readPASKeys(ArchiveMemory& archive, bool compressed)
{
    u32 packedSize = 0;
    u32 rawSize = 0;
    if (compressed)
    {
        archive.serialize(rawSize);
        archive.serialize(packedSize);
        if (archive.hasFailed())
            return false;
    }
    if (packedSize == 0)
        return serializePlainPASKeys(archive, m_pasKeys) && !archive.hasFailed();

    if (rawSize == 0 || rawSize % PASRecordBytes != 0)
    {
        archive.setFailed("anim track: packed key size %u is not a whole number of keys", rawSize);
        return false;
    }
    if (packedSize > static_cast<u32>(archive.getBytesLeft()))
    {
        archive.setFailed("anim track: packed keys of %u bytes exceed the %d bytes left", packedSize,
                          archive.getBytesLeft());
        return false;
    }
    if (static_cast<u64>(rawSize) > static_cast<u64>(packedSize) * MaxLzoExpansion)
    {
        archive.setFailed("anim track: %u packed bytes cannot unpack to %u bytes", packedSize, rawSize);
        return false;
    }
    if (!lzoReady())
    {
        archive.setFailed("anim track: the LZO library did not initialise");
        return false;
    }

    // The keys unpack straight into their array (a key is its 12 stored bytes)
    // and are then put into this machine's byte order in place.
    static_assert(sizeof(AnimTrackBonePAS) == PASRecordBytes, "a key is unpacked over its record");
    const u32 count = rawSize / PASRecordBytes;
    if (!m_pasKeys.resize(count))
    {
        archive.setFailed("anim track: no memory for %u keys", count);
        return false;
    }
    u8* raw = reinterpret_cast<u8*>(m_pasKeys.data());
    const u8* packed = archive.getData() + archive.getPosition();
    lzo_uint unpackedSize = rawSize;
    const int result = lzo1x_decompress_safe(packed, packedSize, raw, &unpackedSize, nullptr);
    if (result != LZO_E_OK || unpackedSize != rawSize)
    {
        archive.setFailed("anim track: packed keys do not unpack to %u bytes (LZO result %d, %lu bytes)", rawSize,
                          result, static_cast<unsigned long>(unpackedSize));
        return false;
    }
    archive.setPosition(archive.getPosition() + static_cast<i32>(packedSize));
    for (u32 i = 0; i < count; ++i)
        m_pasKeys[i] = loadPASKey(raw + static_cast<u64>(i) * PASRecordBytes);
    return true;
}

void AnimTrack::writePASKeys(ArchiveMemory& archive, bool compressed)
{
    const u32 count = m_pasKeys.size();
    if (static_cast<u64>(count) * PASRecordBytes > 0x7FFFFFFFu)
    {
        archive.setFailed("anim track: %u position keys do not fit in an archive", count);
        return;
    }
    if (compressed)
    {
        const u32 rawSize = count * PASRecordBytes;
        u32 packedSize = 0;
        vector<u8, MemoryId::mId_Animation> packed;
        if (rawSize != 0 && lzoReady())
        {
            vector<u8, MemoryId::mId_Animation> raw;
            vector<u8, MemoryId::mId_Animation> work;
            if (raw.resize(rawSize) && work.resize(LZO1X_1_MEM_COMPRESS) && packed.resize(rawSize + rawSize / 16 + 67))
            {
                for (u32 i = 0; i < count; ++i)
                    storePASKey(raw.data() + static_cast<u64>(i) * PASRecordBytes, m_pasKeys[i]);
                lzo_uint outSize = packed.size();
                const int result = lzo1x_1_compress(raw.data(), rawSize, packed.data(), &outSize, work.data());
                if (result == LZO_E_OK && outSize < rawSize)
                    packedSize = static_cast<u32>(outSize);
            }
        }
        u32 size = rawSize;
        archive.serialize(size);
        archive.serialize(packedSize);
        if (packedSize != 0)
        {
            archive.serializeBlock8(packed.data(), static_cast<i32>(packedSize));
            return;
        }
    }
    // A failure marks the archive, which the track's writer checks.
    static_cast<void>(serializePlainPASKeys(archive, m_pasKeys));
}

void AnimTrack::write(ArchiveMemory& archive, bool compressed)
{
    u32 version = FormatVersion;
    archive.serialize(version);
    archive.serialize(m_lastFrame);
    if (!serializeTemplateKeys(archive, *this))
        return;
    writePASKeys(archive, compressed);
    if (!serializeKeyTables(archive, *this) || !serializeFrameEvents(archive, *this) ||
        !serializeSoundsAndBoxes(archive, *this))
        return;

    serializeId(archive, m_trackId);
    if (!getPath(m_trackId).serialize(archive))
        return;

    u32 count = m_resourceIds.size();
    archive.serialize(count);
    for (StringID& id : m_resourceIds)
    {
        serializeId(archive, id);
        if (!getPath(id).serialize(archive))
            return;
    }

    archive.serialize(m_sourceTime);
    archive.serialize(m_flags);
}

namespace
{
// Four lanes of floats: each lane is computed as the scalar code computes it.
using Float4 = f32 __attribute__((vector_size(16)));
using Int4 = i32 __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Float4 load4(const f32* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store4(f32* p, Float4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// Which cached slots hold t, in the order every cached sampling tests them.
enum class CachedKeys : i32
{
    Search,   // t is not within the cached keys
    Copy0,    // the first slot's values
    Copy1,    // the second slot's values
    Between0, // the first and second slots, by u
    Between1, // the second and third slots, by u
};

// The cached slots' choice for t from their frames f0, f1, f2: u for the
// Between kinds; searchSlot is the slot whose key index starts a search.
[[gnu::always_inline]] inline CachedKeys pickCachedKeys(f32 f0, f32 f1, f32 f2, f32 t, f32& u, u32& searchSlot)
{
    const f32 frames[3] = {f0, f1, f2};
    searchSlot = 1;
    for (u32 i = 0; i < 2; ++i)
    {
        const f32 c = frames[i];
        if (c < 0.0f)
        {
            searchSlot = i;
            return CachedKeys::Search;
        }
        const f32 e = frames[i + 1];
        if (e >= 0.0f && c <= t && t <= e)
        {
            if (t == c)
                return i == 0 ? CachedKeys::Copy0 : CachedKeys::Copy1;
            u = (t - c) / (e - c);
            return i == 0 ? CachedKeys::Between0 : CachedKeys::Between1;
        }
        if (e < 0.0f && c <= t)
            return i == 0 ? CachedKeys::Copy0 : CachedKeys::Copy1;
    }
    return CachedKeys::Search;
}

// The bone's values at t from its cached slots when t lies within them: true
// then. Otherwise hint is where the key search starts.
[[gnu::always_inline]] inline bool sampleCachedPAS(AnimTrackBone& values, const AnimTrackBonePASCut* slots, f32 t,
                                                   i64& hint)
{
    f32 u = 0.0f;
    u32 searchSlot = 1;
    const CachedKeys kind = pickCachedKeys(slots[0].m_frame, slots[1].m_frame, slots[2].m_frame, t, u, searchSlot);
    hint = slots[searchSlot].m_keyIndex;
    switch (kind)
    {
    case CachedKeys::Copy0:
    case CachedKeys::Copy1:
        copySlot(values, slots[kind == CachedKeys::Copy0 ? 0 : 1]);
        return true;
    case CachedKeys::Between0:
    case CachedKeys::Between1:
    {
        const u32 i = kind == CachedKeys::Between0 ? 0 : 1;
        interpolateSlots(values, slots[i], slots[i + 1], u);
        return true;
    }
    default:
        return false;
    }
}

// Searches the bone's keys for t and decodes up to three of them, from the
// search's low end, into the slots (the others emptied); how many.
[[gnu::noinline]] u32 decodePAS(const AnimTrack& track, AnimTrackBonePASCut* slots, const AnimTrackBonesList& ranges,
                                f32 t, i64 hint)
{
    // Key frames are compared with the time truncated toward zero.
    const f32 time = std::trunc(t);
    const i64 first = ranges.m_firstPAS;
    const i64 last = first + ranges.m_pasCount - 1;
    i64 lo = 0;
    i64 hi = 0;
    searchKeys<true>(track.m_pasKeys.data(), first, last, hint, time, lo, hi, track.m_pasKeysInOrder);
#if defined(__SSE2__)
    static_assert(offsetof(AnimTrackBonePAS, m_scaleX) == offsetof(AnimTrackBonePAS, m_angle) + 6);
    const __m128 quanta =
        _mm_setr_ps(track.m_angleRange, track.m_positionRange, track.m_positionRange, track.m_scaleRange);
    const __m128 quantum = _mm_set1_ps(QuantumScale);
#endif
    u32 decoded = 0;
    for (i64 k = lo; k <= last && decoded < 3; ++k, ++decoded)
    {
        const AnimTrackBonePAS& key = track.m_pasKeys[static_cast<u32>(k)];
        AnimTrackBonePASCut& slot = slots[decoded];
        slot.m_frame = static_cast<f32>(key.m_frame);
#if defined(__SSE2__)
        // angle, posX, posY and scaleX side by side, each range * value *
        // quantum; the position and scale are stored as one block, the way
        // they are read back.
        const __m128i quantized = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&key.m_angle));
        const __m128 wide = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(quantized, quantized), 16));
        const __m128 values = _mm_mul_ps(_mm_mul_ps(quanta, wide), quantum);
        const f32 scaleY = track.m_scaleRange * key.m_scaleY * QuantumScale;
        const __m128 rotated = _mm_move_ss(values, _mm_set_ss(scaleY));
        slot.m_angle = _mm_cvtss_f32(values);
        _mm_storeu_ps(&slot.m_posX, _mm_shuffle_ps(rotated, rotated, _MM_SHUFFLE(0, 3, 2, 1)));
#else
        slot.m_angle = track.m_angleRange * key.m_angle * QuantumScale;
        slot.m_posX = track.m_positionRange * key.m_posX * QuantumScale;
        slot.m_posY = track.m_positionRange * key.m_posY * QuantumScale;
        slot.m_scaleX = track.m_scaleRange * key.m_scaleX * QuantumScale;
        slot.m_scaleY = track.m_scaleRange * key.m_scaleY * QuantumScale;
#endif
        slot.m_keyIndex = static_cast<i32>(k);
    }
    for (u32 i = decoded; i < 3; ++i)
        slots[i].setEmpty();
    return decoded;
}

struct DepthAlpha
{
    f32 z;
    f32 alpha;
};

// The depth and alpha at t, searched from the first slot's key index.
[[gnu::noinline]] DepthAlpha sampleZAL(const AnimTrack& track, AnimTrackBonePASCut* slots,
                                       const AnimTrackBonesList& ranges, f32 t)
{
    const f32 time = std::trunc(t);
    const i64 first = ranges.m_firstZAL;
    const i64 last = first + ranges.m_zalCount - 1;
    i64 lo = 0;
    i64 hi = 0;
    searchKeys<false>(track.m_zalKeys.data(), first, last, slots[0].m_keyIndex, time, lo, hi);
    slots[0].m_keyIndex = static_cast<i32>(lo);
    const AnimTrackBoneZAL& low = track.m_zalKeys[static_cast<u32>(lo)];
    const AnimTrackBoneZAL& high = track.m_zalKeys[static_cast<u32>(hi)];
    const f32 lowFrame = static_cast<f32>(low.m_frame);
    const f32 highFrame = static_cast<f32>(high.m_frame);
    if (lowFrame >= t)
        return {low.m_z, low.m_alpha * AlphaUnit};
    if (highFrame <= t)
        return {high.m_z, high.m_alpha * AlphaUnit};
    const f32 u = (t - lowFrame) / (highFrame - lowFrame);
    return {(1.0f - u) * low.m_z + u * high.m_z,
            (1.0f - u) * (low.m_alpha * AlphaUnit) + u * (high.m_alpha * AlphaUnit)};
}

// One bone's values at t (values filled neutral by the caller); false when
// the bone has no keys.
[[gnu::always_inline]] inline bool fillBone(const AnimTrack& track, AnimTrackBone& values, AnimTrackBonePASCut* slots,
                                            const AnimTrackBonesList& ranges, f32 t)
{
    // Ranges of this track's own bone lists were checked at load; others may
    // not fit, and then count as no keys.
    const bool hasPAS =
        ranges.m_pasCount != 0 && static_cast<u32>(ranges.m_firstPAS) + ranges.m_pasCount <= track.m_pasKeys.size();
    const bool hasZAL =
        ranges.m_zalCount != 0 && static_cast<u32>(ranges.m_firstZAL) + ranges.m_zalCount <= track.m_zalKeys.size();
    if (!hasPAS && !hasZAL)
        return false;
    if (hasPAS)
    {
        i64 hint = 0;
        if (!sampleCachedPAS(values, slots, t, hint))
        {
            const u32 decoded = decodePAS(track, slots, ranges, t, hint);
            const AnimTrackBonePASCut& next = decoded >= 2 ? slots[1] : slots[0];
            if (t <= slots[0].m_frame)
                copySlot(values, slots[0]);
            else if (t >= next.m_frame)
                copySlot(values, next);
            else
                interpolateSlots(values, slots[0], next, (t - slots[0].m_frame) / (next.m_frame - slots[0].m_frame));
            values.m_angle = wrapAngle(values.m_angle);
        }
    }
    if (hasZAL)
    {
        const DepthAlpha depthAlpha = sampleZAL(track, slots, ranges, t);
        values.m_z = depthAlpha.z;
        values.m_alpha = depthAlpha.alpha;
    }
    return true;
}
} // namespace

bool AnimTrack::fillTrackAtIndex(AnimTrackBone& values, AnimTrackBonePASCut* slots, const AnimTrackBonesList& ranges,
                                 f32 t) const
{
    return fillBone(*this, values, slots, ranges, t);
}

namespace
{
// Adds one bone's values, with weight w, into its state.
template <bool UnitWeight, bool ApplyDepth>
[[gnu::always_inline]] inline void addBoneValues(AnimBoneDyn& state, const AnimTrackBone& values, f32 w)
{
    if constexpr (UnitWeight)
    {
        state.m_posLocal.x += values.m_posX;
        state.m_posLocal.y += values.m_posY;
        state.m_angleLocal += values.m_angle;
        state.m_alpha += values.m_alpha;
        state.m_scale.x *= values.m_scaleX;
        state.m_scale.y *= values.m_scaleY;
    }
    else
    {
        state.m_posLocal.x += values.m_posX * w;
        state.m_posLocal.y += values.m_posY * w;
        state.m_angleLocal += values.m_angle * w;
        state.m_alpha += values.m_alpha * w;
        // pow(1, w) is 1 for every w.
        const f32 scaleX = std::fabs(values.m_scaleX);
        const f32 scaleY = std::fabs(values.m_scaleY);
        state.m_scale.x *= scaleX == 1.0f ? 1.0f : std::pow(scaleX, w);
        state.m_scale.y *= scaleY == 1.0f ? 1.0f : std::pow(scaleY, w);
    }
    if constexpr (ApplyDepth)
    {
        state.m_zLayer += values.m_z;
        if (state.m_scale.x * values.m_scaleX < 0.0f)
            state.m_scale.x = -state.m_scale.x;
        if (state.m_scale.y * values.m_scaleY < 0.0f)
            state.m_scale.y = -state.m_scale.y;
    }
    state.m_angleLocal = wrapAngle(state.m_angleLocal);
}

// ComputeAnimFrame with the weight's and the depth's choices made once.
// boneLimit counts the bones that have a state, a bone list and three slots.
template <bool UnitWeight, bool ApplyDepth>
void addTrackBones(const AnimTrack& track, const AnimSkeleton& skeleton, AnimBoneDyn* states,
                   AnimTrackBonePASCut* caches, u64 boneLimit, f32 t, f32 w, std::span<const u8> mask, bool minimal)
{
    const AnimTrackBonesList* lists = track.m_bonesLists.data();
    auto addBone = [&](u64 i) __attribute__((always_inline))
    {
        AnimTrackBone values;
        if (fillBone(track, values, caches + 3 * i, lists[i], t))
            addBoneValues<UnitWeight, ApplyDepth>(states[i], values, w);
    };
    if (minimal)
    {
        for (const AnimBone* bone : skeleton.m_minimalBones)
        {
            if (!bone || bone->m_index < 0)
                continue;
            const u64 i = static_cast<u64>(bone->m_index);
            if (i < boneLimit && !(i < mask.size() && mask[i] == 0))
                addBone(i);
        }
        return;
    }
    // The masked bones first, then the rest without looking at the mask.
    const u64 masked = std::min<u64>(mask.size(), boneLimit);
    for (u64 i = 0; i < masked; ++i)
        if (mask[i] != 0)
            addBone(i);
    for (u64 i = masked; i < boneLimit; ++i)
        addBone(i);
}
} // namespace

void AnimTrack::ComputeAnimFrame(const AnimSkeleton& skeleton, std::span<AnimBoneDyn> states,
                                 std::span<AnimTrackBonePASCut> caches, f32 t, f32 w, bool applyDepth,
                                 std::span<const u8> mask, bool minimal) const
{
    // A bone needs its state, its track bone list and its three cache slots.
    const u64 boneLimit = std::min<u64>(std::min<u64>(states.size(), m_bonesLists.size()), caches.size() / 3);
    AnimBoneDyn* const s = states.data();
    AnimTrackBonePASCut* const c = caches.data();
    if (w == 1.0f)
    {
        if (applyDepth)
            addTrackBones<true, true>(*this, skeleton, s, c, boneLimit, t, w, mask, minimal);
        else
            addTrackBones<true, false>(*this, skeleton, s, c, boneLimit, t, w, mask, minimal);
    }
    else
    {
        if (applyDepth)
            addTrackBones<false, true>(*this, skeleton, s, c, boneLimit, t, w, mask, minimal);
        else
            addTrackBones<false, false>(*this, skeleton, s, c, boneLimit, t, w, mask, minimal);
    }
}

namespace
{
// A slot's position and scale, in its field order: posX, posY, scaleX, scaleY.
[[gnu::always_inline]] inline Float4 slotValues(const AnimTrackBonePASCut& slot)
{
    static_assert(offsetof(AnimTrackBonePASCut, m_posY) == offsetof(AnimTrackBonePASCut, m_posX) + 4 &&
                  offsetof(AnimTrackBonePASCut, m_scaleX) == offsetof(AnimTrackBonePASCut, m_posX) + 8 &&
                  offsetof(AnimTrackBonePASCut, m_scaleY) == offsetof(AnimTrackBonePASCut, m_posX) + 12);
    return load4(&slot.m_posX);
}

// What the cached slots give for given frames at a given time: the same
// frames at the same time make the same choice and the same factor, so
// bones whose cached keys lie at the frames of the bone before reuse it.
struct CachedPick
{
    f32 frames[3] = {-2.0f, -2.0f, -2.0f};
    CachedKeys kind = CachedKeys::Search;
    f32 u = 0.0f;
    u32 searchSlot = 1;

    [[gnu::always_inline]] inline bool sameFrames(f32 f0, f32 f1, f32 f2) const
    {
        return f0 == frames[0] && f1 == frames[1] && f2 == frames[2];
    }

    [[gnu::always_inline]] inline void pick(f32 f0, f32 f1, f32 f2, f32 t)
    {
        frames[0] = f0;
        frames[1] = f1;
        frames[2] = f2;
        kind = pickCachedKeys(f0, f1, f2, t, u, searchSlot);
    }

    [[gnu::noinline]] void choose(f32 f0, f32 f1, f32 f2, f32 t) { pick(f0, f1, f2, t); }

    // The position and scale in one vector (posX, posY, scaleX, scaleY),
    // the angle apart; false for Search.
    [[gnu::always_inline]] inline bool sample(const AnimTrackBonePASCut* slots, f32& angle, Float4& values) const
    {
        switch (kind)
        {
        case CachedKeys::Copy0:
        case CachedKeys::Copy1:
        {
            const AnimTrackBonePASCut& p = slots[kind == CachedKeys::Copy0 ? 0 : 1];
            angle = p.m_angle;
            values = slotValues(p);
            return true;
        }
        case CachedKeys::Between0:
        case CachedKeys::Between1:
        {
            const AnimTrackBonePASCut& p = slots[kind == CachedKeys::Between0 ? 0 : 1];
            const AnimTrackBonePASCut& q = (&p)[1];
            values = (1.0f - u) * slotValues(p) + u * slotValues(q);
            angle = p.m_angle + u * wrapAngle(q.m_angle - p.m_angle);
            return true;
        }
        default:
            return false;
        }
    }
};

// sampleCachedPAS with the position and scale in one vector; false, with
// hint set as sampleCachedPAS sets it, when t is not within the cached keys.
[[gnu::always_inline]] inline bool sampleCachedPAS4(const AnimTrackBonePASCut* slots, f32 t, f32& angle, Float4& values,
                                                    i64& hint)
{
    CachedPick pick;
    pick.pick(slots[0].m_frame, slots[1].m_frame, slots[2].m_frame, t);
    hint = slots[pick.searchSlot].m_keyIndex;
    return pick.sample(slots, angle, values);
}

// fillBone's values after a search: from the slots just decoded.
[[gnu::always_inline]] inline void sampleDecodedPAS4(const AnimTrack& track, AnimTrackBonePASCut* slots,
                                                     const AnimTrackBonesList& ranges, f32 t, i64 hint, f32& angle,
                                                     Float4& values)
{
    const u32 decoded = decodePAS(track, slots, ranges, t, hint);
    const AnimTrackBonePASCut& first = slots[0];
    const AnimTrackBonePASCut& next = decoded >= 2 ? slots[1] : slots[0];
    if (t <= first.m_frame)
    {
        angle = first.m_angle;
        values = slotValues(first);
    }
    else if (t >= next.m_frame)
    {
        angle = next.m_angle;
        values = slotValues(next);
    }
    else
    {
        const f32 u = (t - first.m_frame) / (next.m_frame - first.m_frame);
        values = (1.0f - u) * slotValues(first) + u * slotValues(next);
        angle = first.m_angle + u * wrapAngle(next.m_angle - first.m_angle);
    }
    angle = wrapAngle(angle);
}

// One bone's local values: its default pose with the track's values at t
// added (SetTPause, then ComputeAnimFrame's work on that bone).
template <bool UnitWeight, bool ApplyDepth>
[[gnu::noinline]] void poseLocalGeneral(const AnimTrack& track, AnimBoneDyn& s, const AnimBoneDyn& d,
                                        AnimTrackBonePASCut* slots, const AnimTrackBonesList& ranges, f32 t, f32 w)
{
    s = d;
    AnimTrackBone values;
    if (fillBone(track, values, slots, ranges, t))
        addBoneValues<UnitWeight, ApplyDepth>(s, values, w);
}

// A bone whose keys are all position-angle-scale keys, within the key array.
[[gnu::always_inline]] inline bool hasPASOnly(const AnimTrackBonesList& ranges, u32 pasKeyCount)
{
    return ranges.m_zalCount == 0 && ranges.m_pasCount != 0 &&
           static_cast<u32>(ranges.m_firstPAS) + ranges.m_pasCount <= pasKeyCount;
}

// poseLocalGeneral's work at unit weight for a bone with position-angle-scale
// keys only, from its sampled angle and position and scale (posX, posY,
// scaleX, scaleY): the local fields only (position, scale, angle, alpha and
// depth), the others being the model-space walk's.
template <bool ApplyDepth>
[[gnu::always_inline]] inline void placeLocalPAS(AnimBoneDyn& s, const AnimBoneDyn& d, f32 angle, Float4 values)
{
    // Local position and scale side by side: the position adds, the scale
    // multiplies; then each scale lane whose product with the sampled one
    // is negative changes sign.
    static_assert(offsetof(AnimBoneDyn, m_scale) == offsetof(AnimBoneDyn, m_posLocal) + 8);
    const Float4 local = load4(&d.m_posLocal.x);
    const Float4 sum = local + values;
    const Float4 product = local * values;
    Float4 placed = Float4{sum[0], sum[1], product[2], product[3]};
    if constexpr (ApplyDepth)
    {
        const Int4 negative = (placed * values < 0.0f) & Int4{0, 0, -1, -1};
        placed = reinterpret_cast<Float4>(reinterpret_cast<Int4>(placed) ^ (negative & INT32_MIN));
        // Bones without depth-alpha keys add a depth of 0...
        s.m_zLayer = d.m_zLayer + 0.0f;
    }
    else
    {
        s.m_zLayer = d.m_zLayer;
    }
    store4(&s.m_posLocal.x, placed);
    // ... and an alpha of 0.
    s.m_alpha = d.m_alpha + 0.0f;
    s.m_angleLocal = wrapAngle(d.m_angleLocal + angle);
}

// A bone at unit weight that its cached keys do not pose: a key search, or
// the general path for a bone with depth-alpha keys or without keys.
template <bool ApplyDepth>
[[gnu::noinline]] void poseLocalSearched(const AnimTrack& track, AnimBoneDyn& s, const AnimBoneDyn& d,
                                         AnimTrackBonePASCut* slots, const AnimTrackBonesList& ranges, u32 pasKeyCount,
                                         f32 t, f32 w)
{
    if (!hasPASOnly(ranges, pasKeyCount))
    {
        poseLocalGeneral<true, ApplyDepth>(track, s, d, slots, ranges, t, w);
        return;
    }
    f32 angle = 0.0f;
    Float4 values;
    i64 hint = 0;
    if (!sampleCachedPAS4(slots, t, angle, values, hint))
        sampleDecodedPAS4(track, slots, ranges, t, hint, angle, values);
    placeLocalPAS<ApplyDepth>(s, d, angle, values);
}

template <bool UnitWeight, bool ApplyDepth>
Vec2d poseTrackBones(const AnimTrack& track, const AnimSkeleton& skeleton, AnimBoneDyn* states,
                     AnimTrackBonePASCut* caches, f32 t, f32 w, bool zeroRootAngle)
{
    const AnimSkeleton::BoneLink* links = skeleton.m_orderLinks.data();
    const u32 count = skeleton.m_orderLinks.size();
    const AnimBoneDyn* defaults = skeleton.m_defaultPose.data();
    const AnimTrackBonesList* lists = track.m_bonesLists.data();
    const u32 pasKeyCount = track.m_pasKeys.size();
    // Local values first: the bones do not wait on each other. At unit
    // weight the bones that need a key search or the general path are left
    // for a second walk, so that the first makes no call.
    static_assert(AnimTrack::MaxPoseBones <= 65536);
    u16 searched[AnimTrack::MaxPoseBones];
    u32 searchedCount = 0;
    CachedPick pick;
    AnimTrackBonePASCut* slots = caches;
    for (u32 i = 0; i < count; ++i, slots += 3)
    {
        AnimBoneDyn& s = states[i];
        if constexpr (UnitWeight)
        {
            f32 angle = 0.0f;
            Float4 values;
            if (hasPASOnly(lists[i], pasKeyCount))
            {
                const f32 f0 = slots[0].m_frame;
                const f32 f1 = slots[1].m_frame;
                const f32 f2 = slots[2].m_frame;
                if (!pick.sameFrames(f0, f1, f2))
                    pick.choose(f0, f1, f2, t);
                if (pick.sample(slots, angle, values))
                {
                    placeLocalPAS<ApplyDepth>(s, defaults[i], angle, values);
                    continue;
                }
            }
            searched[searchedCount++] = static_cast<u16>(i);
        }
        else
        {
            s = defaults[i];
            AnimTrackBone values;
            if (fillBone(track, values, slots, lists[i], t))
                addBoneValues<UnitWeight, ApplyDepth>(s, values, w);
        }
    }
    for (u32 k = 0; k < searchedCount; ++k)
    {
        const u32 i = searched[k];
        poseLocalSearched<ApplyDepth>(track, states[i], defaults[i], caches + 3 * i, lists[i], pasKeyCount, t, w);
    }
    AnimBoneDyn& root = states[links[0].m_index];
    if (zeroRootAngle)
        root.m_angleLocal = 0.0f;
    const Vec2d offset(-root.m_posLocal.x, root.m_posLocal.y - 1.0f);
    const bool moves = offset.x != 0.0f || offset.y != 0.0f;
    // Then model space, parents first: ComputeBoneGlobalPos and
    // ComputeBoneEnd's values, operation for operation, then the move.
    // What children read of their parent (its position before the y flip
    // and the move, cosine and sine, scale and angle) is kept on the side,
    // one aligned record per bone.
    struct alignas(32) Placed
    {
        f32 x, y, cosine, sine, scaleX, scaleY, angle, unused;
    };
    Placed placed[AnimTrack::MaxPoseBones];
    for (u32 j = 0; j < count; ++j)
    {
        // The angle and its cosine and sine first: little is kept across
        // the call.
        const AnimSkeleton::BoneLink link = links[j];
        AnimBoneDyn& s = states[link.m_index];
        Placed& b = placed[link.m_index];
        f32 angle = s.m_angleLocal;
        if (link.m_parent >= 0)
            angle = placed[link.m_parent].angle + angle;
        b.angle = angle;
        s.m_angle = angle;
        const f32 cosine = std::cos(angle);
        const f32 sine = std::sin(angle);
        // Nothing else is read before the call returns: every value kept
        // across it would be spilled.
        asm volatile("" ::: "memory");
        const f32 scaleX = s.m_scale.x;
        const f32 scaleY = s.m_scale.y;
        f32 x = s.m_posLocal.x;
        f32 y = s.m_posLocal.y;
        if (link.m_parent >= 0)
        {
            const Placed& p = placed[link.m_parent];
            const f32 d = x * p.scaleX;
            const f32 e = y * p.scaleY;
            x = p.x + d * p.cosine + e * p.sine;
            y = p.y + e * p.cosine - d * p.sine;
        }
        b.x = x;
        b.y = y;
        b.cosine = cosine;
        b.sine = sine;
        b.scaleX = scaleX;
        b.scaleY = scaleY;
        Vec2d pos(x, 1.0f - y);
        if (moves)
            pos += offset;
        s.m_pos = pos;
        s.m_cosSin = Vec2d(cosine, sine);
        s.m_boneEnd = Vec2d(scaleX * cosine, scaleX * sine);
        s.m_length = std::fabs(scaleX);
    }
    return offset;
}
} // namespace

bool AnimTrack::ComputeModelPose(const AnimSkeleton& skeleton, std::span<AnimBoneDyn> states,
                                 std::span<AnimTrackBonePASCut> caches, f32 t, f32 w, bool applyDepth,
                                 bool zeroRootAngle, Vec2d& rootOffset) const
{
    const u64 count = skeleton.m_orderLinks.size();
    if (count == 0 || count > MaxPoseBones || count != skeleton.getBoneCount() || states.size() != count ||
        m_bonesLists.size() != count || caches.size() != 3 * count || skeleton.m_defaultPose.size() < count)
        return false;
    AnimBoneDyn* const s = states.data();
    AnimTrackBonePASCut* const c = caches.data();
    if (w == 1.0f)
        rootOffset = applyDepth ? poseTrackBones<true, true>(*this, skeleton, s, c, t, w, zeroRootAngle)
                                : poseTrackBones<true, false>(*this, skeleton, s, c, t, w, zeroRootAngle);
    else
        rootOffset = applyDepth ? poseTrackBones<false, true>(*this, skeleton, s, c, t, w, zeroRootAngle)
                                : poseTrackBones<false, false>(*this, skeleton, s, c, t, w, zeroRootAngle);
    return true;
}

const AnimTrackBML* AnimTrack::GetAnimBMLFrame(f32 t) const
{
    return findFrameEntry<AnimTrackBML>(m_templateKeys, t);
}

const AnimTrackPolyline* AnimTrack::GetAnimPolylineFrame(f32 t) const
{
    return findFrameEntry<AnimTrackPolyline>(m_polylineKeys, t);
}

u32 AnimTrack::GetEvents(f32 from, f32 to, EventList* out, bool includeAnimationEvents) const
{
    const u32 n = m_frameEvents.size();
    u32 begin = 0;
    while (begin < n && !(m_frameEvents[begin].m_frame >= from))
        ++begin;
    if (begin == n || m_frameEvents[begin].m_frame >= to)
        return 0;
    u32 added = 0;
    for (u32 i = begin; i < n && m_frameEvents[i].m_frame < to; ++i)
    {
        for (AnimMarkerEvent* event : m_frameEvents[i].m_events)
        {
            if (!event)
                continue;
            if (!includeAnimationEvents && event->GetObjectClassCRC() == AnimAnimationEvent::GetClassCRCStatic())
                continue;
            if (!out || out->push_back(event))
                ++added;
        }
    }
    return added;
}

f32 AnimTrack::GetEventFrame(u32 classId, StringID nameId) const
{
    for (const AnimTrackFrameEvents& entry : m_frameEvents)
        for (const AnimMarkerEvent* event : entry.m_events)
            if (event && event->GetObjectClassCRC() == classId && event->m_name == nameId)
                return entry.m_frame;
    return -1.0f;
}
} // namespace ZOR
