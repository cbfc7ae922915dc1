#include "online/onlineServer/Tracking/TrackingModule.h"

#include "common/SDKAnalytics.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace ZOR::online
{
TrackingTagBase_MSDK::TrackFunction TrackingTagBase_MSDK::s_track = &Analytics_TrackCustomEvent;

namespace
{
char* trackingCopyText(const String8& text)
{
    char* copy = new (std::nothrow) char[text.getLen() + 1];
    if (copy)
        std::memcpy(copy, text.cStr(), text.getLen() + 1);
    return copy;
}

void trackingAppend(TrackingTagArgs& arguments, const char* key, const String8& value)
{
    if (!arguments.push_back(TrackingTagArg(String8(key), TrackingTagArgValue(value.cStr()))))
        ZOR_LOG_ERROR("[TrackingModule] out of memory adding the argument %s", key);
}

TrackingTagArgs trackingCopy(const TrackingTagArgs& arguments)
{
    TrackingTagArgs copy;
    for (const TrackingTagArg& argument : arguments)
        if (!copy.push_back(argument))
            ZOR_LOG_ERROR("[TrackingModule] out of memory copying the arguments");
    return copy;
}
} // namespace

TrackingTagArgValue::TrackingTagArgValue(const char* text) : m_value(text ? text : "") {}

TrackingTagArgValue::TrackingTagArgValue(unsigned int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    m_value = String8(text);
}

TrackingTagArgValue::TrackingTagArgValue(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    m_value = String8(text);
}

void TrackingTagBase_MSDK::sendMSDKTag(const String8& name, const TrackingTagArgs& arguments) const
{
    const u32 count = arguments.size();
    msdk_key_value** elements = count ? new (std::nothrow) msdk_key_value*[count]() : nullptr;
    if (count && !elements)
    {
        ZOR_LOG_ERROR("[TrackingModule] out of memory sending the tag %s", name.cStr());
        return;
    }
    bool complete = true;
    for (u32 i = 0; i < count && complete; ++i)
    {
        elements[i] = new (std::nothrow) msdk_key_value{nullptr, nullptr};
        complete = elements[i] != nullptr;
        if (complete)
        {
            elements[i]->key = trackingCopyText(arguments[i].key);
            elements[i]->value = trackingCopyText(arguments[i].value);
            complete = elements[i]->key && elements[i]->value;
        }
    }
    if (complete)
    {
        const PointerArray_msdk_key_value array{count, elements};
        if (s_track)
            s_track(name.cStr(), &array, 0);
    }
    else
        ZOR_LOG_ERROR("[TrackingModule] out of memory sending the tag %s", name.cStr());
    for (u32 i = 0; i < count; ++i)
    {
        if (!elements[i])
            continue;
        delete[] elements[i]->key;
        delete[] elements[i]->value;
        delete elements[i];
    }
    delete[] elements;
}

void TrackingTagGameStart::callSendTag(TrackingPriority::Enum, const TrackingTagArgs& arguments) const
{
    sendMSDKTag(String8("game.start"), arguments);
}

void TrackingAchievementUnlockTag::callSendTag(TrackingPriority::Enum, const TrackingTagArgs& arguments) const
{
    TrackingTagArgs all = trackingCopy(arguments);
    trackingAppend(all, "AchievementId", TrackingTagArgValue(achievementId).getText());
    sendMSDKTag(String8("achievement.unlock"), all);
}

void TrackingGameProgressionTag::callSendTag(TrackingPriority::Enum, const TrackingTagArgs& arguments) const
{
    TrackingTagArgs all = trackingCopy(arguments);
    trackingAppend(all, "ProgressionType", progressionType);
    trackingAppend(all, "ProgressionValue", progressionValue);
    sendMSDKTag(String8("game.progression"), all);
}

void TrackingGameLocalizationTag::callSendTag(TrackingPriority::Enum, const TrackingTagArgs& arguments) const
{
    TrackingTagArgs all = trackingCopy(arguments);
    String8 platformLocale;
    Singletons* registry = Singletons::m_this;
    if (registry && registry->m_systemAdapter)
        SystemAdapter::getLanguageToCodeStr(
            registry->m_systemAdapter->getSystemLanguage(nullptr, 0, ZOR_LANGUAGE_ENGLISH), platformLocale);
    trackingAppend(all, "PlatformLocale", platformLocale);
    trackingAppend(all, "GameLanguage", String8(LocalisationManager::getLocaleCode(gameLanguage)));
    trackingAppend(all, "AreSubtitlesEnabled", String8(subtitlesEnabled ? "true" : "false"));
    trackingAppend(all, "SubtitlesLanguage", String8(LocalisationManager::getLocaleCode(subtitlesLanguage)));
    sendMSDKTag(String8("game.localization"), all);
}

void TrackingCustomTag::callSendTag(TrackingPriority::Enum, const TrackingTagArgs& arguments) const
{
    sendMSDKTag(name, arguments);
}

// ---------------------------------------------------------------- overloads

void TrackingModule::sendTag(const TrackingTagBase_MSDK& tag, TrackingPriority::Enum priority)
{
    sendTag(tag, TrackingTagArgs(), priority);
}

void TrackingModule::sendTag(const TrackingTagBase_MSDK& tag, const TrackingTagArg& a, TrackingPriority::Enum priority)
{
    TrackingTagArgs arguments;
    arguments.push_back(a);
    sendTag(tag, arguments, priority);
}

void TrackingModule::sendTag(const TrackingTagBase_MSDK& tag, const TrackingTagArg& a, const TrackingTagArg& b,
                             TrackingPriority::Enum priority)
{
    TrackingTagArgs arguments;
    arguments.push_back(a);
    arguments.push_back(b);
    sendTag(tag, arguments, priority);
}

void TrackingModule::sendTag(const TrackingTagBase_MSDK& tag, const TrackingTagArg& a, const TrackingTagArg& b,
                             const TrackingTagArg& c, const TrackingTagArg& d, const TrackingTagArg& e,
                             TrackingPriority::Enum priority)
{
    TrackingTagArgs arguments;
    for (const TrackingTagArg* argument : {&a, &b, &c, &d, &e})
        arguments.push_back(*argument);
    sendTag(tag, arguments, priority);
}

void TrackingModule::sendTag(const String8& name, const TrackingTagArg& a, const TrackingTagArg& b,
                             TrackingPriority::Enum priority)
{
    sendTag(TrackingCustomTag(name), a, b, priority);
}

void TrackingModule::sendTag(const String8& name, const TrackingTagArg& a, const TrackingTagArg& b,
                             const TrackingTagArg& c, const TrackingTagArg& d, const TrackingTagArg& e,
                             TrackingPriority::Enum priority)
{
    sendTag(TrackingCustomTag(name), a, b, c, d, e, priority);
}

void TrackingModule::sendTag(const String8& name, const TrackingTagArgs& arguments, TrackingPriority::Enum priority)
{
    sendTag(TrackingCustomTag(name), arguments, priority);
}

void TrackingModule::sendTrackingTag(const TrackingTagRequest& request)
{
    TrackingTagArgs arguments;
    for (const TrackingTagRequest::Argument& argument : request.arguments)
        trackingAppend(arguments, argument.key.cStr(), argument.value);
    const auto priority = static_cast<TrackingPriority::Enum>(request.priority);
    switch (request.kind)
    {
    case TrackingTagRequest::Kind_GameStart:
        sendTag(TrackingTagGameStart(), arguments, priority);
        break;
    case TrackingTagRequest::Kind_GameLocalization:
    {
        TrackingGameLocalizationTag tag;
        tag.gameLanguage = static_cast<ZOR_LANGUAGE>(request.gameLanguage);
        tag.subtitlesEnabled = request.subtitlesEnabled;
        tag.subtitlesLanguage = static_cast<ZOR_LANGUAGE>(request.subtitlesLanguage);
        sendTag(tag, arguments, priority);
        break;
    }
    case TrackingTagRequest::Kind_GameProgression:
        sendTag(TrackingGameProgressionTag(request.progressionType, request.progressionValue), arguments, priority);
        break;
    case TrackingTagRequest::Kind_AchievementUnlock:
    {
        TrackingAchievementUnlockTag tag;
        tag.achievementId = request.achievementId;
        sendTag(tag, arguments, priority);
        break;
    }
    case TrackingTagRequest::Kind_Custom:
    default:
        sendTag(request.name, arguments, priority);
        break;
    }
}
} // namespace ZOR::online
