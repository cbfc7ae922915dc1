#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/actors/components/Camera/CameraData.h"
#include "engine/actors/components/Camera/CameraShake.h"
#include "engine/events/IEventListener.h"

// The camera controller manager drives every camera of the game. Camera
// controllers register with it; once per frame, as the last act of the world
// update, it lets the active ones update, blends their wished cameras by
// weights that ramp towards 1 for the one main controller and towards 0 for
// the others, lays the camera sequence and the current shake over the result
// and hands it to the camera of the first view. It also keeps the camera
// subjects, the camera sequence, the objects bound to the camera, the camera
// modifier zones, and answers geometric questions about the view.
//
// Managers are made by create<T>(id) into a registry of two; the static
// operations take an id mask and act on every manager whose id shares a bit
// with it. The game makes one, with id 1.

namespace ZOR
{
class AABB3d;
class Actor;
class Camera;
class CameraModifierComponent;
class Event;
class FrustumDesc;
class Pickable;

struct CameraControllerData
{
    ICameraController* m_controller = nullptr; // not owned; null while fading out
    f32 m_weightDest = 0.0f;
    f32 m_weight = 0.0f;
    f32 m_weightSmooth = 0.0f;
    CameraData m_lastData;
    Vec3d m_velocity{0.0f, 0.0f, 0.0f}; // units per second
    u32 m_mainOrder = 0;
};

struct CameraControllerSubject
{
    ObjectRef m_ref;
    ObjectRef m_previousRef;
    f32 m_blendInTime = 0.0f;
    bool m_isPlayer = false;
    bool m_isLead = false;
    bool m_perform[3] = {false, false, false};
};

class CameraControllerManager : public IEventListener
{
public:
    static constexpr u32 MaxManagers = 2;
    static constexpr f32 NoData = 3.4028235e38f;

    struct BindedObject
    {
        ObjectRef m_ref;
        bool m_moveInitialPos = false;
        Vec3d m_offset;
        Vec3d m_initialPosOffset;
        Vec3d m_lastPos;
        bool m_keepZ = false;
    };

    using SubjectList = vector<CameraControllerSubject, MemoryId::mId_SafeArray>;

    CameraControllerManager();
    ~CameraControllerManager() override;
    CameraControllerManager(const CameraControllerManager&) = delete;
    CameraControllerManager& operator=(const CameraControllerManager&) = delete;

    // ---- registry
    // Replaces the manager of this id (if any) by a new T; a third distinct
    // id is refused with a log line. Returns the new manager or null (also when
    // it could not be allocated).
    template <typename T>
    static T* create(u32 id)
    {
        if (!prepareSlot(id))
            return nullptr;
        T* manager = new (MemoryId::mId_Blackboard) T();
        if (manager == nullptr)
            return nullptr;
        appendManager(manager, id);
        return manager;
    }
    static CameraControllerManager* getManagerFromId(u32 id);
    static i32 getManagerIndexFromId(u32 id);
    static u32 getManagerCount() { return s_CCManagerCount; }
    static void init(u32 mask);
    static void destroy();
    static void onEndUpdateProcess(u32 mask, f32 dt);
    static void teleport(u32 mask, const Vec3d& point);
    static void preApplyCameraPos(u32 mask, const Vec3d& position);
    static void pauseMode(u32 mask, bool paused);
    static void resetInGameCamera(u32 mask);
    static void registerSubject(u32 mask, ObjectRef ref, f32 blendInTime, bool isPlayer, bool teleportIfFirst,
                                bool isLead, bool resetInGameCameraIfFirst);
    static void unregisterSubject(u32 mask, ObjectRef ref);
    static void swapSubjects(u32 mask, ObjectRef oldRef, ObjectRef newRef);
    static void unregisterAllSubjects(u32 mask);
    static void unregisterNPCFromCamera(u32 mask);
    static void updateRegisteredSubjectStatus(u32 mask, ObjectRef ref, bool isLead);
    static void startCameraSequence(u32 mask, const Vec3d& position, f32 blendCoeff, f32 depth, bool setSubjectsAside,
                                    f32 focale);
    static void stopCameraSequence(u32 mask, f32 blendCoeff);
    static void setCameraSequencePosition(u32 mask, const Vec3d& position, f32 depth);
    static void addShake(u32 mask, const StringID& name);
    static bool getShakeConfig(u32 mask, const StringID& name, CameraShake& out);
    static void resetShake(u32 mask);
    static void predictViewFrustum(FrustumDesc& out, const AABB3d& box, f32 aspectRatio, f32 focale, f32 distance);

