// Wheels the player turns: pad and touch input, the angle range, ends and
// wrapping, notches, the position reports to the linked children, the
// success announcement and the single-use latch; the combination dial built
// on them: digits entered by resting, unlocking, failing and releasing.

#include "ItemWorld.h"

#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/SafeLock.h"
#include "LKF/GPE/Wheel.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Reports a game pad as connected or not.
class TurningPadInput : public InputAdapter
{
public:
    bool isGamePadConnected() override { return padConnected; }
    bool padConnected = false;
};

// The float values an actor hears: position inputs and "WHEELINFO" reports.
struct TurningValueRecorder : IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
            inputs.push_back(static_cast<const EventSetFloatInput*>(event)->getValue());
        else if (event->IsClassCRC(LKF_EventGeneric::GetClassCRCStatic()))
            infos.push_back(static_cast<const LKF_EventGeneric*>(event)->getFloatValue());
    }
    std::vector<f32> inputs;
    std::vector<f32> infos;
};

const StringID TurnUpAction(0x0D285D26u);

class WheelTest : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        registerItemEvents<LKF_EventGeneric>();
        m_previousInput = Singletons::get().m_inputAdapter;
        Singletons::get().m_inputAdapter = &m_input;
    }
    void TearDown() override
    {
        Singletons::get().m_inputAdapter = m_previousInput;
        ItemWorld::TearDown();
    }

    // A loaded, active wheel with those settings.
    LKF_Wheel* addWheel(const LKF_Wheel::Settings& settings, bool singleUse = false)
    {
        auto* wheel = addItem<LKF_Wheel>(1.0f, 1.0f, 12);
        wheel->setSettings(settings);
        wheel->setSingleUse(singleUse);
        wheel->onFinalizeLoad();
        wheel->onBecomeActive();
        return wheel;
    }
    // One frame of the player's wheel state with the turn-up button held.
    static i32 turnUp(LKF_Wheel& wheel, f32 dt)
    {
        wheel.Receive(0, 1.0f, TurnUpAction);
        const i32 direction = wheel.isRotating(dt);
        wheel.Update(dt);
        return direction;
    }

    static void feel(LKF_Wheel& wheel, const TouchData& touch)
    {
        TouchDataList touches;
        touches.push_back(touch);
        wheel.Receive(touches);
    }

    TurningPadInput m_input;
    InputAdapter* m_previousInput = nullptr;
};

TEST_F(WheelTest, TenPadFramesTurnTheWheelAndReportItsPosition)
{
    LKF_Wheel* wheel = addWheel({});
    TurningValueRecorder info;
    Recorder unused;
    Actor* gauge = addLinkedChild(wheel->getActor(), "gauge", unused, {}, StringID("WHEELINFO"));
    gauge->registerEvent(EventGeneric::GetClassCRCStatic(), &info);
    gauge->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &info);
    wheel->onFinalizeLoad(); // takes the links
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_EQ(turnUp(*wheel, 0.05f), 1);
    // 220 degrees per second for half a second.
    EXPECT_NEAR(wheel->getAngle(), 110.0f, 1e-3f);
    ASSERT_EQ(info.infos.size(), 10u);
    EXPECT_FLOAT_EQ(info.infos.back(), 81.0f) << "hundredths of a turn above the lower end";
    ASSERT_EQ(info.inputs.size(), 10u);
    EXPECT_NEAR(info.inputs.back(), 290.0f / 360.0f, 1e-5f);

    // A still stick does not turn it.
    wheel->Receive(0, 0.0f, StringID("MOVEX"));
    EXPECT_EQ(wheel->isRotating(0.05f), 0);
    EXPECT_EQ(wheel->isRotating(0.05f), 0);
    EXPECT_NEAR(wheel->getAngle(), 110.0f, 1e-3f);
}

