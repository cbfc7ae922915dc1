#pragma once

#include "core/file/Path.h"
#include "core/string/StringID.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"

// Base of the game's screens. Several live at once: a screen prepares its
// successor through the game manager, waits until it is ready, activates it
// and marks itself for deletion; the game manager owns the live screens and
// deletes a marked one at its next screen update.

namespace ZOR
{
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

    // Requests the activation (the screen's update takes it) and clears the
    // ready flag.
    void activate() override;
    World* getWorld() const override { return m_world; }
    void setWorld(World* world) override { m_world = world; }

    // Back to the main menu: 1 after the signed-in user changed, 2 for the
    // credits or the art works.
    void requestGoToCredits();
    void requestGoToArtWorkMenu();
    u32 getBackToMainMenuRequest() const { return m_backToMainMenuRequest; }
    void setBackToMainMenuRequest(u32 request) { m_backToMainMenuRequest = request; }

    const StringID& getFadeId() const { return m_fadeId; }
    void setFadeId(const StringID& fadeId) { m_fadeId = fadeId; }
    bool isReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }
    bool isActivateRequested() const { return m_activateRequested; }
    // The game manager deletes the screen at its next screen update.
    bool isToDelete() const { return m_toDelete; }
    void setToDelete(bool toDelete) { m_toDelete = toDelete; }

protected:
    World* m_world = nullptr;
    bool m_activateRequested = false;
    u32 m_backToMainMenuRequest = 0;
    StringID m_fadeId{DefaultFadeId};
    bool m_ready = false;
    bool m_toDelete = false;
};
} // namespace ZOR
