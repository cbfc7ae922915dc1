// Reads arbitrary bytes as an SRT subtitle text (numbered blocks of
// "h:m:s,ms --> h:m:s,ms" and text lines). The track always holds at least
// one entry, every entry's times are finite, and moving the clock over and
// past them finds an entry inside the list or none.
#include "FuzzFont.h"
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/subtitles/Subtitles.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 16))
        return 0;
    static FontTemplate* font = []
    {
        String8::createThreadsData();
        auto* made = new FontTemplate();
        Fuzz::fillFont(*made);
        return made;
    }();

    // The text as a localised text reaches the track: up to its first zero.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Subtitles track(font);
    track.open(text.c_str(), static_cast<SoundPlayingID>(0), nullptr);
    const vector<Subtitles::Srt>& entries = track.getEntries();
    check(entries.size() >= 1);
    for (const Subtitles::Srt& entry : entries)
        check(std::isfinite(entry.startTime) && std::isfinite(entry.endTime));
    const auto inside = [&]
    { return track.getCurrentIndex() >= -1 && track.getCurrentIndex() < static_cast<i32>(entries.size()); };
    for (const Subtitles::Srt& entry : entries)
    {
        for (f32 t : {entry.startTime, entry.endTime, (entry.startTime + entry.endTime) * 0.5f, entry.endTime + 1.0f})
        {
            track.update(t);
            check(inside());
            if (track.getCurrentIndex() >= 0)
            {
                const Subtitles::Srt& shown = entries[static_cast<u32>(track.getCurrentIndex())];
                check(shown.startTime <= t && t <= shown.endTime);
            }
        }
    }
    track.update(-1.0f);
    check(inside());
    return 0;
}
