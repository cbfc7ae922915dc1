#pragma once

#include "core/container/SafeArray.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/components/IAnimCommonInterface.h"
#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimPatchList.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/display/GraphicComponent.h"
#include "engine/scheduler/Scheduler.h"

// The skeletal animation component: plays named sub-animations of a
// sub-animation set (skeleton, tracks, patch banks), blends a change of
// animation over a number of frames, builds each frame's bone pose in a
// visual-update job, sends the frame events the time cursors crossed to its
// actor, queues the pose's patches for drawing, and answers where its bones
// are, which polylines the frame carries and how far the root moved.
//
// Requests (setAnim, EventPlayAnim) are recorded and take effect at the next
// Update. Every query reads the frame on screen; the job writes only the
// frame being built, which the animation manager publishes once per frame.

namespace ZOR
{
// The game manager's speed factor (AnimationHooks::speedFactor), by which
// root motion is sped up with the game; 1 without it.
f32 getAnimSpeedFactor();

class AnimLightComponent;
class AnimLightComponent_Template;
class AnimMeshScene;
class AnimMeshScenePass;
class AnimMarkerEvent;
class Event;
class EventPlayAnim;
class EventShow;

// Bone-name alias used by effects: m_bone is looked up as m_mappedBone.
struct BoneMapping
{
    ZOR_DECLARE_SERIALIZE_STRUCT(BoneMapping)

public:
    StringID m_bone;
    StringID m_mappedBone;
};

// One played sub-animation: its time cursor, weight and whether it draws
// patches.
struct AnimLightFrameInfo
{
    ZOR_DECLARE_SERIALIZE_STRUCT(AnimLightFrameInfo)

public:
    SubAnimFrameInfo m_subAnimFrameInfo;
    f32 m_weight = 1.0f;
    bool m_usePatches = true;
};

// The visual-update job of one component, reused every frame.
class JobUpdateVisual : public Job
{
public:
    static inline u32 _jobTag_UpdateVisual = 0xFFFFFFFFu;

    JobUpdateVisual() : Job(true) {}
    u32 getTag() const override { return _jobTag_UpdateVisual; }
    void execute(bool) override;

    AnimLightComponent* m_component = nullptr;
    bool m_setFrame = false;
    bool m_patches = false;
};

// Builds the frame (setFrame: pose, events, postUpdateData) and the patch
// shader buffers (patches) of a component.
void mainJobUpdateVisuals(AnimLightComponent* component, bool setFrame, bool patches);

class AnimLightComponent : public GraphicComponent, public IAnimCommonInterface
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimLightComponent, GraphicComponent, 0xA6E4EFBAu)
    ZOR_DECLARE_SERIALIZE()

