// Reads arbitrary bytes as the cooked data of a detector or trigger: the
// first byte chooses the class (templates with their events and shapes,
// instances with their options, timed event and event entries, and the
// checkpoint a trigger reaches); the rest is
// its cooked fields (the trigger test component's selection and test lists
// through the game's factories, elements of unknown classes dropped).
// Whatever is read completely writes, reads and writes again to the same
// bytes.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "engine/events/EventFactory.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/LevelLogicRegistration.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Trigger/AnimMarkerTriggerComponent.h"
#include "gameplay/Components/Trigger/Detector/PlayerDetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/TouchDetectorComponent.h"
#include "gameplay/Components/Trigger/Test/TriggerTestComponent.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"
#include "gameplay/Components/Trigger/TriggerEventCountComponent.h"
#include "gameplay/Components/Trigger/TriggerMultiTargetComponent.h"
#include "gameplay/GameInterface.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;

namespace
{
template <class T>
void roundTrip(const uint8_t* data, size_t size)
{
    T object;
    Fuzz::readCookedRoundTrip(data, size, object);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static ObjectFactory* events = []
    {
        String8::createThreadsData();
        auto* factory = new ObjectFactory("fuzzEvents");
        registerEngineEventClasses(*factory);
        setEventFactory(factory);
        // The selection and test factories the trigger test component reads
        // its lists with.
        auto* game = new GameInterface();
        registerTriggerTestClasses(*game->getFactory(GameInterface::Factory_TriggerSelectionFactory),
                                   *game->getFactory(GameInterface::Factory_TriggerTestFactory));
        Singletons::m_this->m_gameInterface = game;
        return factory;
    }();
    (void)events;
    if (size == 0 || size > 1 << 16)
        return 0;
    const uint8_t* rest = data + 1;
    const size_t left = size - 1;
    switch (data[0] % 10)
    {
    case 0:
        roundTrip<TriggerComponent_Template>(rest, left);
        break;
    case 1:
        roundTrip<TriggerComponent>(rest, left);
        break;
    case 2:
        roundTrip<TriggerMultiTargetComponent>(rest, left);
        break;
    case 3:
        roundTrip<TriggerEventCountComponent_Template>(rest, left);
        break;
    case 4:
        roundTrip<PlayerDetectorComponent_Template>(rest, left);
        break;
    case 5:
        roundTrip<TouchDetectorComponent>(rest, left);
        break;
    case 6:
        roundTrip<AnimMarkerTriggerComponent_Template>(rest, left);
        break;
    case 7:
        roundTrip<TriggerEventCountComponent>(rest, left);
        break;
    case 9:
        roundTrip<CheckpointComponent>(rest, left);
        break;
    default:
        roundTrip<TriggerTestComponent>(rest, left);
        break;
    }
    return 0;
}
