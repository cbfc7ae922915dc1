#pragma once

#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"

// Base of the game's screens. Several live at once: a screen prepares its
// successor through the game manager, waits until it is ready, activates it
// and marks itself for deletion; the game manager owns the live screens and
// deletes a marked one at its next screen update. Every screen has one world,
// a prefetch view that makes the world manager stream in the region the
// camera sees first, a spawned camera actor and three latched readiness
// checks.

namespace ZOR
{
class Actor;
class AABB3d;
class View;
class World;

// What a screen is made for: the map path and the map argument the gameplay
// screen hands to the game manager.
class LKF_GSInitializationParameters : public GSInitializationParameters
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GSInitializationParameters, GSInitializationParameters)

public:
    // A new copy (memory category of the class), null when it cannot be made.
    virtual LKF_GSInitializationParameters* clone() const;

    Path m_mapPath;
    u32 m_mapArgument = 0xFFFFFFFFu;
};

// The loading screen's parameters: the map to load next and the creator's
// flag.
class LKF_GSLoading_InitializationParameters : public LKF_GSInitializationParameters
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GSLoading_InitializationParameters, LKF_GSInitializationParameters)

public:
    LKF_GSLoading_InitializationParameters* clone() const override;

    Path m_nextMapPath;
    bool m_flag = false;
};

class LKF_GameScreen : public GameScreen
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GameScreen, GameScreen)

public:
    // "Default": the fade of the screens.
    static constexpr u32 DefaultFadeId = 0x08F0D275u;
    // Field of view of the prefetch frustum (pi/4).
    static constexpr f32 PrefetchFieldOfView = 0.7853982f;
    // Back-to-main-menu requests.
    static constexpr u32 BackToMainMenu_None = 0;
    static constexpr u32 BackToMainMenu_UserChanged = 1;
    static constexpr u32 BackToMainMenu_CreditsOrArtworks = 2;

    LKF_GameScreen() = default;
    // Deletes the prefetch view and destroys the world.
    ~LKF_GameScreen() override;

    // Requests the activation (the screen's update takes it) and clears the
    // ready flag.
    void activate() override;
    World* getWorld() const override { return m_world; }
    void setWorld(World* world) override { m_world = world; }

    // Operations every game screen adds, with their defaults.
    // Clears the latched prefetch result.
    virtual void startPrefetch();
    virtual void startReady() {}
    virtual bool onStartDeathSequence(ObjectRef player)
    {
        (void)player;
        return true;
    }
    virtual bool isDeathSequenceFinished() const { return true; }
    virtual void onCheckpointLoaded() {}
    // Called every active frame by the gameplay screen: a pending request
    // sends the game back to the main menu through a map-load request.
    virtual void checkGoBackToMainMenu();
    virtual bool canExit() const { return true; }
    virtual void prepare() {}

    // Prefetch: a view whose target frustum frames the box (or what the
    // actor's prefetch data frames), made the screen's prefetch view and
    // activated. A previous prefetch view is deleted. Nothing without camera
    // manager 1.
    void createPrefetchViewFromAABB3D(const AABB3d& box);
    void createPrefetchViewFromActor(const Actor* actor);
    View* getPrefetchView() const { return m_prefetchView; }

    // Readiness checks, latched once true.
    // The world manager reports the prefetch view's frustum physically ready
    // (false without a prefetch view).
    bool checkPrefetchViewFinished();
    // Every existing player below the larger player count is ready.
    bool checkPlayersReady();
    // The camera actor is gone or has cleared its not-ready flag.
    bool checkCamerasReady();

    // Once: the configured camera actor spawned into the world's root scene.
    void spawnCameras(World* world);
    // The camera actor's camera component becomes the main camera.
    void setMainCamera();
    const ObjectRef& getCameraActor() const { return m_cameraActor; }

    // The initialisation parameters when they are the game's (null
    // otherwise).
    const LKF_GSInitializationParameters* getGameParameters() const;
    // The map path of the initialisation parameters (empty without them).
    void getPreloadMapPath(Path& path) const;
    // Names the world's root scene "BaseScene_<class name>", made unique,
    // in lower case.
    void setBaseSceneName(World* world) const;
    // Clears a playing cinematic, unloads the map's logic data and deletes
    // the world; nothing without one.
    void destroyWorld();
    // Whether the world manager still lists the world: at shutdown it
    // deletes every world before the screens go.
    static bool isWorldListed(const World* world);

    // The loading and gameplay screens' answer to a sign-in change: the
    // main user's change raises request 1 (not when third is set); answers
    // whether a request is pending.
    bool onUserSignedInOut_AfterMainMenu(u32 user, bool signedIn, bool third);

    // Back to the main menu: 1 after the signed-in user changed, 2 for the
    // credits or the art works.
    void requestGoToCredits();
    void requestGoToArtWorkMenu();
    u32 getBackToMainMenuRequest() const { return m_backToMainMenuRequest; }
    void setBackToMainMenuRequest(u32 request) { m_backToMainMenuRequest = request; }
    bool isGoingToMainMenu() const { return m_goingToMainMenu; }

    const StringID& getFadeId() const { return m_fadeId; }
    void setFadeId(const StringID& fadeId) { m_fadeId = fadeId; }
    bool isReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }
    bool isActivateRequested() const { return m_activateRequested; }
    // The game manager deletes the screen at its next screen update.
    bool isToDelete() const { return m_toDelete; }
    void setToDelete(bool toDelete) { m_toDelete = toDelete; }
    bool isPrefetchViewFinished() const { return m_prefetchViewFinished; }
    bool arePlayersReady() const { return m_playersReady; }
    bool areCamerasReady() const { return m_camerasReady; }

protected:
    // Makes, aims and activates the prefetch view.
    void createPrefetchView(const char* name, const AABB3d& box, f32 focale, f32 distance);
    void deletePrefetchView();

    ObjectRef m_cameraActor;
    World* m_world = nullptr;
    View* m_prefetchView = nullptr; // owned
    bool m_activateRequested = false;
    bool m_camerasSpawned = false;
    u32 m_backToMainMenuRequest = BackToMainMenu_None;
    bool m_goingToMainMenu = false;
    StringID m_fadeId{DefaultFadeId};
    bool m_ready = false;
    bool m_toDelete = false;
    bool m_prefetchViewFinished = false;
    bool m_playersReady = false;
    bool m_camerasReady = false;
};
} // namespace ZOR
