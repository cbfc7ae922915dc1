#include "adapters/Adapter_WWISE/Adapter_WWISE.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/events/SequenceEvents.h"
#include "engine/picking/Pickable.h"
#include "platform/soundengine/SoundEngine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;

namespace
{
// A placed object that counts the movie events it receives.
class Receiver : public Pickable
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventPlayMovie::GetClassCRCStatic()))
            ++m_received;
    }
    u32 m_received = 0;
};

class AudioAdapter : public ::testing::Test
{
protected:
    AudioAdapter()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
    }
    ~AudioAdapter() override
    {
        m_idServer.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    std::unique_ptr<IdServer> m_idServer;
};

TEST_F(AudioAdapter, RequestsPlayAtOnceOrAtTheirMetronomesSyncPoint)
{
    Adapter_WWISE audio;
    EXPECT_EQ(Adapter_AudioMiddleware::getptr(), &audio);
    Receiver receiver;
    AudioPlayRequest request(12);
    request.receiver = receiver.getRef();
    EventPlayMovie event;
    request.setOnPlayEvent(&event);

    // Not running: nothing plays.
    EXPECT_EQ(audio.play(request), SoundPlayingID_Invalid);
    audio.init(false);
    // Sound id 0 plays nothing.
    EXPECT_EQ(audio.play(AudioPlayRequest(0)), SoundPlayingID_Invalid);

    const SoundPlayingID id = audio.play(request);
    EXPECT_NE(id, SoundPlayingID_Invalid);
    EXPECT_TRUE(audio.isPlaying(id));
    EXPECT_EQ(audio.getEventIDFromPlayingID(id), 12u);
    EXPECT_EQ(receiver.m_received, 1u);

    // Following metronome 1 at a sync point: a copy waits for the next grid
    // point of that metronome's music; the caller's request may go away
    // meanwhile.
    const SoundPlayingID music1 =
        audio.play(AudioPlayRequest(40, ObjectRef(), false, MetronomeType_1, 0, StringID(), false));
    const SoundPlayingID music2 =
        audio.play(AudioPlayRequest(41, ObjectRef(), false, MetronomeType_2, 0, StringID(), false));
    {
        AudioPlayRequest synced(13, ObjectRef(), false, MetronomeType_1, 1, StringID(), false);
        synced.receiver = receiver.getRef();
        synced.setOnPlayEvent(&event);
        EXPECT_EQ(audio.play(synced), SoundPlayingID_Invalid);
    }
    EXPECT_EQ(audio.getPendingRequestCount(), 1u);
    SoundEngine::Stage::sendMusicSync(music2, SoundEngine::Callback_MusicSyncGrid, 0.5f, 2.0f);
    audio.update(0.0f);
    EXPECT_EQ(receiver.m_received, 1u);
    SoundEngine::Stage::sendMusicSync(music1, SoundEngine::Callback_MusicSyncGrid, 0.5f, 2.0f);
    audio.update(0.0f);
    EXPECT_EQ(audio.getPendingRequestCount(), 0u);
    EXPECT_EQ(audio.getLastPostedSoundId(), 13u);
    EXPECT_EQ(receiver.m_received, 2u);

    // A stopped sound ends at the engine's next frame; the adapter learns it
    // at the update after.
    audio.stop(id);
    EXPECT_TRUE(audio.isPlaying(id));
    audio.update(0.0f);
    audio.update(0.0f);
    EXPECT_FALSE(audio.isPlaying(id));
    audio.destroy();
}

TEST_F(AudioAdapter, AGoneReceiverIsSkipped)
{
    Adapter_WWISE audio;
    audio.init(false);
    AudioPlayRequest request(3);
    {
        Receiver receiver;
        request.receiver = receiver.getRef();
    }
    EventPlayMovie event;
    request.setOnPlayEvent(&event);
    EXPECT_NE(audio.play(request), SoundPlayingID_Invalid);
    audio.destroy();
}
} // namespace
