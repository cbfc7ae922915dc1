// Requests to the game manager and notifications of the play session:
// identity (the session classes answer for their group bases), golden
// payloads written from the class descriptions, the group their Event part
// is written under, creation from data for the requests only, and the flags
// the session notifications set when built.
#include "GameEventTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kGameManagerEvents = {
    GAME_EVENT(
        LKF_EventPadRumble, [](PayloadWriter& w) { w.i(7); },
        FILL(LKF_EventPadRumble, x.setRumble(LKF_EventPadRumble::heavyLong)), Event),
    GAME_EVENT(
        LKF_EventBDDisplayInputIcons, [](PayloadWriter& w) { w.b(false).u(1); },
        FILL(LKF_EventBDDisplayInputIcons, x.setDisplay(true); x.setIconSet(3)), Event),
    GAME_EVENT(
        LKF_EventComicStrip, [](PayloadWriter& w) { w.u(0); }, FILL(LKF_EventComicStrip, x.setPage(5)), Event),
    GAME_EVENT_CODE_ONLY(LKF_EventProgression, &noPayload, nullptr, EventGameProgression, Event),
    GAME_EVENT_CODE_ONLY(LKF_EventWikiReadItemFirstTime, &noPayload, nullptr, Event),
    GAME_EVENT_CODE_ONLY(LKF_EventCollectibleFound, &noPayload, nullptr, Event),
    GAME_EVENT_CODE_ONLY(LKF_EventQuitSequence, &noPayload, nullptr, EventPlayerSession, EventBase, Event),
    GAME_EVENT_CODE_ONLY(LKF_EventRestartSequence, &noPayload, nullptr, Event),
    GAME_EVENT_CODE_ONLY(LKF_EventPauseSequence, &noPayload, nullptr, EventPlayerSession, EventBase, Event),
    GAME_EVENT_CODE_ONLY(LKF_EventResumeSequence, &noPayload, nullptr, EventPlayerSession, EventBase, Event),
    GAME_EVENT_CODE_ONLY(LKF_EventStartSequence, &noPayload, nullptr, Event),
    GAME_EVENT_CODE_ONLY(LKF_EventPlayerDeath, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventInputSettingChanged, &noPayload, nullptr, Event),
    GAME_EVENT_CODE_ONLY(LKF_EventEndSliding, &noPayload, nullptr, Event),
    GAME_EVENT_CODE_ONLY(LKF_EventLaunchiRate, &noPayload, nullptr, Event),
};

template <typename... T>
constexpr bool codeOnly = ((!HasStaticClassTest<T> && !HasPlacementCreation<T>)&&...);
template <typename... T>
constexpr bool heldByData = ((HasStaticClassTest<T> && HasPlacementCreation<T>)&&...);

static_assert(codeOnly<LKF_EventProgression, LKF_EventWikiReadItemFirstTime, LKF_EventCollectibleFound,
                       LKF_EventQuitSequence, LKF_EventRestartSequence, LKF_EventPauseSequence, LKF_EventResumeSequence,
                       LKF_EventStartSequence, LKF_EventPlayerDeath, LKF_EventEndSliding, LKF_EventLaunchiRate>);
static_assert(
    heldByData<LKF_EventPadRumble, LKF_EventBDDisplayInputIcons, LKF_EventComicStrip, LKF_EventInputSettingChanged>);

// The binary serializer, noting the groups its objects open for their bases.
class GroupRecorder : public CSerializerObjectBinary
{
public:
    using CSerializerObjectBinary::CSerializerObjectBinary;
    void OpenGroupSuper(const char* name) override
    {
        groups += name ? name : "?";
        groups += ';';
        CSerializerObjectBinary::OpenGroupSuper(name);
    }
    std::string groups;
};

std::string baseGroups(Event& event)
{
    ArchiveMemory archive;
    GroupRecorder recorder(&archive, false);
    event.Serialize(&recorder, 0x80);
    return recorder.groups;
}
} // namespace

GAME_EVENT_CATALOGUE_TESTS(GameManagerEvents, kGameManagerEvents)

TEST(GameManagerEvents, SessionClassesWriteTheEventPartUnderTheirBaseGroup)
{
    struct Case
    {
        const char* name;
        Event* (*create)();
        const char* groups;
    };
    const Case cases[] = {
        {"quit", &createEvent<LKF_EventQuitSequence>, "EventPlayerSession;"},
        {"pause", &createEvent<LKF_EventPauseSequence>, "EventPlayerSession;"},
        {"resume", &createEvent<LKF_EventResumeSequence>, "EventPlayerSession;"},
        {"progression", &createEvent<LKF_EventProgression>, "EventGameProgression;"},
        {"start", &createEvent<LKF_EventStartSequence>, "Event;"},
        {"rumble", &createEvent<LKF_EventPadRumble>, "Event;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Event> event(c.create());
        event->setSender(ObjectRef(0x0C0D0E0Fu));
        EXPECT_EQ(baseGroups(*event), c.groups);
    }
    // Only the sender, in a data archive.
    LKF_EventPauseSequence pause;
    pause.setSender(ObjectRef(0x0C0D0E0Fu));
    EXPECT_EQ(writeBinary(pause, 0x80), PayloadWriter().u(0x0C0D0E0Fu).out.bytes);
}

TEST(GameManagerEvents, SessionNotificationsMarkWhatHappened)
{
    // The game manager has no saved data here: the veteran flag is off.
    const LKF_EventPauseSequence pause;
    const LKF_EventResumeSequence resume;
    const LKF_EventQuitSequence quit;
    const EventPlayerSession plain;
    struct Case
    {
        const char* name;
        const EventPlayerSession& event;
        bool start, paused, resumed, ended;
    };
    const Case cases[] = {
        {"plain", plain, false, false, false, false},
        {"pause", pause, false, true, false, false},
        {"resume", resume, false, false, true, false},
        {"quit", quit, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.event.getStart(), c.start);
        EXPECT_EQ(c.event.getPause(), c.paused);
        EXPECT_EQ(c.event.getResume(), c.resumed);
        EXPECT_EQ(c.event.getEnd(), c.ended);
        EXPECT_EQ(c.event.getVeteran(), 0u);
        EXPECT_EQ(c.event.getSessionValue(), 0u);
        EXPECT_EQ(c.event.getEndValue(), 0u);
    }
}
