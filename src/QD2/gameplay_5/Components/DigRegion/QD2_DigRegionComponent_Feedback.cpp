// The dig region's feedback: the dig, fill and alert sounds and the dig
// particles, all played through the actor's effect controller.

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include "core/math/MathTools.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

namespace ZOR
{
namespace DigFeedbackDetail
{
// The main camera's manager.
constexpr u32 k_mainCameraManager = 1;
} // namespace DigFeedbackDetail

// ---- sounds

void QD2_DigRegionComponent::playComputationSound(const Vec3d& pos, bool fill)
{
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    if (tpl == nullptr)
        return;
    m_soundTimer = tpl->m_digSoundDuration;
    if (m_fxController == nullptr)
        return;
    u32& handle = fill ? m_fillSoundHandle : m_digSoundHandle;
    if (handle == k_noFx)
        handle = m_fxController->playFX(fill ? tpl->m_fillSoundFx : tpl->m_digSoundFx, pos, true);
    else
        m_fxController->setFXPosFromHandle(handle, pos, true);
}

void QD2_DigRegionComponent::checkSoundEnemy(const Vec3d& pos)
{
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    if (m_inverted || tpl == nullptr)
        return;
    m_alertTimer = tpl->m_alertSoundDuration;
    f32 distSq = 0.0f;
    if (const CameraControllerManager* camera =
            CameraControllerManager::getManagerFromId(DigFeedbackDetail::k_mainCameraManager))
    {
        const Vec3d& eye = camera->getCameraData().m_position;
        const f32 dx = pos.x - eye.x;
        const f32 dy = pos.y - eye.y;
        distSq = dx * dx + dy * dy;
    }
    if (distSq < m_nearestAlertDistSq)
    {
        m_nearestAlertDistSq = distSq;
        m_alertPos = pos;
    }
    if (m_alertSoundHandle == k_noFx && m_fxController != nullptr)
        m_alertSoundHandle = m_fxController->playFX(tpl->m_alertSoundFx, m_alertPos, true);
}

void QD2_DigRegionComponent::updateSounds(f32 dt)
{
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    if (m_digSoundHandle != k_noFx)
    {
        m_soundTimer -= dt;
        if (m_soundTimer <= 0.0f)
        {
            if (m_fxController != nullptr)
                m_fxController->stopFXFromHandle(m_digSoundHandle, false, false);
            m_digSoundHandle = k_noFx;
        }
    }
    else if (m_fillSoundHandle != k_noFx)
    {
        m_soundTimer -= dt;
        if (m_soundTimer <= 0.0f)
        {
            if (m_fxController != nullptr)
            {
                if (tpl != nullptr)
                    m_fxController->playFX(tpl->m_fillEndFx);
                m_fxController->stopFXFromHandle(m_fillSoundHandle, false, false);
            }
            m_fillSoundHandle = k_noFx;
        }
    }
    m_nearestAlertDistSq = 3.4028235e38f;
    if (m_alertSoundHandle != k_noFx)
    {
        m_alertTimer -= dt;
        if (m_alertTimer <= 0.0f)
        {
            if (m_fxController != nullptr)
                m_fxController->stopFXFromHandle(m_alertSoundHandle, false, false);
            // Forgotten, so that the next dig starts the alert again.
            m_alertSoundHandle = k_noFx;
        }
        else if (m_fxController != nullptr)
        {
            m_fxController->setFXPosFromHandle(m_alertSoundHandle, m_alertPos, true);
        }
    }
}

void QD2_DigRegionComponent::stopSounds()
{
    m_soundTimer = 0.0f;
    m_alertTimer = 0.0f;
    updateSounds(0.0f);
    // One pass stops the dig sound or the fill sound; both may play.
    if (m_fillSoundHandle != k_noFx)
        updateSounds(0.0f);
}

// ---- particles

void QD2_DigRegionComponent::setEmitPeriod(u32 handle, f32 period)
{
    m_generatorScratch.clear();
    m_fxController->getParticleGeneratorsFromHandle(handle, m_generatorScratch);
    for (ZOR_ParticleGenerator* generator : m_generatorScratch)
        generator->getParameters().m_emitInterval = period;
}

void QD2_DigRegionComponent::playParticles(const Vec3d& pos, bool solid, f32 angle)
{
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    if (m_fxController == nullptr || tpl == nullptr)
        return;
    ParticlePool& pool = m_particlePools[solid ? Pool_Solid : Pool_Empty];
    if (pool.used > k_maxPoolUse)
        return;
    if (pool.used >= pool.handles.size())
    {
        const u32 handle =
            m_fxController->playFX(solid ? tpl->m_filledParticlesFx : tpl->m_emptiedParticlesFx, pos, true);
        // A failed start (-1) is kept too: its slot emits nothing.
        if (!pool.handles.push_back(handle))
            return;
    }
    const u32 handle = pool.handles[pool.used++];
    setEmitPeriod(handle, m_emitPeriod);
    const f32 side = (solid ? 1.0f : 0.0f) + angle;
    m_fxController->setFXAngleFromHandle(handle, side == 0.0f ? MTH_PI : 0.0f);
    m_fxController->setFXPosFromHandle(handle, pos, true);
}

void QD2_DigRegionComponent::stopParticleSystemEmit()
{
    for (ParticlePool& pool : m_particlePools)
    {
        if (m_fxController != nullptr)
            for (u32 i = 0; i < pool.used && i < pool.handles.size(); ++i)
                setEmitPeriod(pool.handles[i], k_mutedEmitPeriod);
        pool.used = 0;
    }
}

void QD2_DigRegionComponent::clearParticlePools()
{
    for (ParticlePool& pool : m_particlePools)
    {
        pool.handles.clear();
        pool.used = 0;
    }
}
} // namespace ZOR
