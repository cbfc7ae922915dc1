#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/string/String8.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/IEventListener.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/singleton/Singletons.h"
#include "platform/system/PlatformServices.h"

#include "NullAudioMiddleware.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
class CountingAudio : public NullAudioMiddleware
{
public:
    void pauseImmediate(AudioPauseID id) override { calls.push_back("pause " + std::to_string(id)); }
    void resumeImmediate(AudioPauseID id) override { calls.push_back("resume " + std::to_string(id)); }
    std::vector<std::string> calls;
};

// Records the broadcasts the system adapter makes, in order.
class Recorder : public IEventListener
{
public:
    explicit Recorder(EventManager& events) : m_events(events)
    {
        for (u32 id : kClasses)
            m_events.registerEvent(id, this);
    }
    ~Recorder() override
    {
        for (u32 id : kClasses)
            m_events.unregisterEvent(id, this);
    }
    void onEvent(Event* event) override
    {
        if (auto* mobile = event->DynamicCast<EventMobileCallbacks>(EventMobileCallbacks::GetClassCRCStatic()))
            seen.push_back("mobile " + std::to_string(mobile->getCallback()));
        else if (event->DynamicCast<EventSetForeground>(EventSetForeground::GetClassCRCStatic()))
            seen.push_back("foreground");
        else if (auto* rating =
                     event->DynamicCast<EventAppRatingCallbacks>(EventAppRatingCallbacks::GetClassCRCStatic()))
            seen.push_back("rating " + std::to_string(rating->getCallback()));
        else if (auto* cursor = event->DynamicCast<EventDisablePadCursor>(EventDisablePadCursor::GetClassCRCStatic()))
            seen.push_back(cursor->getDisable() ? "cursor off" : "cursor on");
    }
    std::vector<std::string> seen;

private:
    static constexpr u32 kClasses[] = {
        EventMobileCallbacks::GetClassCRCStatic(), EventSetForeground::GetClassCRCStatic(),
        EventAppRatingCallbacks::GetClassCRCStatic(), EventDisablePadCursor::GetClassCRCStatic()};
    EventManager& m_events;
};

class SystemLifeCycle : public ::testing::Test
{
protected:
    SystemLifeCycle()
    {
        String8::createThreadsData();
        Singletons::m_this->m_eventManager = &events;
    }
    ~SystemLifeCycle() override
    {
        Singletons::m_this->m_eventManager = nullptr;
        AlertView::reset();
        String8::deleteThreadsData();
    }

    EventManager events;
    Recorder recorder{events};
    CountingAudio audio;
};

TEST_F(SystemLifeCycle, AbsencePausesAndResumesSoundOnceAndTellsTheGame)
{
    SystemAdapter_iOS system;
    Adapter_Savegame_iOS savegame;
    Singletons::m_this->m_savegameAdapter = &savegame;

    system.setForeground(); // no absence: nothing to resume
    EXPECT_TRUE(audio.calls.empty());
    recorder.seen.clear();

    system.setResignActive();
    system.setBackground();
    system.setResignActive();
    system.setBackground();
    EXPECT_EQ(audio.calls, std::vector<std::string>{"pause 8"});
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"mobile 0", "mobile 0"}));

    recorder.seen.clear();
    const u32 checks = savegame.getCloudCheckCount();
    system.setForeground();
    system.setForeground();
    Singletons::m_this->m_savegameAdapter = nullptr;
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"pause 8", "resume 8"}));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"foreground", "mobile 1", "foreground", "mobile 1"}));
    EXPECT_EQ(savegame.getCloudCheckCount(), checks + 2);

    // A second absence pauses again.
    system.setBackground();
    system.setForeground();
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"pause 8", "resume 8", "pause 8", "resume 8"}));
}

TEST_F(SystemLifeCycle, RatingAndWarningDialogBroadcast)
{
    SystemAdapter_iOS system;
    system.appRating_PromptForRating();
    system.appRating_UserDidAttempToRateApp();
    system.appRating_UserDidDeclineToRateApp();
    system.appRating_UserDidRequestReminderToRateApp();
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"rating 0", "rating 1", "rating 2", "rating 3"}));

    recorder.seen.clear();
    String8 title("Download");
    String8 text("No space left");
    system.displayWarningDialog(title, text);
    EXPECT_EQ(recorder.seen, std::vector<std::string>{"cursor off"});
    ASSERT_EQ(AlertView::getWaitingCount(), 1u);
    EXPECT_STREQ(AlertView::getWaitingTitle(), "Download");
    EXPECT_TRUE(system.isPadCursorDisabled());
    ASSERT_TRUE(AlertView::pressButton(0));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"cursor off", "cursor on"}));
    EXPECT_FALSE(system.isPadCursorDisabled());
}
} // namespace
} // namespace ZOR
