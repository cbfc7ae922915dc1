#include "LKF/GPE/SafeLock.h"

#include <cmath>
#include <cstdio>

#include "LKF/Basic/LKF_GameManager.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
namespace
{
const StringID SafeAnim_Turn("OFF_TO_ON");
const StringID SafeTag_Dial("GEAR");
constexpr u32 SafeInput_Rotation = 0x2E6F1DE9u;
constexpr u32 SafeDigitCount = 8;

// Rest, highlight and confirmed patch of each digit.
constexpr u32 SafeDigitPatches[SafeDigitCount][3] = {
    {0x968D671Eu, 0x5D34A614u, 0xEA6D6A2Bu}, {0x8D58EBBEu, 0x9B0D55D3u, 0x46210823u},
    {0x8BB33D9Au, 0x99B882F4u, 0xEDCE719Bu}, {0x6E9376ADu, 0x1040D73Au, 0x42DDD5B6u},
    {0xF0B097D6u, 0x26CAE9DBu, 0x8E48F898u}, {0x9C7B14F3u, 0x7ABCBC71u, 0x31928B3Au},
    {0xC758F0ABu, 0xE718D5D9u, 0xE4ADCB3Au}, {0x0A8E56EAu, 0x5833E64Du, 0xBE4A0AC2u},
};

StringID safePatchOf(u32 digit, u32 state)
{
    return digit < SafeDigitCount ? StringID(SafeDigitPatches[digit][state]) : StringID();
}

const LKF_SafeLock::Timing SafeDefaultTiming;
} // namespace

LKF_SafeLock::LKF_SafeLock()
{
    m_settings.minAngle = 0.0f;
    m_settings.maxAngle = 360.0f;
    m_settings.wrap = true;
    m_settings.springBack = false;
    m_settings.settleDelay = 0.0f;
    m_settings.returnSpeed = 0.0f;
    m_stepReached = false;
}

LKF_SafeLock::~LKF_SafeLock()
{
    clearSenders();
    delete m_codeEvent;
}

void LKF_SafeLock::clearSenders()
{
    for (EventSender* sender : m_failSenders)
        delete sender;
    for (EventSender* sender : m_unlockSenders)
        delete sender;
    m_failSenders.clear();
    m_unlockSenders.clear();
}

void LKF_SafeLock::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Wheel");
    LKF_Wheel::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Wheel");
    serializer->SerializeContainerDesc("combination", 0, nullptr, "ushort", false);
    serializer->Serialize("combination", m_combination, flags);
    serializer->Serialize("zeroBased", m_zeroBased);
    EventSender::serializeList(serializer, "failSenders", m_failSenders, flags);
    EventSender::serializeList(serializer, "unlockSenders", m_unlockSenders, flags);
    serializer->SerializeObject("codeEvent", m_codeEvent, getEventFactory(), flags);
}

void LKF_SafeLock_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    serializer->Serialize("blinkDuration", m_timing.blinkDuration);
    serializer->Serialize("blinkPeriod", m_timing.blinkPeriod);
    serializer->Serialize("unlockDuration", m_timing.unlockDuration);
    serializer->Serialize("blinkFX", m_timing.blinkFX);
    serializer->Serialize("digitFX", m_timing.digitFX);
    serializer->Serialize("unlockFX", m_timing.unlockFX);
    serializer->Serialize("failFX", m_timing.failFX);
    serializer->Serialize("tickFX", m_timing.tickFX);
}

const LKF_SafeLock::Timing& LKF_SafeLock::getTiming() const
{
    const auto* tpl = getTemplateAs<LKF_SafeLock_Template>();
    return tpl != nullptr ? tpl->getTiming() : SafeDefaultTiming;
}

EventSender& LKF_SafeLock::addFailSender()
{
    m_failSenders.push_back(new EventSender());
    return *m_failSenders.back();
}

EventSender& LKF_SafeLock::addUnlockSender()
{
    m_unlockSenders.push_back(new EventSender());
    return *m_unlockSenders.back();
}

void LKF_SafeLock::setCodeEvent(Event* event)
{
    delete m_codeEvent;
    m_codeEvent = event;
}

void LKF_SafeLock::validate(bool& ok)
{
    // A dial without notches still loads: it only ever shows the digit 0,
    // which is worth a warning to whoever made the data, not a refusal.
    ok = true;
    if (m_settings.steps == 0)
        ZOR_LOG_WARNING("LKF_SafeLock: no notches (steps 0): the dial shows no digits");
}

// ---- digits

