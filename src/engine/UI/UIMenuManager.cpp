#include "engine/UI/UIMenuManager.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/UI/UIMenu.h"
#include "engine/actors/Actor.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "engine/zinput/TouchSurfacesManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
const StringID MenuUp("MENU_UP");
const StringID MenuDown("MENU_DOWN");
const StringID MenuLeft("MENU_LEFT");
const StringID MenuRight("MENU_RIGHT");
const StringID MenuUpHold("MENU_UP_HOLD");
const StringID MenuDownHold("MENU_DOWN_HOLD");
const StringID MenuLeftHold("MENU_LEFT_HOLD");
const StringID MenuRightHold("MENU_RIGHT_HOLD");
const StringID MenuValid("MENU_VALID");
const StringID MenuValidRelease("MENU_VALID_RELEASE");
const StringID MenuBack("MENU_BACK");
const StringID MenuStart("MENU_START");

constexpr f32 ShownTimeBeforeInput = 0.4f;

ZInputManager* inputManager()
{
    return Singletons::m_this != nullptr ? Singletons::get().m_inputManager : nullptr;
}

EventManager* eventManager()
{
    return Singletons::m_this != nullptr ? Singletons::get().m_eventManager : nullptr;
}

// The game's pause level (0 while no game manager tells).
u32 currentPauseLevel()
{
    const auto getCurrentPauseLevel = ZOR_HOOK(trcGameManagerHooks(), getCurrentPauseLevel);
    return getCurrentPauseLevel != nullptr ? getCurrentPauseLevel() : 0u;
}

bool inputEnabled()
{
    const InputAdapter* input = InputAdapter::_instance;
    return input == nullptr || input->isInputEnabled();
}

bool webNewsVisible()
{
    CrossPromotionAdapter* promo = CrossPromotionAdapter::getptr();
    return promo != nullptr && promo->isWebNewsVisible();
}

bool screenTransitionDisplaying()
{
    GFXAdapter* gfx = GFXAdapter::getptr();
    return gfx != nullptr && gfx->getScreenTransitionManager().isDisplaying();
}

TouchSurfacesManager* touchSurfaces()
{
    InputAdapter* input = InputAdapter::_instance;
    return input != nullptr ? &input->getTouchSurfacesManager() : nullptr;
}

bool isDirection(const StringID& a)
{
    return a == MenuUp || a == MenuDown || a == MenuLeft || a == MenuRight || a == MenuUpHold || a == MenuDownHold ||
           a == MenuLeftHold || a == MenuRightHold;
}

// The opposite direction of a hold or plain direction action; invalid for
// others.
u32 opposite(u32 action)
{
    const u32 pairs[4][2] = {{MenuUpHold.getId(), MenuDownHold.getId()},
                             {MenuLeftHold.getId(), MenuRightHold.getId()},
                             {MenuUp.getId(), MenuDown.getId()},
                             {MenuLeft.getId(), MenuRight.getId()}};
    for (const auto& pair : pairs)
    {
        if (pair[0] == action)
            return pair[1];
        if (pair[1] == action)
            return pair[0];
    }
    return StringID::InvalidId;
}

template <typename T>
void eraseFirst(vector<T>& list, const T& value)
{
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i] == value)
        {
            list.erase(list.begin() + i);
            return;
        }
    }
}
} // namespace

// ---- device states

UIMenuManager::DeviceState::DeviceState(u32 index) : deviceIndex(index)
{
    const u32 actions[EntryCount] = {MenuDownHold.getId(),  MenuUpHold.getId(), MenuLeftHold.getId(),
                                     MenuRightHold.getId(), MenuValid.getId(),  MenuBack.getId(),
                                     MenuStart.getId()};
    for (u32 i = 0; i < EntryCount; ++i)
        inputStates[i].action = actions[i];
    std::sort(inputStates, inputStates + EntryCount,
              [](const Entry& a, const Entry& b) { return a.action < b.action; });
}

UIMenuManager::InputState* UIMenuManager::DeviceState::find(u32 action)
{
    for (Entry& entry : inputStates)
        if (entry.action == action)
            return &entry.state;
    return nullptr;
}

void UIMenuManager::DeviceState::receive(f32 value, const StringID& action)
{
    InputState* state = find(action.getId());
    if (state == nullptr)
        return;
    lastValue = value;
    state->pressed = value != 0.0f;
}

void UIMenuManager::DeviceState::reset()
{
    for (Entry& entry : inputStates)
        entry.state = InputState();
}

