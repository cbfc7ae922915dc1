#include "engine/actors/components/Camera/CameraControllerManager.h"

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/hooks/CameraGameplayHooks.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"

#include <cmath>

namespace ZOR
{
CameraControllerManager* CameraControllerManager::s_CCManagerInstance[MaxManagers] = {};
u32 CameraControllerManager::s_CCManagerCount = 0;

namespace
{
bool isNoData(const Vec3d& position)
{
    return position.x == CameraControllerManager::NoData && position.y == CameraControllerManager::NoData &&
           position.z == CameraControllerManager::NoData;
}

void accumulate(CameraData& sum, const CameraData& data, f32 weight)
{
    sum.m_position += data.m_position * weight;
    sum.m_lookAtDir += data.m_lookAtDir * weight;
    sum.m_upDir += data.m_upDir * weight;
    sum.m_focale += data.m_focale * weight;
    sum.m_depth += data.m_depth * weight;
    sum.m_deltaFogZ += data.m_deltaFogZ * weight;
    sum.m_screenRatioBlend += data.m_screenRatioBlend * weight;
    sum.m_screenRatioOffset += data.m_screenRatioOffset * weight;
}

EventManager* eventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}
} // namespace

// ---- registry

bool CameraControllerManager::prepareSlot(u32 id)
{
    const i32 index = getManagerIndexFromId(id);
    if (index >= 0)
    {
        delete s_CCManagerInstance[index];
        for (u32 i = static_cast<u32>(index); i + 1 < s_CCManagerCount; ++i)
            s_CCManagerInstance[i] = s_CCManagerInstance[i + 1];
        --s_CCManagerCount;
        s_CCManagerInstance[s_CCManagerCount] = nullptr;
        return true;
    }
    if (s_CCManagerCount >= MaxManagers)
    {
        ZOR_LOG_ERROR("CameraControllerManager: no room for a manager of id %u (the registry holds %u)", id,
                      MaxManagers);
        return false;
    }
    return true;
}

void CameraControllerManager::appendManager(CameraControllerManager* manager, u32 id)
{
    manager->m_id = id;
    s_CCManagerInstance[s_CCManagerCount++] = manager;
}

CameraControllerManager* CameraControllerManager::getManagerFromId(u32 id)
{
    const i32 index = getManagerIndexFromId(id);
    return index >= 0 ? s_CCManagerInstance[index] : nullptr;
}

i32 CameraControllerManager::getManagerIndexFromId(u32 id)
{
    for (u32 i = 0; i < s_CCManagerCount; ++i)
    {
        if (s_CCManagerInstance[i]->m_id == id)
            return static_cast<i32>(i);
    }
    return -1;
}

#define ZOR_FOR_SELECTED(mask, manager)                                                                                \
    for (u32 index_ = 0; index_ < s_CCManagerCount; ++index_)                                                          \
        if (CameraControllerManager* manager = s_CCManagerInstance[index_]; (manager->m_id & (mask)) != 0)

void CameraControllerManager::init(u32 mask)
{
    ZOR_FOR_SELECTED(mask, manager) manager->init();
}

void CameraControllerManager::destroy()
{
    for (u32 i = 0; i < s_CCManagerCount; ++i)
    {
        delete s_CCManagerInstance[i];
        s_CCManagerInstance[i] = nullptr;
    }
    s_CCManagerCount = 0;
}

void CameraControllerManager::onEndUpdateProcess(u32 mask, f32 dt)
{
    ZOR_FOR_SELECTED(mask, manager) manager->onEndUpdateProcess(dt);
}

void CameraControllerManager::teleport(u32 mask, const Vec3d& point)
{
    ZOR_FOR_SELECTED(mask, manager) manager->teleport(point);
}

void CameraControllerManager::preApplyCameraPos(u32 mask, const Vec3d& position)
{
    ZOR_FOR_SELECTED(mask, manager)
    {
        manager->m_cameraData.m_position = position;
        manager->applyCameraData();
    }
}

