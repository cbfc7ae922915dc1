#include "LKF/GPE/Wheel.h"

#include <cmath>

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sound/SoundComponent.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameActions.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
const StringID WheelAnim_Turn("OFF_TO_ON");
const StringID WheelAnim_On("ON");
const StringID WheelAnim_Off("OFF");
const StringID WheelAnim_Blocked("IDLE_EMPTY");
constexpr u32 WheelInput_Position = 0xB61BB9CFu;
constexpr u32 WheelInput_Rotation = 0x2E6F1DE9u;
constexpr u32 WheelSound_TurnStart = 0xCF45DFA2u;
constexpr u32 WheelSound_LoopStart = 0x88B1C998u;
constexpr u32 WheelSound_LoopStop = 0x9A1F4EA7u;
constexpr u32 WheelSound_End = 0x36F2BAABu;
constexpr u32 WheelSound_Notch = 0x7E9D572Bu;
constexpr u32 WheelId_Repair = 0xA3759E6Eu;
const StringID WheelId_WheelInfo("WHEELINFO");
const StringID WheelId_TavishOff("Tavish_OFF");
const StringID WheelId_TavishOn("Tavish_ON");
constexpr f32 WheelTurnDegreesPerSecond = 220.0f;
constexpr f32 WheelReturnDegreesPerSecond = 180.0f;
constexpr f32 WheelTouchHoldSeconds = 0.3f;
constexpr u32 WheelRumble_End = 6;
constexpr u32 WheelRumble_Notch = 4;

Vec2d wheelNormalised(const Vec2d& v)
{
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vec2d(v.x / length, v.y / length) : Vec2d(0.0f, 0.0f);
}

bool wheelPadConnected()
{
    InputAdapter* input = InputAdapter::getptr();
    return input != nullptr && input->isGamePadConnected();
}
} // namespace

void LKF_Wheel::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("startOn", m_settings.startOn);
        serializer->Serialize("startBlocked", m_settings.startBlocked);
        serializer->Serialize("reservedWheelFlag", m_settings.reservedWheelFlag);
        serializer->Serialize("springBack", m_settings.springBack);
        serializer->Serialize("snapToSteps", m_settings.snapToSteps);
        serializer->Serialize("settleDelay", m_settings.settleDelay);
        serializer->Serialize("returnSpeed", m_settings.returnSpeed);
        serializer->Serialize("successCooldown", m_settings.successCooldown);
        serializer->Serialize("minAngle", m_settings.minAngle);
        serializer->Serialize("maxAngle", m_settings.maxAngle);
        serializer->Serialize("steps", m_settings.steps);
        serializer->Serialize("stepTolerance", m_settings.stepTolerance);
        serializer->Serialize("wrap", m_settings.wrap);
        serializer->Serialize("turnSpeed", m_settings.turnSpeed);
    }
    serializer->endMeetsConditionFlags();
}

// ---- helpers

void LKF_Wheel::playSound(u32 id) const
{
    if (m_actor == nullptr)
        return;
    if (SoundComponent* sound = m_actor->GetComponent<SoundComponent>())
        sound->playSound(StringID(id));
}

void LKF_Wheel::stopLoopSound()
{
    if (!m_loopSoundPlaying)
        return;
    playSound(WheelSound_LoopStop);
    m_loopSoundPlaying = false;
}

void LKF_Wheel::setOwnAnim(const StringID& anim, bool resetTime)
{
    AnimLightComponent* animation = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    if (animation == nullptr)
        return;
    animation->setAnim(anim);
    if (resetTime)
        animation->resetCurTime();
}

// Without notches the step size stays 0 and nothing snaps.
void LKF_Wheel::computeStepSize()
{
    m_stepSize = m_settings.steps > 0 ? (m_settings.maxAngle - m_settings.minAngle) / f32(m_settings.steps) : 0.0f;
}

// ---- life

void LKF_Wheel::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    m_angle = 0.0f;
    m_previousAngle = 0.0f;
    m_link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
}

void LKF_Wheel::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    m_stepReached = true;
    m_blocked = m_settings.startBlocked;
    m_activated = m_settings.startOn;
    m_loopSoundPlaying = false;
    m_rotatingThisFrame = false;
    m_succeededPending = false;
    m_successCooldownLeft = 0.0f;
    m_settleLeft = m_settings.settleDelay;
    computeStepSize();
    if (!m_listening)
    {
        m_listening = true;
        if (ZInputManager* input = ZInputManager::getptr())
            input->AddListener(this, ZInputManager::Category_Gameplay);
        if (InputAdapter* adapter = InputAdapter::getptr())
            adapter->getTouchSurfacesManager().addListener(this, ObjectRef(), 0,
                                                           TouchSurfacesManager::Environment_Gameplay);
    }
    setOwnAnim(m_blocked ? WheelAnim_Blocked : WheelAnim_Turn, true);
}

