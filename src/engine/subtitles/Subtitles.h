#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/display/FontTextArea.h"

// One subtitle track: SRT entries parsed from a localised text, the entry of
// the track's clock, and the text area that shows it at the bottom centre of
// the main view. A track may follow a playing sound or a video; it ends when
// that stops or when its clock passes the last entry.

namespace ZOR
{
class FontTemplate;
class videoHandle;
enum SoundPlayingID : u32;

class Subtitles
{
public:
    struct Srt
    {
        f32 startTime = 0.0f;
        f32 endTime = 0.0f;
        String8 text;
    };

    // Seconds an SRT time may reach; larger ones are clamped.
    static constexpr i64 MaxSeconds = 0x7FFFFFFFLL;
    static constexpr f32 DefaultTextScale = 0.4f;
    static constexpr f32 ReferenceWidth = 1280.0f;

    explicit Subtitles(const FontTemplate* font = nullptr);
    ~Subtitles();
    Subtitles(const Subtitles&) = delete;
    Subtitles& operator=(const Subtitles&) = delete;

    // Binds the sound and the video (0 and null for none) and parses the
    // text; a text that holds no SRT block becomes one entry of 0 to 10 s
    // (an empty text "Empty text !").
    void open(const char* text, SoundPlayingID soundId, const videoHandle* video);
    // Moves the clock to t (a change of 0.00001 or less does nothing) and
    // finds the entry shown at t.
    void update(f32 t);
    bool isEndReached() const;
    // Draws the track into the current view's 2D lists (drawn by the
    // caller); false when there is no current view or graphics adapter.
    bool render(f32 logicDt);

    const vector<Srt>& getEntries() const { return m_entries; }
    i32 getCurrentIndex() const { return m_currentIndex; }
    f32 getClockTime() const { return m_clockTime; }
    SoundPlayingID getSoundId() const { return m_soundId; }
    const videoHandle* getVideo() const { return m_video; }
    FontTextArea& getTextArea() { return m_textArea; }

    // One SRT time ("%d:%d:%d,%d" read as integers) in seconds: hours,
    // minutes and seconds summed in 64 bits and clamped to +-MaxSeconds, plus
    // the milliseconds (clamped alike) / 1000.
    static f32 toSeconds(i64 hours, i64 minutes, i64 seconds, i64 milliseconds);

private:
    void parse(const char* text, u32 length);

    FontTextArea m_textArea;
    FontTextArea::Style m_textStyle;
    vector<Srt> m_entries;
    i32 m_currentIndex = -1;
    i32 m_searchIndex = -1;
    f32 m_textScale = DefaultTextScale;
    f32 m_clockTime = 0.0f;
    SoundPlayingID m_soundId = static_cast<SoundPlayingID>(0);
    const videoHandle* m_video = nullptr;
};
} // namespace ZOR
