#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"

// The game's configuration: the engine's game-manager configuration plus the
// maps and episodes, the comic-strip and boot-video paths, the settings of
// the encyclopaedia, diary and clue managers, local notifications, web
// addresses, HUD geometry and the event broadcast on the first update. Read
// positionally; every record takes part in every kind of serialization.

namespace ZOR
{
class Event;

// Episode of a map: 0 none, 1 to 4 the four episodes.
enum EpisodeID : u32
{
    EpisodeID_None = 0,
    EpisodeID_1 = 1,
    EpisodeID_2 = 2,
    EpisodeID_3 = 3,
    EpisodeID_4 = 4,
};

// The screen-fade colours of a map.
struct FadeConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FadeConfig)

public:
    Color m_fadeColor0{0.0f, 0.0f, 0.0f, 1.0f};
    Color m_fadeColor1{0.0f, 0.0f, 0.0f, 1.0f};
    Color m_fadeColor2{0.0f, 0.0f, 0.0f, 1.0f};
    Color m_fadeColor3{0.0f, 0.0f, 0.0f, 1.0f};
};

// One configured map.
struct MapConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(MapConfig)

public:
    StringID m_tag;
    Path m_path;
    u32 m_mapValueA = 0;
    u32 m_progressValue = 0;
    EpisodeID m_episode = EpisodeID_None;
    u32 m_nameLocId = 0;
    u32 m_levelNumber = 0;
    u32 m_menuIndex = 0;
    StringID m_loadSequenceActorId;
    Path m_loadSequenceScene;
    FadeConfig m_fadeConfig;
};

// One episode: its menu slot key and its UI menu.
struct EpisodeConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EpisodeConfig)

public:
    EpisodeID m_episode = EpisodeID_None;
    StringID m_menuSlotKey;
    StringID m_menuId;
};

struct WikiMapConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(WikiMapConfig)

public:
    StringID m_tag;
    Path m_path;
    u32 m_wikiIndex = 0;
    i32 m_wikiKind = 0;
};

// A local notification: its text and the month and day it fires.
struct LocalNotificationConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(LocalNotificationConfig)

public:
    u32 m_textId = 0;
    String8 m_date;
};

struct CharDiaMapConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(CharDiaMapConfig)

public:
    static constexpr u32 ValueCount = 5;
    Path m_path;
    u32 m_diaryValues[ValueCount] = {};
};

struct ChardiaJumpCharConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ChardiaJumpCharConfig)

public:
    static constexpr u32 JumpCount = 7;
    u32 m_character = 0;
    i32 m_pageJumps[JumpCount] = {};
};

// A timed clue: its three delays and its id.
struct ClueTimedType
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ClueTimedType)

public:
    f32 m_timeA = 0.0f;
    f32 m_timeB = 0.0f;
    f32 m_timeC = 0.0f;
    String8 m_clueId;
};

// A video's variant for one language.
struct LocalisedVideo
{
    ZOR_DECLARE_SERIALIZE_STRUCT(LocalisedVideo)

public:
    u32 m_language = 0;
    Path m_path;
    i32 m_audioTrack = 0;
    i32 m_videoTrack = 0;
};

