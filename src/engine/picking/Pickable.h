#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/math/AABB3d.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/BaseObject.h"
#include "core/object/ObjectPath.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/resources/ResourceContainer.h"

#include <atomic>

// Pickable: the base of every object placed in a scene (actors, friezes).
// It carries the life-cycle status word, the running flag, the name, the 2D
// and 3D boxes, the current and initial transform, the shared template, the
// platforms it exists on, its update dependencies, its scene, its
// world-update entry and its own resources.
//
// 2D objects keep x, y and scale in a reference space 1280 units wide:
// reading multiplies by the main view's width / 1280, setting divides by it.

namespace ZOR
{
class Camera;
class CSerializerObject;
class Event;
class Matrix44;
class Scene;
class SubSceneActor;
class TemplatePickable;
class View;
class World;
class WorldUpdateElement;
struct PickingInfo2D;

class Pickable : public BaseObject
{
    // The identity alone: a pickable is never made or stored as itself, so its
    // own Serialize does nothing and CreateNewObject is BaseObject's.
    ZOR_DECLARE_CLASS_IDENTITY(Pickable, BaseObject, 0x2371CC09u)

public:
    void Serialize(CSerializerObject*, u32) override {}

    // Bits of the status word (24 bits).
    enum StatusFlags : u32
    {
        Status_Loading = 0x000001,
        Status_LevelData = 0x000002,
        Status_Loaded = 0x000004,
        Status_TemplateAcquired = 0x000008,
        Status_Finalized = 0x000010,
        Status_SceneActive = 0x000020,
        Status_ResourcesRequested = 0x000040,
        Status_PhysicalReady = 0x000080,
        Status_Active = 0x000100,
        Status_2D = 0x000400,
        Status_2DNoScreenRatio = 0x000800,
        Status_DestructionRequested = 0x001000,
        Status_ReferenceReleased = 0x002000,
        Status_BeingRemoved = 0x004000,
    };

    // Load kinds passed to onLoaded and finalizeReload.
    enum HotReloadType : u32
    {
        HotReloadType_None = 0,
        HotReloadType_Default = 1,
        HotReloadType_World = 2,
        HotReloadType_KeepTransform = 3,
    };

    // Platforms bit mask; any value may be stored.
    enum PlatformMask : i32
    {
        PlatformMask_IOS = 1,
        PlatformMask_Android = 2,
        PlatformMask_Mobile = 3,
        PlatformMask_PC = 4,
        PlatformMask_Desktop = 6,
        PlatformMask_All = -1,
    };

    // Width of the 2D reference space.
    static constexpr f32 ReferenceWidth = 1280.0f;
    // Bits returned by the private setters.
    enum ChangeBits : u32
    {
        Change_None = 0x01,
        Change_XY = 0x02,
        Change_Depth = 0x04,
        Change_Angle = 0x08,
        Change_Relocate = 0x10,
    };

    Pickable();
    ~Pickable() override;
    Pickable(const Pickable&) = delete;
    Pickable& operator=(const Pickable&) = delete;

    // The cooked fields of every placed object (concrete subclasses reach
    // them through their own object steps).
    ZOR_DECLARE_SERIALIZE()

