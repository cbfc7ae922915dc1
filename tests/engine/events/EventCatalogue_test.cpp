// The engine's event catalogue: every class is created by its class id,
// carries its payload through an event list and a binary clone byte for
// byte, and keeps its runtime fields at their defaults in every copy.
#include "BigEndianBytes.h"
#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/events/EventShow.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/GhostEvents.h"
#include "engine/events/MultiEvent.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::vector<u8>;
using EventList = MultiEvent::EventList;

using ByteWriter = BigEndianWriter;

Bytes writeEvent(Event& event, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    event.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

// Reads the whole buffer into the event; false when the read failed or left
// bytes unread.
bool readEvent(const Bytes& bytes, Event& event, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    event.Serialize(&serializer, flags);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

Bytes writeList(EventList& list, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    serializer.Serialize(nullptr, list, getEventFactory(), flags);
    EXPECT_FALSE(serializer.hasFailed());
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

bool readList(const Bytes& bytes, EventList& list, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    serializer.Serialize(nullptr, list, getEventFactory(), flags);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

void deleteAll(EventList& list)
{
    for (u32 i = 0; i < list.size(); ++i)
        delete list[i];
    list.clear();
}

// Stand-ins for the runtime pointers of two events: never dereferenced.
char s_pointerTarget[2];

struct CatalogueCase
{
    const char* name;
    u32 givenId;
    u32 classId;
    Event* (*create)();
    bool registered;
    // Bytes of the class's own payload in a data pass (after the sender).
    u32 payloadBytes;
    // Moves every field, serialized and runtime, away from its default.
    void (*fill)(Event&);
    // Expects every runtime field at its constructor default.
    void (*expectRuntimeDefaults)(const Event&);
};

#define CAT_CASE(C, id, registered, bytes, fill, runtime)                                                              \
    {                                                                                                                  \
#C, id, C::GetClassCRCStatic(), []() -> Event* { return C::CreateNewObjectStatic(); }, registered, bytes,      \
                                                                                            fill, runtime              \
    }
#define FILL(C, ...)                                                                                                   \
    [](Event& e)                                                                                                       \
    {                                                                                                                  \
        auto& x = static_cast<C&>(e);                                                                                  \
        __VA_ARGS__;                                                                                                   \
    }
#define RUNTIME(C, ...)                                                                                                \
    [](const Event& e)                                                                                                 \
    {                                                                                                                  \
        const auto& x = static_cast<const C&>(e);                                                                      \
        __VA_ARGS__;                                                                                                   \
    }

const StringID kId1(0x11111111u);
const StringID kId2(0x22222222u);
const ObjectRef kRef(0x0A0B0C0Du);

// In the order of registration, then the classes only code creates.
const CatalogueCase kCatalogue[] = {
    CAT_CASE(Event, 0x2E0A36E9u, true, 0, nullptr, nullptr),
    CAT_CASE(MultiEvent, 0x7D0F222Fu, true, 16,
             FILL(MultiEvent,
                  {
                      auto* pause = new (MemoryId::mId_Factory) EventPause();
                      pause->setPause(false);
                      x.addEvent(pause);
                  }),
             nullptr),
    CAT_CASE(EventTeleport, 0x4017E956u, true, 4,
             FILL(EventTeleport, x.setApply(false); x.setPosition(Vec3d(1.f, 2.f, 3.f)); x.setAngle(0.5f);
                  x.setReset(true); x.setFlipped(true)),
             RUNTIME(EventTeleport, EXPECT_EQ(x.getPosition().x, 0.f); EXPECT_EQ(x.getPosition().y, 0.f);
                     EXPECT_EQ(x.getPosition().z, 0.f); EXPECT_EQ(x.getAngle(), 0.f); EXPECT_FALSE(x.getReset());
                     EXPECT_FALSE(x.getFlipped()))),
    CAT_CASE(EventTrigger, 0x500D33CEu, true, 8,
             FILL(EventTrigger, x.setActivated(true); x.setActivator(kRef); x.setFromRetriggerOnCheckpoint(true)),
             RUNTIME(EventTrigger, EXPECT_FALSE(x.getFromRetriggerOnCheckpoint()))),
    CAT_CASE(EventTriggerTag, 0x30551100u, true, 8, FILL(EventTriggerTag, x.setTag(kId1); x.setValue(3)), nullptr),
    CAT_CASE(EventFlip, 0x602512A3u, true, 4, FILL(EventFlip, x.setMode(EventFlip::Flip_Flipped)), nullptr),
    CAT_CASE(EventReset, 0x980EC475u, true, 0, nullptr, nullptr),
    CAT_CASE(EventChangeGfxMaskInfo, 0xDF01BF87u, true, 4,
             FILL(EventChangeGfxMaskInfo, x.setGfxMaskInfo(EventChangeGfxMaskInfo::GfxMaskInfo_2)), nullptr),
    CAT_CASE(EventPlayAnim, 0x546A94AFu, true, 16,
             FILL(EventPlayAnim, x.setAnim(kId1); x.setBlendFrames(4); x.setRestart(false); x.setPriority(2)), nullptr),
    CAT_CASE(EventActivateReflections, 0x95F380DDu, true, 4, FILL(EventActivateReflections, x.setActive(false)),
             nullptr),
    CAT_CASE(EventChangeBankId, 0x6FE7696Cu, true, 4, FILL(EventChangeBankId, x.setBankId(kId1)), nullptr),
    CAT_CASE(EventChangePatch, 0x853EE19Du, true, 12,
             FILL(EventChangePatch, x.setClearAll(true); x.setPatchId(kId1); x.setNewPatchId(kId2)), nullptr),
    CAT_CASE(EventPolylineChanged, 0x1EEC7477u, true, 0, FILL(EventPolylineChanged, x.setSearchDistance(5.f)),
             RUNTIME(EventPolylineChanged, EXPECT_FLOAT_EQ(x.getSearchDistance(), 0.1f))),
    CAT_CASE(EventActivateCheckpoint, 0x413AB0C1u, true, 0, FILL(EventActivateCheckpoint, x.setActivate(false)),
             RUNTIME(EventActivateCheckpoint, EXPECT_TRUE(x.getActivate()))),
    CAT_CASE(EventTeleportToCheckpoint, 0x4ED0D69Fu, true, 0,
             FILL(EventTeleportToCheckpoint, x.setCheckpoint(reinterpret_cast<Actor*>(s_pointerTarget))),
             RUNTIME(EventTeleportToCheckpoint, EXPECT_EQ(x.getCheckpoint(), nullptr))),
    CAT_CASE(EventSequenceActorPrepare, 0xBD746187u, true, 0,
             FILL(EventSequenceActorPrepare, x.setPrepare(false); x.setValue(100.f); x.setOption(true)),
             RUNTIME(EventSequenceActorPrepare, EXPECT_TRUE(x.getPrepare()); EXPECT_EQ(x.getValue(), 1.f);
                     EXPECT_FALSE(x.getOption()))),
    CAT_CASE(EventSequenceActorSaveZ, 0x9960F9F8u, true, 0, nullptr, nullptr),
    CAT_CASE(EventSequenceSpeedChange, 0xB50D406Cu, true, 4, FILL(EventSequenceSpeedChange, x.setSpeed(2.5f)), nullptr),
    CAT_CASE(EventSequenceActivatePlayers, 0xC1B4AADEu, true, 8,
             FILL(EventSequenceActivatePlayers, x.setActivate(false); x.setPlayerOption(true)), nullptr),
    CAT_CASE(EventSequenceActorActivate, 0x42BB4EF3u, true, 4, FILL(EventSequenceActorActivate, x.setControlled(false)),
             nullptr),
    CAT_CASE(EventSequenceActorReady, 0x5F6FAF29u, true, 0, FILL(EventSequenceActorReady, x.setReady(true)),
             RUNTIME(EventSequenceActorReady, EXPECT_FALSE(x.getReady()))),
    // The name (u32 length and 5 bytes), then the switch.
    CAT_CASE(EventSequenceEnableTrack, 0x2B3A08F9u, true, 13,
             FILL(EventSequenceEnableTrack, x.setTrackName("intro"); x.setEnable(false)), nullptr),
    CAT_CASE(EventSequenceFade, 0x3A768F0Au, true, 8, FILL(EventSequenceFade, x.setFadeName(kId1); x.setFadeIn(true)),
             nullptr),
    CAT_CASE(EventWaitForActor, 0x339EE4AAu, true, 0, nullptr, nullptr),
    CAT_CASE(EventEndWait, 0xFD6F8A8Bu, true, 0, nullptr, nullptr),
    // The switch, then the path: directory "video/" and name "capture.mp4"
    // with their u32 lengths, the path's id and its flags.
    CAT_CASE(EventVideoCapture, 0x7292D0DFu, true, 4 + 4 + 6 + 4 + 11 + 4 + 4,
             FILL(EventVideoCapture, x.setStart(false); x.setPath(Path("video/capture.mp4"))), nullptr),
    CAT_CASE(EventDestroySpawned, 0xFF01A6B7u, true, 0, nullptr, nullptr),
    CAT_CASE(EventPause, 0x31779023u, true, 4, FILL(EventPause, x.setPause(false)), nullptr),
    CAT_CASE(EventAddForce, 0x67329674u, true, 8, FILL(EventAddForce, x.setForce(Vec2d(1.f, -2.f))), nullptr),
    CAT_CASE(EventSetSpeed, 0xAE569AD3u, true, 8, FILL(EventSetSpeed, x.setSpeed(Vec2d(3.f, 4.f))), nullptr),
    CAT_CASE(EventUnstick, 0x03385B1Au, true, 0, nullptr, nullptr),
    CAT_CASE(EventStickDisable, 0xBB2DF121u, true, 4, FILL(EventStickDisable, x.setDisable(false)), nullptr),
    CAT_CASE(EventAnimChanged, 0x091EBDD8u, true, 0, FILL(EventAnimChanged, x.setAnim(kId1)),
             RUNTIME(EventAnimChanged, EXPECT_FALSE(x.getAnim().isValid()))),
    CAT_CASE(EventDie, 0x771044C1u, true, 0, FILL(EventDie, x.setBlockNew(true)),
             RUNTIME(EventDie, EXPECT_FALSE(x.getBlockNew()))),
    CAT_CASE(EventRegisterCameraSubject, 0x645157D0u, true, 12,
             FILL(EventRegisterCameraSubject, x.setActivatorAction(EventRegisterCameraSubject::Action_Register);
                  x.setChildrenAction(EventRegisterCameraSubject::Action_Unregister); x.setSubjectFactor(0.5f);
                  x.setActivator(kRef)),
             RUNTIME(EventRegisterCameraSubject, EXPECT_FALSE(x.getActivator().isValid()))),
    CAT_CASE(EventCameraShake, 0x1B58CF43u, true, 4, FILL(EventCameraShake, x.setShakeName(kId1)), nullptr),
    CAT_CASE(EventCameraIgnoreShake, 0x6D2CA7CBu, true, 4, FILL(EventCameraIgnoreShake, x.setIgnore(false)), nullptr),
    CAT_CASE(EventPadRumbleStart, 0xAB107D88u, true, 4, FILL(EventPadRumbleStart, x.setRumbleName(kId1)), nullptr),
    CAT_CASE(EventPadRumbleStop, 0x86461DD9u, true, 0, nullptr, nullptr),
    CAT_CASE(EventSetFloatInput, 0x302A1685u, true, 8, FILL(EventSetFloatInput, x.setInputId(kId1); x.setValue(0.25f)),
             nullptr),
    CAT_CASE(EventSetUintInput, 0x603D2117u, true, 8, FILL(EventSetUintInput, x.setInputId(kId1); x.setValue(9)),
             nullptr),
    CAT_CASE(EventGeneric, 0xF23941DFu, true, 8,
             FILL(EventGeneric, x.setId(kId1); x.setValue(true); x.setActivator(kRef)),
             RUNTIME(EventGeneric, EXPECT_FALSE(x.getActivator().isValid()))),
    CAT_CASE(EventUndelaySpawn, 0x844B883Du, true, 0, nullptr, nullptr),
    CAT_CASE(EventFluidCollisionPolylineChanged, 0xE6C4F183u, true, 0, nullptr, nullptr),
    CAT_CASE(EventAnimMod, 0x79BC6D2Fu, true, 0, nullptr, nullptr),
    CAT_CASE(EventTweeningFullReset, 0xA162DBE0u, true, 0, nullptr, nullptr),
    CAT_CASE(EventResetAfterFxAlpha, 0x72A2AA9Du, true, 0, nullptr, nullptr),
    CAT_CASE(EventGoToMainMenu, 0x40CBBAA6u, true, 0, nullptr, nullptr),
    CAT_CASE(EventPlayMovie, 0x2F8DA1FFu, true, 4, FILL(EventPlayMovie, x.setPlay(false)), nullptr),
    CAT_CASE(EventGhostOnLoaded, 0xBA62DB78u, true, 0, nullptr, nullptr),
    CAT_CASE(EventGhostOnSaving, 0x750552D7u, true, 0, nullptr, nullptr),
    CAT_CASE(EventGhostOnSaved, 0xD17A3F58u, true, 0, nullptr, nullptr),
    CAT_CASE(EventGhostTrigger, 0x7130EB99u, true, 4,
             FILL(EventGhostTrigger, x.setTriggerValue(7); x.setActivator(kRef)),
             RUNTIME(EventGhostTrigger, EXPECT_FALSE(x.getActivator().isValid()))),
    CAT_CASE(EventGhostHitTrigger, 0x824DC666u, true, 16,
             FILL(EventGhostHitTrigger, x.setActivated(true); x.setActivator(kRef);
                  x.setFromRetriggerOnCheckpoint(true); x.setFirstOption(true); x.setSecondOption(true)),
             RUNTIME(EventGhostHitTrigger, EXPECT_FALSE(x.getFromRetriggerOnCheckpoint()))),
    CAT_CASE(EventGhostOnRecordingFrame, 0x43F34BD9u, true, 0, nullptr, nullptr),
    CAT_CASE(EventGhostOnReadingFrame, 0x68B6BDFBu, true, 0, nullptr, nullptr),
    CAT_CASE(EventTransformQuery, 0x0A63C099u, true, 0,
             FILL(EventTransformQuery, x.setGet(false); x.setTransformValid(true); x.setScale(3.f)),
             RUNTIME(EventTransformQuery, EXPECT_TRUE(x.getGet()); EXPECT_FALSE(x.getTransformValid());
                     EXPECT_FALSE(x.getScaleValid()))),
    CAT_CASE(EventQueryPosition, 0xB87B76E3u, true, 0,
             FILL(EventQueryPosition, x.setUseActorPosition(false); x.setBoneId(kId1);
                  x.answer(Vec3d(1.f, 2.f, 3.f), 1.f, Vec2d(2.f, 2.f))),
             RUNTIME(EventQueryPosition, EXPECT_TRUE(x.getUseActorPosition()); EXPECT_FALSE(x.getAnswered());
                     EXPECT_EQ(x.getPosition().x, 0.f); EXPECT_EQ(x.getAngle(), 0.f); EXPECT_EQ(x.getScale().x, 1.f);
                     EXPECT_EQ(x.getScale().y, 1.f); EXPECT_FALSE(x.getBoneId().isValid()))),
    CAT_CASE(EventFluidModifier, 0xB8C04557u, true, 4, FILL(EventFluidModifier, x.setActive(true)), nullptr),
    CAT_CASE(EventPlayerSession, 0x72DE1623u, true, 0, nullptr, nullptr),
    CAT_CASE(EventGameProgression, 0x3DED62B5u, true, 0, nullptr, nullptr),
    CAT_CASE(EventViewport, 0x8386BA64u, true, 4,
             FILL(EventViewport, x.setActive(true); x.setViewport(reinterpret_cast<ActorComponent*>(s_pointerTarget))),
             RUNTIME(EventViewport, EXPECT_EQ(x.getViewport(), nullptr))),
    CAT_CASE(EventTreeNodeActivationChange, 0x76AAA10Eu, true, 16,
             FILL(EventTreeNodeActivationChange, x.setActive(true); x.setTreeName(kId1); x.setNodeName(kId2);
                  x.setNodeIndex(-3)),
             nullptr),
    CAT_CASE(EventMemorableMoment, 0x453FBEFFu, true, 0, nullptr, nullptr),
    CAT_CASE(EventChangeSubstitutionTemplateAnim, 0x547A1E5Bu, true, 8,
             FILL(EventChangeSubstitutionTemplateAnim, x.setEnable(true); x.setTemplateIndex(1)), nullptr),
    CAT_CASE(EventCreditsStart, 0xEC9D729Du, true, 0, nullptr, nullptr),
    CAT_CASE(EventCreditsDone, 0xF7EF62A8u, true, 0, nullptr, nullptr),
    CAT_CASE(EventLevelVisited, 0xD3E9171Cu, true, 4, FILL(EventLevelVisited, x.setLevelName(kId1)), nullptr),
    CAT_CASE(EventStartSession, 0x7CE748C6u, true, 0, nullptr, nullptr),
    CAT_CASE(EventStopSession, 0xE4CE2AD1u, true, 0, nullptr, nullptr),
    CAT_CASE(EventEnterComicStrip, 0x191A038Du, true, 0, nullptr, nullptr),
    CAT_CASE(EventExitComicStrip, 0x695D55A5u, true, 8,
             FILL(EventExitComicStrip, x.setPageNumber(12); x.setEndReason(2)), nullptr),
    CAT_CASE(
        EventSocial, 0x505CBC57u, true, 0,
        FILL(EventSocial, x.setPlatform(SocialPlatform_Facebook); x.setAction(SocialAction_Post); x.setGender(2);
             x.setAgeMin(18); x.setAgeMax(24)),
        RUNTIME(EventSocial, EXPECT_EQ(x.getGender(), 0); EXPECT_EQ(x.getAgeMin(), -1); EXPECT_EQ(x.getAgeMax(), -1))),
    CAT_CASE(EventShare, 0x48135988u, true, 0,
             FILL(EventShare, x.setPlatform(SocialPlatform_Twitter); x.setType(SocialAction_Post);
                  x.setContent(EventShare::Content_Screenshot); x.setResult(EventShare::Result_Failure);
                  x.setSharingId(5)),
             RUNTIME(EventShare, EXPECT_EQ(x.getSharingId(), -1))),
    CAT_CASE(EventControllerPlugin, 0x0F555CD6u, true, 0, FILL(EventControllerPlugin, x.setPadName("Unknown")),
             RUNTIME(EventControllerPlugin, EXPECT_EQ(x.getPadName().getLen(), 0u))),
    CAT_CASE(EventPromotionPopUp, 0x5C773328u, true, 0,
             FILL(EventPromotionPopUp, x.setOutcome(1); x.setPromotionId("promo")),
             RUNTIME(EventPromotionPopUp, EXPECT_EQ(x.getOutcome(), 0); EXPECT_EQ(x.getPromotionId().getLen(), 0u))),
    CAT_CASE(EventCrossPromotion, 0xA68BEC15u, true, 0,
             FILL(EventCrossPromotion, x.setOrigin(1); x.setUserAction(1); x.setPromotionName("cross")),
             RUNTIME(EventCrossPromotion, EXPECT_EQ(x.getOrigin(), 0); EXPECT_EQ(x.getUserAction(), 0);
                     EXPECT_EQ(x.getPromotionName().getLen(), 0u))),
    CAT_CASE(EventSetForeground, 0x611D8D08u, true, 0, nullptr, nullptr),
    CAT_CASE(EventRatingPopUp, 0xCEA4ABF5u, true, 0, FILL(EventRatingPopUp, x.setAnswer(5)),
             RUNTIME(EventRatingPopUp, EXPECT_EQ(x.getAnswer(), 0))),
    CAT_CASE(EventDisablePadCursor, 0x5B0A456Du, true, 4, FILL(EventDisablePadCursor, x.setDisable(true)), nullptr),
    CAT_CASE(EventSkipSequence, 0xFD335546u, true, 0, nullptr, nullptr),
    CAT_CASE(EventPauseMenu, 0x3309A7C6u, true, 0, FILL(EventPauseMenu, x.setPause(false)),
             RUNTIME(EventPauseMenu, EXPECT_TRUE(x.getPause()))),
    CAT_CASE(EventQueryBackgroundBoxResizeAllowed, 0x10EF4980u, true, 0,
             FILL(EventQueryBackgroundBoxResizeAllowed, x.setAllowed(false)),
             RUNTIME(EventQueryBackgroundBoxResizeAllowed, EXPECT_TRUE(x.getAllowed()))),
    CAT_CASE(EventGroupAction, 0xD61DD8DCu, true, 0,
             FILL(EventGroupAction, x.setGroup(3); x.setAction(StringID(EventGroupAction::ActionSuspend))),
             RUNTIME(EventGroupAction, EXPECT_EQ(x.getGroup(), -1); EXPECT_FALSE(x.getAction().isValid()))),
    CAT_CASE(EventEnableShadow, 0xF1CB5691u, true, 4, FILL(EventEnableShadow, x.setEnable(true)), nullptr),
    CAT_CASE(EventSequenceChangeState, 0xA8F041B1u, true, 0,
             FILL(EventSequenceChangeState, x.setState(EventSequenceChangeState::State_Paused)),
             RUNTIME(EventSequenceChangeState, EXPECT_EQ(x.getState(), -1))),

    // Only code creates these.
    CAT_CASE(EventTimeFactor, 0xD876F486u, false, 8,
             FILL(EventTimeFactor, x.setActorTimeFactor(0.5f); x.setWorldSpeedFactor(2.f)), nullptr),
    CAT_CASE(EventUiMask, 0x6CA3E2DAu, false, 0, FILL(EventUiMask, x.setMasked(true)),
             RUNTIME(EventUiMask, EXPECT_FALSE(x.getMasked()))),
    CAT_CASE(EventMobileCallbacks, 0x200A5AEFu, false, 0,
             FILL(EventMobileCallbacks, x.setCallback(EventMobileCallbacks::Callback_Background)),
             RUNTIME(EventMobileCallbacks, EXPECT_EQ(x.getCallback(), 2))),
    CAT_CASE(EventAppRatingCallbacks, 0xDE06493Du, false, 0,
             FILL(EventAppRatingCallbacks, x.setCallback(EventAppRatingCallbacks::Callback_Rate)),
             RUNTIME(EventAppRatingCallbacks, EXPECT_EQ(x.getCallback(), 4))),
    CAT_CASE(EventAchievementUnlocked, 0x1C7AD8DDu, false, 0, FILL(EventAchievementUnlocked, x.setAchievementId(3)),
             RUNTIME(EventAchievementUnlocked, EXPECT_EQ(x.getAchievementId(), 0xFFFFFFFFu))),
};

class EventCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        m_previous = getEventFactory();
        registerEngineEventClasses(m_factory);
        setEventFactory(&m_factory);
    }
    void TearDown() override { setEventFactory(m_previous); }

    ObjectFactory m_factory{"Event"};
    ObjectFactory* m_previous = nullptr;
};
} // namespace

TEST_F(EventCatalogue, RegistersTheEngineClassesInOrder)
{
    const ObjectFactory::ClassList& list = m_factory.getClassList();
    u32 registered = 0;
    for (const CatalogueCase& c : kCatalogue)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.classId, c.givenId);
        EXPECT_EQ(StringID::StrToCRC(c.name), c.givenId);
        EXPECT_EQ(getEventClassInfo(c.givenId) != nullptr, c.registered);
        if (!c.registered)
            continue;
        ASSERT_LT(registered, list.size());
        EXPECT_EQ(list[registered].m_classCRC, c.givenId) << "registration position " << registered;
        ++registered;
    }
    EXPECT_EQ(registered, 86u);
    EXPECT_EQ(list.size(), 86u);
}

