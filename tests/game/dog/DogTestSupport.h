#pragma once

// What the dog's event and body tests share: a main view to tell on screen
// from off screen, and the dog listening to the level-design orders sent to
// its own actor (the celebration goes that way).
//
// The main view of 1024 x 768 pixels whose camera stands 10 in front of the
// plane at depth 0, looking at the origin: about 8 units to either side of
// x = 0 are on screen. It is the current view until the object goes.

#include "PlainGFXAdapter.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Player/Dog/DOGController.h"
#include "core/object/ObjectFactory.h"
#include "engine/actors/Actor.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"

namespace ZOR::DogTest
{
class MainView
{
public:
    MainView()
    {
        m_adapter.setResolution(1024, 768, false);
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        view->createCamera();
        view->setMainView();
        view->setCurrentView();
        view->apply();
        view->getCamera()->setPosition(Vec3d(0.0f, 0.0f, 10.0f));
    }
    ~MainView() { View::deleteAll(); }
    MainView(const MainView&) = delete;
    MainView& operator=(const MainView&) = delete;

private:
    Test::PlainGFXAdapter m_adapter;
};

// The dog hears the level-design orders sent to its actor. The event class
// is made known before any actor registers a listener (the actors keep
// pointers into the class list), then the dog listens.
inline void knowLevelOrders(ObjectFactory& eventClasses)
{
    const u32 classId = LKF_EventObeyLD::GetClassCRCStatic();
    if (eventClasses.getClassInfo(classId) == nullptr)
        eventClasses.RegisterObject<LKF_EventObeyLD>(classId);
}
inline void listenToOwnOrders(Actor& dogActor, DOGController& dog)
{
    const u32 classId = LKF_EventObeyLD::GetClassCRCStatic();
    if (!dogActor.isEventRegistered(classId, &dog))
        dogActor.registerEvent(classId, &dog);
}
} // namespace ZOR::DogTest
