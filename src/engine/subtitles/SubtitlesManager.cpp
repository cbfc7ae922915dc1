#include "engine/subtitles/SubtitlesManager.h"

#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/display/View.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/subtitles/Subtitles.h"

namespace ZOR
{
SubtitlesManager* SubtitlesManager::create()
{
    if (_instance != nullptr)
        return _instance;
    return new (MemoryId::mId_File) SubtitlesManager();
}

SubtitlesManager::~SubtitlesManager()
{
    for (Subtitles*& track : m_tracks)
    {
        delete track;
        track = nullptr;
    }
    m_tracks.clear();
    if (_instance == this)
        _instance = nullptr;
}

Subtitles* SubtitlesManager::newSubtitles()
{
    Subtitles* track = new Subtitles(m_font);
    for (Subtitles*& slot : m_tracks)
    {
        if (slot == nullptr)
        {
            slot = track;
            return track;
        }
    }
    m_tracks.push_back(track);
    return track;
}

Subtitles* SubtitlesManager::openSubtitlesText(const char* text, SoundPlayingID soundId, const videoHandle* video)
{
    Subtitles* track = newSubtitles();
    track->open(text, soundId, video);
    return track;
}

Subtitles* SubtitlesManager::openSubtitles(u32 textId, SoundPlayingID soundId, const videoHandle* video, i32 language)
{
    String8 text;
    const LocalisationManager* localisation =
        Singletons::m_this != nullptr ? Singletons::get().m_localisationManager : nullptr;
    if (localisation != nullptr)
    {
        const ZOR_LANGUAGE chosen = language == LocalisationManager::NO_LANGUAGE ? localisation->getTextLanguage()
                                                                                 : static_cast<ZOR_LANGUAGE>(language);
        text = localisation->localisation.getText(LocalisationId(textId), chosen);
    }
    return openSubtitlesText(text.cStr(), soundId, video);
}

u32 SubtitlesManager::getOpenTrackCount() const
{
    u32 count = 0;
    for (const Subtitles* track : m_tracks)
        count += track != nullptr ? 1u : 0u;
    return count;
}

void SubtitlesManager::update(f32 dt)
{
    if (!m_displayEnabled)
        return;
    for (Subtitles*& track : m_tracks)
    {
        if (track == nullptr)
            continue;
        f32 t = track->getClockTime() + dt;
        if (track->getSoundId() != SoundPlayingID_Invalid)
        {
            if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::_instance)
            {
                const i32 position = audio->getSourcePlayPosition(track->getSoundId());
                if (position != -1)
                    t = static_cast<f32>(position) / 1000.0f;
            }
        }
        else if (track->getVideo() != nullptr)
        {
            f32 videoTime = 0.0f;
            if (const VideoAdapter* video = VideoAdapter::_instance)
                if (video->getCurrentTime(track->getVideo(), videoTime))
                    t = videoTime;
        }
        track->update(t);
        if (track->isEndReached())
        {
            delete track;
            track = nullptr;
        }
    }
}

void SubtitlesManager::render(bool flush2D)
{
    if (!m_displayEnabled || (m_renderFilter != nullptr && !m_renderFilter()))
        return;
    // The text areas advance by the engine's logic step, not by the game's
    // frame step (which is 0 while paused).
    const f32 logicDt = Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f;
    bool drawn = false;
    for (Subtitles* track : m_tracks)
        if (track != nullptr)
            drawn = track->render(logicDt) || drawn;
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (flush2D && drawn && adapter != nullptr && View::m_currentView != nullptr)
        adapter->draw2DPrimitives(*View::m_currentView);
}
} // namespace ZOR