u32 LKF_SafeLock::getCurrentValue() const
{
    // Without notches there are no digits: the dial always shows 0.
    if (m_settings.steps == 0 || m_stepSize == 0.0f)
        return 0;
    const f32 index = std::floor((m_settings.maxAngle - m_angle) / m_stepSize + 0.5f);
    // The angles and the notches come from data: an index beyond the
    // integers is past the last digit too.
    const u32 value = index >= 0.0f ? Math::checkedFloatToInt<u32>(index) : 0xFFFFFFFFu;
    return value < m_settings.steps ? value : 0;
}

bool LKF_SafeLock::isEntered(u32 digit) const
{
    for (u16 entered : m_entered)
    {
        if (entered == digit)
            return true;
    }
    return false;
}

AnimLightComponent* LKF_SafeLock::dialAnim() const
{
    Actor* dial = AIUtils::getActor(m_dial);
    return dial != nullptr && dial->GetComponent<AnimatedComponent>() != nullptr
               ? dial->GetComponent<AnimLightComponent>()
               : nullptr;
}

void LKF_SafeLock::setDigitPatch(u32 digit, u32 state)
{
    AnimLightComponent* anim = dialAnim();
    if (anim == nullptr)
        return;
    if (state == Patches_Rest)
        anim->setPatchChange(safePatchOf(digit, Patches_Rest), safePatchOf(digit, Patches_Rest));
    else
        anim->setPatchChange(safePatchOf(digit, Patches_Rest), safePatchOf(digit, state));
}

void LKF_SafeLock::setPatches(u32 state)
{
    AnimLightComponent* anim = dialAnim();
    if (anim == nullptr)
        return;
    for (u32 digit = 0; digit < SafeDigitCount; ++digit)
    {
        if (state == Patches_Rest)
            anim->removePatchChange(safePatchOf(digit, Patches_Rest));
        else
            anim->setPatchChange(safePatchOf(digit, Patches_Rest), safePatchOf(digit, state));
    }
}

void LKF_SafeLock::rumble(const char* pattern) const
{
    if (m_status != Status_Taken)
        return;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->padRumble(StringID(pattern));
}

void LKF_SafeLock::playFX(const StringID& id)
{
    if (m_status != Status_Taken || m_actor == nullptr || !id.isValid())
        return;
    if (FXControllerComponent* fx = m_actor->GetComponent<FXControllerComponent>())
        fx->playFX(id);
}

i32 LKF_SafeLock::tryUnlock()
{
    const u32 n = m_combination.size();
    const u32 m = m_entered.size();
    if (n > 0 && m >= 1 && m <= n)
    {
        for (u32 i = 0; i < m; ++i)
        {
            const u32 digit = m_entered[i] + (m_zeroBased ? 0u : 1u);
            if (digit != m_combination[i])
                return Try_Wrong;
        }
    }
    if (m == 0)
        return Try_None;
    return m == n ? Try_Right : Try_RightSoFar;
}

void LKF_SafeLock::unlock()
{
    rumble("HeavyShort");
    m_lockState = Lock_Unlocked;
    setPatches(Patches_Confirmed);
    m_resetTimer = getTiming().unlockDuration;
}

void LKF_SafeLock::onFail()
{
    for (EventSender* sender : m_failSenders)
        sender->sendEvent(nullptr, false);
    setPatches(Patches_Highlight);
    rumble("LightLong");
}

void LKF_SafeLock::UpdateLockActor(AnimatedComponent* dial)
{
    if (dial == nullptr)
        return;
    if (!dial->getLastAnimSet().isValid())
        return;
    if (dial->getLastAnimSet() != SafeAnim_Turn)
        dial->setAnim(SafeAnim_Turn);
    dial->setInput(StringID(SafeInput_Rotation), getRotationForAnim());
}

// ---- life

void LKF_SafeLock::onBecomeActive()
{
    LKF_Wheel::onBecomeActive();
    setOwnAnim(SafeAnim_Turn, false);
    m_lastValue = getCurrentValue();
    m_angle = 0.0f;
    m_previousAngle = 0.0f;
    m_lastAngle = 0.0f;
    m_blinkTimer = 0.0f;
    m_entered.clear();
    for (EventSender* sender : m_failSenders)
        sender->init(m_actor, true);
    for (EventSender* sender : m_unlockSenders)
        sender->init(m_actor, true);
    m_dial = ActorRef();
    if (const LinkComponent* link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr)
    {
        AIUtils::LinkIterator it(link);
        if (Actor* dial = it.getNextActorWithTag(SafeTag_Dial))
            m_dial = ActorRef(dial->getRef());
    }
    setPatches(Patches_Rest);
}

void LKF_SafeLock::onReset()
{
    m_lastValue = 0;
    m_entered.clear();
    m_lockState = Lock_Locked;
    setPatches(Patches_Rest);
}

