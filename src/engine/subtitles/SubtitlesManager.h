#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/types.h"

// The open subtitle tracks: each follows its sound, its video or its own
// clock, and is drawn at the bottom of the main view while display is
// enabled and the render filter allows it. A finished track leaves a null
// slot that the next track reuses. Created by start-up (memory category 26)
// and deleted by shutdown.

namespace ZOR
{
class FontTemplate;
class Subtitles;
class videoHandle;
enum SoundPlayingID : u32;

class SubtitlesManager : public TemplateSingleton<SubtitlesManager>
{
public:
    using RenderFilter = bool (*)();

    // Allocates the manager and makes it the instance (the one that exists is
    // kept when called twice). Null when it cannot be allocated.
    static SubtitlesManager* create();

    SubtitlesManager() { _instance = this; }
    ~SubtitlesManager();
    SubtitlesManager(const SubtitlesManager&) = delete;
    SubtitlesManager& operator=(const SubtitlesManager&) = delete;

    // A track for the localised SRT text of the id, in the language given
    // (the text language for ZOR_LANGUAGE_UNKNOWN, 18).
    Subtitles* openSubtitles(u32 textId, SoundPlayingID soundId, const videoHandle* video, i32 language);
    // A track for an SRT text given directly.
    Subtitles* openSubtitlesText(const char* text, SoundPlayingID soundId, const videoHandle* video);
    // A new empty track in the first free slot.
    Subtitles* newSubtitles();

    void update(f32 dt);
    // Draws the open tracks into the current view's 2D lists; with flush2D
    // the graphics adapter then draws those lists at once, one time for all
    // tracks. The frame passes false when it draws the 2D lists itself right
    // after, so that they (and the screen transition drawn with them) are
    // drawn once a frame.
    void render(bool flush2D = true);

    bool isDisplayEnabled() const { return m_displayEnabled; }
    void setDisplayEnabled(bool enabled) { m_displayEnabled = enabled; }
    void setRenderFilter(RenderFilter filter) { m_renderFilter = filter; }
    // A font every new track draws with (tools, tests); without one each
    // track requests the font of its style from the template database.
    void setFont(const FontTemplate* font) { m_font = font; }
    u32 getOpenTrackCount() const;
    const vector<Subtitles*>& getTracks() const { return m_tracks; }

private:
    vector<Subtitles*> m_tracks;
    bool m_displayEnabled = true;
    RenderFilter m_renderFilter = nullptr;
    const FontTemplate* m_font = nullptr;
};
} // namespace ZOR