void UIMenuManager::DeviceState::update(f32 dt, UIMenuInterface* menu)
{
    for (Entry& entry : inputStates)
    {
        InputState& s = entry.state;
        if (s.pressed && s.repeatTimer < 0.0f)
        {
            s.repeatTimer = s.repeatDelay;
            s.repeatDelay = std::max(0.1f, s.repeatDelay - 0.1f);
            const InputState* other = find(opposite(entry.action));
            const bool suppressed = other != nullptr && other->wasPressed;
            const i32 controller = menu->getListeningControllerId();
            const u32 type = menu->getMenuType();
            if (!suppressed && s.holdTime < menu->getShownTime() &&
                (controller == -1 || controller == static_cast<i32>(deviceIndex)) &&
                (type & (UIMenuInterface::Type_NoPadInput | UIMenuInterface::Type_NoRepeat)) == 0)
                menu->onInput(static_cast<i32>(deviceIndex), lastValue, menu->switchInputGet(StringID(entry.action)));
        }
        if (s.repeatTimer > -1.0f)
            s.repeatTimer -= dt;
        if (previousValue != 0.0f && lastValue == 0.0f)
        {
            s.repeatTimer = -10.0f;
            s.repeatDelay = 0.5f;
        }
        s.holdTime = s.pressed ? s.holdTime + dt : 0.0f;
        s.wasPressed = s.pressed;
        s.pressed = false;
    }
    previousValue = lastValue;
    lastValue = 0.0f;
}

// ---- life

UIMenuManager::~UIMenuManager()
{
    if (m_listenersRegistered)
    {
        if (ZInputManager* input = inputManager())
            input->RemoveListener(this);
        if (TouchSurfacesManager* touches = touchSurfaces())
            touches->removeListener(this, TouchSurfacesManager::Environment_Interface);
        if (EventManager* events = eventManager())
        {
            events->unregisterEvent(EventDisablePadCursor::GetClassCRCStatic(), this);
            events->unregisterEvent(EventMobileCallbacks::GetClassCRCStatic(), this);
        }
    }
    for (DeviceState* state : m_deviceStates)
        delete state;
    for (UIMenuInterface* menu : m_ownedMenus)
        delete menu;
    if (m_menuResources != nullptr)
    {
        m_menuResources->unloadResources();
        m_menuResources->clear();
        if (ResourceManager* resources = ResourceManager::getptr())
            resources->unregisterResourceContainer(m_menuResources);
        delete m_menuResources;
    }
    TemplateDatabase* database = Singletons::m_this != nullptr ? Singletons::get().m_templateDatabase : nullptr;
    if (database != nullptr && m_config != nullptr && !m_configPath.isEmpty())
        database->releaseTemplate(m_configPath, ObjectRef());
}

void UIMenuManager::init()
{
    m_initialized = true;
    if (ResourceManager* resources = ResourceManager::getptr(); resources != nullptr && m_menuResources == nullptr)
    {
        m_menuResources = new (MemoryId::mId_MenuManager) ResourceContainer();
        if (m_menuResources != nullptr)
        {
            resources->registerResourceContainer(m_menuResources, "MenuManager");
            m_menuResources->loadResources();
        }
    }
    Singletons* registry = Singletons::m_this;
    if (registry == nullptr || registry->m_aliasManager == nullptr || registry->m_templateDatabase == nullptr)
        return;
    m_configPath = registry->m_aliasManager->getContainer().getPath(String8("menuconfig"));
    if (m_configPath.isEmpty())
        return;
    m_config = registry->m_templateDatabase->requestTemplate<UIMenuManager_Template>(m_configPath, ObjectRef());
    if (m_config == nullptr)
        ZOR_LOG_ERROR("[UIMenuManager] the menu configuration could not be loaded: no menu is loaded");
}

void UIMenuManager::loadMenus()
{
    m_menusLoaded = true;
    if (m_config == nullptr)
        return;
    Singletons* registry = Singletons::m_this;
    WorldManager* worlds = registry != nullptr ? registry->m_worldManager : nullptr;
    if (worlds == nullptr)
        return;
    const LocalisationManager* localisation = registry->m_localisationManager;
    const ZOR_LANGUAGE language = localisation != nullptr ? localisation->getTextLanguage() : ZOR_LANGUAGE_UNKNOWN;
    const SystemAdapter* system = SystemAdapter::getptr();
    const int region = system != nullptr ? system->getSystemRegion() : 0;
    const bool japanese = language == ZOR_LANGUAGE_JAPANESE;
    m_menuWorlds.reserve(m_config->menuInfos.size());
    for (const UIMenuManager_Template::MenuInfo& info : m_config->menuInfos)
    {
        const u32 flags = info.loadFlags;
        if (((flags & UIMenuManager_Template::Load_NotJapanese) != 0 && japanese) ||
            ((flags & UIMenuManager_Template::Load_OnlyJapanese) != 0 && !japanese) ||
            ((flags & UIMenuManager_Template::Load_OnlyRegion2) != 0 && region != 2))
            continue;
        // The request's bit 0x10 keeps the world's resources locked, so the
        // direct activation of an entry is kept here, per menu world.
        LoadWorldInfo request;
        request.path = info.scenePath;
        request.flags = LoadWorldInfo::Flag_LoadOnThread;
        World* world = worlds->createAndLoadWorld(request);
        m_menuWorlds.push_back(world);
        m_menuWorldDirect.push_back((flags & UIMenuManager_Template::Load_DirectActivation) != 0 ? 1 : 0);
    }
}

