#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/online/Module.h"
#include "engine/online/TrackingTags.h"

// The tracking module sends the game's analytics tags (a name and key-value
// arguments) to the mobile SDK's analytics service, at once, on the calling
// thread, whatever the module's connection state.

struct PointerArray_msdk_key_value;

namespace ZOR
{
enum ZOR_LANGUAGE : i32;
}

namespace ZOR::online
{
class TrackingTagArgValue
{
public:
    TrackingTagArgValue(const char* text);
    TrackingTagArgValue(unsigned int value);
    TrackingTagArgValue(int value);
    const String8& getText() const { return m_value; }

private:
    String8 m_value;
};

struct TrackingTagArg
{
    TrackingTagArg(const String8& key, const TrackingTagArgValue& value) : key(key), value(value.getText()) {}
    String8 key;
    String8 value;
};

using TrackingTagArgs = vector<TrackingTagArg>;

struct TrackingPriority
{
    enum Enum : u32
    {
        Normal = 0,
        Game = 2, // the game's own tags
    };
};

class TrackingTagBase
{
public:
    virtual ~TrackingTagBase() = default;
};

class TrackingTagBase_MSDK : public TrackingTagBase
{
public:
    virtual void callSendTag(TrackingPriority::Enum priority, const TrackingTagArgs& arguments) const = 0;

    // Hands the tag to the SDK's analytics (not timed).
    void sendMSDKTag(const String8& name, const TrackingTagArgs& arguments) const;

    // The SDK's custom-event call (the real one unless replaced).
    using TrackFunction = void (*)(const char* name, const PointerArray_msdk_key_value* keyValues, signed char timed);
    static TrackFunction s_track;
};

class TrackingTagGameStartBase : public TrackingTagBase_MSDK
{
};
class TrackingTagGameStart : public TrackingTagGameStartBase
{
public:
    void callSendTag(TrackingPriority::Enum priority, const TrackingTagArgs& arguments) const override;
};

class TrackingAchievementUnlockTagBase : public TrackingTagBase_MSDK
{
public:
    u32 achievementId = 0;
};
class TrackingAchievementUnlockTag : public TrackingAchievementUnlockTagBase
{
public:
    void callSendTag(TrackingPriority::Enum priority, const TrackingTagArgs& arguments) const override;
};

class TrackingGameProgressionTagBase : public TrackingTagBase_MSDK
{
public:
    TrackingGameProgressionTagBase(const String8& type, const String8& value)
        : progressionType(type), progressionValue(value)
    {
    }
    String8 progressionType;
    String8 progressionValue;
};
class TrackingGameProgressionTag : public TrackingGameProgressionTagBase
{
public:
    using TrackingGameProgressionTagBase::TrackingGameProgressionTagBase;
    void callSendTag(TrackingPriority::Enum priority, const TrackingTagArgs& arguments) const override;
};

class TrackingGameLocalizationTagBase : public TrackingTagBase_MSDK
{
public:
    ZOR_LANGUAGE gameLanguage{};
    bool subtitlesEnabled = false;
    ZOR_LANGUAGE subtitlesLanguage{};
};
class TrackingGameLocalizationTag : public TrackingGameLocalizationTagBase
{
public:
    void callSendTag(TrackingPriority::Enum priority, const TrackingTagArgs& arguments) const override;
};

class TrackingCustomTagBase : public TrackingTagBase_MSDK
{
public:
    explicit TrackingCustomTagBase(const String8& name) : name(name) {}
    String8 name;
};
class TrackingCustomTag : public TrackingCustomTagBase
{
public:
    using TrackingCustomTagBase::TrackingCustomTagBase;
    void callSendTag(TrackingPriority::Enum priority, const TrackingTagArgs& arguments) const override;
};

class TrackingModuleGenerated : public Module
{
public:
    explicit TrackingModuleGenerated(Module* parent) : Module(parent, Level_Full, false) {}
};

class TrackingModule : public TrackingModuleGenerated, public TrackingTagSink
{
public:
    // The engine's thread settings row named "Tracking".
    static constexpr u32 TrackingThreadId = 36;

    explicit TrackingModule(Module* parent) : TrackingModuleGenerated(parent) {}
    u32 getThreadId() override { return TrackingThreadId; }

    virtual void sendTag(const TrackingTagBase_MSDK& tag, const TrackingTagArgs& arguments,
                         TrackingPriority::Enum priority) = 0;

    void sendTag(const TrackingTagBase_MSDK& tag, TrackingPriority::Enum priority);
    void sendTag(const TrackingTagBase_MSDK& tag, const TrackingTagArg& a, TrackingPriority::Enum priority);
    void sendTag(const TrackingTagBase_MSDK& tag, const TrackingTagArg& a, const TrackingTagArg& b,
                 TrackingPriority::Enum priority);
    void sendTag(const TrackingTagBase_MSDK& tag, const TrackingTagArg& a, const TrackingTagArg& b,
                 const TrackingTagArg& c, const TrackingTagArg& d, const TrackingTagArg& e,
                 TrackingPriority::Enum priority);
    void sendTag(const String8& name, const TrackingTagArg& a, const TrackingTagArg& b,
                 TrackingPriority::Enum priority);
    void sendTag(const String8& name, const TrackingTagArg& a, const TrackingTagArg& b, const TrackingTagArg& c,
                 const TrackingTagArg& d, const TrackingTagArg& e, TrackingPriority::Enum priority);
    void sendTag(const String8& name, const TrackingTagArgs& arguments, TrackingPriority::Enum priority);

    // The game's tag: built as the tag class of its kind, sent by sendTag.
    void sendTrackingTag(const TrackingTagRequest& request) override;
};

class TrackingModule_MSDK : public TrackingModule
{
public:
    explicit TrackingModule_MSDK(Module* mobileSDK) : TrackingModule(mobileSDK) {}
    using TrackingModule::sendTag;
    void sendTag(const TrackingTagBase_MSDK& tag, const TrackingTagArgs& arguments,
                 TrackingPriority::Enum priority) override
    {
        tag.callSendTag(priority, arguments);
    }
    void onDisconnected() override {}
};
} // namespace ZOR::online
