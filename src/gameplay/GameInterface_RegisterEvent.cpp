// The event classes: the object model's, the gameplay library's, the audio
// events and the animation frame events.

#include "gameplay/GameInterface.h"

#include "engine/events/EventFactory.h"
#include "gameplay/Components/LevelLogicRegistration.h"
#include "gameplay/Components/Sound/SoundFactoriesRegistration.h"
#include "gameplay/GameInterface_Registration.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void GameInterface::fillEventComponents()
{
    ClassStaging events;
    registerEngineEventClasses(events.factory());
    registerEngineHeldGameplayEventClasses(events.factory());
    registerGameplayEventClasses(events.factory());
    AudioSerializedData::registerEvents(events.factory());
    registerLevelLogicEventClasses(events.factory());
    events.commitTo(getFactory(Factory_Event), "fillEventComponents");
}
} // namespace ZOR