void LKF_SafeLock::setStatus(u32 status)
{
    if (status != m_status)
    {
        if (status == Status_Taken)
            setPatches(Patches_Rest);
        else if (status == Status_Free && !isUnlocked())
        {
            m_resetTimer = ResetDuration;
            if (!m_entered.empty())
            {
                m_entered.push_back(u16(getCurrentValue()));
                if (tryUnlock() == Try_Right)
                    unlock();
                else
                {
                    onReset();
                    onFail();
                }
            }
        }
    }
    LKF_Wheel::setStatus(status);
}

void LKF_SafeLock::Update(f32 dt)
{
    LKF_Wheel::Update(dt);
    if (m_actor == nullptr)
        return;
    Actor* dialActor = AIUtils::getActor(m_dial);
    AnimatedComponent* dial = dialActor != nullptr ? dialActor->GetComponent<AnimatedComponent>() : nullptr;
    const Timing& timing = getTiming();
    if (m_resetTimer > 0.0f)
    {
        if (!isUnlocked())
        {
            const f32 target = m_angle > 180.0f ? 360.0f : 0.0f;
            m_angle += (target - m_angle) * (1.0f - m_resetTimer / ResetDuration) * 0.5f;
            m_lastAngle = m_angle;
        }
        UpdateLockActor(dial);
        m_resetTimer -= dt;
        if (m_resetTimer > 0.0f)
            return;
        m_resetTimer = 0.0f;
        m_lastValue = 0;
        m_blinkTimer = 0.0f;
        setPatches(Patches_Rest);
        if (isUnlocked())
        {
            for (EventSender* sender : m_unlockSenders)
                sender->sendEvent(nullptr, false);
            m_enabled = false;
            m_feedbackDisplayed = false;
            return;
        }
    }
    UpdateLockActor(dial);
    const u32 value = getCurrentValue();
    if (value != m_lastValue)
    {
        if (dialActor != nullptr && m_blinkTimer > 0.0f)
            setDigitPatch(m_lastValue, isEntered(m_lastValue) ? Patches_Confirmed : Patches_Rest);
        if (isEntered(value))
            m_blinkTimer = 0.0f;
        else
        {
            m_blinkTimer = timing.blinkDuration;
            setDigitPatch(value, Patches_Highlight);
        }
    }
    if (m_angle != m_lastAngle)
    {
        playFX(timing.tickFX);
        rumble("LightShort");
        if (m_blinkTimer > 0.0f)
            m_blinkTimer = timing.blinkDuration;
    }
    else if (m_blinkTimer > 0.0f)
    {
        const f32 period = timing.blinkPeriod > 0.0f ? timing.blinkPeriod : 1.0f;
        // The duration and the period come from data: a phase number beyond
        // the integers is held at their end (the digit then stops blinking).
        const i32 phaseBefore = Math::checkedFloatToInt<i32>(std::floor(m_blinkTimer / period));
        m_blinkTimer = std::max(m_blinkTimer - dt, 0.0f);
        if (m_blinkTimer > 0.0f)
        {
            const i32 phase = Math::checkedFloatToInt<i32>(std::floor(m_blinkTimer / period));
            if ((phase & 1) != (phaseBefore & 1))
                playFX(timing.blinkFX);
            if ((phase & 1) == 0)
                setDigitPatch(value, Patches_Highlight);
            else
                setDigitPatch(value, isEntered(value) ? Patches_Confirmed : Patches_Rest);
        }
        else
        {
            if (m_codeEvent != nullptr)
            {
                if (LinkComponent* link = m_actor->GetComponent<LinkComponent>())
                {
                    char tag[16];
                    std::snprintf(tag, sizeof(tag), "Code%u", value);
                    m_codeEvent->setSender(m_actor->getRef());
                    link->sendEventToChildren(m_codeEvent, StringID(tag));
                }
            }
            rumble("MediumShort");
            setDigitPatch(value, Patches_Confirmed);
            m_entered.push_back(u16(value));
            StringID fx = timing.digitFX;
            if (m_entered.size() == m_combination.size())
            {
                const i32 result = tryUnlock();
                if (result == Try_Right)
                {
                    fx = timing.unlockFX;
                    unlock();
                }
                else if (result == Try_Wrong)
                {
                    if (m_entered.size() >= 2)
                    {
                        m_resetTimer = ResetDuration;
                        fx = timing.failFX;
                        onFail();
                    }
                    m_entered.clear();
                }
            }
            playFX(fx);
        }
    }
    m_lastValue = value;
    m_lastAngle = m_angle;
}
} // namespace ZOR
