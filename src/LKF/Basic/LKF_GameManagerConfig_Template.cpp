#include "LKF/Basic/LKF_GameManagerConfig_Template.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_PlayerIDInfo.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
// An episode as its u32 value; the four episodes are its named values.
void serializeEpisode(CSerializerObject* serializer, const char* name, EpisodeID& episode)
{
    i32 raw = static_cast<i32>(episode);
    serializer->SerializeEnumBegin(name, raw);
    if (serializer->IamDescriptor())
    {
        serializer->SerializeEnumVar(EpisodeID_1, "EpisodeID_1");
        serializer->SerializeEnumVar(EpisodeID_2, "EpisodeID_2");
        serializer->SerializeEnumVar(EpisodeID_3, "EpisodeID_3");
        serializer->SerializeEnumVar(EpisodeID_4, "EpisodeID_4");
    }
    serializer->SerializeEnumEnd();
    episode = static_cast<EpisodeID>(raw);
}

template <typename T, u32 N>
void serializeEach(CSerializerObject* serializer, const char* name, T (&values)[N])
{
    for (u32 i = 0; i < N; ++i)
        serializer->Serialize(name, values[i]);
}

const LocalisedVideo* findLocalisedVideo(const LKF_GameManagerConfig_Template::LocalisedVideoList& videos)
{
    const u32 language = static_cast<u32>(GameManagerServices::currentLanguage());
    for (u32 i = 0; i < videos.size(); ++i)
    {
        if (videos[i].m_language == language)
            return &videos[i];
    }
    return nullptr;
}
} // namespace

ZOR_LANGUAGE GameManagerServices::currentLanguage()
{
    const Singletons* registry = Singletons::m_this;
    const LocalisationManager* localisation = registry != nullptr ? registry->m_localisationManager : nullptr;
    ZOR_LANGUAGE language = localisation != nullptr ? localisation->getCurrentLanguage()
                                                    : static_cast<ZOR_LANGUAGE>(LocalisationManager::NO_LANGUAGE);
    if (static_cast<i32>(language) == LocalisationManager::NO_LANGUAGE)
    {
        const SystemAdapter* system = registry != nullptr ? registry->m_systemAdapter : nullptr;
        if (system != nullptr)
            language = system->getSystemLanguage(nullptr, 0, language);
    }
    return language;
}

void FadeConfig::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("fadeColor0", m_fadeColor0);
    serializer->Serialize("fadeColor1", m_fadeColor1);
    serializer->Serialize("fadeColor2", m_fadeColor2);
    serializer->Serialize("fadeColor3", m_fadeColor3);
}

void MapConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("tag", m_tag);
    serializer->Serialize("path", m_path);
    serializer->Serialize("mapValueA", m_mapValueA);
    serializer->Serialize("progressValue", m_progressValue);
    serializeEpisode(serializer, "episode", m_episode);
    serializer->Serialize("nameLocId", m_nameLocId);
    serializer->Serialize("levelNumber", m_levelNumber);
    serializer->Serialize("menuIndex", m_menuIndex);
    serializer->Serialize("loadSequenceActorId", m_loadSequenceActorId);
    serializer->Serialize("loadSequenceScene", m_loadSequenceScene);
    if (serializer->OpenGroup("fadeConfig"))
    {
        m_fadeConfig.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void EpisodeConfig::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializeEpisode(serializer, "episode", m_episode);
    serializer->Serialize("menuSlotKey", m_menuSlotKey);
    serializer->Serialize("menuId", m_menuId);
}

void WikiMapConfig::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("tag", m_tag);
    serializer->Serialize("path", m_path);
    serializer->Serialize("wikiIndex", m_wikiIndex);
    serializer->Serialize("wikiKind", m_wikiKind);
}

void LocalNotificationConfig::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("textId", m_textId);
    serializer->Serialize("date", m_date);
}

void CharDiaMapConfig::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("path", m_path);
    serializeEach(serializer, "diaryValues", m_diaryValues);
}

void ChardiaJumpCharConfig::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("character", m_character);
    serializeEach(serializer, "pageJumps", m_pageJumps);
}

void ClueTimedType::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("timeA", m_timeA);
    serializer->Serialize("timeB", m_timeB);
    serializer->Serialize("timeC", m_timeC);
    serializer->Serialize("clueId", m_clueId);
}