    // ---- members
    void init();
    u32 getId() const { return m_id; }
    // The camera of the first view, or null.
    Camera* getCamera() const;

    void registerCameraController(ICameraController* controller);
    void unregisterCameraController(ICameraController* controller);
    ICameraController* getMainCameraController() const;
    void setMainCameraController(ICameraController* controller, f32 blendCoeff);
    void removeMainCameraController(ICameraController* controller, f32 blendCoeff);
    void restorePreviousMainCameraController(const CameraControllerData* excluded, f32 blendCoeff);
    bool isCameraControllerActive(const ICameraController* controller) const;
    ICameraController* getInGameCamera() const;
    const vector<CameraControllerData, MemoryId::mId_SafeArray>& getControllers() const { return m_controllers; }

    virtual void onEvent(Event* event) override;
    virtual void onEndUpdateProcess(f32 dt);
    virtual void registerSubject(ObjectRef ref, f32 blendInTime, bool isPlayer, bool teleportIfFirst, bool isLead,
                                 bool resetInGameCameraIfFirst);
    virtual void unregisterSubject(ObjectRef ref);
    virtual void setTeleported();

    void teleport(const Vec3d& point);
    void predictCameraDataAfterTeleport(CameraData& data, bool applyLookAtOffset) const;
    void applyCameraData() const;
    void resetInGameCamera() { m_resetInGameCameraRequested = true; }

    // ---- view queries
    void getAABBFromDepth(AABB& out, f32 distance) const;
    bool getAABB(f32 z, AABB& out) const;
    void getPredictPosition(const AABB& box, f32 z, Vec3d& out) const;
    void getPredictPositionInConstraintAABB(const AABB& box, f32 distance, Vec3d& position, f32 focale) const;

    // ---- modifier zones
    void registerCamModifierComponent(CameraModifierComponent* zone);
    void unregisterCamModifierComponent(CameraModifierComponent* zone);
    bool isCamModifierRegistered(const CameraModifierComponent* zone) const;
    bool isCamModifierComponentActive(const CameraModifierComponent* zone) const;
    CameraModifierComponent* getCameraModifierComponent(const AABB& box, f32 depth, bool constrainedOnly) const;
    bool getMapDirection(Vec2d& out, const Vec3d& position) const;
    u32 getCamModifierCount() const { return m_modifiers.size(); }

    // ---- subjects, sequence, bound objects
    void swapSubjects(ObjectRef oldRef, ObjectRef newRef);
    void unregisterAllSubjects();
    void unregisterNPCFromCamera();
    void updateRegisteredSubjectStatus(ObjectRef ref, bool isLead);
    void removeInvalidSubjects();
    i32 getSubjectIndex(ObjectRef ref) const;
    u32 getSubjectListCount() const { return m_subjects.size(); }
    u32 getSubjectPlayerListCount() const;
    void getSubjectByIndex(u32 index, CameraControllerSubject& out) const;
    u32 getSubjectPerform(ObjectRef ref) const;
    void setSubjectPerform(ObjectRef ref, u32 flagIndex, bool on);
    bool hasLeadCameraSubject() const;
    void updateCameraControllerSubjectActiveList();
    void resetControllerSubject();
    const SubjectList& getActiveSubjects() const { return m_activeSubjects; }
    bool isActiveSubjectsRebuilt() const { return m_activeSubjectsRebuilt; }

    void startCameraSequence(const Vec3d& position, f32 blendCoeff, f32 depth, bool setSubjectsAside, f32 focale);
    void stopCameraSequence(f32 blendCoeff);
    void setCameraSequencePosition(const Vec3d& position, f32 depth);
    void CameraSequenceTeleport();
    bool isCameraSequenceRunning() const { return m_sequenceWeightDest == 1.0f; }

    void bindObject(Pickable* object, bool moveInitialPos, bool keepZ);
    void unbindObject(Pickable* object);
    BindedObject* getBindObject(const Pickable* object);
    void updateBindedObjects();