void CameraControllerManager::pauseMode(u32 mask, bool paused)
{
    ZOR_FOR_SELECTED(mask, manager) manager->m_paused = paused;
}

void CameraControllerManager::resetInGameCamera(u32 mask)
{
    ZOR_FOR_SELECTED(mask, manager) manager->m_resetInGameCameraRequested = true;
}

void CameraControllerManager::registerSubject(u32 mask, ObjectRef ref, f32 blendInTime, bool isPlayer,
                                              bool teleportIfFirst, bool isLead, bool resetInGameCameraIfFirst)
{
    ZOR_FOR_SELECTED(mask, manager)
    manager->registerSubject(ref, blendInTime, isPlayer, teleportIfFirst, isLead, resetInGameCameraIfFirst);
}

void CameraControllerManager::unregisterSubject(u32 mask, ObjectRef ref)
{
    ZOR_FOR_SELECTED(mask, manager) manager->unregisterSubject(ref);
}

void CameraControllerManager::swapSubjects(u32 mask, ObjectRef oldRef, ObjectRef newRef)
{
    ZOR_FOR_SELECTED(mask, manager) manager->swapSubjects(oldRef, newRef);
}

void CameraControllerManager::unregisterAllSubjects(u32 mask)
{
    ZOR_FOR_SELECTED(mask, manager) manager->unregisterAllSubjects();
}

void CameraControllerManager::unregisterNPCFromCamera(u32 mask)
{
    ZOR_FOR_SELECTED(mask, manager) manager->unregisterNPCFromCamera();
}

void CameraControllerManager::updateRegisteredSubjectStatus(u32 mask, ObjectRef ref, bool isLead)
{
    ZOR_FOR_SELECTED(mask, manager) manager->updateRegisteredSubjectStatus(ref, isLead);
}

void CameraControllerManager::startCameraSequence(u32 mask, const Vec3d& position, f32 blendCoeff, f32 depth,
                                                  bool setSubjectsAside, f32 focale)
{
    ZOR_FOR_SELECTED(mask, manager) manager->startCameraSequence(position, blendCoeff, depth, setSubjectsAside, focale);
}

void CameraControllerManager::stopCameraSequence(u32 mask, f32 blendCoeff)
{
    ZOR_FOR_SELECTED(mask, manager) manager->stopCameraSequence(blendCoeff);
}

void CameraControllerManager::setCameraSequencePosition(u32 mask, const Vec3d& position, f32 depth)
{
    ZOR_FOR_SELECTED(mask, manager) manager->setCameraSequencePosition(position, depth);
}

void CameraControllerManager::addShake(u32 mask, const StringID& name)
{
    ZOR_FOR_SELECTED(mask, manager) manager->addShake(name);
}

bool CameraControllerManager::getShakeConfig(u32 mask, const StringID& name, CameraShake& out)
{
    ZOR_FOR_SELECTED(mask, manager) return manager->getShakeConfig(name, out);
    return false;
}

void CameraControllerManager::resetShake(u32 mask)
{
    ZOR_FOR_SELECTED(mask, manager) manager->resetShake();
}

#undef ZOR_FOR_SELECTED

// ---- life

CameraControllerManager::CameraControllerManager()
{
    m_controllers.reserve(10);
    m_modifiers.reserve(50);
    m_subjects.reserve(10);
    m_activeSubjects.reserve(10);
    m_savedSubjects.reserve(10);
    if (EventManager* events = eventManager())
    {
        events->registerEvent(EventRegisterCameraSubject::GetClassCRCStatic(), this);
        events->registerEvent(EventCameraShake::GetClassCRCStatic(), this);
        events->registerEvent(EventCameraIgnoreShake::GetClassCRCStatic(), this);
    }
}

CameraControllerManager::~CameraControllerManager()
{
    releaseShakeConfig();
    if (EventManager* events = eventManager())
    {
        events->unregisterEvent(EventRegisterCameraSubject::GetClassCRCStatic(), this);
        events->unregisterEvent(EventCameraShake::GetClassCRCStatic(), this);
        events->unregisterEvent(EventCameraIgnoreShake::GetClassCRCStatic(), this);
    }
}

