#include "LKF/Basic/LKF_Tracking.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Mobile/LKF_iRate_Manager.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/archive/Versioning.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/events/EventManager.h"
#include "engine/file/BundleManager.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/online/Module.h"
#include "engine/online/ModuleManager.h"
#include "engine/online/TrackingTags.h"
#include "engine/singleton/Singletons.h"

#include <cmath>
#include <cstdio>

namespace ZOR
{
namespace
{
const u32* trackedEvents(u32& count)
{
    static const u32 ids[] = {
        LKF_EventStartSequence::GetClassCRCStatic(),
        LKF_EventPauseSequence::GetClassCRCStatic(),
        LKF_EventResumeSequence::GetClassCRCStatic(),
        LKF_EventPlayerDeath::GetClassCRCStatic(),
        LKF_EventRestartSequence::GetClassCRCStatic(),
        LKF_EventQuitSequence::GetClassCRCStatic(),
        LKF_EventProgression::GetClassCRCStatic(),
        LKF_EventWikiReadItemFirstTime::GetClassCRCStatic(),
        LKF_EventCollectibleFound::GetClassCRCStatic(),
        EventAchievementUnlocked::GetClassCRCStatic(),
        EventStartSession::GetClassCRCStatic(),
        EventStopSession::GetClassCRCStatic(),
        EventEnterComicStrip::GetClassCRCStatic(),
        EventExitComicStrip::GetClassCRCStatic(),
        EventSocial::GetClassCRCStatic(),
        EventShare::GetClassCRCStatic(),
        EventControllerPlugin::GetClassCRCStatic(),
        EventCrossPromotion::GetClassCRCStatic(),
        EventRatingPopUp::GetClassCRCStatic(),
    };
    count = sizeof(ids) / sizeof(ids[0]);
    return ids;
}
// The priority of every game tag.
constexpr u32 TrackingGamePriority = 2;

const char* trackingNetworkName(i32 network)
{
    switch (network)
    {
    case 1:
        return "Twitter";
    case 2:
        return "GameCenter";
    case 3:
        return "Facebook";
    default:
        return "Unknown";
    }
}

const char* trackingActionName(i32 action)
{
    switch (action)
    {
    case 1:
        return "Login";
    case 2:
        return "SendInvitation";
    case 3:
        return "Post";
    default:
        return "Unknown";
    }
}

const char* trackingOf(i32 value, const char* const* names, i32 count)
{
    return value >= 1 && value <= count ? names[value - 1] : "Unknown";
}

// The save's session counter (0 without a universe).
u32 trackingSessionNumber()
{
    const LKF_PersistentGameData_Universe* universe = GameManagerServices::gameUniverse();
    return universe != nullptr ? universe->m_sessionNumber : 0;
}

// The last gameplay map's path, "Menu" while there is none.
String8 trackingLastMap()
{
    String8 text;
    if (const LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->getPreviousMapPath().toString8(text);
    return text.getLen() == 0 ? String8("Menu") : text;
}

// Whether the save holds a record of the current map's level.
bool trackingCurrentLevelSaved()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    return manager != nullptr &&
           LKF_GameManager::findLevel(GameManagerServices::gameUniverse(),
                                      LKF_GameManager::levelIdOf(manager->getCurrentMapPath())) != nullptr;
}
} // namespace

LKF_Tracking::LKF_Tracking()
{
    _instance = this;
}

LKF_Tracking::~LKF_Tracking()
{
    Exit();
    m_pendingSocialEvents.clear();
}

online::TrackingTagSink* LKF_Tracking::trackingSink()
{
    const online::OLS_ModuleManager_LKF* manager = online::getModuleManager();
    if (manager == nullptr || manager->trackingModuleIndex == -1)
        return nullptr;
    return dynamic_cast<online::TrackingTagSink*>(manager->getModule(manager->trackingModuleIndex));
}

void LKF_Tracking::send(online::TrackingTagRequest& tag) const
{
    tag.priority = TrackingGamePriority;
    if (online::TrackingTagSink* sink = trackingSink())
        sink->sendTrackingTag(tag);
}

void LKF_Tracking::sendNamed(const char* name, online::TrackingTagRequest& tag) const
{
    tag.kind = online::TrackingTagRequest::Kind_Custom;
    tag.name = String8(name);
    send(tag);
}

u32 LKF_Tracking::totalPlaytime()
{
    appendTime();
    const LKF_PersistentGameData_Universe* universe = GameManagerServices::gameUniverse();
    return universe != nullptr ? universe->m_globalPlayTime : 0;
}

void LKF_Tracking::init()
{
    EventManager* events = GameManagerServices::eventManager();
    if (m_listening || events == nullptr)
        return;
    u32 count = 0;
    const u32* ids = trackedEvents(count);
    for (u32 i = 0; i < count; ++i)
        events->registerEvent(ids[i], this);
    m_listening = true;
}

void LKF_Tracking::Exit()
{
    if (!m_listening)
        return;
    if (EventManager* events = GameManagerServices::eventManager())
    {
        u32 count = 0;
        const u32* ids = trackedEvents(count);
        for (u32 i = 0; i < count; ++i)
            events->unregisterEvent(ids[i], this);
    }
    m_listening = false;
}

void LKF_Tracking::startClock()
{
    if (m_clockRunning)
        return;
    m_clockRunning = true;
    m_clockStart = GameManagerServices::systemTime();
}

void LKF_Tracking::stopClock()
{
    if (!m_clockRunning)
        return;
    appendTime();
    m_clockRunning = false;
}

void LKF_Tracking::appendTime()
{
    const f64 now = GameManagerServices::systemTime();
    if (m_comicTimerRunning)
    {
        m_comicReadTime += static_cast<f32>(now - m_comicTimerStart);
        m_comicTimerStart = now;
    }
    if (!m_clockRunning)
        return;
    const f32 elapsed = static_cast<f32>(now - m_clockStart);
    m_clockStart = now;
    if (elapsed <= 0.0f)
        return;
    m_checkpointPlaytime += elapsed;
    if (m_clueZoneId != NoCheckpoint)
        m_clueZoneSeconds += elapsed;
    m_sessionPlaytime += elapsed;
    if (LKF_PersistentGameData_Universe* universe = GameManagerServices::gameUniverse())
        universe->m_globalPlayTime += static_cast<u32>(std::floor(elapsed + 0.5f));
}

void LKF_Tracking::resumeTime()
{
    const f64 now = GameManagerServices::systemTime();
    if (m_clockRunning)
        m_clockStart = now;
    if (m_comicTimerRunning)
        m_comicTimerStart = now;
}

void LKF_Tracking::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    const u32 id = event->GetObjectClassCRC();
    if (id == LKF_EventStartSequence::GetClassCRCStatic())
    {
        const auto* start = static_cast<const LKF_EventStartSequence*>(event);
        startClock();
        m_deaths = 0;
        m_restarts = 0;
        m_currentCheckpointId = NoCheckpoint;
        m_lastCheckpointId = NoCheckpoint;
        m_sequenceId = start->getEpisode() * 10 + start->getSequence();
        m_subSequenceId = start->getMapOrder();
        m_endCheckpointId = start->getCheckpointCount();
        m_checkpointPlaytime = 0.0;
    }
    else if (id == LKF_EventPauseSequence::GetClassCRCStatic())
        stopClock();
    else if (id == LKF_EventResumeSequence::GetClassCRCStatic())
        startClock();
    else if (id == LKF_EventPlayerDeath::GetClassCRCStatic())
        ++m_deaths;
    else if (id == LKF_EventRestartSequence::GetClassCRCStatic())
    {
        ++m_restarts;
        sendCheckpointStop(TrackingCheckpointStop_Restart, m_currentCheckpointId);
    }
    else if (id == LKF_EventCollectibleFound::GetClassCRCStatic())
    {
        if (trackingSink() != nullptr)
        {
            online::TrackingTagRequest tag;
            tag.addUnsigned("ItemId", static_cast<const LKF_EventCollectibleFound*>(event)->getCollectibleId());
            tag.addUnsigned("TotalPlaytime", totalPlaytime());
            sendNamed("custom.item.collected", tag);
        }
    }
    else if (id == LKF_EventWikiReadItemFirstTime::GetClassCRCStatic())
    {
        if (trackingSink() != nullptr)
        {
            online::TrackingTagRequest tag;
            tag.addUnsigned("CollectionId", static_cast<const LKF_EventWikiReadItemFirstTime*>(event)->getEntryId());
            tag.addUnsigned("TotalPlaytime", totalPlaytime());
            sendNamed("custom.collection.display", tag);
        }
    }
    else if (id == LKF_EventQuitSequence::GetClassCRCStatic())
    {
        stopClock();
        sendCheckpointStop(TrackingCheckpointStop_Quit, m_currentCheckpointId);
    }
    else if (id == LKF_EventProgression::GetClassCRCStatic())
    {
        stopClock();
        endCurrentLevel(*static_cast<const LKF_EventProgression*>(event));
    }
    else if (id == EventAchievementUnlocked::GetClassCRCStatic())
    {
        if (trackingSink() != nullptr)
        {
            online::TrackingTagRequest tag;
            tag.kind = online::TrackingTagRequest::Kind_AchievementUnlock;
            tag.achievementId = static_cast<const EventAchievementUnlocked*>(event)->getAchievementId();
            tag.addUnsigned("TotalPlaytime", totalPlaytime());
            send(tag);
        }
    }
    else if (id == EventStartSession::GetClassCRCStatic())
    {
        resumeTime();
        sessionStart();
    }
    else if (id == EventStopSession::GetClassCRCStatic())
    {
        appendTime();
        sessionStop();
    }
    else if (id == EventEnterComicStrip::GetClassCRCStatic())
    {
        m_comicTimerRunning = true;
        m_comicTimerStart = GameManagerServices::systemTime();
    }
    else if (id == EventExitComicStrip::GetClassCRCStatic())
    {
        const auto* exit = static_cast<const EventExitComicStrip*>(event);
        appendTime();
        m_comicTimerRunning = false;
        m_comicEndReason = static_cast<i32>(exit->getEndReason());
        if (trackingSink() != nullptr)
        {
            static const char* const reasons[] = {"Quit", "Complete"};
            online::TrackingTagRequest tag;
            tag.addUnsigned("PageNum", exit->getPageNumber());
            tag.addUnsigned("TimeSpent", static_cast<u32>(m_comicReadTime));
            tag.add("EndReason",
                    m_comicEndReason >= 0 && m_comicEndReason <= 1 ? reasons[m_comicEndReason] : "Unknown");
            sendNamed("custom.ComicStrip.ReadStop", tag);
        }
    }
    else if (id == EventSocial::GetClassCRCStatic())
    {
        const auto* social = static_cast<const EventSocial*>(event);
        SocialRecord record;
        record.platform = social->getPlatform();
        record.action = social->getAction();
        record.gender = social->getGender();
        record.ageMin = social->getAgeMin();
        record.ageMax = social->getAgeMax();
        if (m_gameStarted)
            sendSocialTag(record);
        else if (!m_pendingSocialEvents.push_back(record))
            ZOR_LOG_ERROR("[LKF_Tracking] out of memory keeping a social event");
    }
    else if (id == EventShare::GetClassCRCStatic())
        sendShareTag(*static_cast<const EventShare*>(event));
    else if (id == EventControllerPlugin::GetClassCRCStatic())
    {
        if (trackingSink() != nullptr)
        {
            online::TrackingTagRequest tag;
            tag.add("Pad_ID", static_cast<const EventControllerPlugin*>(event)->getPadName());
            sendNamed("28_CONTROLLER", tag);
        }
    }
    else if (id == EventCrossPromotion::GetClassCRCStatic())
    {
        if (trackingSink() != nullptr)
        {
            const auto* promotion = static_cast<const EventCrossPromotion*>(event);
            static const char* const placements[] = {"CrossPromo Menu", "CrossPromo Pop-up"};
            static const char* const actions[] = {"Dismiss", "Go to promo"};
            online::TrackingTagRequest tag;
            tag.add("Last_Map", trackingLastMap());
            tag.addUnsigned("Global_Playtime", totalPlaytime());
            tag.add("Prepath", trackingOf(promotion->getOrigin(), placements, 2));
            tag.add("User_Action", trackingOf(promotion->getUserAction(), actions, 2));
            tag.add("CrossPromotion", promotion->getPromotionName());
            sendNamed("32_CROSS_PROMOTION", tag);
        }
    }
    else if (id == EventRatingPopUp::GetClassCRCStatic())
    {
        if (trackingSink() != nullptr)
        {
            static const char* const outcomes[] = {"Yes",
                                                   "No_Later",
                                                   "No_Never",
                                                   "No_Forum",
                                                   "YES_AttempToRateApp",
                                                   "YES_DeclineToRateApp",
                                                   "YES_ReminderToRateApp"};
            online::TrackingTagRequest tag;
            tag.add("SequenceId", trackingLastMap());
            tag.add("Outcome", trackingOf(static_cast<const EventRatingPopUp*>(event)->getAnswer(), outcomes, 7));
            sendNamed("33_RATING_POPUP", tag);
        }
    }

