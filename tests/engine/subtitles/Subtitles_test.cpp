#include <gtest/gtest.h>

#include "NullAudioMiddleware.h"

#include "core/string/String8.h"
#include "engine/singleton/Singletons.h"
#include "engine/subtitles/Subtitles.h"
#include "engine/subtitles/SubtitlesManager.h"

#include <string>

using namespace ZOR;

namespace
{
struct Entry
{
    f32 start;
    f32 end;
    const char* text;
};

class SubtitlesTest : public ::testing::Test
{
protected:
    SubtitlesTest()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
    }
};

// A sound that plays until stopped, at a position the test sets.
class PlayingSound : public NullAudioMiddleware
{
public:
    PlayingSound() { _instance = this; }
    ~PlayingSound() override { _instance = nullptr; }
    bool isPlaying(SoundPlayingID id) const override { return m_playing && id == m_id; }
    i32 getSourcePlayPosition(SoundPlayingID id) override { return id == m_id ? m_position : -1; }
    SoundPlayingID m_id = static_cast<SoundPlayingID>(7);
    bool m_playing = true;
    i32 m_position = -1;
};
} // namespace

TEST_F(SubtitlesTest, SrtTextsParseIntoEntries)
{
    const struct
    {
        const char* what;
        const char* srt;
        std::vector<Entry> entries;
    } cases[] = {
        {"two blocks",
         "1\n00:00:01,500 --> 00:00:03,000\nHello\n\n2\n00:00:04,000 --> 00:00:05,000\nBye",
         {{1.5f, 3.0f, "Hello\n"}, {4.0f, 5.0f, "Bye"}}},
        {"carriage returns",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\nTwo\r\nlines\r\n\r\n2\r\n00:01:00,250 --> 01:00:00,000\r\nx",
         {{1.0f, 2.0f, "Two\r\nlines\r\n"}, {60.25f, 3600.0f, "x"}}},
        {"leading blanks", "  7\n0:0:2,0 --> 0:0:3,0\nA\n", {{2.0f, 3.0f, "A\n"}}},
        {"no timing line", "two words", {{0.0f, 10.0f, "two words"}}},
        {"empty", "", {{0.0f, 10.0f, "Empty text !"}}},
        {"missing placeholder", "<MISSING:12>", {{0.0f, 10.0f, "<MISSING:12>"}}},
        // A timing line cut short: the fields it lacks read as 0.
        {"short timing", "1\n00:00:02\nHi\n", {{2.0f, 0.0f, "Hi\n"}}},
        // Hours that overflow 32 bits once multiplied are clamped.
        {"huge hours",
         "1\n2147483647:59:59,999 --> 9999999999:0:0,0\nLate\n",
         {{2147483648.0f, 2147483648.0f, "Late\n"}}},
        {"negative", "1\n-1:0:0,0 --> -2147483647:-2147483647:0,0\nEarly\n", {{-3600.0f, -2147483648.0f, "Early\n"}}},
    };
    for (const auto& c : cases)
    {
        Subtitles track;
        track.open(c.srt, static_cast<SoundPlayingID>(0), nullptr);
        ASSERT_EQ(track.getEntries().size(), c.entries.size()) << c.what;
        for (u32 i = 0; i < c.entries.size(); ++i)
        {
            const Subtitles::Srt& e = track.getEntries()[i];
            EXPECT_FLOAT_EQ(e.startTime, c.entries[i].start) << c.what << " " << i;
            EXPECT_FLOAT_EQ(e.endTime, c.entries[i].end) << c.what << " " << i;
            EXPECT_EQ(std::string(e.text.cStr(), e.text.getLen()), c.entries[i].text) << c.what << " " << i;
        }
    }
    // Null text is the empty text.
    Subtitles none;
    none.open(nullptr, static_cast<SoundPlayingID>(0), nullptr);
    ASSERT_EQ(none.getEntries().size(), 1u);
    EXPECT_STREQ(none.getEntries()[0].text.cStr(), "Empty text !");
}

