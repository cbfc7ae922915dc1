#pragma once

#include "core/container/KeyArray.h"
#include "core/container/SafeArray.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/animation/AnimResourcePackage.h"
#include "engine/resources/ResourceID.h"

// Named sub-animations: a time window of one cooked track with its playback
// options. A component template shares one SubAnimSet_Template; each
// component instance holds a SubAnimSet that combines it with the instance's
// own local sub-animations and local package, resolves names to
// sub-animations, binds them to their loaded tracks and hands out the global
// sync offset.
//
// Everything here runs on the main thread.

namespace ZOR
{
class AABB;
class AnimSkeleton;
class AnimTemplate;
class AnimTrack;
class GFX_MATERIAL;
struct TemplateRef;
class ResourceContainer;
class String8;
struct SubAnim_Template;

// What marker resolution reads from the loaded track of a sub-animation.
struct SubAnimTrackInfo
{
    ResourceID m_resource;
    // Seconds the track lasts.
    f32 m_duration = 0.0f;
    // Frames of the animation markers named by the sub-animation's start and
    // stop markers; -1 when the name is invalid or the track has no such
    // marker.
    f32 m_startMarkerFrame = -1.0f;
    f32 m_stopMarkerFrame = -1.0f;
};

// Finds the loaded track of a sub-animation; false when it has none.
using SubAnimTrackLookup = bool (*)(const SubAnim_Template& subAnim, SubAnimTrackInfo& out);
// The number of bones of a loaded skeleton or the number of bone lists of a
// loaded track; -1 when the resource is not loaded.
using SubAnimBoneCountLookup = i32 (*)(const ResourceID& resource);

// One sub-animation, as cooked.
struct SubAnim_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(SubAnim_Template)

public:
    // Which metronome drives a synchronised sub-animation; values past the
    // manager's metronomes are cooked too (they use metronome 0).
    enum MetronomeType : u32
    {
        Metronome_Default = 0,
        Metronome_1 = 1,
        Metronome_2 = 2,
    };

    // Binds the loaded track of trackPath and computes the window (below);
    // false, times unchanged, when the track is not loaded.
    bool resolveMarkers(String8& error, const ResourceContainer* container) const;
    // The same with the track found by lookup.
    bool resolveMarkers(SubAnimTrackLookup lookup) const;
    // The window from a loaded track: a start at or below 0.00001 becomes
    // the start marker's frame (0 without a start marker; kept when the
    // marker is missing), a stop at or below 0.00001 the end of the stop
    // marker's frame (the track's duration without a stop marker or when the
    // marker is missing).
    void applyTrackInfo(const SubAnimTrackInfo& track) const;
    // The loaded track of trackResource; null before a successful resolution.
    AnimTrack* getTrack() const;

    StringID m_name;
    Path m_trackPath;
    f32 m_playRate = 1.0f;
    bool m_loop = false;
    // Carried with the data; nothing reads it.
    u32 m_auxValue = 0;
    bool m_keepRootAngle = true;
    bool m_reverse = false;
    bool m_flipFlag = false;
    StringID m_startMarker;
    StringID m_stopMarker;
    bool m_procedural = false;
    bool m_metronomeSync = false;
    // Half beats of the metronome.
    u32 m_beatOffset = 0;
    // Cycles per bar.
    f32 m_barRate = 1.0f;
    bool m_useGlobalSyncOffset = true;
    f32 m_shadowScale = 1.0f;
    u32 m_metronomeType = Metronome_Default;
    bool m_frameFlag = false;
    bool m_facingFromRoot = false;

    // Not cooked: set by marker resolution (times in seconds on the track's
    // time line). Shared templates resolve once for every instance.
    mutable ResourceID m_trackResource;
    mutable f32 m_startTime = 0.0f;
    mutable f32 m_stopTime = 0.0f;
};

// A sub-animation of a set: the template it plays and the sync offset it
// received.
class SubAnim
{
public:
    SubAnim() = default;
    ~SubAnim() { delete m_ownedTemplate; }
    SubAnim(const SubAnim&) = delete;
    SubAnim& operator=(const SubAnim&) = delete;