void CameraControllerManager::releaseShakeConfig()
{
    if (m_shakeConfigRequested && Singletons::m_this != nullptr && Singletons::m_this->m_templateDatabase != nullptr)
        Singletons::m_this->m_templateDatabase->releaseTemplate(m_shakeConfigPath, ObjectRef());
    if (m_shakeConfigRequested)
        m_shakeConfig = nullptr;
    m_shakeConfigRequested = false;
}

void CameraControllerManager::init()
{
    const auto getShakeConfigPath = ZOR_HOOK(cameraGameplayHooks(), getShakeConfigPath);
    const Path path = getShakeConfigPath != nullptr ? getShakeConfigPath() : Path();
    if (!path.isEmpty() && Singletons::m_this != nullptr && Singletons::m_this->m_templateDatabase != nullptr)
    {
        releaseShakeConfig();
        m_shakeConfig =
            Singletons::m_this->m_templateDatabase->requestTemplate<CameraShakeConfig_Template>(path, ObjectRef());
        if (m_shakeConfig != nullptr)
        {
            m_shakeConfigRequested = true;
            m_shakeConfigPath = path;
        }
        else
        {
            ZOR_LOG_WARNING("CameraControllerManager: the camera shake configuration %s cannot be loaded",
                            path.getBasename());
        }
    }
    m_boundObjects.clear();
    m_lastBoundCameraPos = Vec3d::Zero();
    m_boundCameraDelta = Vec3d::Zero();
    if (const Camera* camera = getCamera())
        m_cameraData.m_position = camera->getPosition();
}

Camera* CameraControllerManager::getCamera() const
{
    if (View::m_views.empty() || View::m_views[0] == nullptr)
        return nullptr;
    return View::m_views[0]->getCamera();
}

// ---- controllers

i32 CameraControllerManager::findControllerIndex(const ICameraController* controller, bool last) const
{
    i32 found = -1;
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        if (m_controllers[i].m_controller == controller)
        {
            found = static_cast<i32>(i);
            if (!last)
                break;
        }
    }
    return found;
}

void CameraControllerManager::registerCameraController(ICameraController* controller)
{
    if (controller == nullptr || findControllerIndex(controller, false) >= 0)
        return;
    CameraControllerData data;
    data.m_controller = controller;
    data.m_lastData.m_position = Vec3d(NoData, NoData, NoData);
    m_controllers.push_back(data);
}

void CameraControllerManager::unregisterCameraController(ICameraController* controller)
{
    if (controller == nullptr)
        return;
    const i32 index = findControllerIndex(controller, false);
    if (index < 0)
        return;
    CameraControllerData& data = m_controllers[static_cast<u32>(index)];
    if (isNoData(data.m_lastData.m_position))
    {
        m_controllers.removeAtUnordered(static_cast<u32>(index));
        return;
    }
    data.m_controller = nullptr;
    data.m_weightDest = 0.0f;
}

ICameraController* CameraControllerManager::getMainCameraController() const
{
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        if (m_controllers[i].m_weightDest == 1.0f)
            return m_controllers[i].m_controller;
    }
    return nullptr;
}

void CameraControllerManager::setMainCameraController(ICameraController* controller, f32 blendCoeff)
{
    m_autoRampUpEnabled = false;
    m_autoRampUpLastDistSq = 0.0f;
    m_sequenceWeightDest = 0.0f;
    for (u32 i = 0; i < m_controllers.size(); ++i)
        m_controllers[i].m_weightDest = 0.0f;
    const i32 index = controller != nullptr ? findControllerIndex(controller, true) : -1;
    if (index < 0)
    {
        restorePreviousMainCameraController(nullptr, m_rampUpCoeff);
        return;
    }
    CameraControllerData& data = m_controllers[static_cast<u32>(index)];
    data.m_weightDest = 1.0f;
    data.m_mainOrder = m_mainSwitchCounter++;
    m_rampUpCoeff = blendCoeff;
}