void LKF_Wheel::onBecomeInactive()
{
    LKF_InteractiveGenComponent::onBecomeInactive();
    stopListening();
    stopLoopSound();
}

void LKF_Wheel::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    if (ZInputManager* input = ZInputManager::getptr())
        input->RemoveListener(this);
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Gameplay);
}

LKF_Wheel::~LKF_Wheel()
{
    stopListening();
}

void LKF_Wheel::onCheckpointLoaded()
{
    LKF_InteractiveGenComponent::onCheckpointLoaded();
    m_succeededLatched = false;
}

void LKF_Wheel::onReset()
{
    m_activated = m_settings.startOn;
    m_succeededLatched = false;
    m_angle = 0.0f;
    m_previousAngle = 0.0f;
    setOwnAnim(m_blocked ? WheelAnim_Blocked : WheelAnim_Turn, false);
}

// ---- input

void LKF_Wheel::Receive(u32, f32 value, const StringID& action)
{
    if (action.getId() == GameActions::MoveX)
    {
        m_input.x = value;
        m_inputActive = true;
    }
    else if (action.getId() == GameActions::MoveY)
    {
        m_input.y = value;
        m_inputActive = true;
    }
    // The left button turns the wheel up, the right one down.
    else if (action.getId() == GameActions::Left)
    {
        m_previousInput = Vec2d(1.0f, 0.0f);
        m_input = Vec2d(0.0f, 1.0f);
        m_inputActive = true;
    }
    else if (action.getId() == GameActions::Right)
    {
        m_previousInput = Vec2d(1.0f, 0.0f);
        m_input = Vec2d(0.0f, -1.0f);
        m_inputActive = true;
    }
}

void LKF_Wheel::Receive(const TouchDataList& touches)
{
    // Touches count only while the input adapter takes touch input.
    const InputAdapter* input = InputAdapter::getptr();
    if (m_actor == nullptr || (input != nullptr && !input->isInputEnabled()))
        return;
    const Vec3d& pos = m_actor->getPos();
    for (const TouchData& touch : touches)
    {
        if (touch.state == TouchData::State_None)
            continue;
        const Vec3d world = TouchData::getWorldPos(touch.screenPos, pos.z);
        const Vec2d offset(world.x - pos.x, world.y - pos.y);
        if (touch.state == TouchData::State_Began)
        {
            m_inputActive = false;
            m_touchTime = 0.0f;
        }
        else if (touch.state == TouchData::State_Ended)
        {
            if (m_touchTime <= WheelTouchHoldSeconds)
            {
                m_tapped = true;
                m_input = offset;
            }
            else
                m_input = Vec2d(0.0f, 0.0f);
            m_inputActive = false;
        }
        else if (m_touchTime > WheelTouchHoldSeconds)
        {
            m_input = offset;
            m_inputActive = true;
        }
    }
}

// ---- turning

bool LKF_Wheel::endReached(bool upper) const
{
    if (wheelPadConnected())
        return upper ? m_angle >= m_settings.maxAngle : m_angle <= m_settings.minAngle;
    return upper ? m_angle > m_settings.maxAngle : m_angle < m_settings.minAngle;
}

bool LKF_Wheel::answerEnd(bool reached)
{
    if (!reached)
        return m_succeededLatched;
    if (!m_singleUse)
        return true;
    m_succeededLatched = true;
    return true;
}

bool LKF_Wheel::isRotatingSucceed()
{
    return answerEnd(endReached(true) || endReached(false));
}

bool LKF_Wheel::isRotatingSucceedMax()
{
    return answerEnd(endReached(true));
}

bool LKF_Wheel::isRotatingSucceedMin()
{
    return answerEnd(endReached(false));
}