void UIMenuManager::unloadMenus()
{
    m_menusLoaded = false;
    WorldManager* worlds = Singletons::m_this != nullptr ? Singletons::get().m_worldManager : nullptr;
    if (worlds != nullptr)
        for (World* world : m_menuWorlds)
            if (world != nullptr)
                worlds->deleteWorld(world);
    m_menuWorlds.clear();
    m_menuWorldDirect.clear();
}

bool UIMenuManager::isWideScreen()
{
    const GFXAdapter* gfx = GFXAdapter::getptr();
    if (gfx == nullptr || gfx->getScreenHeight() == 0)
        return false;
    return static_cast<f32>(gfx->getScreenWidth()) / static_cast<f32>(gfx->getScreenHeight()) > 1.4f;
}

i32 UIMenuManager::menuWorldIndex(const World* world) const
{
    if (world == nullptr)
        return -1;
    for (u32 i = 0; i < m_menuWorlds.size(); ++i)
        if (m_menuWorlds[i] == world)
            return static_cast<i32>(i);
    return -1;
}

const UIMenuManager_Template::MenuInfo* UIMenuManager::findMenuInfo(const UIMenuInterface* menu) const
{
    const World* world = menu != nullptr ? menu->getWorld() : nullptr;
    if (m_config == nullptr || world == nullptr)
        return nullptr;
    return m_config->findMenuInfo(world->getPath());
}

void UIMenuManager::registerListeners()
{
    m_listenersRegistered = true;
    if (ZInputManager* input = inputManager())
    {
        input->AddListener(this, ZInputManager::Category_Menu);
        for (u32 i = 0; i < input->getDeviceCount(); ++i)
            m_deviceStates.push_back(new (MemoryId::mId_MenuManager) DeviceState(i));
    }
    if (EventManager* events = eventManager())
    {
        events->registerEvent(EventDisablePadCursor::GetClassCRCStatic(), this);
        events->registerEvent(EventMobileCallbacks::GetClassCRCStatic(), this);
    }
    if (TouchSurfacesManager* touches = touchSurfaces())
        touches->addListener(this, ObjectRef(), 0, TouchSurfacesManager::Environment_Interface);
}

void UIMenuManager::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventDisablePadCursor::GetClassCRCStatic()))
        m_padCursorDisabled = static_cast<EventDisablePadCursor*>(event)->getDisable();
    else if (event->IsClassCRC(EventMobileCallbacks::GetClassCRCStatic()))
        m_padCursorDisabled =
            static_cast<EventMobileCallbacks*>(event)->getCallback() == EventMobileCallbacks::Callback_Background;
}

void UIMenuManager::update(f32 dt)
{
    ++m_updateCount;
    if (!m_listenersRegistered)
        registerListeners();
    if (InputAdapter::_instance != nullptr)
    {
        checkUIComponentState();
        updateDisplay();
        updateCommon(dt);
        updateDevices(dt);
        if (m_maskRefreshDelay > 0.0)
        {
            m_maskRefreshDelay -= static_cast<f64>(dt);
            if (m_maskRefreshDelay < 0.0)
            {
                m_maskRefreshDelay = 0.0;
                refreshMask();
            }
        }
    }
}

// ---- registration

void UIMenuManager::registerUIMenu(UIMenuInterface* menu)
{
    if (menu == nullptr || m_registeredMenus.find(menu) != m_registeredMenus.InvalidIndex)
        return;
    m_registeredMenus.push_back(menu);
    adjustFor3By2(menu);
    if (menuWorldIndex(menu->getWorld()) >= 0)
    {
        if (menu->getFriendlyID().getId() == MenuCommonHUD)
        {
            m_commonMenu = menu;
            Actor* actor = menu->getActor();
            m_commonMenuSound = actor != nullptr ? actor->GetComponent<SoundComponent>() : nullptr;
        }
        if (const UIMenuManager_Template::MenuInfo* info = findMenuInfo(menu))
            menu->setAbsoluteDepth(info->depth);
    }
    if (menu->getManagerResources())
        linkMenuResources(menu, true);
}

void UIMenuManager::adjustFor3By2(const UIMenuInterface* menu)
{
    const GFXAdapter* gfx = GFXAdapter::getptr();
    const Actor* actor = menu->getActor();
    if (gfx == nullptr || actor == nullptr || actor->getScene() == nullptr || !isWideScreen() ||
        std::strstr(actor->getUserFriendly().cStr(), "16_9") == nullptr ||
        static_cast<f32>(gfx->getScreenWidth()) / static_cast<f32>(gfx->getScreenHeight()) != 1.5f)
        return;
    for (Actor* root : actor->getScene()->getActors())
        if (root != nullptr && root->getParentBind() == nullptr)
            root->set2DPos(root->get2DPos() + Vec2d(0.0f, 45.0f));
}

void UIMenuManager::linkMenuResources(const UIMenuInterface* menu, bool link)
{
    const World* world = menu->getWorld();
    Scene* scene = world != nullptr ? world->getRootScene() : nullptr;
    if (m_menuResources == nullptr || scene == nullptr)
        return;
    Scene::ActorList actors;
    Scene::FriseList friezes;
    scene->getContainedPickables(actors, friezes, false);
    auto apply = [&](Pickable* pickable)
    {
        if (link)
            m_menuResources->addChild(&pickable->getResourceContainer());
        else
            m_menuResources->removeChild(&pickable->getResourceContainer());
    };
    for (Actor* actor : actors)
        apply(actor);
    for (Frise* frieze : friezes)
        apply(frieze);
}