void CameraControllerManager::removeMainCameraController(ICameraController* controller, f32 blendCoeff)
{
    if (controller == nullptr)
        return;
    const i32 index = findControllerIndex(controller, true);
    if (index >= 0)
        m_controllers[static_cast<u32>(index)].m_mainOrder = 0;
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        if (m_controllers[i].m_weightDest == 1.0f)
        {
            if (m_controllers[i].m_controller == controller)
                restorePreviousMainCameraController(&m_controllers[i], blendCoeff);
            return;
        }
    }
}

void CameraControllerManager::restorePreviousMainCameraController(const CameraControllerData* excluded, f32 blendCoeff)
{
    CameraControllerData* best = nullptr;
    u32 bestOrder = 0;
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        CameraControllerData& data = m_controllers[i];
        data.m_weightDest = 0.0f;
        if (&data == excluded || data.m_controller == nullptr || data.m_mainOrder <= bestOrder ||
            !isCameraControllerActive(data.m_controller))
            continue;
        best = &data;
        bestOrder = data.m_mainOrder;
    }
    if (best != nullptr)
    {
        best->m_weightDest = 1.0f;
        m_rampUpCoeff = blendCoeff;
    }
    m_autoRampUpLastDistSq = 0.0f;
    m_autoRampUpEnabled = m_rampUpCoeff < 1.0f;
}

bool CameraControllerManager::isCameraControllerActive(const ICameraController* controller) const
{
    if (controller == nullptr)
        return false;
    if (controller->isAlwaysActive())
        return true;
    const Pickable* actor = controller->getControllerActor();
    const World* world = actor != nullptr ? actor->getWorld() : nullptr;
    return world != nullptr && world->isActive();
}

ICameraController* CameraControllerManager::getInGameCamera() const
{
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        ICameraController* controller = m_controllers[i].m_controller;
        if (controller != nullptr && controller->isInGameCamera())
            return controller;
    }
    return nullptr;
}

// ---- frame step

bool CameraControllerManager::isUpdateSkipped() const
{
    if (m_teleportedThisFrame)
        return false;
    const auto isGamePaused = ZOR_HOOK(cameraGameplayHooks(), isGamePaused);
    if (isGamePaused != nullptr && isGamePaused())
        return true;
    if (m_paused)
        return true;
    const auto isDebugPauseHolding = ZOR_HOOK(cameraGameplayHooks(), isDebugPauseHolding);
    return isDebugPauseHolding != nullptr && isDebugPauseHolding();
}

void CameraControllerManager::onEndUpdateProcess(f32 dt)
{
    if (!View::m_views.empty() && View::m_views[0] != nullptr)
    {
        m_screenRatio = View::m_views[0]->getRatio();
        m_referenceRatio = View::m_views[0]->getReferenceRatio();
    }
    updateCameraControllerSubjectActiveList();
    if (!isUpdateSkipped())
    {
        updateControllers(dt);
        setCameraData(dt);
        updateShake(dt);
        applyCameraData();
        updateBindedObjects();
        m_resetInGameCameraRequested = false;
        m_teleportedThisFrame = false;
        m_activeSubjectsRebuilt = false;
    }
    resetControllerSubject();
    getAABBFromDepth(m_screenAABB, m_cameraData.m_depth);
}

void CameraControllerManager::updateControllers(f32 dt)
{
    u32 i = 0;
    while (i < m_controllers.size())
    {
        CameraControllerData& data = m_controllers[i];
        if (data.m_controller != nullptr)
        {
            if (isCameraControllerActive(data.m_controller))
                data.m_controller->onManagerUpdate(dt);
            ++i;
        }
        else if (data.m_weightSmooth <= 0.00001f)
        {
            m_controllers.removeAtUnordered(i);
        }
        else
        {
            ++i;
        }
    }
}