public:
    using FrameInfoList = vector<AnimLightFrameInfo, MemoryId::mId_Animation>;
    using MarkerList = SafeArray<AnimMarkerEvent*>;

    // Bits of m_flags.
    enum AnimFlags : u32
    {
        Flag_Loaded = 0x1,
        Flag_NoEvents = 0x2,
        Flag_Drawable = 0x4,
        Flag_ForceSync = 0x8,
        Flag_AdvanceTime = 0x10,
        Flag_Looped = 0x20,
        Flag_RootRotation = 0x40,
        Flag_SubAnimMirror = 0x80,
        Flag_Scissor = 0x100,
        Flag_TimeInDirectPlay = 0x200,
        Flag_Visible = 0x400,
        Flag_AllBones = 0x800,
        Flag_Synchronous = 0x1000,
        Flag_BonesTouched = 0x2000,
        Flag_BonesTouchedSticky = 0x4000,
        Flag_AnimChanged = 0x8000,
        Flag_TwoLayers = 0x10000,
        Flag_BankRefresh = 0x20000,
        // Kept for the bind handler: a bound child follows one of the bones
        // (the same bit as Flag_AllBones: every bone is computed).
        AnimFlag_BoneFollowed = Flag_AllBones,
    };
    static constexpr u32 DefaultFlags = 0x10414u;
    // Name id of the bone named "root".
    static constexpr u32 RootBoneNameId = 0x0A22DD9Cu;
    static constexpr u32 AnimPolylineEventClassId = 0xF366A28Du;

    AnimLightComponent();
    ~AnimLightComponent() override;

    // ---- actor component
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override;
    bool needsDraw2D() const override;
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void batchPrimitives2D(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onCheckpointLoaded() override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;
    void onUnloadResources() override;
    void onResourceLoaded() override;
    void validate(bool& ok) override;
    AABB getVisualAABB() const override;
    Vec2d getOffset() const override;

    // ---- virtual operations of the skeletal animation component
    virtual void SerializeAnim(CSerializerObject* serializer, const char* label, StringID& id, u32 flags);
    virtual void updateAABB();
    virtual void updateAnimTime(f32 dt);
    virtual void updatePatches();
    // False stops the update.
    virtual bool updateData(f32 dt);
    virtual bool postUpdateData() { return true; }
    virtual bool isInTransition() const { return false; }
    virtual bool isSynchronous() const;
    // Records a request; false when refused by priority.
    virtual bool setAnim(const StringID& name, u32 blendFrames = 0xFFFFFFFFu, bool resetTime = false, u32 priority = 0);
    virtual StringID getLastAnimSet() const { return m_lastAnim; }
    virtual void setFirstAnim();
    virtual void resetCurTime(bool resetProcedural = false);
    virtual bool isAnimToPlayFinished() const;
    // The sub-animation of played entry index; null outside the list.
    virtual SubAnim* getCurSubAnim(u32 index) const;
    virtual bool getIsLooped() const { return (m_flags & Flag_Looped) != 0; }
    virtual u32 getNumAnimsPlaying() const { return m_subAnimsToPlay.size(); }
    virtual StringID getAnimsPlayingName(u32 index) const;
    virtual u32 getNumAnims() const { return m_subAnimSet.getSubAnimCount(); }
    virtual StringID getAnimsName(u32 index) const;
    virtual bool getUseBase() const;
    void IAnimsetAnim(const StringID& anim) override { setAnim(anim, 0xFFFFFFFFu, false, 0); }
    bool IAnimisAnimFinished() const override { return isAnimToPlayFinished(); }
    bool IAnimisAnimLooped() const override { return getIsLooped(); }
    u32 IAnimgetNumAnimsPlaying() const override { return getNumAnimsPlaying(); }
    void IAnimdbgGetCurAnim(u32, String8&) const override {}
    // Commits the pending request.
    virtual void processAnim();
    virtual void processEventPlayAnim(EventPlayAnim* event);

    // ---- data and loading
    bool setSubSkeleton(const StringID& id);
    void fillBoneMap();
    void createAnimMeshScene();
    void deleteAnimMesh();
    void forceSynchronousFrame();
    void transformLocalAABB(AABB& box) const;
    void processColor(f32 dt);
    void processEventShow(EventShow* event);
    void setPatchChange(const StringID& patch, const StringID& replacement);
    void removePatchChange(const StringID& patch);
    void clearPatchChange();
    // The texture bank the animation is drawn with: the sub-animation set's
    // bank change of that name replaces every applied one (no change is
    // applied when the set's template has none of that name). An invalid id
    // changes nothing and answers false.
    bool setTextureBank(const StringID& bank);
    const StringID& getTextureBank() const { return m_textureBank; }
    // The mapped name of a bone (the name itself when not mapped).
    StringID getMappedBone(const StringID& bone) const;

    // ---- playing
    void commitPlayAnim();
    void setCurrentBlendFrames(u32 frames);
    void commitSubAnimsToPlay();
    void resetSubAnimsToPlay();
    // Index of the new entry, -1 when the set has no such sub-animation.
    i32 addSubAnimToPlay(const StringID& name, f32 weight, bool usePatches);
    i32 addSubAnimToPlay(const SubAnimFrameInfo& cursor, f32 weight, bool usePatches);
    void setFrameForSubAnim(u32 index, f32 offset, MarkerList* events);
    void setProceduralCursor(f32 value);
    void setAnimLoop(bool loop);
    void setCurTime(f32 time, u32 index);
    f32 getCurTime(u32 index) const;
    bool isSubAnimFinished() const;
    // Played index of the first cursor whose sub-animation has that name, or
    // -1 (sub-animation names, whatever getAnimsPlayingName answers).
    i32 getCurSubAnimIndex(const StringID& name) const;

    // ---- frame
    void updateMeshMatrix();
    bool fillAnimInfo();
    bool skipBoneAndPatchUpdate();
    void startJob(bool setFrame, bool patches);
    void updateEvents();
    void computeVisiblePrediction();
    void updateScissor();
    // The mesh is mirrored (drawn with x negated).
    bool isMeshMirrored() const;
    bool getCurrentSubAnimDefaultRight(bool trackFlagOnly) const;

    // ---- drawing
    void addMeshSceneForRenderPass(const vector<View*>& views, u32 pass, f32 z);
    void addMeshSceneForRenderPass2d(const vector<View*>& views, u32 pass, f32 z);

    // ---- boxes and placement
    AABB getAnimsAABB() const;
    void fillAnimsAABBLocal(AABB& box) const;
    AABB getPatchAABB() const;
    Vec3d getOffsettedPos() const;
    Vec2d getScale() const;

    // ---- bone queries (frame on screen)
    bool isLoaded() const;
    // The frame on screen has bones.
    bool isSkeletonReady() const;
    i32 getBoneIndex(const StringID& name) const;
    i32 getBoneCount() const;
    bool isBoneDataOk(i32 index) const;
    // World position of the bone's start (plus its tip vector with addEnd).
    bool getBonePos(u32 index, Vec2d& out, bool addEnd = false) const;
    bool getBonePos(u32 index, Vec3d& out, bool addEnd = false) const;
    // The bone's angle plus the actor's, or (fromOrientation) the world
    // direction of the bone.
    bool getBoneAngle(u32 index, f32& out, bool fromOrientation = false) const;
    bool getBoneOrientation(u32 index, Vec2d& out) const;
    bool getBoneScale(u32 index, Vec2d& out) const;
    bool getBoneAlpha(u32 index, f32& out) const;
    bool setBoneAlpha(u32 index, f32& value);
    bool getBoneLenght(u32 index, f32& out) const;
    // The current frame's bone record, to be written by gameplay; null when
    // there is none.
    AnimBoneDyn* getBoneForUpdate(u32 index, bool sticky);

    // ---- polyline queries
    AnimPolyline* getCurrentPolyline(const StringID& id, bool working) const;
    Vec2d* getPolylinePoint(const StringID& id);
    Vec2d* getCurrentPolylinePointBuffer(const StringID& id, u32* count, AnimPolyline::PolylineType* type);
    Vec2d* getCurrentFirstPolylinePoint(const StringID& pointName, AnimPolyline** polyline, u32* index);

    // ---- root motion
    i32 getFirstRootedAnimationIndex() const;
    bool canGetRootDelta(u32 index) const;
    Vec2d getRootDelta(u32 index, bool* valid) const;
    Vec2d getRootDeltaCumulated(bool interpolate, bool absolute, u32 index, u32* subAnim, f32* time,
                                const f32* timeOverride) const;
    void processBackupRootInformation();

    // ---- access
    const AnimLightComponent_Template* getTemplate() const;
    AnimMeshScene* getMeshScene() const { return m_meshScene; }
    // The frame state of the mesh scene, null without one.
    AnimInfo* getAnimInfo() const;
    SubAnimSet& getSubAnimSet() { return m_subAnimSet; }
    const SubAnimSet& getSubAnimSet() const { return m_subAnimSet; }
    FrameInfoList& getSubAnimsToPlay() { return m_subAnimsToPlay; }
    const FrameInfoList& getSubAnimsToPlay() const { return m_subAnimsToPlay; }
    const AnimInfo::FrameInfoList& getFrameInfos() const { return m_frameInfos; }
    const MarkerList& getFrameEvents() const { return m_frameEvents; }
    // The markers collected for the next events update (a sequence collects
    // them while it sets the time itself).
    MarkerList& getFrameEventsForUpdate() { return m_frameEvents; }
    u32 getFlags() const { return m_flags; }
    void setFlag(u32 flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    u32 getAnimFlags() const { return m_flags; }
    void setAnimFlag(u32 flag, bool on) { setFlag(flag, on); }
    const Color& getColor() const { return m_color; }
    // Sets the colour at once (no fade in progress).
    void setColor(const Color& color)
    {
        m_color = color;
        m_colorSrc = color;
        m_colorDst = color;
    }
    const Vec2d& getAnimScale() const { return m_animScale; }
    void setAnimScale(const Vec2d& scale) { m_animScale = scale; }
    f32 getTimeScale() const { return m_timeScale; }
    void setTimeScale(f32 scale) { m_timeScale = scale; }
    i32 getRootBoneIndex() const { return m_rootBoneIndex; }
    const Vec2d& getRootBackupDelta() const { return m_rootBackupDelta; }
    i32 getRootBackupSubAnim() const { return m_rootBackupSubAnim; }
    i32 getRootBackupIndex() const { return m_rootBackupIndex; }
    f32 getBlendFrames() const { return m_blendFrames; }
    // A change of animation is still being blended in.
    bool isBlending() const;
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool isDrawEnabled() const { return m_drawEnabled; }
    void setDrawEnabled(bool enabled) { m_drawEnabled = enabled; }
    void setStartOffset(f32 offset) { m_startOffset = offset; }
    void setDefaultAnim(const StringID& anim) { m_defaultAnim = anim; }
    const StringID& getPendingAnim() const { return m_pendingAnim; }
    const vector<StringID, MemoryId::mId_Animation>& getActivePolylines() const { return m_polylineIds; }
    const vector<AnimMeshScenePass*, MemoryId::mId_Animation>& getPassScenes() const { return m_passScenes; }
    bool isFrameUnchanged() const { return m_frameUnchanged; }
    void setExtraOffset(const Vec2d& offset) { m_extraOffset = offset; }
    void setDepth2DOffset(f32 offset) { m_depth2DOffset = offset; }
    // The component's 64-bit word that it keeps but never reads: the owner
    // of a physical character keeps its physics' collision filter in it.
    u64 getMatchingFilter() const { return m_matchingFilter; }
    void setMatchingFilter(u64 filter) { m_matchingFilter = filter; }

    // Raised and lowered by the cinematic sequences' forced animation.
    u32 m_directPlay = 0;
    // Offset that gameplay gives the ground shadow (a sitting or riding
    // character moves it).
    Vec3d m_shadowOffset = Vec3d(0.0f, 0.0f, 0.0f);

protected:
    void updateSubAnimFrameInfoFlag(const SubAnimFrameInfo& cursor);
    // Keeps only the entries whose sub-animation lies inside the set.
    void dropInvalidSubAnimsToPlay();
    // Each cursor points at the component's set.
    void rebindCursors();
    void sendEventToActor(Event& event);
    const AnimTrack* getFrameInfoTrack(const AnimFrameInfo& info) const;
    // Scale and mirror of root motion.
    Vec2d scaleRootDelta(const Vec2d& delta) const;
    // Fills primitive parameters of the scene from the component (colour).
    void refreshScenePrimitiveParams();
    void getShadowAnchor(f32& angle, Vec2d& anchor);
    // The current frame's record of a bone: the index when computed this
    // frame, else the root bone; null when there is none.
    const AnimBoneDyn* getCurrentBone(u32 index) const;
    // The track of committed entry index when it has root keys.
    const AnimTrack* getRootTrack(u32 index) const;

    MarkerList m_frameEvents;
    FrameInfoList m_subAnimsToPlay;
    AnimInfo::FrameInfoList m_frameInfos;
    bool m_frameUnchanged = false;
    SubAnimSet m_subAnimSet;
    Path m_materialShaderOverride;
    u32 m_vertexFormat = 0x4005u;
    AnimMeshScene* m_meshScene = nullptr;
    vector<AnimMeshScenePass*, MemoryId::mId_Animation> m_passScenes;
    u64 m_matchingFilter = 0;
    f32 m_dt = 0.0f;
    AABB m_visualBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    Vec2d m_extraOffset{0.0f, 0.0f};
    StringID m_pendingAnim;
    StringID m_lastAnim;
    i32 m_pendingBlendFrames = -1;
    bool m_pendingResetTime = false;
    u32 m_pendingPriority = 0;
    bool m_lastMirror = false;
    i32 m_rootBoneIndex = -1;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_colorSrc = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_colorDst = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_colorDuration = 0.0f;
    f32 m_colorRemaining = 0.0f;
    f32 m_blendFrames = 0.0f;
    f32 m_timeScale = 1.0f;
    u32 m_flags = DefaultFlags;
    f32 m_syncOffset = 0.0f;
    f32 m_startOffset = 0.0f;
    bool m_allowTwoLayers = true;
    JobUpdateVisual* m_job = nullptr;
    vector<BoneMapping, MemoryId::mId_Animation> m_boneMappings;
    map<StringID, StringID> m_boneMap;
    Vec2d m_animScale{1.0f, 1.0f};
    vector<Vec2d, MemoryId::mId_Animation> m_polylineWork;
    vector<StringID, MemoryId::mId_Animation> m_polylineIds;
    vector<StringID, MemoryId::mId_Animation> m_polylineIdsNext;
    f32 m_depth2DOffset = 0.0f;
    String8 m_resolveError;
    StringID m_subSkeleton;
    i32 m_subSkeletonIndex = -1;
    StringID m_defaultAnim;
    bool m_patchChangePending = false;
    map<StringID, StringID> m_patchChanges;
    // The bank last chosen by setTextureBank (invalid: the data's own).
    StringID m_textureBank;
    bool m_reservedBool1 = false;
    bool m_reservedBool2 = false;
    bool m_drawEnabled = true;
    bool m_hidden = false;
    // Set by EventActivateReflections.
    bool m_reflectionsActive = true;
    SubAnimSetTemplateLookup m_templateLookup;
    Vec2d m_rootBackupDelta{0.0f, 0.0f};
    i32 m_rootBackupSubAnim = -1;
    i32 m_rootBackupIndex = -1;
};

class AnimLightComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimLightComponent_Template, GraphicComponent_Template, 0xA3557351u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AnimLightComponent)

public:
    AnimLightComponent_Template() = default;
    ~AnimLightComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    bool m_useBase = false;
    bool m_smoothTime = false;
    bool m_shortestAngleBlend = true;
    u32 m_defaultBlendFrames = 0;
    u32 m_draw2D = 0;
    StringID m_visualAABBTrack;
    SubAnimSet_Template m_subAnimSetTemplate;
    StringID m_defaultAnim;
    StringID m_defaultSubSkeleton;
    Color m_defaultColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    bool m_mirrorDefault = false;
    f32 m_backLayerZ = 0.0f;
    f32 m_frontLayerZ = 0.0f;
    f32 m_zSpread = 0.0f;
    f32 m_passZStep = 0.0f;
    bool m_restoreOnCheckpoint = false;
    bool m_allBonesWhenHidden = false;
    bool m_sendAnimUpdated = false;
    Vec2d m_scale = Vec2d(1.0f, 1.0f);
    bool m_useTwoLayers = true;
    bool m_reservedFlag = false;
    u32 m_reservedValue1 = 2048;
    u32 m_reservedValue2 = 2048;
    vector<BoneMapping, MemoryId::mId_Animation> m_boneMappings;
};
} // namespace ZOR