TEST_F(EventCatalogue, EveryClassRoundTripsThroughAListAndAClone)
{
    const ObjectRef sender(0x12345678u);
    for (const CatalogueCase& c : kCatalogue)
    {
        SCOPED_TRACE(c.name);
        // Made by class id (registered classes) or by code.
        Event* source = nullptr;
        if (c.registered)
            source = static_cast<Event*>(getEventClassInfo(c.givenId)->m_createFunction());
        else
            source = c.create();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetObjectClassCRC(), c.givenId);
        EXPECT_STREQ(source->GetObjectClassName(), c.name);
        EXPECT_TRUE(source->IsClassCRC(Event::GetClassCRCStatic()));
        EXPECT_FALSE(source->isNetworkedEventClass());
        if (c.expectRuntimeDefaults)
            c.expectRuntimeDefaults(*source);
        if (c.fill)
            c.fill(*source);
        source->setSender(sender);

        // The binary form: data version, sender, the payload; a checkpoint
        // pass leaves the sender out.
        const Bytes single = writeEvent(*source, ESerialize_Data_Save);
        EXPECT_EQ(single.size(), 8u + c.payloadBytes);
        // (The filled MultiEvent's element leaves its sender out too.)
        const u32 nestedSenders = c.givenId == MultiEvent::GetClassCRCStatic() ? 4u : 0u;
        EXPECT_EQ(writeEvent(*source, ESerialize_Checkpoint_Save).size(), 4u + c.payloadBytes - nestedSenders);

        // The binary clone carries sender and payload, and nothing else.
        Event* clone = cloneEvent(source);
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetObjectClassCRC(), c.givenId);
        EXPECT_EQ(clone->getSender(), sender);
        EXPECT_EQ(writeEvent(*clone, ESerialize_Data_Save), single);
        if (c.expectRuntimeDefaults)
            c.expectRuntimeDefaults(*clone);
        delete clone;

        // Through a cooked event list: count, class id, then the event.
        EventList list;
        ASSERT_TRUE(list.push_back(source));
        const Bytes listBytes = writeList(list, ESerialize_Data_Save);
        EXPECT_EQ(listBytes.size(), 12u + single.size() - 4u);
        EventList read;
        if (c.registered)
        {
            ASSERT_TRUE(readList(listBytes, read, ESerialize_Data_Load));
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0]->GetObjectClassCRC(), c.givenId);
            EXPECT_EQ(writeList(read, ESerialize_Data_Save), listBytes);
            if (c.expectRuntimeDefaults)
                c.expectRuntimeDefaults(*read[0]);
        }
        else
        {
            // Cooked data cannot name it: the element is dropped and the read
            // fails with a log line (its payload cannot be told apart from
            // the elements after it).
            ZOR::Test::LogLineCapture capture;
            EXPECT_FALSE(readList(listBytes, read, ESerialize_Data_Load));
            EXPECT_EQ(read.size(), 0u);
            EXPECT_GE(capture.errors, 1);
        }
        deleteAll(read);
        deleteAll(list);
    }
}

