// Reads arbitrary bytes as a cooked event list (data version, count, then per
// element its class id and payload) through an event factory holding the
// engine's events and the game's own. A read either fails or gives only
// events of registered classes; a list that read well writes out and reads
// back to the same bytes.
#include "FuzzSupport.h"
#include "LKF/Basic/LKF_GameplayEvents.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Node.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/MultiEvent.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

namespace
{
using EventList = MultiEvent::EventList;

template <typename... C>
void registerClasses(ObjectFactory& factory)
{
    (factory.RegisterObject<C>(C::GetClassCRCStatic()), ...);
}

// The game's events that data may hold.
void registerGameEvents(ObjectFactory& factory)
{
    registerClasses<
        LKF_EventViensIci, LKF_EventVaCherche, LKF_EventObey, LKF_EventObeyLD, LKF_EventItemInHand, LKF_EventInteract,
        LKF_EventHit, LKF_EventGameAndWatchPattern, LKF_EventGameAndWatchSpawn, LKF_EventGameAndWatchEventToSpawn,
        LKF_EventGameAndWatchEventDepth, LKF_EventAchievement, LKF_EventPLayWithMe, LKF_EventDisturbedMe,
        LKF_EventLaunchExotic, LKF_ActivateDigColision, LKF_EventStateChange, LKF_EventMPCFlag, LKF_EventLockPlayers,
        LKF_EventLockAndPlayAnimPlayer, LKF_EventGameOver, LKF_EventDestroyBindedActorOnPlayer, LKF_EventDropItem,
        LKF_EventActivateViewport, LKF_EventActivateGamePad, LKF_EventClue, LKF_EventClueTouch, LKF_EventCharDiarOpen,
        LKF_EventCharDiarDisplayIcon, LKF_EventWiki, LKF_EventSound, LKF_EventPlaySignFeedback>(factory);
    registerClasses<
        LKF_EventOnOpenInGameWiki, LKF_EventForcePickCollectible, LKF_EventWikiTouch, LKF_EventInteractiveFlag,
        LKF_EventTeleportDog, LKF_PuzzleBrickEvent, LKF_ChangeBubbleIconColor, LKF_InteractiveDisplayEvent,
        LKF_InteractiveChangeSymmetryEvent, LKF_EventGeneric, LKF_EventDisableNPCCollision, LKF_EventAreaOfEffect,
        LKF_EventChangeInteractiveComponentFlags, LKF_EventChangeCharacterFaction, LKF_EventForceInteraction,
        LKF_HookEvent, LKF_GoDepthEvent, LKF_DogCanFollowEvent, LKF_EventFear, LKF_CustomAnimEvt,
        LKF_VehicleSettings_Evt, LKF_EventDisguiseScreen, LKF_EventPadRumble, LKF_EventReceptacleItemTypes,
        LKF_EventSwapMainCharacter, LKF_EventNPCRoaming, LKF_EventOccludeFarTorchLight, LKF_EventInvertFarTorchLight,
        LKF_EventActivateTorchLight, LKF_EventFlareGenerator_RequestSpawn, LKF_EventFlareGeneratorActivator,
        LKF_EventFlare_AfxPostEffet, LKF_EventFlare_PlayerIsDetected, LKF_EventFlare_EffectLightStatus,
        LKF_EventNPCEnable, LKF_EventActorRea_HitPlay, LKF_EventActorRea_Wait, LKF_EventActorRea_ChangeSpeedDirection,
        LKF_EventActorRea_Spawn, LKF_EventActorRea_ChangeHitFlag, LKF_EventHidePlayer, LKF_EventHighlightPlayer,
        LKF_EventSetBindChilds, LKF_EventLaunchCelebration, LKF_EventGameAndWatchIsDead, LKF_EventInputSettingChanged,
        LKF_EventBDDisplayInputIcons, LKF_EventComicStrip, LKF_EventPlatoonSaved, LKF_EventTractorDestroyed,
        LKF_EventGlimmerOfHope, LKF_EventKingOfTheHill, LKF_EventYpresSong, LKF_EventLaundryBags, LKF_EventReset,
        LKF_EventEnable>(factory);
    // Reused events with paths, nested records and enums in their payloads.
    registerClasses<QD2_EventNodeReached, QD2_EventLoadMap, QD2_EventForcePlayerAction, QD2_MusicScoreOpenEvent>(
        factory);
}

void clearList(EventList& list)
{
    for (u32 i = 0; i < list.size(); ++i)
        delete list[i];
    list.clear();
}

bool readList(const u8* data, u32 size, EventList& list)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    CSerializerObjectBinary serializer(&archive, false);
    serializer.Serialize(nullptr, list, getEventFactory(), ESerialize_Data_Load);
    check(archive.getPosition() <= archive.getLength());
    return !serializer.hasFailed();
}

void writeList(EventList& list, ArchiveMemory& archive)
{
    CSerializerObjectBinary serializer(&archive, false);
    serializer.Serialize(nullptr, list, getEventFactory(), ESerialize_Data_Save);
    check(!serializer.hasFailed());
}

bool sameBytes(const ArchiveMemory& a, const ArchiveMemory& b)
{
    return a.getLength() == b.getLength() && std::memcmp(a.getData(), b.getData(), a.getLength()) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    static ObjectFactory* factory = []
    {
        String8::createThreadsData();
        auto* made = new ObjectFactory("Event");
        registerEngineEventClasses(*made);
        registerGameEvents(*made);
        setEventFactory(made);
        return made;
    }();
    (void)factory;

    EventList list;
    const bool ok = readList(data, static_cast<u32>(size), list);
    for (u32 i = 0; i < list.size(); ++i)
    {
        check(list[i] != nullptr);
        check(getEventClassInfo(list[i]->GetObjectClassCRC()) != nullptr);
    }
    if (ok)
    {
        // What was read writes out and reads back unchanged.
        ArchiveMemory first;
        writeList(list, first);
        EventList again;
        check(readList(first.getData(), static_cast<u32>(first.getLength()), again));
        check(again.size() == list.size());
        ArchiveMemory second;
        writeList(again, second);
        check(sameBytes(first, second));
        clearList(again);
    }
    clearList(list);
    return 0;
}