    if (!m_gameStarted)
        return;
    if (m_sessionStartPending)
    {
        m_sessionStartPending = false;
        sessionStart();
    }
    if (m_sessionStopPending)
    {
        m_sessionStopPending = false;
        sessionStop();
    }
    while (!m_pendingSocialEvents.empty())
    {
        const SocialRecord newest = m_pendingSocialEvents[m_pendingSocialEvents.size() - 1];
        m_pendingSocialEvents.erase(m_pendingSocialEvents.begin() + (m_pendingSocialEvents.size() - 1));
        sendSocialTag(newest);
    }
}

void LKF_Tracking::sessionStart()
{
    if (trackingSink() == nullptr || !m_gameStarted)
    {
        m_sessionStartPending = true;
        return;
    }
    online::TrackingTagRequest tag;
    tag.addUnsigned("Session_nb", trackingSessionNumber());
    tag.addUnsigned("Global_Playtime", totalPlaytime());
    SystemAdapter* system = SystemAdapter::getptr();
    tag.add("User_Country", system != nullptr ? system->getSystemCountryISO() : String8());
    tag.add("Operating_System", system != nullptr ? system->getOSVersion() : String8());
    const Singletons* languages = Singletons::m_this;
    tag.add("Game_Language",
            SystemAdapter::getLanguageISOCode(languages != nullptr && languages->m_localisationManager != nullptr
                                                  ? languages->m_localisationManager->getCurrentLanguage()
                                                  : GameManagerServices::currentLanguage()));
    tag.add("Connection_Type", getConnectionTypeName());
    u32 launch = 0;
    if (const auto* ios = dynamic_cast<const SystemAdapter_iOS*>(system))
        launch = ios->launchNotificationKind;
    tag.add("Push_Impact", launch == 1 ? "Push" : launch == 2 ? "Local" : "No");
    const Singletons* registry = Singletons::m_this;
    const u32 build = registry != nullptr && registry->m_bundleManager != nullptr
                          ? registry->m_bundleManager->getLastBuildNumber()
                          : 0;
    char buildText[32];
    std::snprintf(buildText, sizeof(buildText), "%d_%d", static_cast<int>(Versioning::getEngineVersion()),
                  static_cast<int>(build));
    tag.add("Build_Num", buildText);
    sendNamed("01_START_SESSION", tag);
}