    // ---- virtual operations, in slot order
    virtual void SerializePersistent(CSerializerObject* serializer, u32 flags);
    virtual void requestDestruction();
    virtual f32 getLocalInitialZ() const { return m_localInitialZ; }
    virtual Vec2d getLocalInitialScale() const { return m_localInitialScale; }
    virtual void computeInitialWorldTransformFromSerializedData(Vec3d& pos, f32& angle, bool& flip, Vec2d& scale) const;
    virtual void getParentWorldTransform(Vec3d& pos, f32& angle, bool& flip, Vec2d& scale) const;
    virtual void onLoaded(HotReloadType kind);
    virtual void onFinalizeLoad(bool hotReload);
    virtual void onFinalizeLoadDelayed() { onFinalizeLoad(false); }
    virtual void onStartDestroy(bool hotReload);
    virtual void onStartDestroyDelayed() { onStartDestroy(false); }
    virtual void finalizeReload(bool running, HotReloadType kind);
    virtual void saveCheckpointData() {}
    virtual void onCreate();
    virtual void onDestroy(bool hotReload);
    virtual void update(f32) {}
    virtual void onWorldUpdate() {}
    virtual void batchPrimitives(const vector<View*>&) {}
    virtual void batchPrimitives2D(const vector<View*>&) {}
    virtual void onEvent(Event* event);
    virtual void onSceneActive();
    virtual void onSceneActiveDelayed() { onSceneActive(); }
    virtual void onSceneInactive();
    virtual void onSceneInactiveDelayed() { onSceneInactive(); }
    virtual void onBecomeActive() { m_status |= Status_Active; }
    virtual void onBecomeInactive() { m_status &= ~u32(Status_Active); }
    virtual bool isStartPaused() const { return m_startPaused; }
    virtual void replaceReinitDataByCurrent() {}
    virtual void fillPickingInfo(PickingInfo2D*) {}
    virtual const TemplatePickable* requestTemplateType(const Path&) const { return nullptr; }
    virtual void onResourceLoaded() {}
    virtual void onResourceUnloaded() {}
    virtual void onPosChanged(const Vec3d& oldPos) { (void)oldPos; }
    virtual void onDepthChanged(f32 oldDepth) { (void)oldDepth; }
    virtual void onAngleChanged(f32 oldAngle) { (void)oldAngle; }
    virtual void onAnglePosChanged(f32 oldAngle, const Vec3d& oldPos)
    {
        (void)oldAngle;
        (void)oldPos;
    }
    virtual void onScaleChanged(const Vec2d& oldScale) { (void)oldScale; }
    virtual void onFlipChanged() {}
    // A subclass fetches its template here and stores it in m_template.
    virtual void requestTemplateType() {}

    // ---- scene, world, update entry
    World* getWorld() const;
    f32 getReferenceDepth() const;
    Scene* getScene() const { return m_scene; }
    void setScene(Scene* scene);
    WorldUpdateElement* getWorldUpdateElement() const { return m_updateElement; }
    void setWorldUpdateElement(WorldUpdateElement* element) { m_updateElement = element; }
    void setUpdateLayer(u32 layer);
    void setUpdateGroup(u32 group);
    void setIs2D(bool is2D);
    bool getIs2D() const { return (m_status & Status_2D) != 0; }
    void setIs2DNoScreenRatio(bool value);
    bool getIs2DNoScreenRatio() const { return (m_status & Status_2DNoScreenRatio) != 0; }
    // The sub-scene actor that owns this object's scene, or null.
    SubSceneActor* getParentSubSceneActor() const;

    // ---- template
    void acquireTemplate();
    void releaseTemplate();
    const TemplatePickable* getTemplate() const { return m_template; }
    const Path& getTemplatePath() const { return m_templatePath; }
    void setTemplatePath(const Path& path) { m_templatePath = path; }
    const Path& getInstanceDataFile() const { return m_instanceDataFile; }
    void setInstanceDataFile(const Path& path) { m_instanceDataFile = path; }

    // ---- resources
    void loadResources();
    void unloadResources();
    bool updatePhysicalReady();
    bool isPhysicalReady() const { return (m_status & Status_PhysicalReady) != 0; }
    ResourceID addResource(Resource::ResourceType type, const Path& path);
    void removeResource(const ResourceID& id);
    void addResourceContainer(const ResourceContainer* container);
    void removeResourceContainer(ResourceContainer* container);
    ResourceContainer& getResourceContainer() { return m_resources; }

    // ---- reload and pause
    void hotReloadReset(bool releaseTemplate);
    void initPause();