void LocalisedVideo::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->SerializeEnum("language", m_language);
    serializer->Serialize("path", m_path);
    serializer->Serialize("audioTrack", m_audioTrack);
    serializer->Serialize("videoTrack", m_videoTrack);
}

LKF_GameManagerConfig_Template::~LKF_GameManagerConfig_Template()
{
    if (m_loadedInPlace)
        return;
    delete m_startEvent;
    m_startEvent = nullptr;
}

// A serializer that records sizes gets each record's size as this build lays
// it out, the size the load-in-place pass counts for it; another build's
// sizes would not describe these records.
void LKF_GameManagerConfig_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GameManagerConfig_Template");
    GameManagerConfig_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GameManagerConfig_Template");
    serializer->Serialize("extraPathA", m_extraPathA);
    serializer->Serialize("firstResidentWorldPath", m_firstResidentWorldPath);
    serializer->Serialize("secondResidentWorldPath", m_secondResidentWorldPath);
    serializer->Serialize("mainMenuMapPath", m_mainMenuMapPath);
    serializer->Serialize("comicStripMapPathA", m_comicStripMapPathA);
    serializer->Serialize("comicStripMapPathB", m_comicStripMapPathB);
    serializer->Serialize("bdTapMaxDelay", m_bdTapMaxDelay);
    serializer->Serialize("bdTapMaxDistance", m_bdTapMaxDistance);
    serializer->Serialize("bdExitHintDuration", m_bdExitHintDuration);
    serializer->Serialize("extraPathB", m_extraPathB);
    serializer->Serialize("cameraActorPath", m_cameraActorPath);
    serializer->Serialize("newGameMapPath", m_newGameMapPath);
    serializer->Serialize("video1Path", m_video1Path);
    serializer->Serialize("video1Localised", m_video1Localised, flags);
    serializer->Serialize("video2Path", m_video2Path);
    serializer->Serialize("video2Localised", m_video2Localised, flags);
    serializer->Serialize("video3Path", m_video3Path);
    serializer->Serialize("video3Localised", m_video3Localised, flags);
    for (u32 i = 0; i < ExtraVideoCount; ++i)
    {
        serializer->Serialize("extraVideoPaths", m_extraVideoPaths[i]);
        serializer->Serialize("extraVideoLocalised", m_extraVideoLocalised[i], flags);
    }
    serializer->Serialize("extraPathRef", m_extraPathRef);
    serializer->Serialize("maps", m_maps, flags);
    serializer->Serialize("episodeConfigs", m_episodeConfigs, flags);
    // Reading the episode list completes the maps: the tag index follows.
    if ((flags & 0x40u) != 0 && (serializer->getKindFlags() & 0x04u) == 0)
        fillLevelsInfo();
    serializer->Serialize("wikiMaps", m_wikiMaps, flags);
    serializer->Serialize("localNotifications", m_localNotifications, flags);
    serializer->Serialize("wikiMapPaths", m_wikiMapPaths, flags);
    serializer->Serialize("charDiaMaps", m_charDiaMaps, flags);
    serializer->Serialize("charDiaJumps", m_charDiaJumps, flags);
    serializer->Serialize("charDiaPageIds", m_charDiaPageIds, flags);
    serializeEach(serializer, "collectibleFxValues", m_collectibleFxValues);
    serializer->Serialize("collectibleFxDelay", m_collectibleFxDelay);
    serializer->Serialize("collectibleFxPathA", m_collectibleFxPathA);
    serializer->Serialize("collectibleFxPathB", m_collectibleFxPathB);
    serializer->Serialize("collectibleFxExtra", m_collectibleFxExtra);
    for (u32 i = 0; i < DiaryIconCount; ++i)
    {
        serializer->Serialize("diaryIconPaths", m_diaryIconPaths[i]);
        serializer->Serialize("diaryIconOffsets", m_diaryIconOffsets[i]);
    }
    for (u32 i = 0; i < ClueIconCount; ++i)
    {
        serializer->Serialize("clueIconPaths", m_clueIconPaths[i]);
        serializer->Serialize("clueIconOffsets", m_clueIconOffsets[i]);
    }
    serializer->Serialize("extraIconPath", m_extraIconPath);
    serializer->Serialize("extraIconOffset", m_extraIconOffset);
    serializer->Serialize("clueExplainCount", m_clueExplainCount);
    serializer->Serialize("clueTimes", m_clueTimes, flags);
    serializer->Serialize("iconShowTime", m_iconShowTime);
    serializer->Serialize("iconHideTime", m_iconHideTime);
    serializer->Serialize("iconFadeTime", m_iconFadeTime);
    serializeEach(serializer, "clueMenuPaths", m_clueMenuPaths);
    serializer->Serialize("clueButtonOffset", m_clueButtonOffset);
    serializer->Serialize("wikiBrowserPathA", m_wikiBrowserPathA);
    serializer->Serialize("wikiBrowserPathB", m_wikiBrowserPathB);
    serializer->Serialize("wikiBrowserPathC", m_wikiBrowserPathC);
    serializeEach(serializer, "urls", m_urls);
    serializer->Serialize("wikiBrowserPathD", m_wikiBrowserPathD);
    serializer->Serialize("wikiBrowserPathE", m_wikiBrowserPathE);
    serializeEach(serializer, "wikiScreenPoints", m_wikiScreenPoints);
    serializer->Serialize("wikiBrowserPathF", m_wikiBrowserPathF);
    serializeEach(serializer, "collectible2DTimes", m_collectible2DTimes);
    serializer->Serialize("wikiHudTexturePathA", m_wikiHudTexturePathA);
    serializer->Serialize("wikiHudTexturePathB", m_wikiHudTexturePathB);
    serializer->Serialize("wikiBackgroundColorA", m_wikiBackgroundColorA);
    serializer->Serialize("wikiBackgroundColorB", m_wikiBackgroundColorB);
    serializer->Serialize("wikiExtraPoint", m_wikiExtraPoint);
    serializer->Serialize("wikiTextStyleA", m_wikiTextStyleA);
    serializer->Serialize("wikiTextStyleB", m_wikiTextStyleB);
    serializer->Serialize("wikiIdListA", m_wikiIdListA, flags);
    serializer->Serialize("wikiIdListB", m_wikiIdListB, flags);
    serializeEach(serializer, "wikiIconPoints", m_wikiIconPoints);
    serializer->Serialize("wikiIconVisibleTime", m_wikiIconVisibleTime);
    serializer->Serialize("hudIconSetting", m_hudIconSetting);
    serializer->Serialize("wikiShortcutTime", m_wikiShortcutTime);
    serializer->Serialize("spareTime", m_spareTime);
    serializer->Serialize("offerEvery", m_offerEvery);
    serializer->Serialize("offerChance", m_offerChance);
    serializer->Serialize("offerDuration", m_offerDuration);
    serializer->SerializeObject("startEvent", m_startEvent, getEventFactory(), flags);
}