void UIMenuManager::unregisterUIMenu(UIMenuInterface* menu)
{
    // Only the common menu itself lets the common menu go: another menu of
    // the same friendly id leaving must not orphan the one still in use.
    if (menu != nullptr && menu == m_commonMenu)
    {
        m_commonMenu = nullptr;
        m_commonMenuSound = nullptr;
    }
    for (u32 i = 0; i < m_registeredMenus.size(); ++i)
    {
        if (m_registeredMenus[i] == menu)
        {
            m_registeredMenus[i] = m_registeredMenus.back();
            m_registeredMenus.pop_back();
            break;
        }
    }
    while (m_displayedMenus.find(menu) != m_displayedMenus.InvalidIndex)
        eraseFirst(m_displayedMenus, menu);
    while (m_stackedMenus.find(menu) != m_stackedMenus.InvalidIndex)
        eraseFirst(m_stackedMenus, menu);
    rebuildStackedChildObjects();
    if (m_padCursorItem == menu)
        m_padCursorItem = nullptr;
    if (menu != nullptr)
        linkMenuResources(menu, false);
}

UIMenuInterface* UIMenuManager::addUIMenu(const StringID& menuId, u32 menuType)
{
    if (UIMenuInterface* existing = getUIMenu(menuId))
        return existing;
    UIMenuInterface* menu = new (MemoryId::mId_MenuManager) UIMenuInterface(menuId, menuType);
    if (menu == nullptr)
        return nullptr;
    m_ownedMenus.push_back(menu);
    registerUIMenu(menu);
    return menu;
}

UIMenuInterface* UIMenuManager::getUIMenu(const StringID& menuId) const
{
    UIMenuInterface* found = nullptr;
    for (UIMenuInterface* menu : m_registeredMenus)
    {
        if (menu->getFriendlyID() == menuId)
        {
            found = menu;
            break;
        }
    }
    if (found == nullptr || !isWideScreen())
        return found;
    const UIMenuManager_Template::MenuInfo* info = findMenuInfo(found);
    if (info == nullptr || !info->has16_9Variant)
        return found;
    for (UIMenuInterface* menu : m_registeredMenus)
    {
        const World* world = menu->getWorld();
        if (world != nullptr && world->getPath() == info->scenePath16_9)
            return menu;
    }
    return found;
}

bool UIMenuManager::isDisplayed(const UIMenuInterface* menu) const
{
    for (const UIMenuInterface* shown : m_displayedMenus)
        if (shown == menu)
            return true;
    return false;
}

bool UIMenuManager::isDisplayUIMenu(const StringID& menuId) const
{
    const UIMenuInterface* menu = getUIMenu(menuId);
    return menu != nullptr && isDisplayed(menu);
}

// ---- showing and the stack

UIMenuInterface* UIMenuManager::showUIMenu(const StringID& menuId)
{
    UIMenuInterface* menu = getUIMenu(menuId);
    return menu != nullptr ? showUIMenu(menu) : nullptr;
}

UIMenuInterface* UIMenuManager::showUIMenu(UIMenuInterface* menu)
{
    if (menu == nullptr)
        return nullptr;
    menu->setIsDisplay(true);
    if (isDisplayed(menu))
        return menu;
    cancelTouchInput();
    if ((menu->getMenuType() & UIMenuInterface::Type_Stacked) != 0)
        insertUIMenu(menu->getAbsoluteDepth(), menu);
    m_displayedMenus.push_back(menu);
    refreshMask();
    return menu;
}

void UIMenuManager::hideUIMenu(const StringID& menuId)
{
    hideUIMenu(getUIMenu(menuId));
}

void UIMenuManager::hideUIMenu(UIMenuInterface* menu)
{
    if (menu == nullptr)
        return;
    menu->setIsDisplay(false);
}

UIMenuInterface* UIMenuManager::prefetchUIMenu(const StringID& menuId)
{
    return prefetchUIMenu(getUIMenu(menuId));
}

UIMenuInterface* UIMenuManager::prefetchUIMenu(UIMenuInterface* menu)
{
    if (menu == nullptr || isDisplayed(menu))
        return menu;
    menu->setIsDisplay(false);
    if (World* world = menu->getWorld())
    {
        world->setAlwaysActiveContents(true);
        world->setActive(true);
        world->setAllowUpdate(false);
    }
    return menu;
}

void UIMenuManager::clearUIMenu()
{
    for (UIMenuInterface* menu : m_displayedMenus)
        menu->setIsDisplay(false);
}

void UIMenuManager::insertUIMenu(i32 depth, UIMenuInterface* menu)
{
    u32 at = 0;
    for (u32 i = 0; i < m_stackedMenus.size(); ++i)
        if (m_stackedMenus[i]->getAbsoluteDepth() <= depth)
            at = i + 1;
    m_stackedMenus.insert(m_stackedMenus.begin() + at, menu);
    rebuildStackedChildObjects();
}