    // ---- names and persistent id
    void generateUniqueName(const Scene* scene, const String8& base, const vector<String8>* reserved);
    static void computeUniqueName(String8& out, const Scene* scene, const String8& base,
                                  const vector<String8>* reserved);
    const String8& getUserFriendly() const { return m_userFriendly; }
    void setUserFriendly(const String8& name);
    StringID getUserFriendlyID() const { return m_userFriendlyId; }
    // Fills buffer (PersistentStrSize bytes) with the persistent-id text.
    static constexpr u32 PersistentStrSize = 512;
    void computePersistentStr(char* buffer) const;
    u32 computePersistentID() const;

    // ---- boxes
    bool isVisible(const Camera* camera) const;
    const AABB& getAABB() const { return m_aabb; }
    const AABB3d& getAABB3d() const { return m_aabb3d; }
    void setAABB(const AABB& box);
    void setAABB3d(const AABB3d& box);
    void growAABB(const AABB& box);
    void growAABB3d(const AABB3d& box);
    void translateBV(const Vec3d& delta);
    void scaleBV(const Vec2d& ratio);

    // ---- state
    u32 getStatus() const { return m_status; }
    bool hasStatus(u32 bits) const { return (m_status & bits) == bits; }
    void setStatusBits(u32 bits, bool on)
    {
        if (on)
            m_status.fetch_or(bits & 0xFFFFFFu);
        else
            m_status.fetch_and(~bits);
    }
    bool isRunning() const { return m_isRunning; }
    void setIsRunning(bool running) { m_isRunning = running; }
    bool isSkipped() const { return m_isSkipped; }
    void setIsSkipped(bool skipped) { m_isSkipped = skipped; }
    i32 getPlatformMask() const { return m_platformMask; }
    void setPlatformMask(i32 mask) { m_platformMask = mask; }
    u32 getInstanceNumber() const { return m_instanceNumber; }
    void setInstanceNumber(u32 number) { m_instanceNumber = number; }
    const vector<ObjectPath>& getDependencies() const { return m_dependencies; }
    void addDependency(const ObjectPath& path) { m_dependencies.push_back(path); }
    void setStartPaused(bool paused) { m_startPaused = paused; }

    // ---- transform (current)
    Vec3d getPos() const;
    Vec2d get2DPos() const;
    Vec2d getScale() const;
    f32 getAngle() const { return m_angle; }
    f32 getDepth() const { return m_pos.z; }
    bool isFlipped() const { return m_isFlipped; }
    Vec3d getLocalPos() const;
    f32 getLocalAngle() const;
    void setPos(const Vec3d& pos) { setPosPrivate(pos, true); }
    void set2DPos(const Vec2d& pos) { setPosPrivate(Vec3d(pos, m_pos.z), true); }
    void setDepth(f32 z) { setDepthPrivate(z, true); }
    void setAngle(f32 angle) { setAnglePrivate(angle, true); }
    void setAngleAndPos(f32 angle, const Vec3d& pos);
    void setScale(const Vec2d& scale);
    void setIsFlipped(bool flipped);
    void setLocalPos(Vec3d pos);
    void setLocal2DPos(Vec2d pos);
    void setLocalAngle(f32 angle);
    u32 setPosPrivate(const Vec3d& pos, bool notify);
    u32 setDepthPrivate(f32 z, bool notify);
    u32 setAnglePrivate(f32 angle, bool notify);