void CameraControllerManager::setCameraData(f32 dt)
{
    const Vec3d oldPosition = m_cameraData.m_position;
    const f32 invDt = dt > 0.0f ? 1.0f / dt : 0.0f;
    CameraData mainData;
    if (!m_controllers.empty())
    {
        const f32 c = m_rampUpCoeff;
        m_sequenceWeight += (m_sequenceWeightDest - m_sequenceWeight) * c;
        m_sequenceWeightSmooth += c * (m_sequenceWeight - m_sequenceWeightSmooth);
        const f32 w = m_sequenceWeightSmooth;
        CameraData sum;
        sum.m_position = Vec3d::Zero();
        sum.m_lookAtDir = Vec3d::Zero();
        sum.m_upDir = Vec3d::Zero();
        sum.m_focale = sum.m_depth = sum.m_deltaFogZ = sum.m_screenRatioBlend = 0.0f;
        sum.m_screenRatioOffset = Vec2d::Zero();
        accumulate(sum, m_sequenceData, w);
        sum.m_mode = 0;
        sum.m_angle = m_sequenceData.m_angle;
        f32 total = w;
        for (u32 i = 0; i < m_controllers.size(); ++i)
        {
            CameraControllerData& record = m_controllers[i];
            record.m_weight += (record.m_weightDest - record.m_weight) * c;
            record.m_weightSmooth += c * (record.m_weight - record.m_weightSmooth);
            CameraData data;
            if (record.m_controller != nullptr)
            {
                record.m_controller->getCameraData(data);
                if (!isNoData(record.m_lastData.m_position))
                    record.m_velocity = (data.m_position - record.m_lastData.m_position) * invDt;
                else
                    record.m_velocity = Vec3d::Zero();
                record.m_lastData = data;
                if (record.m_weightDest == 1.0f)
                    mainData = data;
            }
            else
            {
                record.m_lastData.m_position += record.m_velocity * dt;
                data = record.m_lastData;
            }
            accumulate(sum, data, record.m_weightSmooth);
            sum.m_angle += data.m_angle;
            sum.m_mode |= data.m_mode;
            total += record.m_weightSmooth;
        }
        if (total > 0.0f)
        {
            // Divided, not multiplied by the reciprocal: a lone controller's
            // camera then comes out as it gave it on more frames.
            sum.m_position /= total;
            sum.m_lookAtDir /= total;
            sum.m_upDir /= total;
            sum.m_focale /= total;
            sum.m_depth /= total;
            sum.m_deltaFogZ /= total;
            sum.m_screenRatioBlend /= total;
            sum.m_screenRatioOffset /= total;
            m_cameraData = sum;
        }
        else
        {
            m_cameraData = CameraData();
        }
    }
    updateAutoRampUpCoeff(mainData);
    m_cameraSpeed = (m_cameraData.m_position - oldPosition) * invDt;
}

void CameraControllerManager::updateAutoRampUpCoeff(const CameraData& mainData)
{
    if (!m_autoRampUpEnabled)
        return;
    const f32 d = (mainData.m_position - m_cameraData.m_position).sqrnorm();
    if (m_autoRampUpLastDistSq > 0.0f && d > m_autoRampUpLastDistSq + 0.00001f)
    {
        m_rampUpCoeff += 0.015f;
        if (m_rampUpCoeff > 1.0f)
            m_rampUpCoeff = 1.0f;
    }
    m_autoRampUpLastDistSq = d;
}