void UIMenuManager::insertUIMenu(UIMenuInterface* before, UIMenuInterface* menu)
{
    for (u32 i = 0; i < m_stackedMenus.size(); ++i)
    {
        if (m_stackedMenus[i] == before)
        {
            m_stackedMenus.insert(m_stackedMenus.begin() + i, menu);
            rebuildStackedChildObjects();
            return;
        }
    }
}

void UIMenuManager::removeUIMenu(UIMenuInterface* menu)
{
    eraseFirst(m_stackedMenus, menu);
    rebuildStackedChildObjects();
}

void UIMenuManager::rebuildStackedChildObjects()
{
    m_stackedChildObjects.clear();
    for (u32 m = m_stackedMenus.size(); m-- > 0;)
    {
        const Actor* actor = m_stackedMenus[m] != nullptr ? m_stackedMenus[m]->getActor() : nullptr;
        if (actor == nullptr)
            continue;
        const BindHandler::ChildList& children = actor->getBindHandler().getChildren();
        for (u32 i = 0; i < children.size(); ++i)
            m_stackedChildObjects.push_back(children[i]);
    }
}

void UIMenuManager::addStackedChildObject(const ObjectRef& object)
{
    if (m_stackedChildObjects.find(object) == m_stackedChildObjects.InvalidIndex)
        m_stackedChildObjects.push_back(object);
}

UIMenuInterface* UIMenuManager::getTopUIMenu(u32 required, u32 excluded) const
{
    for (u32 i = m_stackedMenus.size(); i-- > 0;)
    {
        const u32 type = m_stackedMenus[i]->getMenuType();
        if ((type & required) == required && (type & excluded) == 0)
            return m_stackedMenus[i];
    }
    return nullptr;
}

i32 UIMenuManager::getValidListenerControllerId(const UIMenuInterface* menu) const
{
    if (menu == nullptr || menu->getListeningControllerId() == -1)
        return -1;
    const i32 controller = menu->getListeningControllerId();
    const ZInputManager* input = inputManager();
    if (input != nullptr && input->isDeviceValid(static_cast<u32>(controller)))
        return controller;
    // The main player's controller is the game manager's; 0 until it tells.
    const auto mainController = ZOR_HOOK(trcGameManagerHooks(), getMainIndexPlayerControllerId);
    return mainController != nullptr ? static_cast<i32>(mainController()) : 0;
}

bool UIMenuManager::isValidateButtonPressed(i32 device) const
{
    const DeviceState* state = device >= 0 ? getDeviceState(static_cast<u32>(device)) : nullptr;
    return state != nullptr && state->validatePressed;
}

void UIMenuManager::checkUIComponentState()
{
    for (UIMenuInterface* menu : m_registeredMenus)
    {
        const World* world = menu->getWorld();
        if (world == nullptr || !world->isActive() || !menu->getIsDisplay() ||
            (menu->getMenuType() & UIMenuInterface::Type_Stacked) == 0 ||
            m_stackedMenus.find(menu) != m_stackedMenus.InvalidIndex)
            continue;
        insertUIMenu(menu->getAbsoluteDepth(), menu);
        // Listed once, even when it was shown before it left the stack.
        if (!isDisplayed(menu))
            m_displayedMenus.push_back(menu);
        menu->setIsDisplay(true);
    }
}

void UIMenuManager::updateDisplay()
{
    refreshMask();
    for (u32 i = 0; i < m_displayedMenus.size();)
    {
        UIMenuInterface* menu = m_displayedMenus[i];
        World* world = menu->getWorld();
        const i32 worldIndex = menuWorldIndex(world);
        // A menu shown in a menu world at rest has no active actor yet: it
        // counts as displayed as long as its display is asked for, so that
        // its world wakes and the menu can show.
        if (menu->isDisplayRequested())
        {
            if (worldIndex >= 0)
                updateMenuWorld(menu, static_cast<u32>(worldIndex));
            ++i;
            continue;
        }
        eraseFirst(m_stackedMenus, menu);
        rebuildStackedChildObjects();
        bool shared = false;
        for (const UIMenuInterface* other : m_displayedMenus)
            shared = shared || (other != menu && other->getWorld() == world);
        if (!shared && worldIndex >= 0 && world->isActive() && !world->isLoading())
        {
            world->setActive(false);
            world->setAlwaysActiveContents(false);
        }
        m_displayedMenus.erase(m_displayedMenus.begin() + i);
    }
}

void UIMenuManager::updateMenuWorld(UIMenuInterface* menu, u32 worldIndex)
{
    World* world = m_menuWorlds[worldIndex];
    if (world->isLoading())
        return;
    if (menu->getIsMasked())
    {
        if (world->isActive())
            world->setActive(false);
        return;
    }
    if (m_menuWorldDirect[worldIndex] != 0)
    {
        if (!world->isActive())
            world->setActive(true);
        return;
    }
    if (!world->isActive())
    {
        world->setAlwaysActiveContents(true);
        world->setActive(true);
        world->setAllowUpdate(false);
    }
    if (!world->getAllowUpdate() && world->isPhysicalReady())
        world->setAllowUpdate(true);
}