TEST_F(EventCatalogue, CookedBytesReadInTheirOrder)
{
    // Hand-written cooked forms: data version, sender, then the payload. Each
    // reads into the right fields and is written back byte for byte.
    {
        // Clear-all first, then the two ids.
        const Bytes bytes = ByteWriter().u(1).u(5).u(1).u(0xFFFFFFFFu).u(0xAAu).bytes;
        EventChangePatch patch;
        ASSERT_TRUE(readEvent(bytes, patch, ESerialize_Data_Load));
        EXPECT_TRUE(patch.getClearAll());
        EXPECT_FALSE(patch.getPatchId().isValid());
        EXPECT_EQ(patch.getNewPatchId().getId(), 0xAAu);
        EXPECT_EQ(writeEvent(patch, ESerialize_Data_Save), bytes);
    }
    {
        // The fade's id, then its direction.
        const Bytes bytes = ByteWriter().u(1).u(0).u(0xF00Du).u(1).bytes;
        EventSequenceFade fade;
        ASSERT_TRUE(readEvent(bytes, fade, ESerialize_Data_Load));
        EXPECT_EQ(fade.getFadeName().getId(), 0xF00Du);
        EXPECT_TRUE(fade.getFadeIn());
        EXPECT_EQ(writeEvent(fade, ESerialize_Data_Save), bytes);
    }
    {
        // The track's name, then the switch.
        const Bytes bytes = ByteWriter().u(1).u(0).text("tracks").u(0).bytes;
        EventSequenceEnableTrack track;
        ASSERT_TRUE(readEvent(bytes, track, ESerialize_Data_Load));
        EXPECT_STREQ(track.getTrackName().cStr(), "tracks");
        EXPECT_FALSE(track.getEnable());
        EXPECT_EQ(writeEvent(track, ESerialize_Data_Save), bytes);
    }
    {
        // Sender, the trigger's activated and activator, then both options.
        const Bytes bytes = ByteWriter().u(1).u(0x51u).u(1).u(0x99u).u(0).u(1).bytes;
        EventGhostHitTrigger hit;
        ASSERT_TRUE(readEvent(bytes, hit, ESerialize_Data_Load));
        EXPECT_EQ(hit.getSender().getValue(), 0x51u);
        EXPECT_TRUE(hit.getActivated());
        EXPECT_EQ(hit.getActivator().getValue(), 0x99u);
        EXPECT_FALSE(hit.getFirstOption());
        EXPECT_TRUE(hit.getSecondOption());
        EXPECT_EQ(writeEvent(hit, ESerialize_Data_Save), bytes);
    }
    {
        // Two 32-bit actions and the factor.
        const Bytes bytes = ByteWriter().u(1).u(0).u(1).u(2).f(0.75f).bytes;
        EventRegisterCameraSubject subject;
        ASSERT_TRUE(readEvent(bytes, subject, ESerialize_Data_Load));
        EXPECT_EQ(subject.getActivatorAction(), EventRegisterCameraSubject::Action_Register);
        EXPECT_EQ(subject.getChildrenAction(), EventRegisterCameraSubject::Action_Unregister);
        EXPECT_EQ(subject.getSubjectFactor(), 0.75f);
        EXPECT_EQ(writeEvent(subject, ESerialize_Data_Save), bytes);
    }
    {
        // Anim, blend frames, restart, priority.
        const Bytes bytes = ByteWriter().u(1).u(0).u(0xABCu).u(6).u(0).u(2).bytes;
        EventPlayAnim play;
        ASSERT_TRUE(readEvent(bytes, play, ESerialize_Data_Load));
        EXPECT_EQ(play.getAnim().getId(), 0xABCu);
        EXPECT_EQ(play.getBlendFrames(), 6u);
        EXPECT_FALSE(play.getRestart());
        EXPECT_EQ(play.getPriority(), 2u);
        EXPECT_EQ(writeEvent(play, ESerialize_Data_Save), bytes);
    }
}