i32 LKF_Wheel::isRotating(f32 dt)
{
    m_rotatingThisFrame = true;
    if (!m_inputActive || (m_singleUse && m_succeededLatched))
    {
        m_previousInput = Vec2d(0.0f, 0.0f);
        m_previousAngle = m_angle;
        return 0;
    }
    i32 result = 0;
    const Vec2d c = wheelNormalised(m_input);
    const Vec2d p = wheelNormalised(m_previousInput);
    const f32 cc = c.x * c.x + c.y * c.y;
    const f32 dot = c.x * p.x + c.y * p.y;
    const f32 pp = m_previousInput.x * m_previousInput.x + m_previousInput.y * m_previousInput.y;
    if (cc > 0.01f && std::fabs(dot) < 0.999f && pp > 0.0f)
    {
        if (!m_startSoundPlayed)
        {
            m_startSoundPlayed = true;
            playSound(WheelSound_TurnStart);
        }
        const f32 m = p.x * c.y - p.y * c.x;
        const f32 step = dt * WheelTurnDegreesPerSecond * m_settings.turnSpeed;
        bool wasAtEnd = false;
        if (m > 0.0f)
        {
            wasAtEnd = !m_settings.wrap && m_angle >= m_settings.maxAngle;
            m_angle += step;
            if (m_angle >= m_settings.maxAngle)
                m_angle = m_settings.wrap ? m_settings.minAngle + (m_angle - m_settings.maxAngle) : m_settings.maxAngle;
            result = 1;
        }
        else if (m < 0.0f)
        {
            wasAtEnd = !m_settings.wrap && m_angle <= m_settings.minAngle;
            m_angle -= step;
            if (m_angle <= m_settings.minAngle)
                m_angle = m_settings.wrap ? m_settings.maxAngle - (m_settings.minAngle - m_angle) : m_settings.minAngle;
            result = -1;
        }
        if (!isRotatingSucceed() && !m_loopSoundPlaying && m_angle != m_previousAngle)
        {
            playSound(WheelSound_LoopStart);
            m_loopSoundPlaying = true;
        }
        if (!m_settings.wrap && !wasAtEnd && result != 0 &&
            (result > 0 ? isRotatingSucceedMax() : isRotatingSucceedMin()))
        {
            playSound(WheelSound_End);
            playSound(WheelSound_LoopStop);
            m_loopSoundPlaying = false;
        }
    }
    else
        stopLoopSound();
    m_previousInput = m_input;
    m_previousAngle = m_angle;
    return result;
}

f32 LKF_Wheel::getRotationForAnim() const
{
    const f32 r = std::fmod((m_angle - m_settings.minAngle) / 360.0f, 1.0f);
    if (m_settings.snapToSteps && m_settings.steps > 0)
    {
        const f32 steps = f32(m_settings.steps);
        const f32 s = (1.0f / steps) * std::floor(r * steps + 0.5f);
        if (std::fabs(r - s) < m_settings.stepTolerance)
            return s;
    }
    return r;
}

// ---- frames

void LKF_Wheel::sendWheelInfo()
{
    if (m_link == nullptr)
        return;
    LKF_EventGeneric info;
    info.setId(WheelId_WheelInfo);
    info.setFloatValue(std::floor((m_angle - m_settings.minAngle) * 100.0f / 360.0f + 0.5f));
    info.setSender(m_actor->getRef());
    m_link->sendEventToChildren(&info, WheelId_WheelInfo);
}

void LKF_Wheel::sendPositionInput()
{
    const f32 range = m_settings.maxAngle - m_settings.minAngle;
    // A zero range has no position to speak of: it sits at its start.
    const f32 e = range != 0.0f ? (m_angle - m_settings.minAngle) / range : 0.0f;
    f32 value = e;
    if (m_settings.steps > 0)
    {
        const f32 steps = f32(m_settings.steps);
        const f32 s = (1.0f / steps) * std::floor(e * steps + 0.5f);
        if (s - m_settings.stepTolerance < e && e < s + m_settings.stepTolerance)
        {
            m_targetAngle = m_settings.minAngle + s * range;
            value = s;
            if (!m_stepReached)
            {
                m_stepReached = true;
                const bool atEnd = !m_settings.wrap && (s == 0.0f || s == 1.0f);
                if (LKF_GameManager* manager = LKF_GameManager::getInstance())
                    manager->padRumble(atEnd ? WheelRumble_End : WheelRumble_Notch);
                if (!atEnd)
                    playSound(WheelSound_Notch);
            }
        }
        else
            m_stepReached = false;
    }
    EventSetFloatInput input;
    input.setSender(m_actor->getRef());
    input.setInputId(StringID(WheelInput_Position));
    input.setValue(value);
    m_actor->onEvent(&input);
    if (m_link != nullptr)
        m_link->sendEventToChildren(&input, false);
}