void UIMenuManager::refreshMask()
{
    if (m_maskRefreshDelay > 0.0)
        return;
    const UIMenuInterface* top = nullptr;
    i32 depth = 0;
    for (u32 i = m_stackedMenus.size(); i-- > 0;)
    {
        const UIMenuInterface* menu = m_stackedMenus[i];
        if (menu->getIsDisplay() && (menu->getUIDisplayMask() & 0x2) != 0)
        {
            top = menu;
            depth = menu->getAbsoluteDepth();
            break;
        }
    }
    // Without a shown masking menu nothing masks: a menu masked while
    // another was shown could otherwise never be shown again.
    for (UIMenuInterface* menu : m_displayedMenus)
        if ((menu->getUIDisplayMask() & 0x2) != 0)
            menu->setIsMasked(top != nullptr && menu != top && menu->getAbsoluteDepth() <= depth);
    if (EventManager* events = eventManager())
    {
        EventUiMask mask;
        mask.setMasked(depth > 0);
        events->broadcastEvent(&mask);
    }
}

// ---- pausing

void UIMenuManager::pausePlayers(bool pause)
{
    ZInputManager* input = inputManager();
    TouchSurfacesManager* touches = touchSurfaces();
    if (pause)
    {
        if (m_pauseCounter == 0)
        {
            if (input != nullptr)
                input->setInputMode(ZInputManager::Category_Gameplay, false);
            if (touches != nullptr)
                touches->setEnvironmentActive(false, TouchSurfacesManager::Environment_Gameplay);
        }
        ++m_pauseCounter;
        return;
    }
    --m_pauseCounter;
    if (m_pauseCounter == 0)
    {
        if (touches != nullptr)
            touches->setEnvironmentActive(true, TouchSurfacesManager::Environment_Gameplay);
        if (input != nullptr)
            input->setInputMode(ZInputManager::Category_Gameplay, true);
    }
}

// ---- pad input

void UIMenuManager::Receive(u32 device, f32 value, const StringID& action)
{
    DeviceState* state = device < m_deviceStates.size() ? m_deviceStates[device] : nullptr;
    if (state != nullptr)
    {
        if (action == MenuValid)
            state->validatePressed = true;
        else if (action == MenuValidRelease)
            state->validatePressed = false;
    }
    if (m_padCursorDisabled || webNewsVisible() || !inputEnabled() || state == nullptr || !state->active ||
        currentPauseLevel() > 2)
        return;

    // Up and right point positive, down and left negative: a value of the
    // wrong sign becomes a full step the right way; 0 stays 0.
    Vec2d direction(0.0f, 0.0f);
    if (action == MenuLeftHold)
        direction.x = value > 0.0f ? -1.0f : value;
    else if (action == MenuRightHold)
        direction.x = value < 0.0f ? 1.0f : value;
    else if (action == MenuUpHold)
        direction.y = value < 0.0f ? 1.0f : value;
    else if (action == MenuDownHold)
        direction.y = value > 0.0f ? -1.0f : value;
    const bool directional = isDirection(action);
    if (directional)
        state->receive(value, action);

    UIMenuInterface* menu = getTopUIMenu(0, UIMenuInterface::Type_NoPadInput);
    if (menu == nullptr || menu->getShownTime() <= ShownTimeBeforeInput)
        return;
    const i32 controller = getValidListenerControllerId(menu);
    if (controller != -1 && controller != static_cast<i32>(device))
        return;
    if (!directional)
        menu->onInput(static_cast<i32>(device), value, menu->switchInputGet(action));
    if (direction.x != 0.0f || direction.y != 0.0f)
        menu->setAnalogDirection(direction);
}

void UIMenuManager::updateDevices(f32 dt)
{
    UIMenuInterface* menu = getTopUIMenu(0, UIMenuInterface::Type_NoPadInput);
    if (menu == nullptr)
        return;
    const ZInputManager* input = inputManager();
    for (DeviceState* state : m_deviceStates)
    {
        if (input != nullptr && input->isDeviceValid(state->deviceIndex))
        {
            state->active = true;
            state->update(dt, menu);
        }
        else
        {
            if (state->active)
                state->reset();
            state->active = false;
        }
    }
}

// ---- touches