TEST_F(EventCatalogue, DamagedPayloadsFailWithALogLine)
{
    struct DamagedCase
    {
        const char* what;
        Event* event;
        Bytes bytes;
    };
    EventSequenceEnableTrack track;
    EventVideoCapture capture;
    EventTreeNodeActivationChange node;
    EventExitComicStrip exit;
    const DamagedCase cases[] = {
        {"name longer than the data", &track, ByteWriter().u(1).u(0).u(0x7FFFFFF0u).u(0).bytes},
        {"name cut short", &track, ByteWriter().u(1).u(0).u(8).u(0x41424344u).bytes},
        {"path directory longer than allowed", &capture, ByteWriter().u(1).u(0).u(1).u(0x00FFFFFFu).bytes},
        {"path cut short", &capture, ByteWriter().u(1).u(0).u(1).u(3).bytes},
        {"fields missing", &node, ByteWriter().u(1).u(0).u(1).u(0x10u).bytes},
        {"no payload", &exit, ByteWriter().u(1).u(0).bytes},
    };
    for (const DamagedCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZOR::Test::LogLineCapture errors;
        EXPECT_FALSE(readEvent(c.bytes, *c.event, ESerialize_Data_Load));
        EXPECT_GE(errors.errors, 1);
    }
}

TEST_F(EventCatalogue, ListNamingACodeOnlyClassKeepsWhatCameBefore)
{
    // A pause, then an event only code creates: the pause is kept, the rest
    // is dropped and the read reports the damage.
    const Bytes bytes = ByteWriter()
                            .u(1)
                            .u(3)
                            .u(EventPause::GetClassCRCStatic())
                            .u(0)
                            .u(0)
                            .u(EventMobileCallbacks::GetClassCRCStatic())
                            .u(0)
                            .u(EventReset::GetClassCRCStatic())
                            .u(0)
                            .bytes;
    ZOR::Test::LogLineCapture capture;
    EventList list;
    EXPECT_FALSE(readList(bytes, list, ESerialize_Data_Load));
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(list[0]->IsClassCRC(EventPause::GetClassCRCStatic()));
    EXPECT_FALSE(static_cast<EventPause*>(list[0])->getPause());
    EXPECT_GE(capture.errors, 1);
    deleteAll(list);
}