void LKF_GameManagerConfig_Template::fillLevelsInfo()
{
    m_mapIndexByTag.clear();
    for (u32 i = 0; i < m_maps.size(); ++i)
    {
        if (m_mapIndexByTag.find(m_maps[i].m_tag) == m_mapIndexByTag.end())
            m_mapIndexByTag[m_maps[i].m_tag] = i;
    }
}

const u32* LKF_GameManagerConfig_Template::findMapIndexByTag(const StringID& tag) const
{
    const auto found = m_mapIndexByTag.find(tag);
    return found != m_mapIndexByTag.end() ? &found->second : nullptr;
}

f32 LKF_GameManagerConfig_Template::getClueTimeFrom(u32 index, u32 kind) const
{
    if (index >= m_clueTimes.size())
        return 0.0f;
    const ClueTimedType& clue = m_clueTimes[index];
    switch (kind)
    {
    case 0:
        return clue.m_timeA;
    case 1:
        return clue.m_timeB;
    case 2:
        return clue.m_timeC;
    default:
        return 0.0f;
    }
}

Path LKF_GameManagerConfig_Template::getLocalisedVideoPath(const LocalisedVideoList& videos, const Path& defaultPath)
{
    const LocalisedVideo* video = findLocalisedVideo(videos);
    return video != nullptr ? video->m_path : defaultPath;
}

i32 LKF_GameManagerConfig_Template::getLocalisedVideoAudioTrack(const LocalisedVideoList& videos)
{
    const LocalisedVideo* video = findLocalisedVideo(videos);
    return video != nullptr ? video->m_audioTrack : 0;
}

i32 LKF_GameManagerConfig_Template::getLocalisedVideoVideoTrack(const LocalisedVideoList& videos)
{
    const LocalisedVideo* video = findLocalisedVideo(videos);
    return video != nullptr ? video->m_videoTrack : 0;
}
} // namespace ZOR