void LKF_Tracking::sessionStop()
{
    if (trackingSink() == nullptr || !m_gameStarted)
    {
        m_sessionStopPending = true;
        return;
    }
    online::TrackingTagRequest tag;
    tag.add("Last_Map", trackingLastMap());
    tag.addUnsigned("Session_nb", trackingSessionNumber());
    tag.addUnsigned("Global_Playtime", totalPlaytime());
    appendTime();
    tag.addUnsigned("Session_Duration", static_cast<u32>(m_sessionPlaytime));
    tag.add("Game_Completed", isGameCompleted() ? "Yes" : "No");
    sendNamed("02_END_SESSION", tag);
}

void LKF_Tracking::sendSocialTag(const SocialRecord& social)
{
    if (trackingSink() == nullptr)
        return;
    static const char* const genders[] = {"Male", "Female"};
    online::TrackingTagRequest tag;
    tag.add("User_Authentication", trackingNetworkName(social.platform));
    tag.add("User_Action", trackingActionName(social.action));
    tag.add("Gender", trackingOf(social.gender, genders, 2));
    tag.addSigned("Age_Min", social.ageMin);
    tag.addSigned("Age_Max", social.ageMax);
    tag.add("Page_Previous", trackingLastMap());
    tag.addUnsigned("Session_nb", trackingSessionNumber());
    sendNamed("04_SOCIAL", tag);
}