    // Plays t (not owned); a template owned until now is deleted.
    void setTemplate(const SubAnim_Template* t);
    // Plays t and owns it.
    void setOwnedTemplate(SubAnim_Template* t);
    const SubAnim_Template* getTemplate() const { return m_template; }

    const SubAnim_Template* m_template = nullptr;
    SubAnim_Template* m_ownedTemplate = nullptr;
    f32 m_syncOffset = 0.0f;
};

// The sub-animations shared by every instance of a component template.
struct SubAnimSet_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(SubAnimSet_Template)

public:
    // When the component template is loaded: requests the package's
    // resources, forgets earlier marker resolution and builds the name
    // lookups and the bank changes' lookups.
    void postSerialize(ResourceContainer* container);
    void onTemplateDelete();

    // Resolves every sub-animation in order, stopping at the first failure;
    // the result is kept in markersResolved.
    bool resolveMarkers(String8& error, const ResourceContainer* container) const;
    bool resolveMarkers(SubAnimTrackLookup lookup) const;

    // The index of a bank change; -1 when the name is not among them.
    i32 getBankIdChangeIndex(const StringID& name) const;
    // Renames id by the first applied bank change (in the order applied)
    // that renames it; false when none does.
    bool processBankIdChange(const SafeArray<u32>& applied, StringID& id) const;

    vector<SubAnim_Template, MemoryId::mId_Animation> m_subAnims;
    vector<BankIdChange, MemoryId::mId_Animation> m_bankIdChanges;
    AnimResourcePackage m_package;
    bool m_separateBankContainer = false;

    // Built by postSerialize: name to position in m_subAnims and in
    // m_bankIdChanges.
    KeyArray<i32> m_subAnimIndexByName;
    KeyArray<i32> m_bankChangeIndexByName;
    mutable bool m_markersResolved = false;
};

// The sub-animations of one component instance: the template's first, at
// the template's indices, then the local ones.
class SubAnimSet
{
    ZOR_DECLARE_SERIALIZE_STRUCT(SubAnimSet)

public:
    SubAnimSet() = default;
    ~SubAnimSet() { clear(); }
    SubAnimSet(const SubAnimSet&) = delete;
    SubAnimSet& operator=(const SubAnimSet&) = delete;

    // clear(), then one sub-animation per template sub-animation, in order.
    void setTemplate(const SubAnimSet_Template* t);
    const SubAnimSet_Template* getTemplate() const { return m_template; }
    // Adds a looping whole-track sub-animation per track of the local
    // package, then the local sub-animations. Call after the instance data
    // was read: the set points into it.
    void processLocalAnim();
    // A looping sub-animation owned by the set over frames startFrame to
    // stopFrame of a track (negative frames: the whole track, found by
    // marker resolution).
    void addSubAnimByPath(const Path& track, const StringID& name, i32 startFrame, i32 stopFrame);
    // Appends a local sub-animation (the set takes it) and records it by
    // name.
    void addSubAnimList(SubAnim* subAnim);
    // Requests the local package's resources from the actor's container and
    // builds the texture banks, the local package's first (a template bank
    // of a name the local package uses is skipped). With the template's
    // separateBankContainer the banks go to a container of the set's own.
    void linkSubAnimToTrack(ResourceContainer* container);

    // The built bank of that name; true only when its material has its first
    // texture and its patch bank resource is set.
    bool getTextureBankResource(const StringID& name, TextureBankResourceID& out) const;
    // The patch template of ref: its bank id renamed by the applied bank
    // changes, its template id by templateIdRedirects. False when the bank
    // is not built, its patch bank not loaded or the template not in it.
    bool getAnimTemplate(const TemplateRef& ref, AnimTemplate*& out) const;
    bool getAnimTemplateAndMaterial(const TemplateRef& ref, AnimTemplate*& out, const GFX_MATERIAL*& material) const;
    // Deletes the bank materials and builds them again from the patch banks
    // already loaded (after bank changes).
    void refreshTextureBank();
    // Matches the loaded patch banks to the skeleton (the local package's,
    // else the template's). With force every bank is matched again; without
    // it a bank made for another skeleton clears patchBonesOk and answers
    // false, and banks not yet matched are matched.
    bool computePatchBankBoneInMainSkeleton(bool force);
    // A non-empty path replaces the shader of every bank material; an empty
    // one, after an override, gives the banks their own shaders back.
    void setMaterialShaderOverride(const Path& path);

