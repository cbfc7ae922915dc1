#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"

// An analytics tag as the game describes it, for the layers that cannot see
// the online server's tag classes: the kind of tag (a named custom tag or one
// of the typed tags, which add their own arguments), its arguments in order
// and its priority. The tracking module of the online server is a
// TrackingTagSink: the game finds it at the module manager's tracking index
// and hands it the tag, which it sends at once.

namespace ZOR::online
{
struct TrackingTagRequest
{
    enum Kind : u32
    {
        Kind_Custom = 0,           // 'name'
        Kind_GameStart = 1,        // "game.start"
        Kind_GameLocalization = 2, // "game.localization": the language fields
        Kind_GameProgression = 3,  // "game.progression": the progression fields
        Kind_AchievementUnlock = 4 // "achievement.unlock": 'achievementId'
    };

    struct Argument
    {
        String8 key;
        String8 value;
    };

    Kind kind = Kind_Custom;
    String8 name;
    u32 priority = 0;
    vector<Argument> arguments;

    String8 progressionType;
    String8 progressionValue;
    u32 achievementId = 0;
    i32 gameLanguage = 0;
    bool subtitlesEnabled = false;
    i32 subtitlesLanguage = 0;

    void add(const char* key, const char* value);
    void add(const char* key, const String8& value) { add(key, value.cStr()); }
    void addUnsigned(const char* key, u32 value);
    void addSigned(const char* key, i32 value);
};

class TrackingTagSink
{
public:
    virtual ~TrackingTagSink() = default;
    virtual void sendTrackingTag(const TrackingTagRequest& tag) = 0;
};
} // namespace ZOR::online
