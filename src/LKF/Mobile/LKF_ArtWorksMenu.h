#pragma once

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Mobile/LKF_MobilePageAnswer.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/UIMenu.h"
#include "gameplay/GameplayEvents.h"

// The artworks page of the front end: two buttons (a pair for the French
// localisation, another for every other language) load the configuration's
// two comic-strip maps in comic-strip mode; the close button or a back
// action makes it leave, and the main-menu screen then returns to its main
// page.

namespace ZOR
{
class LKF_ArtWorksMenu : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ArtWorksMenu, UIMenuBasic)

public:
    enum State : u32
    {
        State_Inactive = 0,
        State_Main = 1,
        State_Leaving = 2,
    };

    static constexpr u32 FirstMapButtonFrenchId = 0x897871CEu;
    static constexpr u32 SecondMapButtonFrenchId = 0x38312AF9u;
    static constexpr u32 FirstMapButtonId = 0x79E14D97u;
    static constexpr u32 SecondMapButtonId = 0x1B2B5851u;
    static constexpr u32 CloseButtonId = LKF_MobilePageAnswer::CloseButtonId;

    void Update(f32 dt) override;
    // Shown: the main state and the button pair of the current language.
    void onBecomeActive() override;
    void onBecomeInactive() override;
    // The validated button, or the back action.
    void updateMainOptionPage();

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }

private:
    void loadComicStripMap(bool second);

    u32 m_state = State_Inactive;
};

// ---- implementation

inline void LKF_ArtWorksMenu::onBecomeActive()
{
    UIMenuBasic::onBecomeActive();
    m_menuType = (m_menuType & ~MenuType_IgnoreTouch) | MenuType_DimBackground;
    m_state = State_Main;
    const LocalisationManager* localisation =
        Singletons::m_this != nullptr ? Singletons::m_this->m_localisationManager : nullptr;
    const bool french = localisation != nullptr && localisation->getCurrentLanguage() == ZOR_LANGUAGE_FRENCH;
    const u32 shown[] = {FirstMapButtonFrenchId, SecondMapButtonFrenchId, FirstMapButtonId, SecondMapButtonId};
    for (u32 i = 0; i < 4; ++i)
    {
        if (UIItemInterface* button = getChildComponent(StringID(shown[i]), true))
            button->setIsDisplay((i < 2) == french);
    }
}

inline void LKF_ArtWorksMenu::onBecomeInactive()
{
    m_state = State_Inactive;
    UIMenuBasic::onBecomeInactive();
}

inline void LKF_ArtWorksMenu::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    if (m_state == State_Main)
        updateMainOptionPage();
}

inline void LKF_ArtWorksMenu::updateMainOptionPage()
{
    const UIItem* button = LKF_MobilePageAnswer::takeButton(*this);
    if (button == nullptr)
        return;
    switch (button->getFriendlyID().getId())
    {
    case FirstMapButtonFrenchId:
    case FirstMapButtonId:
        loadComicStripMap(false);
        break;
    case SecondMapButtonFrenchId:
    case SecondMapButtonId:
        SystemAdapter_iOS::setSaveForGameBdWasSeen(true);
        loadComicStripMap(true);
        break;
    default:
        break;
    }
    resetValidateState();
}

inline void LKF_ArtWorksMenu::loadComicStripMap(bool second)
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    const LKF_GameManagerConfig_Template* config = manager != nullptr ? manager->getGameConfig() : nullptr;
    if (config == nullptr)
        return;
    const Path path = second ? config->m_comicStripMapPathB : config->m_comicStripMapPathA;
    manager->setIsInBDMode(true);
    EventLoadMap load;
    load.setMap(path);
    manager->onEvent(&load);
}
} // namespace ZOR