void UIMenuManager::Receive(const TouchDataList& touches)
{
    m_touchTaken = false;
    if (touches.empty())
        return;
    if (!inputEnabled())
    {
        m_takenTouchIds.clear();
        return;
    }
    if (screenTransitionDisplaying())
    {
        if (!m_transitionCancelDone)
            cancelTouchInput();
        m_transitionCancelDone = true;
        return;
    }
    m_transitionCancelDone = false;
    const u32 pauseLevel = currentPauseLevel();
    if (pauseLevel >= 3 && pauseLevel != 5)
        return;
    for (u32 m = m_stackedMenus.size(); m-- > 0;)
    {
        UIMenuInterface* menu = m_stackedMenus[m];
        const u32 type = menu->getMenuType();
        if ((type & UIMenuInterface::Type_IgnoresTouches) != 0)
            continue;
        const i32 controller = menu->getListeningControllerId();
        for (u32 t = 0; t < touches.size(); ++t)
        {
            const TouchData& touch = touches[t];
            if (controller != -1 && static_cast<i32>(touch.controllerId) != controller)
                continue;
            // The common back and exit buttons send the back action to the
            // menu when a touch ends on them.
            const UIItemInterface* button = m_commonMenu != nullptr
                                                ? m_commonMenu->getChildComponentFromPosition(touch.screenPos, 4, 0x2A1)
                                                : nullptr;
            if (button != nullptr && touch.state == TouchData::State_Ended &&
                (button->getFriendlyID().getId() == ItemCommonHUDBack ||
                 button->getFriendlyID().getId() == ItemCommonHUDExit))
                menu->onInput(static_cast<i32>(touch.controllerId), 0.0f, menu->switchInputGet(backAction()));
            // A touch is taken when it begins on an item the menu reacts
            // to: one that is shown, selectable and not locked.
            if (touch.state == TouchData::State_Began &&
                menu->getChildComponentFromPosition(
                    touch.screenPos, UIItemInterface::UIState_Item,
                    UIItemInterface::UIState_Hidden | UIItemInterface::UIState_NotSelectable |
                        UIItemInterface::UIState_LockedByGame | UIItemInterface::UIState_LockedByControl) != nullptr &&
                m_takenTouchIds.find(touch.touchId) == m_takenTouchIds.InvalidIndex)
                m_takenTouchIds.push_back(touch.touchId);
            menu->onTouchInput(touches, t);
        }
        if ((type & UIMenuInterface::Type_TouchesThrough) == 0)
            break;
    }
    // The batch is taken when one of its touches is; an ended touch is let go.
    for (const TouchData& touch : touches)
    {
        const u32 index = m_takenTouchIds.find(touch.touchId);
        if (index == m_takenTouchIds.InvalidIndex)
            continue;
        m_touchTaken = true;
        if (touch.state == TouchData::State_Ended)
            m_takenTouchIds.removeAtUnordered(index);
    }
}

void UIMenuManager::cancelTouchInput()
{
    for (u32 m = m_stackedMenus.size(); m-- > 0;)
    {
        UIMenuInterface* menu = m_stackedMenus[m];
        const u32 type = menu->getMenuType();
        if ((type & UIMenuInterface::Type_IgnoresTouches) != 0)
            continue;
        TouchDataList batch;
        TouchData ended;
        ended.controllerId = static_cast<u32>(menu->getListeningControllerId());
        ended.state = TouchData::State_Ended;
        ended.screenPos = Vec2d(-1000.0f, -1000.0f);
        batch.push_back(ended);
        menu->onTouchInput(batch, 0);
        if ((type & UIMenuInterface::Type_TouchesThrough) == 0)
            break;
    }
}

void UIMenuManager::padCursorTouchInput()
{
    // A tap at the pad cursor item's position, delivered to every listener
    // of the interface touches as the touch surface would.
    if (m_padCursorItem == nullptr)
        return;
    TouchSurfacesManager* surfaces = touchSurfaces();
    if (surfaces == nullptr)
        return;
    TouchDataList batch;
    TouchData tap;
    tap.state = TouchData::State_Began;
    tap.screenPos = m_padCursorItem->getAbsolutePosition();
    batch.push_back(tap);
    surfaces->dispatchToEnvironment(batch, TouchSurfacesManager::Environment_Interface);
    batch[0].state = TouchData::State_Ended;
    surfaces->dispatchToEnvironment(batch, TouchSurfacesManager::Environment_Interface);
}
} // namespace ZOR