TEST_F(WheelTest, EndsStopOrWrapAndCountWithAPadFromTheEndItself)
{
    const struct
    {
        const char* name;
        bool wrap;
        bool pad;
        f32 expectedAngle;
        bool succeedMax;
    } cases[] = {
        {"stops at the end, no pad", false, false, 180.0f, false},
        {"stops at the end, pad", false, true, 180.0f, true},
        {"wraps by the excess", true, false, -170.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_input.padConnected = c.pad;
        LKF_Wheel::Settings settings;
        settings.wrap = c.wrap;
        LKF_Wheel* wheel = addWheel(settings);
        wheel->setAngle(175.0f);
        turnUp(*wheel, 15.0f / 220.0f);
        EXPECT_NEAR(wheel->getAngle(), c.expectedAngle, 1e-3f);
        EXPECT_EQ(wheel->isRotatingSucceedMax(), c.succeedMax);
        EXPECT_FALSE(wheel->isRotatingSucceedMin());
    }
}

TEST_F(WheelTest, AShortTouchIsATapAndAHeldOneTurns)
{
    LKF_Wheel* wheel = addWheel({});
    TouchData touch;
    touch.screenPos = Vec2d(3.0f, 4.0f);
    touch.state = TouchData::State_Began;
    feel(*wheel, touch);
    wheel->Update(0.2f);
    touch.state = TouchData::State_Moved;
    feel(*wheel, touch);
    EXPECT_FALSE(wheel->isInputActive()) << "not held long enough";
    touch.state = TouchData::State_Ended;
    feel(*wheel, touch);
    EXPECT_TRUE(wheel->isTapped());
    EXPECT_EQ(wheel->getInput(), Vec2d(2.0f, 3.0f)) << "the finger's offset from the wheel";
    EXPECT_EQ(wheel->isRotating(0.1f), 0);
    EXPECT_FLOAT_EQ(wheel->getAngle(), 0.0f);

    touch.state = TouchData::State_Began;
    feel(*wheel, touch);
    wheel->Update(0.35f);
    touch.state = TouchData::State_Moved;
    feel(*wheel, touch);
    EXPECT_TRUE(wheel->isInputActive());
    EXPECT_EQ(wheel->getInput(), Vec2d(2.0f, 3.0f));

    // While the input adapter takes no touch input the wheel feels none.
    m_input.setInputEnabled(false);
    touch.screenPos = Vec2d(5.0f, 1.0f);
    touch.state = TouchData::State_Began;
    feel(*wheel, touch);
    wheel->Update(0.35f);
    touch.state = TouchData::State_Moved;
    feel(*wheel, touch);
    EXPECT_TRUE(wheel->isInputActive());
    EXPECT_EQ(wheel->getInput(), Vec2d(2.0f, 3.0f)) << "the second finger is not felt";
    m_input.setInputEnabled(true);
}

TEST_F(WheelTest, NotchesSetTheTargetAndTheReportedPosition)
{
    const struct
    {
        const char* name;
        f32 minAngle;
        f32 maxAngle;
        u32 steps;
        f32 angle;
        f32 expectedValue;
        f32 expectedTarget;
    } cases[] = {
        {"off a notch", 0.0f, 360.0f, 8, 40.0f, 40.0f / 360.0f, 0.0f},
        {"on the notch within the tolerance", 0.0f, 360.0f, 8, 43.0f, 0.125f, 45.0f},
        {"no notches", 0.0f, 360.0f, 0, 43.0f, 43.0f / 360.0f, 0.0f},
        {"a zero range sits at its start", 30.0f, 30.0f, 0, 30.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_Wheel::Settings settings;
        settings.minAngle = c.minAngle;
        settings.maxAngle = c.maxAngle;
        settings.steps = c.steps;
        settings.returnSpeed = 0.0f; // no spring-back toward the target
        LKF_Wheel* wheel = addWheel(settings);
        EXPECT_FLOAT_EQ(wheel->getStepSize(), c.steps > 0 ? (c.maxAngle - c.minAngle) / f32(c.steps) : 0.0f);
        TurningValueRecorder own;
        wheel->getActor()->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &own);
        wheel->setAngle(c.angle);
        wheel->Update(0.1f);
        ASSERT_EQ(own.inputs.size(), 1u);
        EXPECT_NEAR(own.inputs[0], c.expectedValue, 1e-5f);
        EXPECT_FLOAT_EQ(wheel->getTargetAngle(), c.expectedTarget);
        EXPECT_FALSE(std::isnan(wheel->getRotationForAnim()));
    }
}

TEST_F(WheelTest, AReleasedSpringWheelReturnsToItsTarget)
{
    LKF_Wheel::Settings settings;
    settings.springBack = true;
    settings.settleDelay = 0.2f;
    settings.returnSpeed = 0.5f; // 90 degrees per second
    LKF_Wheel* wheel = addWheel(settings);
    wheel->setAngle(45.0f);
    wheel->Update(0.1f);
    EXPECT_FLOAT_EQ(wheel->getAngle(), 45.0f) << "settling";
    wheel->Update(0.1f);
    EXPECT_NEAR(wheel->getAngle(), 36.0f, 1e-4f);
    for (int frame = 0; frame < 10; ++frame)
        wheel->Update(0.1f);
    EXPECT_FLOAT_EQ(wheel->getAngle(), 0.0f) << "without passing the target";
}

TEST_F(WheelTest, ASuccessIsAnnouncedOnceWithOrWithoutLinks)
{
    for (bool linked : {true, false})
    {
        SCOPED_TRACE(linked ? "linked" : "no links");
        LKF_Wheel::Settings settings;
        settings.successCooldown = 2.0f;
        LKF_Wheel* wheel = addWheel(settings);
        Recorder door;
        if (linked)
            addLinkedChild(wheel->getActor(), "valveDoor", door,
                           {EventTrigger::GetClassCRCStatic(), EventGeneric::GetClassCRCStatic()});
        wheel->onFinalizeLoad();
        wheel->setAngle(190.0f);
        EventActivate activate;
        wheel->getActor()->onEvent(&activate);
        EXPECT_TRUE(wheel->isSucceededPending());
        door.clear();
        wheel->Update(0.5f);
        EXPECT_FALSE(wheel->isSucceededPending());
        EXPECT_FLOAT_EQ(wheel->getSuccessCooldownLeft(), 2.0f);
        EXPECT_FALSE(wheel->isReady());
        wheel->Update(0.5f);
        EXPECT_FLOAT_EQ(wheel->getSuccessCooldownLeft(), 1.5f) << "the cool-down does not restart";
        if (linked)
        {
            ASSERT_EQ(door.classes.size(), 2u);
            EXPECT_EQ(door.classes[0], EventTrigger::GetClassCRCStatic());
            EXPECT_EQ(door.ids[1], StringID("ON"));
        }
    }
}

TEST_F(WheelTest, ASingleUseWheelStaysSucceededUntilACheckpointOrAReset)
{
    for (bool checkpoint : {true, false})
    {
        SCOPED_TRACE(checkpoint ? "checkpoint" : "reset");
        m_input.padConnected = true; // the end counts from the end itself
        LKF_Wheel* wheel = addWheel({}, true);
        wheel->setAngle(175.0f);
        turnUp(*wheel, 0.1f);
        EXPECT_TRUE(wheel->isRotatingSucceedMax());
        EXPECT_TRUE(wheel->isOneShotDone());
        wheel->setAngle(0.0f);
        EXPECT_TRUE(wheel->isRotatingSucceed()) << "latched away from the end";
        EXPECT_EQ(turnUp(*wheel, 0.1f), 0) << "a done wheel no longer turns";
        if (checkpoint)
            wheel->onCheckpointLoaded();
        else
            wheel->onReset();
        EXPECT_FALSE(wheel->isRotatingSucceed());
        EXPECT_FALSE(wheel->isOneShotDone());
    }
}

// ---- the combination dial

class SafeLockTest : public WheelTest
{
protected:
    // An active dial of eight digits with that combination; its linked
    // child hears the unlock trigger and the fail sender's "FAIL".
    LKF_SafeLock* addLock(const std::vector<u16>& combination)
    {
        auto* lock = addItem<LKF_SafeLock>(0.0f, 0.0f, 12);
        LKF_Wheel::Settings settings = lock->getSettings();
        settings.steps = 8;
        lock->setSettings(settings);
        lock->setCombination(combination);
        auto* fail = new EventGeneric();
        fail->setId(StringID("FAIL"));
        lock->addFailSender().setEvent(fail);
        lock->addUnlockSender();
        addLinkedChild(lock->getActor(), "safeDoor", m_door,
                       {EventTrigger::GetClassCRCStatic(), EventGeneric::GetClassCRCStatic()});
        lock->onFinalizeLoad();
        lock->onBecomeActive();
        return lock;
    }
    // Turns the dial to the digit (45 degrees a digit, downwards from a
    // full turn).
    static void dialTo(LKF_SafeLock& lock, u32 digit)
    {
        lock.setAngle(digit == 0 ? 0.0f : 360.0f - 45.0f * f32(digit));
        lock.Update(0.1f);
        EXPECT_EQ(lock.getCurrentValue(), digit);
    }
    // Rests on the digit until its blink has run out.
    static void enter(LKF_SafeLock& lock, u32 digit)
    {
        dialTo(lock, digit);
        for (int frame = 0; frame < 3; ++frame)
            lock.Update(0.5f);
    }
    u32 heard(const char* what) const
    {
        u32 count = 0;
        for (u32 i = 0; i < m_door.classes.size(); ++i)
        {
            const bool trigger = m_door.classes[i] == EventTrigger::GetClassCRCStatic();
            if (std::string(what) == "TRIGGER" ? trigger : (!trigger && m_door.ids[i] == StringID(what)))
                ++count;
        }
        return count;
    }

    Recorder m_door;
};

TEST_F(SafeLockTest, TheRightDigitsUnlockAndTheSendersFireAfterTheUnlockTime)
{
    LKF_SafeLock* lock = addLock({3, 1, 4});
    enter(*lock, 2);
    enter(*lock, 0);
    ASSERT_EQ(lock->getEntered().size(), 2u);
    EXPECT_EQ(lock->getEntered()[0], 2u);
    EXPECT_EQ(lock->getEntered()[1], 0u);
    enter(*lock, 3);
    EXPECT_TRUE(lock->isUnlocked());
    EXPECT_FLOAT_EQ(lock->getResetTimer(), 1.0f);
    lock->Update(0.5f);
    EXPECT_EQ(heard("TRIGGER"), 0u) << "the unlock sequence runs first";
    EXPECT_TRUE(lock->isEnabled());
    lock->Update(0.5f);
    EXPECT_EQ(heard("TRIGGER"), 1u);
    EXPECT_EQ(heard("FAIL"), 0u);
    EXPECT_FALSE(lock->isEnabled()) << "no longer offered";
}

TEST_F(SafeLockTest, WrongDigitsFailOnlyFromTwoDigitsOnAndAlwaysClearTheEntry)
{
    const struct
    {
        const char* name;
        std::vector<u16> combination;
        std::vector<u32> digits;
        u32 fails;
        f32 resetTimer;
    } cases[] = {
        {"three wrong digits", {3, 1, 4}, {3, 1, 4}, 1, LKF_SafeLock::ResetDuration},
        {"one wrong digit of one", {5}, {0}, 0, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_door.clear();
        LKF_SafeLock* lock = addLock(c.combination);
        for (u32 digit : c.digits)
            enter(*lock, digit);
        EXPECT_FALSE(lock->isUnlocked());
        EXPECT_TRUE(lock->getEntered().empty());
        EXPECT_EQ(heard("FAIL"), c.fails);
        EXPECT_FLOAT_EQ(lock->getResetTimer(), c.resetTimer);
    }
}

TEST_F(SafeLockTest, BlinksRestartWhileTurningAndSkipEnteredDigits)
{
    LKF_SafeLock* lock = addLock({3, 1, 4});
    enter(*lock, 2);
    dialTo(*lock, 0);
    lock->Update(1.0f);
    EXPECT_FLOAT_EQ(lock->getBlinkTimer(), 0.5f);
    lock->setAngle(lock->getAngle() + 5.0f); // still on 0
    lock->Update(0.1f);
    EXPECT_FLOAT_EQ(lock->getBlinkTimer(), 1.5f) << "a turn restarts the blink";
    EXPECT_EQ(lock->getEntered().size(), 1u);
    dialTo(*lock, 2);
    EXPECT_FLOAT_EQ(lock->getBlinkTimer(), 0.0f) << "an entered digit does not blink";
}

TEST_F(SafeLockTest, ReleasingTheDialChecksWithTheDigitUnderIt)
{
    for (bool right : {true, false})
    {
        SCOPED_TRACE(right ? "right" : "wrong");
        m_door.clear();
        LKF_SafeLock* lock = addLock({3, 1, 4});
        lock->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        enter(*lock, 2);
        enter(*lock, 0);
        dialTo(*lock, right ? 3 : 5);
        lock->setStatus(LKF_InteractiveGenComponent::Status_Free);
        EXPECT_EQ(lock->isUnlocked(), right);
        EXPECT_EQ(heard("FAIL"), right ? 0u : 1u);
        EXPECT_TRUE(lock->getEntered().size() == (right ? 3u : 0u));
    }
}

TEST_F(SafeLockTest, ADialWithoutNotchesLoadsAndShowsOnlyTheDigitZero)
{
    auto* lock = addItem<LKF_SafeLock>(0.0f, 0.0f, 12);
    lock->onFinalizeLoad();
    lock->onBecomeActive();
    bool ok = false;
    lock->validate(ok);
    EXPECT_TRUE(ok);
    lock->setAngle(100.0f);
    EXPECT_EQ(lock->getCurrentValue(), 0u);
    lock->Update(0.1f);
}
} // namespace