void CameraControllerManager::applyCameraData() const
{
    Camera* camera = getCamera();
    if (camera == nullptr)
        return;
    camera->setPosition(m_cameraData.m_position);
    const f32 s = std::sin(m_cameraData.m_angle);
    const f32 c = std::cos(m_cameraData.m_angle);
    const Vec3d& look = m_cameraData.m_lookAtDir;
    camera->setLookAtDir(Vec3d(look.x, c * look.y + s * look.z, c * look.z - s * look.y));
    camera->setUpDir(m_cameraData.m_upDir);
    camera->setDeltaFogZ(m_cameraData.m_deltaFogZ);
    const auto getCameraZoom = ZOR_HOOK(cameraGameplayHooks(), getCameraZoom);
    const f32 zoom = getCameraZoom != nullptr ? getCameraZoom() : 1.0f;
    camera->setFocale(m_cameraData.m_focale * zoom);
    camera->setFlags(m_cameraData.m_mode);
    camera->setAspectAdaptation(m_cameraData.m_screenRatioBlend);
    camera->setScreenShift(m_cameraData.m_screenRatioOffset.x, m_cameraData.m_screenRatioOffset.y);
    // The view rebuilds its matrices from the new values.
    camera->raiseRevision(2);
    camera->apply();
}

// ---- teleport

void CameraControllerManager::teleport(const Vec3d& point)
{
    updateCameraControllerSubjectActiveList();
    m_cameraData = CameraData();
    m_cameraData.m_position = point;
    setTeleported();
    predictCameraDataAfterTeleport(m_cameraData, false);
    applyCameraData();
    if (SystemAdapter* system = SystemAdapter::getptr())
        system->setSkipDisplay(true);
}

void CameraControllerManager::setTeleported()
{
    m_resetInGameCameraRequested = true;
    m_teleportedThisFrame = true;
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        CameraControllerData& data = m_controllers[i];
        if (data.m_controller != nullptr)
        {
            data.m_controller->teleport(m_cameraData.m_position);
            data.m_weight = data.m_weightSmooth = data.m_weightDest;
            data.m_velocity = Vec3d::Zero();
            data.m_lastData.m_position = m_cameraData.m_position;
        }
        else
        {
            data.m_weightSmooth = 0.0f;
        }
    }
    for (u32 i = 0; i < m_modifiers.size(); ++i)
        m_modifiers[i]->resetExtension();
    m_rampUpCoeff = 1.0f;
    stopCameraSequence(1.0f);
    resetShake();
    m_autoRampUpLastDistSq = 0.0f;
    m_autoRampUpEnabled = false;
}

// ---- events

void CameraControllerManager::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventRegisterCameraSubject::GetClassCRCStatic()))
    {
        onRegisterCameraSubjectEvent(event);
    }
    else if (event->IsClassCRC(EventCameraShake::GetClassCRCStatic()))
    {
        addShake(static_cast<EventCameraShake*>(event)->getShakeName());
    }
    else if (event->IsClassCRC(EventCameraIgnoreShake::GetClassCRCStatic()))
    {
        m_ignoreShake = static_cast<EventCameraIgnoreShake*>(event)->getIgnore();
    }
}

// ---- shakes

bool CameraControllerManager::getShakeConfig(const StringID& name, CameraShake& out) const
{
    if (m_ignoreShake || !name.isValid() || m_shakeConfig == nullptr)
        return false;
    const CameraShake* shake = m_shakeConfig->findShake(name);
    if (shake == nullptr || !shake->m_isValid)
        return false;
    out = *shake;
    return true;
}

void CameraControllerManager::addShake(const StringID& name)
{
    if (getShakeConfig(name, m_currentShake))
        m_shakeTimeLeft = m_currentShake.m_duration;
}

void CameraControllerManager::resetShake()
{
    m_currentShake = CameraShake();
    m_shakeTimeLeft = 0.0f;
}

void CameraControllerManager::updateShake(f32 dt)
{
    // Only a positive time left plays: a NaN one is no shake either.
    if (!(m_shakeTimeLeft > 0.0f))
        return;
    const f32 t = m_currentShake.m_duration - m_shakeTimeLeft;
    m_cameraData.m_position.x += m_currentShake.m_curveX.getValue(t);
    m_cameraData.m_position.y += m_currentShake.m_curveY.getValue(t);
    m_cameraData.m_position.z += m_currentShake.m_curveZ.getValue(t);
    m_shakeTimeLeft -= dt;
    if (m_shakeTimeLeft < 0.0f)
        resetShake();
}
} // namespace ZOR