class LKF_GameManagerConfig_Template : public GameManagerConfig_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GameManagerConfig_Template, GameManagerConfig_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    using LocalisedVideoList = vector<LocalisedVideo, MemoryId::mId_Vector>;
    static constexpr u32 ExtraVideoCount = 4;
    static constexpr u32 CollectibleFxValueCount = 8;
    static constexpr u32 DiaryIconCount = 3;
    static constexpr u32 ClueIconCount = 2;
    static constexpr u32 ClueMenuPathCount = 6;
    static constexpr u32 UrlCount = 11;
    static constexpr u32 WikiScreenPointCount = 4;
    static constexpr u32 Collectible2DTimeCount = 3;
    static constexpr u32 WikiIconPointCount = 3;

    LKF_GameManagerConfig_Template() = default;
    // Deletes the start event unless the template was loaded in place.
    ~LKF_GameManagerConfig_Template() override;

    // Rebuilds m_mapIndexByTag: the first map of each tag.
    void fillLevelsInfo();
    // The index of the map carrying the tag, or null.
    const u32* findMapIndexByTag(const StringID& tag) const;

    // m_timeA, m_timeB or m_timeC of the timed clue at the index for kind 0,
    // 1 or 2; 0 for another kind or an index past the end.
    f32 getClueTimeFrom(u32 index, u32 kind) const;

    // The variant of the current language (the localisation manager's
    // chosen language, its system language while none is chosen): its path
    // (the default when none matches) and its tracks (0 when none matches).
    static Path getLocalisedVideoPath(const LocalisedVideoList& videos, const Path& defaultPath);
    static i32 getLocalisedVideoAudioTrack(const LocalisedVideoList& videos);
    static i32 getLocalisedVideoVideoTrack(const LocalisedVideoList& videos);

    Path m_extraPathA;
    Path m_firstResidentWorldPath;
    Path m_secondResidentWorldPath;
    Path m_mainMenuMapPath;
    Path m_comicStripMapPathA;
    Path m_comicStripMapPathB;
    f32 m_bdTapMaxDelay = 0.1f;
    f32 m_bdTapMaxDistance = 20.0f;
    f32 m_bdExitHintDuration = 2.5f;
    Path m_extraPathB;
    Path m_cameraActorPath;
    Path m_newGameMapPath;
    Path m_video1Path;
    LocalisedVideoList m_video1Localised;
    Path m_video2Path;
    LocalisedVideoList m_video2Localised;
    Path m_video3Path;
    LocalisedVideoList m_video3Localised;
    // Videos 4 to 7.
    Path m_extraVideoPaths[ExtraVideoCount];
    LocalisedVideoList m_extraVideoLocalised[ExtraVideoCount];
    Path m_extraPathRef;
    vector<MapConfig, MemoryId::mId_Vector> m_maps;
    vector<EpisodeConfig, MemoryId::mId_Vector> m_episodeConfigs;
    vector<WikiMapConfig, MemoryId::mId_Vector> m_wikiMaps;
    vector<LocalNotificationConfig, MemoryId::mId_Vector> m_localNotifications;
    vector<Path, MemoryId::mId_Vector> m_wikiMapPaths;
    vector<CharDiaMapConfig, MemoryId::mId_Vector> m_charDiaMaps;
    vector<ChardiaJumpCharConfig, MemoryId::mId_Vector> m_charDiaJumps;
    vector<u32, MemoryId::mId_Vector> m_charDiaPageIds;
    f32 m_collectibleFxValues[CollectibleFxValueCount] = {};
    f32 m_collectibleFxDelay = 0.0f;
    Path m_collectibleFxPathA;
    Path m_collectibleFxPathB;
    f32 m_collectibleFxExtra = 0.0f;
    Path m_diaryIconPaths[DiaryIconCount];
    Vec2d m_diaryIconOffsets[DiaryIconCount];
    Path m_clueIconPaths[ClueIconCount];
    Vec2d m_clueIconOffsets[ClueIconCount];
    Path m_extraIconPath;
    Vec2d m_extraIconOffset;
    u32 m_clueExplainCount = 0;
    vector<ClueTimedType, MemoryId::mId_Vector> m_clueTimes;
    f32 m_iconShowTime = 0.0f;
    f32 m_iconHideTime = 0.0f;
    f32 m_iconFadeTime = 0.0f;
    Path m_clueMenuPaths[ClueMenuPathCount];
    Vec2d m_clueButtonOffset;
    Path m_wikiBrowserPathA;
    Path m_wikiBrowserPathB;
    Path m_wikiBrowserPathC;
    String8 m_urls[UrlCount];
    Path m_wikiBrowserPathD;
    Path m_wikiBrowserPathE;
    Vec2d m_wikiScreenPoints[WikiScreenPointCount];
    Path m_wikiBrowserPathF;
    f32 m_collectible2DTimes[Collectible2DTimeCount] = {};
    Path m_wikiHudTexturePathA;
    Path m_wikiHudTexturePathB;
    Color m_wikiBackgroundColorA;
    Color m_wikiBackgroundColorB;
    Vec2d m_wikiExtraPoint;
    u32 m_wikiTextStyleA = 0;
    u32 m_wikiTextStyleB = 0;
    vector<u32, MemoryId::mId_Vector> m_wikiIdListA;
    vector<u32, MemoryId::mId_Vector> m_wikiIdListB;
    Vec2d m_wikiIconPoints[WikiIconPointCount];
    f32 m_wikiIconVisibleTime = 5.0f;
    f32 m_hudIconSetting = 0.0f;
    f32 m_wikiShortcutTime = 0.0f;
    f32 m_spareTime = 0.0f;
    u32 m_offerEvery = 3;
    f32 m_offerChance = 34.0f;
    f32 m_offerDuration = 4.0f;
    Event* m_startEvent = nullptr; // owned

    // Map tag to the index of its first MapConfig (not serialized).
    map<StringID, u32> m_mapIndexByTag;
};
} // namespace ZOR
