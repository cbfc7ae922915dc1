#include "LKF/Mobile/LKF_ArtWorksMenu.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Mobile/LKF_MobilePageAnswer.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Components/UI/UIMenu.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
ZInputManager* artWorksInputManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr;
}
} // namespace

void LKF_ArtWorksMenu::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    if (ZInputManager* input = artWorksInputManager())
        input->AddListener(this, ZInputManager::Category_Menu);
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

void LKF_ArtWorksMenu::onSceneInactive()
{
    m_state = State_Inactive;
    stopListening();
    UIMenuBasic::onSceneInactive();
}

void LKF_ArtWorksMenu::onStartDestroy(bool hotReload)
{
    stopListening();
    UIMenuBasic::onStartDestroy(hotReload);
}

void LKF_ArtWorksMenu::stopListening()
{
    if (ZInputManager* input = artWorksInputManager())
        input->RemoveListener(this);
}

void LKF_ArtWorksMenu::Receive(u32 controller, f32 value, const StringID& action)
{
    (void)controller;
    (void)value;
    if (action.getId() == MenuBackAction && m_state == State_Main)
        m_state = State_Leaving;
}

void LKF_ArtWorksMenu::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    if (m_state == State_Main)
        updateMainOptionPage();
}

void LKF_ArtWorksMenu::updateMainOptionPage()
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

void LKF_ArtWorksMenu::loadComicStripMap(bool second)
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    const LKF_GameManagerConfig_Template* config = manager != nullptr ? manager->getGameConfig() : nullptr;
    if (config == nullptr)
        return;
    const Path path = second ? config->m_comicStripMapPathB : config->m_comicStripMapPathA;
    // A game whose configuration names no such map has no album to show:
    // the comic-strip mode is left off, or the next map played would run in
    // it.
    if (path.isEmpty())
    {
        ZOR_LOG_WARNING("[LKF_ArtWorksMenu] no artworks map configured: nothing to load");
        return;
    }
    manager->setIsInBDMode(true);
    EventLoadMap load;
    load.setMap(path);
    manager->onEvent(&load);
}
} // namespace ZOR