    // ---- shakes
    bool getShakeConfig(const StringID& name, CameraShake& out) const;
    void addShake(const StringID& name);
    void resetShake();
    void updateShake(f32 dt);
    f32 getShakeTimeLeft() const { return m_shakeTimeLeft; }
    const CameraShake& getCurrentShake() const { return m_currentShake; }
    bool isIgnoringShake() const { return m_ignoreShake; }
    // Replaces the shake configuration (the manager does not own it).
    void setShakeConfig(const CameraShakeConfig_Template* config) { m_shakeConfig = config; }

    // ---- state
    const CameraData& getCameraData() const { return m_cameraData; }
    const Vec3d& getCameraSpeed() const { return m_cameraSpeed; }
    const AABB& getScreenAABB() const { return m_screenAABB; }
    f32 getScreenRatio() const { return m_screenRatio; }
    f32 getReferenceRatio() const { return m_referenceRatio; }
    f32 getRampUpCoeff() const { return m_rampUpCoeff; }
    bool isResetInGameCameraRequested() const { return m_resetInGameCameraRequested; }
    bool isTeleportedThisFrame() const { return m_teleportedThisFrame; }
    bool isPaused() const { return m_paused; }
    f32 getDefaultCameraDistance() const { return m_defaultCameraDistance; }
    void setDefaultCameraDistance(f32 distance) { m_defaultCameraDistance = distance; }
    f32 getSequenceWeightSmooth() const { return m_sequenceWeightSmooth; }
    bool isAutoRampUpEnabled() const { return m_autoRampUpEnabled; }
    const Vec3d& getBoundCameraDelta() const { return m_boundCameraDelta; }

protected:
    u32 m_id = 0;
    f32 m_screenRatio = 1.0f;
    f32 m_referenceRatio = 1.0f;
    bool m_resetInGameCameraRequested = false;
    bool m_teleportedThisFrame = false;
    CameraData m_cameraData;
    Vec3d m_cameraSpeed{0.0f, 0.0f, 0.0f};
    AABB m_screenAABB{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    f32 m_rampUpCoeff = 0.0f;
    u32 m_mainSwitchCounter = 1;
    f32 m_sequenceWeightDest = 0.0f;
    f32 m_sequenceWeight = 0.0f;
    f32 m_sequenceWeightSmooth = 0.0f;
    CameraData m_sequenceData;
    vector<CameraControllerData, MemoryId::mId_SafeArray> m_controllers;
    vector<CameraModifierComponent*, MemoryId::mId_SafeArray> m_modifiers;
    bool m_paused = false;
    bool m_autoRampUpEnabled = false;
    f32 m_autoRampUpLastDistSq = 0.0f;
    // The camera distance the in-game camera's template gives (set when an
    // in-game camera loads).
    f32 m_defaultCameraDistance = 13.0f;

    SubjectList m_subjects;
    SubjectList m_activeSubjects;
    SubjectList m_savedSubjects;
    bool m_subjectsChanged = false;
    bool m_activeSubjectsRebuilt = false;
    vector<BindedObject, MemoryId::mId_SafeArray> m_boundObjects;
    Vec3d m_lastBoundCameraPos{0.0f, 0.0f, 0.0f};
    Vec3d m_boundCameraDelta{0.0f, 0.0f, 0.0f};

    const CameraShakeConfig_Template* m_shakeConfig = nullptr;
    bool m_shakeConfigRequested = false; // taken from the template database
    Path m_shakeConfigPath;
    CameraShake m_currentShake;
    f32 m_shakeTimeLeft = 0.0f;
    bool m_ignoreShake = false;

private:
    void setCameraData(f32 dt);
    void updateControllers(f32 dt);
    void updateAutoRampUpCoeff(const CameraData& mainData);
    void releaseShakeConfig();
    void onRegisterCameraSubjectEvent(Event* event);
    bool isUpdateSkipped() const;
    i32 findControllerIndex(const ICameraController* controller, bool last) const;

    static bool prepareSlot(u32 id);
    static void appendManager(CameraControllerManager* manager, u32 id);

    static CameraControllerManager* s_CCManagerInstance[MaxManagers];
    static u32 s_CCManagerCount;
};
} // namespace ZOR