void LKF_Tracking::sendShareTag(const EventShare& share)
{
    if (trackingSink() == nullptr || !m_gameStarted)
        return;
    static const char* const contents[] = {"Screenshot", "Wiki", "Collectible", "Invitation"};
    static const char* const results[] = {"Success", "UserCancel", "Failure"};
    online::TrackingTagRequest tag;
    tag.add("SharingType", trackingActionName(share.getType()));
    tag.add("SharingPlatform", trackingNetworkName(share.getPlatform()));
    tag.add("SharingContent", trackingOf(share.getContent(), contents, 4));
    tag.addUnsigned("SharingId", static_cast<u32>(share.getSharingId()));
    tag.add("Result", trackingOf(share.getResult(), results, 3));
    sendNamed("custom.Content.Shared", tag);
}

void LKF_Tracking::gameStart()
{
    if (m_gameStarted || trackingSink() == nullptr)
        return;
    m_gameStarted = true;
    online::TrackingTagRequest start;
    start.kind = online::TrackingTagRequest::Kind_GameStart;
    start.addUnsigned("TotalPlaytime", totalPlaytime());
    start.addSigned("NbAvailableSeasons", 1);
    send(start);

    online::TrackingTagRequest localization;
    localization.kind = online::TrackingTagRequest::Kind_GameLocalization;
    const Singletons* registry = Singletons::m_this;
    if (registry != nullptr && registry->m_audioAdapter != nullptr)
        localization.gameLanguage = static_cast<i32>(registry->m_audioAdapter->getCurrentLanguage());
    const LKF_PersistentGameData_Universe* universe = GameManagerServices::gameUniverse();
    localization.subtitlesEnabled = universe != nullptr && universe->m_options.m_subtitles;
    if (registry != nullptr && registry->m_localisationManager != nullptr)
        localization.subtitlesLanguage = static_cast<i32>(registry->m_localisationManager->getCurrentLanguage());
    send(localization);
}