void LKF_Wheel::announceSuccess()
{
    m_successCooldownLeft = m_settings.successCooldown;
    playSound(WheelSound_End);
    if (m_link != nullptr)
    {
        if (m_activated)
        {
            EventTrigger trigger;
            trigger.setSender(m_actor->getRef());
            trigger.setActivated(true);
            m_link->sendEventToChildren(&trigger, false);
        }
        EventGeneric generic;
        generic.setId(m_activated ? WheelAnim_On : WheelAnim_Off);
        m_link->sendEventToChildren(&generic, false);
    }
    // Cleared with or without links, so that the sound and the cool-down
    // do not restart every frame.
    m_succeededPending = false;
}

void LKF_Wheel::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    if (m_actor == nullptr)
        return;
    m_touchTime += dt;
    m_successCooldownLeft -= dt;
    if ((m_settings.springBack || m_settings.steps > 0) && m_settings.returnSpeed > 0.0f)
    {
        if (m_rotatingThisFrame)
            m_settleLeft = m_settings.settleDelay;
        else
        {
            if (m_settings.snapToSteps && m_wasRotating && std::fabs(m_targetAngle - m_angle) > m_stepSize / 2.0f)
            {
                if (m_angle > m_targetAngle)
                    m_targetAngle = std::min(m_targetAngle + m_stepSize, m_settings.maxAngle);
                else
                    m_targetAngle = std::max(m_targetAngle - m_stepSize, m_settings.minAngle);
            }
            m_settleLeft = std::max(m_settleLeft - dt, 0.0f);
        }
        if (m_settleLeft <= 0.0f && !m_rotatingThisFrame)
        {
            if (m_angle == m_targetAngle)
            {
                if (m_loopSoundPlaying)
                {
                    playSound(WheelSound_LoopStop);
                    playSound(WheelSound_End);
                    m_loopSoundPlaying = false;
                }
            }
            else
            {
                if (!m_loopSoundPlaying)
                    playSound(WheelSound_LoopStart);
                m_loopSoundPlaying = true;
                m_soundStopTimer = 0.5f;
                const f32 move = dt * WheelReturnDegreesPerSecond * m_settings.returnSpeed;
                if (m_angle < m_targetAngle)
                    m_angle = std::min(m_angle + move, m_targetAngle);
                else
                    m_angle = std::max(m_angle - move, m_targetAngle);
            }
        }
        m_soundStopTimer -= dt;
        if (m_loopSoundPlaying && m_soundStopTimer <= 0.0f && !m_inputActive)
            stopLoopSound();
    }
    else if (!m_rotatingThisFrame)
        stopLoopSound();

    if (m_rotatingThisFrame || m_settings.springBack)
        sendWheelInfo();
    sendPositionInput();

    const AnimLightComponent* animation = m_actor->GetComponent<AnimLightComponent>();
    if (animation != nullptr && animation->getLastAnimSet() == WheelAnim_Turn)
    {
        if (AnimatedComponent* animated = m_actor->GetComponent<AnimatedComponent>())
            animated->setInput(StringID(WheelInput_Rotation), getRotationForAnim());
    }
    if (m_succeededPending)
        announceSuccess();
    m_wasRotating = m_rotatingThisFrame;
    m_rotatingThisFrame = false;
}

void LKF_Wheel::onEvent(Event* event)
{
    if (event->IsClassCRC(EventAnimUpdated::GetClassCRCStatic()))
    {
        if (m_actionAnim.isValid())
            setOwnAnim(m_actionAnim, false);
        return;
    }
    LKF_InteractiveGenComponent::onEvent(event);
    if (event->IsClassCRC(EventActivate::GetClassCRCStatic()))
    {
        if (isOwnEvent(event))
            return;
        if (isRotatingSucceed())
            m_succeededPending = true;
        else
            setOwnAnim(WheelAnim_Turn, false);
        return;
    }
    if (!event->IsClassCRC(EventGeneric::GetClassCRCStatic()) || isOwnEvent(event))
        return;
    const StringID& id = static_cast<const EventGeneric*>(event)->getId();
    if (id == WheelId_TavishOff || id == WheelId_TavishOn)
    {
        if (id == WheelId_TavishOff)
            stopLoopSound();
        if (m_link != nullptr)
        {
            EventGeneric forward;
            forward.setId(id);
            if (EventDelayHandler* delays = EventDelayHandler::s_instance)
                delays->sendEventToChildren(m_link, &forward, false, false);
            else
                m_link->sendEventToChildren(&forward, false);
        }
    }
    else if (id.getId() == WheelId_Repair)
    {
        m_blocked = false;
        setOwnAnim(m_activated ? WheelAnim_On : WheelAnim_Off, true);
    }
}
} // namespace ZOR