    // ---- transform (initial)
    void computeInitialLocalTransformFromSerializedData(const Vec3d& worldPos, f32 worldAngle, bool worldFlip,
                                                        Scene* scene, Vec2d& localPos, f32& localZ, f32& localAngle,
                                                        bool& localFlip) const;
    Vec3d getWorldInitialPos() const;
    f32 getWorldInitialZ() const;
    f32 getWorldInitialRot() const;
    Vec2d getWorldInitialScale() const;
    bool getWorldInitialFlip() const;
    void setWorldInitialPos(const Vec3d& pos, bool useCurrentParent, Scene* scene, bool keepZ);
    void setWorldInitialZ(f32 z, bool useCurrentParent, Scene* scene);
    void setWorldInitialRot(f32 angle, bool useCurrentParent, Scene* scene);
    void setWorldInitialScale(const Vec2d& scale, bool useCurrentParent, Scene* scene);
    void setWorldInitialFlip(bool flip, bool useCurrentParent, Scene* scene);
    void setLocalInitialPos(const Vec3d& pos)
    {
        m_localInitialPos = pos.truncateTo2D();
        m_localInitialZ = pos.z;
    }
    void setLocalInitialRot(f32 angle) { m_localInitialRot = angle; }
    void setLocalInitialScale(const Vec2d& scale) { m_localInitialScale = scale; }
    void setLocalInitialFlip(bool flip) { m_localInitialFlip = flip; }
    const Vec2d& getLocalInitialPos() const { return m_localInitialPos; }
    f32 getLocalInitialRot() const { return m_localInitialRot; }
    bool getLocalInitialFlip() const { return m_localInitialFlip; }
    void setInitialTransformFromWorldAndScene(const Vec3d& pos, f32 angle, bool flip, bool keepZ, Scene* scene);
    void resetTransformationToInitial();
    void quickSetTransformationToInitial();
    void storeCurrentTransformationToInitial();

    // ---- object space
    void transformLocalVectorToWorld(Vec2d& v) const;
    void transformLocalPosToWorld(Vec2d& v) const;
    void transformLocalPosToWorld(Vec3d& v) const;
    void transformWorldVectorToLocal(Vec2d& v) const;
    void transformWorldPosToLocal(Vec2d& v) const;
    void computePlacementMatrix(Matrix44& m, bool unused) const;

    // ---- 2D reference resolution (k = main view width / 1280)
    static Vec2d getScreenSize();
    Vec2d referenceToCurrentResolutionFactor() const;
    Vec2d currentResolutionToReferenceFactor() const;
    Vec2d currentResolution2dPosToReference(const Vec2d& pos) const;
    Vec2d referencePos2dToCurrentResolution(const Vec2d& pos) const;

protected:
    // k for this object: the factor for a 2D object, 1 otherwise.
    f32 getResolutionFactor() const;
    // The relocation rule after a change of the boxes.
    void relocateIfNeeded();
    bool needsRelocation() const { return (m_status & (Status_SceneActive | Status_Active)) == Status_SceneActive; }

    // Written by the scene-loading thread while it builds the object (the
    // loading bit among others) and polled by the main thread meanwhile.
    std::atomic<u32> m_status{Status_LevelData};
    bool m_isRunning = true;
    bool m_startPaused = false;
    String8 m_userFriendly;
    StringID m_userFriendlyId;
    AABB m_aabb;
    AABB3d m_aabb3d;
    Vec3d m_pos;
    Vec2d m_localInitialPos;
    f32 m_localInitialZ = 0.0f;
    f32 m_localInitialRot = 0.0f;
    f32 m_angle = 0.0f;
    Vec2d m_localInitialScale{1.0f, 1.0f};
    bool m_localInitialFlip = false;
    bool m_isFlipped = false;
    Vec2d m_scale{1.0f, 1.0f};
    const TemplatePickable* m_template = nullptr;
    Path m_templatePath;
    Path m_instanceDataFile;
    i32 m_platformMask = PlatformMask_All;
    bool m_isSkipped = false;
    u32 m_instanceNumber = 0;
    Scene* m_scene = nullptr;
    WorldUpdateElement* m_updateElement = nullptr;
    ResourceContainer m_resources;
    vector<ObjectPath> m_dependencies;
};

// Whether the object or any owning sub-scene actor up the chain starts paused.
bool isPausedRec(const Pickable* pickable);
} // namespace ZOR