void LKF_Tracking::registerEventMemorableMoment()
{
    ++m_memorableMoments;
    if (LKF_iRate_Manager::s_instance != nullptr)
        LKF_iRate_Manager::s_instance->LaunchiRate();
}

const char* LKF_Tracking::getConnectionTypeName() const
{
    SystemAdapter* system = SystemAdapter::getptr();
    const int type = system != nullptr ? system->getCurrentNetworkConnectionType() : 0;
    if (type == 1)
        return "WiFi";
    if (type != 2)
        return "None";
    static const char* const radios[] = {"None", "GPRS", "Edge", "3G", "4G", "4G", "3G", "3G", "3G", "3G", "3G", "4G"};
    const int radio = system->getCurrentRadioAccessTechnology();
    return radio >= 0 && radio <= 11 ? radios[radio] : "Unknown";
}

bool LKF_Tracking::isGameCompleted() const
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager == nullptr)
        return false;
    const Path& last = manager->getPreviousMapPath();
    const u32 index = manager->getMapIndex(last);
    return index != LKF_GameManager::NoMapIndex && index + 1 == manager->getMapCount() &&
           manager->getIsLevelCompleted(last);
}

void LKF_Tracking::endCurrentLevel(const LKF_EventProgression& progression)
{
    sendCheckpointStop(TrackingCheckpointStop_SubSequenceEnd, m_endCheckpointId);
    sendProgression(static_cast<u32>(progression.getKind()), progression.getEpisode(),
                    progression.getEpisode() * 10 + progression.getSequence(), progression.getFirstCompletion());
}

