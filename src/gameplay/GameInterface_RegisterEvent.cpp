// The event classes: the object model's, the gameplay library's, the audio
// events and the animation frame events.

#include "gameplay/GameInterface.h"

#include "engine/events/EventFactory.h"
#include "gameplay/Components/Sound/SoundFactoriesRegistration.h"
#include "gameplay/GameInterface_Registration.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

namespace ZOR
{
void GameInterface::fillEventComponents()
{
    ClassStaging events;
    registerEngineEventClasses(events.factory());
    registerEngineHeldGameplayEventClasses(events.factory());
    AudioSerializedData::registerEvents(events.factory());
    registerGameplayEventClasses(events.factory());
    registerGameplayStimClasses(events.factory());
    events.commitTo(getFactory(Factory_Event), "fillEventComponents");
}
} // namespace ZOR
