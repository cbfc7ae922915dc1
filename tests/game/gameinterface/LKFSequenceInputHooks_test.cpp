#include "LKF/Basic/LKF_EngineHooks.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/singleton/Singletons.h"

#include "GameplayHooksScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR
{
namespace
{
struct PadActivationRecorder : public IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventActivateGamePad::GetClassCRCStatic()))
            connected.push_back(static_cast<const LKF_EventActivateGamePad*>(event)->getConnected());
    }
    std::vector<bool> connected;
};
} // namespace

// The game answers for its sequences (every one may be skipped, a seen one
// is recorded in its save data) and announces pad control as its own event.
TEST(LKFSequenceInputHooks, TheGameAnswersSequencesAndAnnouncesPadControl)
{
    const ZOR::Test::GameplayHooksScope scope;
    LKF_installEngineHooks();
    EXPECT_TRUE(sequenceGameHooks().canInterrupt(nullptr));

    EventManager events;
    PadActivationRecorder recorder;
    events.registerEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), &recorder);
    EventManager* previous = Singletons::m_this->m_eventManager;
    Singletons::m_this->m_eventManager = &events;
    inputHooks().gamePadActivation(true);
    inputHooks().gamePadActivation(false);
    Singletons::m_this->m_eventManager = nullptr;
    inputHooks().gamePadActivation(true); // without an event manager nothing is sent
    Singletons::m_this->m_eventManager = previous;
    events.unregisterEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), &recorder);
    EXPECT_EQ(recorder.connected, (std::vector<bool>{true, false}));
}
} // namespace ZOR