    // When the resources have loaded: the template's resolution (once for
    // all instances), then every local sub-animation while all succeed.
    bool resolveMarkers(String8& error, const ResourceContainer* container, const ResourceContainer* other);
    bool resolveMarkers(SubAnimTrackLookup lookup);
    bool isResolveMarkersOk() const;

    bool allTracksOnResourcePackage(String8* error) const
    {
        (void)error;
        return true;
    }
    // Every track of the local package, then of the template's, must be
    // loaded and have as many bone lists as the skeleton (the local
    // package's, else the template's) has bones. The first track that fails
    // is named in error.
    bool checkTrackSkeleton(String8& error) const;
    bool checkTrackSkeleton(String8& error, SubAnimBoneCountLookup skeletonBones,
                            SubAnimBoneCountLookup trackBoneLists) const;

    // The template's sub-animation of that name first, then a local one;
    // -1 when there is none.
    i32 getSubAnimIndex(const StringID& name) const;
    SubAnim* getSubAnim(const StringID& name) const;
    u32 getSubAnimCount() const { return m_subAnims.size(); }
    // Null for an index outside the set.
    SubAnim* getSubAnimAt(i32 index) const;
    // The loaded skeleton of the local package, else of the template's
    // package; null when neither has one loaded.
    AnimSkeleton* getSkeleton() const;
    // The loaded track of that name in the local package, else in the
    // template's package; null when neither has it loaded.
    AnimTrack* getTrack(const StringID& name) const;
    // True when a loaded track of either package uses alpha, or has a
    // scissor rectangle.
    // Grows box by the bounds of the loaded track of every sub-animation;
    // whether box is valid afterwards.
    bool fillGlobalBoundingBox(AABB& box) const;
    bool tracksUsesAlpha() const;
    bool tracksUsesScissor() const;
    // Applies the template's bank change of that name after those applied
    // before (the same one may be applied again) and marks the bank changes
    // dirty; an unknown name does nothing.
    void addBankIdChange(const StringID& name);

    // Hands x to every sub-animation that takes the global offset; changes
    // below 0.00001 are ignored.
    void setGlobalSyncOffset(f32 x);

    // Deletes the sub-animations and the bank materials, forgets the
    // template, the local lookups and the applied bank changes, marks the
    // bank changes dirty and dismantles the set's own bank container.
    void clear();

    // Cooked with the component instance.
    AnimResourcePackage m_localPackage;
    vector<SubAnim_Template, MemoryId::mId_Animation> m_localSubAnims;

    SafeArray<u32> m_appliedBankChanges;
    map<StringID, StringID> m_templateIdRedirects;
    bool m_bankChangesDirty = false;
    KeyArray<i32> m_localSubAnimIndexByName;
    const SubAnimSet_Template* m_template = nullptr;
    vector<SubAnim*, MemoryId::mId_Animation> m_subAnims;
    SafeArray<u32> m_localSubAnimIndices;
    Path m_shaderOverride;
    f32 m_globalSyncOffset = 0.0f;
    bool m_markersOk = false;
    bool m_patchBonesOk = false;
    u32 m_containerId = 0xFFFFFFFFu;
    // Built texture banks by name; the set owns their materials.
    KeyArray<TextureBankResourceID> m_textureBanks;
    // The banks' own container when the template asks for one.
    ResourceContainer* m_bankContainer = nullptr;

private:
    void deleteTextureBanks();
    void releaseBankContainer();
};
} // namespace ZOR