void LKF_Tracking::sendProgression(u32 type, u32 chapter, u32 sequenceId, bool firstCompletion)
{
    if (trackingSink() == nullptr || type == 0 || type > 3)
        return;
    const auto sendOne = [&](const char* kind, u32 value)
    {
        online::TrackingTagRequest tag;
        tag.kind = online::TrackingTagRequest::Kind_GameProgression;
        tag.progressionType = String8(kind);
        char text[16];
        std::snprintf(text, sizeof(text), "%u", value);
        tag.progressionValue = String8(text);
        tag.addUnsigned("TotalPlaytime", totalPlaytime());
        tag.add("FirstCompletion", firstCompletion ? "true" : "false");
        send(tag);
    };
    sendOne("Sequence", sequenceId);
    if (type >= 2)
        sendOne("Chapter", chapter);
    if (type == 3)
        sendOne("Season", 1);
}

void LKF_Tracking::sendCheckpointStop(eTrackingCheckpointStopReason reason, u32 checkpointId)
{
    // The bookkeeping serves the analytics alone.
    if (trackingSink() == nullptr)
        return;
    if (reason == TrackingCheckpointStop_Reached && checkpointId == m_currentCheckpointId)
        return;
    if (m_currentCheckpointId == NoCheckpoint)
    {
        m_currentCheckpointId = checkpointId;
        return;
    }
    m_lastCheckpointId = m_currentCheckpointId;
    m_currentCheckpointId = checkpointId;
    // Only a map whose level the save knows makes a checkpoint record and
    // flushes the time; otherwise the time stays pending for the next flush.
    if (trackingCurrentLevelSaved())
    {
        appendTime();
        // The checkpoint's record is kept to the bookkeeping: no tag is sent
        // with it (the analytics report sequences, not checkpoints).
        ++m_checkpointRecords;
    }
    if (reason != TrackingCheckpointStop_Reached && m_clueZoneId != NoCheckpoint)
        exitClueZone(reason == TrackingCheckpointStop_SubSequenceEnd ? ClueZone_Completed : ClueZone_Quit);
    m_checkpointPlaytime = 0.0;
    m_deaths = 0;
}

void LKF_Tracking::enterClueZone(u32 zoneId)
{
    if (trackingSink() == nullptr)
        return;
    m_clueZoneId = zoneId;
    m_clueZoneSeconds = 0.0f;
    m_cluesAvailable = 0;
    m_cluesUsed = 0;
}

void LKF_Tracking::restoreClueZoneTimer(f32 seconds)
{
    if (trackingSink() != nullptr)
        m_clueZoneSeconds = seconds;
}

void LKF_Tracking::clueUsed()
{
    if (trackingSink() != nullptr)
        ++m_cluesUsed;
}

void LKF_Tracking::exitClueZone(eClueZoneState state)
{
    m_lastClueZoneExit = static_cast<u32>(state);
    if (m_clueZoneId != NoCheckpoint && state != ClueZone_Left && trackingSink() != nullptr)
    {
        online::TrackingTagRequest tag;
        tag.addUnsigned("TriggerZoneId", m_clueZoneId);
        tag.addUnsigned("TriggerZonePlaytime", static_cast<u32>(m_clueZoneSeconds));
        tag.add("Reason", state == ClueZone_Quit ? "Quit" : state == ClueZone_Completed ? "Complete" : "");
        tag.addUnsigned("NbCluesAvailable", m_cluesAvailable);
        tag.addUnsigned("NbCluesUsed", m_cluesUsed);
        sendNamed("custom.TriggerZone.stop", tag);
    }
    m_clueZoneId = NoCheckpoint;
}

void LKF_Tracking::clueUsed(u32 index, f32 zoneSeconds)
{
    if (trackingSink() == nullptr)
        return;
    ++m_cluesUsed;
    online::TrackingTagRequest tag;
    tag.addUnsigned("ClueId", index);
    if (m_currentCheckpointId != NoCheckpoint)
        tag.addUnsigned("LastCheckPointId", m_currentCheckpointId);
    tag.addUnsigned("SequenceId", m_sequenceId);
    tag.addUnsigned("SubSequenceId", m_subSequenceId);
    appendTime();
    tag.addUnsigned("Playtime", static_cast<u32>(m_checkpointPlaytime));
    tag.addUnsigned("TriggerZoneTimer", static_cast<u32>(zoneSeconds));
    tag.addUnsigned("TriggerZoneId", m_clueZoneId);
    tag.addUnsigned("TotalPlaytime", totalPlaytime());
    sendNamed("custom.clue.used", tag);
}
} // namespace ZOR