TEST_F(EventCatalogue, ClassChainsAndClassesNeverCreated)
{
    // The ghost hit trigger is a trigger.
    EventGhostHitTrigger hit;
    for (u32 id : {0x824DC666u, 0x500D33CEu, 0x2E0A36E9u})
        EXPECT_TRUE(hit.IsClassCRC(id)) << std::hex << id;
    for (u32 id : {EventGhostTrigger::GetClassCRCStatic(), EventGeneric::GetClassCRCStatic(), 0x8C4C44C1u})
        EXPECT_FALSE(hit.IsClassCRC(id)) << std::hex << id;
    hit.setActivator(ObjectRef(0x31u));
    hit.setFromRetriggerOnCheckpoint(true);
    EXPECT_EQ(hit.getActivator().getValue(), 0x31u);
    EXPECT_TRUE(hit.getFromRetriggerOnCheckpoint());

    // The player-session event answers for its base; the base itself is
    // never made and is not in the factory.
    EventPlayerSession session;
    EXPECT_TRUE(session.IsClassCRC(EventBase::GetClassCRCStatic()));
    EXPECT_TRUE(session.IsClass(EventBase::GetClassNameStatic()));
    EXPECT_EQ(EventBase::CreateNewObjectStatic(), nullptr);
    EXPECT_EQ(getEventClassInfo(EventBase::GetClassCRCStatic()), nullptr);
    EXPECT_EQ(StringID::StrToCRC("EventBase"), 0x8C4C44C1u);

    // The wave-generator link exists for its class id only.
    EXPECT_EQ(EventOnLinkedToWaveGenerator::GetClassCRCStatic(), 0xE4DC7879u);
    EXPECT_EQ(StringID::StrToCRC("EventOnLinkedToWaveGenerator"), 0xE4DC7879u);
    EXPECT_EQ(getEventClassInfo(0xE4DC7879u), nullptr);

    // Activators are kept only by the classes that hold one.
    EventGhostTrigger ghost;
    ghost.setActivator(ObjectRef(0x32u));
    EXPECT_EQ(ghost.getActivator().getValue(), 0x32u);
    EventRegisterCameraSubject subject;
    subject.setActivator(ObjectRef(0x33u));
    EXPECT_EQ(subject.getActivator().getValue(), 0x33u);
    EventCameraShake shake;
    shake.setActivator(ObjectRef(0x34u));
    EXPECT_FALSE(shake.getActivator().isValid());
}

