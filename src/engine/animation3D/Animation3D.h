#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/animation3D/Animation3DBlock.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeResult.h"

// A 3D animation clip: its frame rate and frame range, the names of the bones
// it animates, its user properties (named key tracks sampled per frame that
// drive per-frame values and raise events on the actor) and the compiled pose
// block that a pose evaluator reads. The block is opaque except for its
// header: a 16-bit count at byte 12 followed by the evaluator's 16-bit bone
// count at byte 14, both in the machine's native little-endian order.
//
// Archive (version 10, big-endian, no gaps): version u32; name u32; header
// value i32; frequency i32; start frame i32; end frame i32; bone count u32
// and the bone names (u32 each); property count u32, then per property name
// u32, type i32, event kind i32, key count u32 and the keys (frame u32,
// interpolate u32, value u32); block size u32, then the block's bytes as
// they are.

namespace ZOR
{
class Actor;
class ArchiveMemory;
class Path;

class Animation3D
{
public:
    static constexpr u32 FormatVersion = 10;
    static constexpr u32 DataCountOffset = 12;
    static constexpr u32 BoneCountOffset = 14;

    // User property types: step keeps each key's value, real and integer
    // (every other value) move linearly between keys that ask for it.
    enum : i32
    {
        PropertyType_Step = 1,
        PropertyType_Real = 2,
    };

    // One key of a user property: 12 bytes in the archive. The value holds
    // an f32 for real properties and an i32 otherwise.
    struct Key
    {
        u32 m_frame = 0;
        u32 m_interpolate = 0;
        u32 m_value = 0;
    };

    struct UserProperty
    {
        i32 m_type = 0;
        StringID m_name;
        // Event raised on changes: 0 or 1 gameplay (1 also when the value
        // falls back to 0), 2 effect start, 3 animation, other: none.
        i32 m_eventKind = 0;
        vector<Key, MemoryId::mId_Animation3D> m_keys;
    };

    // The sampled state of one property: the key at or before the frame and
    // the value (its low byte is the property's on/off state for events).
    using UserPropertyKey = Animation3DTreeResultLeaf::UserPropertyKey;
    using UserPropertyKeyList = Animation3DTreeResultLeaf::UserPropertyList;

    // The event a user property raises, as handed to the event sender.
    struct PropertyEvent
    {
        enum Kind : u32
        {
            Kind_Gameplay = 0, // AnimGameplayEvent, gameplayValue 0
            Kind_FX = 1,       // AnimFXEvent, fxAction 1 (start the effect)
            Kind_Animation = 2 // AnimAnimationEvent
        };
        Kind m_kind = Kind_Gameplay;
        // The marker's name: the property's name.
        StringID m_name;
        // gameplayFlag of a gameplay event: the low byte of the key's value.
        bool m_gameplayFlag = false;
    };
    // Hands the event of a property to the actor. The sender in place from
    // the start is sendPropertyEventToActor; another can be set (null sends
    // nothing).
    using PropertyEventSender = void (*)(Actor* actor, const PropertyEvent& event);
    static void setPropertyEventSender(PropertyEventSender sender) { s_propertyEventSender = sender; }
    static PropertyEventSender getPropertyEventSender() { return s_propertyEventSender; }
    // Builds the marker event of the kind (AnimGameplayEvent with
    // gameplayValue 0, AnimFXEvent starting the effect, AnimAnimationEvent)
    // named after the property, with bone index -1, position (0, 0), no
    // sub-animation name and the actor as sender, and sends it to the actor
    // at once. Nothing without an actor.
    static void sendPropertyEventToActor(Actor* actor, const PropertyEvent& event);

    Animation3D() = default;
    Animation3D(const Animation3D&) = delete;
    Animation3D& operator=(const Animation3D&) = delete;

    // Reads (archive reading) or writes the archive. A read that runs past
    // the bytes, a count that the bytes left cannot hold or a frequency of 0
    // or less leaves the archive failed and the clip cleared. The version is
    // read but not compared; writing always writes FormatVersion.
    void serialize(ArchiveMemory& archive, bool compressed);
    // Reads a whole archive held in memory; false (clip cleared) when it is
    // empty or malformed.
    [[nodiscard]] bool readFromBytes(const u8* bytes, u32 size);
    // Reads the cooked file whole (through the file manager) and
    // deserializes it; false when the file is missing (unless the existence
    // check is skipped), empty, short or malformed.
    [[nodiscard]] bool openBinary(const Path& cookedPath, bool skipExistenceCheck, bool compressed);
    // Back to the defaults: no bones, properties or block.
    void clear();

    // Replaces the pose block by a 16-byte aligned copy of size bytes (none
    // when size is 0). False when the copy cannot be allocated; the clip then
    // has no block.
    bool setBlock(const u8* bytes, u32 size) { return m_block.assign(bytes, size, "Animation3D"); }
    const u8* getBlock() const { return m_block.data(); }
    u32 getBlockSize() const { return m_block.size(); }

    // The 16-bit value stored just before the bone count in the block's
    // header; 0 when the block is too short to hold it.
    u16 getDataCount() const { return m_block.readU16(DataCountOffset); }
    // The evaluator's bone count from the block; 0 when there is none.
    u16 getBlockBoneCount() const { return m_block.readU16(BoneCountOffset); }
    // The number of animated bones, or the block's bone count when larger.
    i32 getMaxBones() const;

    // True with the index of the first property of that name.
    bool getUserPropertyIndexByName(const StringID& name, i32& index) const;
    // Samples every property at the frame into out (one entry per property;
    // entries already there keep their state, new ones start at 0). A
    // property without keys leaves its entry unchanged.
    void computeUserProperties(UserPropertyKeyList& out, u32 frame) const;
    // Samples property 'index' at a frame as computeUserProperties does, with
    // signed frame comparisons, the key search starting from state's key when
    // that key exists and lies at or before the frame (else from key 0).
    // Nothing for an index out of range or a property without keys.
    void sampleUserPropertySigned(u32 index, UserPropertyKey& state, i32 frame) const;
    // Raises the event of one property (none for kinds outside 0..3); the
    // gameplay flag is the low byte of the key's value, false without key.
    static void generateOneEvent(Actor* actor, const UserProperty* property, const UserPropertyKey* key);
    // Compares two samplings of this clip's step properties and raises the
    // events of those that switched on (and, with sendOff, of kind-1
    // properties that switched off). Without current keys (the clip stopped)
    // only the switching off is reported.
    void generateEventFromUserProperties(Actor* actor, const UserPropertyKeyList* current,
                                         const UserPropertyKeyList* previous, bool sendOff) const;

    StringID m_name;
    // Stored and carried; nothing in the engine reads it.
    i32 m_headerValue = 0;
    // Frames per second.
    i32 m_frequency = 60;
    i32 m_startFrame = 0;
    i32 m_endFrame = 0;
    vector<StringID, MemoryId::mId_Animation3D> m_bones;
    vector<UserProperty, MemoryId::mId_Animation3D> m_userProperties;

private:
    Animation3DBlock m_block;

    static PropertyEventSender s_propertyEventSender;
};
} // namespace ZOR