namespace ZOR
{
StringID UIMenuManager::backAction() const
{
    return m_config != nullptr ? m_config->backAction : m_backAction;
}

// ---- the common HUD menu

void UIMenuManager::updateCommon(f32 dt)
{
    if (m_commonMenu == nullptr)
        return;
    showUIMenu(m_commonMenu);
    UIMenuInterface* top = m_stackedMenus.empty() ? nullptr : m_stackedMenus.back();
    UIItemInterface* back = m_commonMenu->getChildComponent(StringID(ItemCommonHUDBack), false);
    UIItemInterface* exit = m_commonMenu->getChildComponent(StringID(ItemCommonHUDExit), false);
    UIItemInterface* fade = m_commonMenu->getChildComponent(StringID(ItemCommonHUDFade), false);
    UIItemInterface* background = m_commonMenu->getChildComponent(StringID(BackgroundCommon), false);
    if (background != nullptr)
        updateCommonBackground(background);
    if (fade != nullptr)
        updateCommonFade(fade, dt);
    if (back != nullptr && exit != nullptr)
        updateCommonButtons(back, exit, top);
}

void UIMenuManager::updateCommonBackground(UIItemInterface* background)
{
    // Right above the highest shown menu that another shown menu covers on
    // the same view.
    i32 depth = 0;
    i32 overlap = 0;
    if (m_stackedMenus.size() >= 2)
    {
        i32 seen = 0;
        for (u32 i = m_stackedMenus.size(); i-- > 0;)
        {
            const UIMenuInterface* menu = m_stackedMenus[i];
            if (!menu->getIsDisplay() || menu->getIsMasked())
                continue;
            const i32 mask = menu->getUIDisplayMask();
            if ((mask & seen & 0x6) != 0)
            {
                if (depth == 0)
                    depth = menu->getAbsoluteDepthMax() + 1;
                overlap |= mask & seen;
            }
            seen |= mask;
        }
    }
    if (depth == 0)
    {
        background->setIsDisplay(false);
        return;
    }
    background->setAbsoluteDepth(depth);
    background->setUIDisplayMask(overlap, true);
    background->setIsDisplay(true);
}

void UIMenuManager::updateCommonFade(UIItemInterface* fade, f32 dt)
{
    // A 3D fade layer sits 10 units in front of the main view's camera.
    Actor* fadeActor = fade->getActor();
    const Camera* camera = View::m_mainView != nullptr ? View::m_mainView->getCamera() : nullptr;
    if (fadeActor != nullptr && !fadeActor->getIs2D() && camera != nullptr)
    {
        const Vec3d p = camera->getPosition() + camera->getLookAtDir() * 10.0f;
        if (!std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z))
        {
            fadeActor->set2DPos(Vec2d(p.x, p.y));
            fadeActor->setDepth(p.z);
        }
    }
    const UIMenuInterface* fading = nullptr;
    for (u32 i = m_stackedMenus.size(); i-- > 0 && fading == nullptr;)
    {
        const UIMenuInterface* menu = m_stackedMenus[i];
        if ((menu->getMenuType() & UIMenuInterface::Type_Fade) != 0 && !menu->isHiding())
            fading = menu;
    }
    if (fading != nullptr)
    {
        m_fadeDuration = fading->getFadeDuration();
        m_fadeLevel = m_fadeDuration <= 0.0f ? 1.0f : m_fadeLevel + dt / m_fadeDuration;
    }
    else if (s_fadeHoldQuery == nullptr || !s_fadeHoldQuery())
        m_fadeLevel = m_fadeDuration <= 0.0f ? 0.0f : m_fadeLevel - dt / m_fadeDuration;
    m_fadeLevel = std::clamp(m_fadeLevel, 0.0f, 1.0f);
    if (m_fadeLevel <= 0.0f)
    {
        fade->setIsDisplay(false);
        return;
    }
    EventSetFloatInput factor;
    factor.setInputId(StringID(0x1F0E6E32u));
    factor.setValue(std::sin(m_fadeLevel * 1.57079632679f));
    fade->sendEventToActor(&factor);
    EventSetFloatInput color;
    color.setInputId(StringID(0x96DF6750u));
    color.setValue(1.0f);
    fade->sendEventToActor(&color);
    fade->setIsDisplay(true);
}

void UIMenuManager::updateCommonButtons(UIItemInterface* back, UIItemInterface* exit, UIMenuInterface* top)
{
    const World* world = top != nullptr ? top->getWorld() : nullptr;
    if (top == nullptr || (world != nullptr && !world->getAllowUpdate()) || !top->getIsDisplay())
    {
        for (UIItemInterface* button : {back, exit})
        {
            button->setIsDisplay(false);
            button->setIsLocked(false, UIItemInterface::UIState_LockedByGame);
        }
        return;
    }
    const bool useExit = (top->getMenuType() & UIMenuInterface::Type_CommonExit) != 0;
    UIItemInterface* primary = useExit ? exit : back;
    UIItemInterface* secondary = useExit ? back : exit;
    primary->setUseTransition(true, false);
    primary->setTransitionMode(1);
    if ((top->getMenuType() & UIMenuInterface::Type_CommonBack) != 0 && top->getCanBack() &&
        (top->getMenuType() & UIMenuInterface::Type_OwnBack) == 0)
    {
        secondary->setIsDisplay(false);
        primary->setIsDisplay(true);
    }
    else
        primary->setIsDisplay(false);
    primary->setIsLocked(top->getIsLocked(), UIItemInterface::UIState_LockedByGame);
    primary->setUIDisplayMask(top->getUIDisplayMask(), true);
}

// ---- menu sounds

SoundPlayingID UIMenuManager::playSound(const StringID& sound, const StringID& alternate, Actor* actor)
{
    SoundComponent* component = actor != nullptr ? actor->GetComponent<SoundComponent>() : nullptr;
    if (component == nullptr)
        component = m_commonMenuSound;
    if (component == nullptr)
        return SoundPlayingID(0);
    // The alternate plays when the actor's UI element is drawn in view mask 5.
    const UIItemInterface* element = UIItemInterface::findOnActor(actor);
    const bool useAlternate = element != nullptr && alternate.isValid() && element->getUIDisplayMask() == 5;
    return component->playSound(useAlternate ? alternate : sound);
}
} // namespace ZOR