TEST_F(SubtitlesTest, TheClockPicksTheEntryIncludingItsEndAndFindsItAgainGoingBack)
{
    Subtitles track;
    track.open("1\n00:00:01,500 --> 00:00:03,000\nHello\n\n2\n00:00:04,000 --> 00:00:05,000\nBye",
               static_cast<SoundPlayingID>(0), nullptr);
    EXPECT_EQ(track.getCurrentIndex(), -1); // nothing before the first update
    const struct
    {
        f32 t;
        i32 index;
    } steps[] = {{1.0f, -1}, {1.5f, 0}, {3.0f, 0}, {3.5f, -1}, {4.0f, 1}, {4.2f, 1}, {1.6f, 0}, {5.5f, -1}};
    for (const auto& s : steps)
    {
        track.update(s.t);
        EXPECT_EQ(track.getCurrentIndex(), s.index) << "at " << s.t;
    }
    EXPECT_TRUE(track.isEndReached());
}

TEST_F(SubtitlesTest, TracksFollowTheirSoundAndEndWithItOrWithTheirLastEntry)
{
    PlayingSound sound;
    SubtitlesManager manager;
    const char* srt = "1\n00:00:02,000 --> 00:00:03,000\nHi\n";
    Subtitles* bound = manager.openSubtitlesText(srt, sound.m_id, nullptr);
    Subtitles* free = manager.openSubtitlesText(srt, static_cast<SoundPlayingID>(0), nullptr);
    ASSERT_EQ(manager.getOpenTrackCount(), 2u);

    // The sound's position (2500 ms) is the bound track's time.
    sound.m_position = 2500;
    manager.update(0.5f);
    EXPECT_FLOAT_EQ(bound->getClockTime(), 2.5f);
    EXPECT_EQ(bound->getCurrentIndex(), 0);
    EXPECT_FLOAT_EQ(free->getClockTime(), 0.5f);
    // An unknown position: the track runs on its own clock.
    sound.m_position = -1;
    manager.update(0.25f);
    EXPECT_FLOAT_EQ(bound->getClockTime(), 2.75f);

    // Frozen while display is off.
    manager.setDisplayEnabled(false);
    manager.update(10.0f);
    EXPECT_FLOAT_EQ(free->getClockTime(), 0.75f);
    manager.setDisplayEnabled(true);

    // The sound stops: its track ends; the free one ends past 3 s; a new
    // track takes the first free slot.
    sound.m_playing = false;
    manager.update(1.0f);
    EXPECT_EQ(manager.getTracks()[0], nullptr);
    EXPECT_EQ(manager.getOpenTrackCount(), 1u);
    manager.update(1.5f);
    EXPECT_EQ(manager.getOpenTrackCount(), 0u);
    Subtitles* again = manager.openSubtitlesText(srt, static_cast<SoundPlayingID>(0), nullptr);
    EXPECT_EQ(manager.getTracks()[0], again);
    EXPECT_EQ(manager.getTracks().size(), 2u);
}

// A drawn track's text area advances by the engine's logic step, also in a
// paused frame whose game step is 0 and in a frame whose game step is scaled.
TEST_F(SubtitlesTest, DrawnTextAreasAdvanceByTheLogicStep)
{
    Singletons& registry = Singletons::get();
    const f32 savedLogicDt = registry.m_logicDT;
    registry.m_logicDT = 1.0f / 30.0f;
    SubtitlesManager manager;
    Subtitles* track =
        manager.openSubtitlesText("1\n00:00:00,000 --> 00:01:00,000\nLong\n", static_cast<SoundPlayingID>(0), nullptr);
    FontTextArea& area = track->getTextArea();
    area.m_autoScrollRange = 100.0f; // the scroll clock shows the step the area got
    const f32 gameSteps[] = {0.0f, 0.5f};
    f32 expected = 0.0f;
    for (f32 step : gameSteps)
    {
        manager.update(step);
        manager.render(false);
        expected += 1.0f / 30.0f;
        EXPECT_FLOAT_EQ(area.m_autoScrollTime, expected) << "game step " << step;
    }
    registry.m_logicDT = savedLogicDt;
}