TEST_F(EventCatalogue, GameplayEventsTheEngineListensForAreRegisteredApart)
{
    // Not among the engine's classes; the game interface adds them so that
    // graphic and physics components can listen for them on their actors.
    EXPECT_EQ(getEventClassInfo(EventShow::GetClassCRCStatic()), nullptr);
    EXPECT_EQ(getEventClassInfo(EventViewportVisibility::GetClassCRCStatic()), nullptr);
    EXPECT_EQ(getEventClassInfo(EventAnimUpdated::GetClassCRCStatic()), nullptr);
    registerEngineHeldGameplayEventClasses(m_factory);
    EXPECT_EQ(m_factory.getClassList().size(), 96u);
    EXPECT_EQ(EventViewportVisibility::GetClassCRCStatic(), 0x6CBBD40Fu);
    for (const char* name :
         {"EventViewportVisibility", "EventShow", "EventQueryPhysicsData", "EventAnimUpdated", "EventQueryPhysShape",
          "EventDisableCollision", "AnimFXEvent", "AnimAnimationEvent", "AnimGameplayEvent", "AnimPolylineEvent"})
    {
        SCOPED_TRACE(name);
        const ObjectFactory::ClassInfo* info = getEventClassInfo(StringID::StrToCRC(name));
        ASSERT_NE(info, nullptr);
        Event* made = static_cast<Event*>(info->m_createFunction());
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetObjectClassName(), name);
        delete made;
    }
    // The frame events' base and the partition marker are created by code
    // only.
    EXPECT_EQ(getEventClassInfo(StringID::StrToCRC("AnimMarkerEvent")), nullptr);
    EXPECT_EQ(getEventClassInfo(StringID::StrToCRC("AnimPartitionEvent")), nullptr);
    // The show event's defaults: full alpha, no fade, white.
    EventShow show;
    EXPECT_EQ(show.getAlpha(), 1.f);
    EXPECT_EQ(show.getFadeDuration(), 0.f);
    EXPECT_FALSE(show.getApplyColor());
    EXPECT_TRUE(show.getAlphaRelative());
    EXPECT_TRUE(show.getApplyAlpha());
    EXPECT_FALSE(show.getDisplayFlagB());
    EXPECT_FALSE(show.getDisplayFlagA());
}
