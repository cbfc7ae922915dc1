#include "LKF/Wiki/LKF_WikiShortcutCollectible.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Components/LKF_MenuScreenUtils.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/zinput/TouchSurfacesManager.h"

#include <cstdio>

namespace ZOR
{
namespace wiki_shortcut
{
// Seconds the flash of a lit element rises and falls, and its rate.
constexpr f32 FlashFall = 0.12f;
constexpr f32 FlashRate = 6.0f;
constexpr f32 MedalFadeRate = 2.0f;
// Offsets of the button and medal are in 1080ths of the screen on both axes.
constexpr f32 OffsetUnits = 1080.0f;
// The spawn option the strip's pieces are spawned with.
constexpr u8 SpawnOption = 2;

Actor* spawnPiece(Scene* scene, const Path& path, const char* prefix, u32 index)
{
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr || path.isEmpty())
        return nullptr;
    char name[64];
    std::snprintf(name, sizeof(name), "%s%u", prefix, index);
    SpawnActorInfo info;
    info.path = path;
    if (scene != nullptr)
        info.scene = scene->getRef();
    info.flags = SpawnOption;
    info.setFriendlyName(String8(name));
    return worlds->spawnActor(info);
}

void setColour(TextureGraphicComponent* texture, const Color& colour)
{
    if (texture == nullptr)
        return;
    GFXPrimitiveParam param = texture->getGFXPrimitiveParam();
    param.m_colorFactor = colour;
    texture->setGFXPrimitiveParam(param);
}

} // namespace wiki_shortcut

void LKF_WikiShortcutCollectible_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("sprites", m_sprites, flags);
}

void LKF_WikiShortcutCollectible::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("elementActorPath", m_elementActorPath);
    serializer->Serialize("spriteOffset", m_spriteOffset);
    serializer->Serialize("elementMargin", m_elementMargin);
    serializer->Serialize("elementMargin3x2", m_elementMargin3x2);
    serializer->Serialize("forMenu", m_forMenu);
    serializer->Serialize("buttonActorPath", m_buttonActorPath);
    serializer->Serialize("buttonOffset", m_buttonOffset);
    serializer->Serialize("buttonScaleFactor", m_buttonScaleFactor);
    serializer->Serialize("medalActorPath", m_medalActorPath);
    serializer->Serialize("medalOffset", m_medalOffset);
    serializer->Serialize("medalFadeIn", m_medalFadeIn);
}

LKF_WikiShortcutCollectible::~LKF_WikiShortcutCollectible()
{
    stopListening();
}

void LKF_WikiShortcutCollectible::stopListening()
{
    if (!m_touchRegistered)
        return;
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Interface);
    m_touchRegistered = false;
}

bool LKF_WikiShortcutCollectible::isThreeByTwo()
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const Vec2d size = LKF_MenuScreen::screenPixels();
    return game != nullptr && game->is_16_9_Version() && size.y > 0.0f && size.x / size.y == 1.5f;
}

void LKF_WikiShortcutCollectible::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    m_elementOffset = Vec2d(0.0f, 0.0f);
    m_shownCount = 0;
}

void LKF_WikiShortcutCollectible::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    spawnThumbnailsShortcutElements();
}

void LKF_WikiShortcutCollectible::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    m_elementsReady = false;
    if (m_touchRegistered)
        return;
    if (InputAdapter* adapter = InputAdapter::getptr())
    {
        adapter->getTouchSurfacesManager().addListener(this, m_actor != nullptr ? m_actor->getRef() : ObjectRef(), 0,
                                                       TouchSurfacesManager::Environment_Interface);
        m_touchRegistered = true;
    }
}

void LKF_WikiShortcutCollectible::onBecomeInactive()
{
    stopListening();
    ActorComponent::onBecomeInactive();
}

void LKF_WikiShortcutCollectible::onStartDestroy(bool hotReload)
{
    (void)hotReload;
    if (LKF_WikiManager::s_instance != nullptr)
        LKF_WikiManager::s_instance->forgetShortcutComponents();
}

void LKF_WikiShortcutCollectible::onUnloadResources()
{
    if (LKF_WikiManager::s_instance != nullptr)
        LKF_WikiManager::s_instance->forgetShortcutComponents();
}

void LKF_WikiShortcutCollectible::onCheckpointLoaded()
{
    if (LKF_WikiManager::s_instance != nullptr)
        LKF_WikiManager::s_instance->forgetShortcutComponents();
}

void LKF_WikiShortcutCollectible::spawnThumbnailsShortcutElements()
{
    Scene* scene = m_actor != nullptr ? m_actor->getScene() : nullptr;
    const bool forMenu = m_forMenu != 0;
    const char* prefix = forMenu ? "wiki_shortCutThumbnailForMenu@" : "wiki_shortCutThumbnail@";
    for (u32 i = 0; i < ElementCount; ++i)
    {
        stShortcutCollectibleThumbnail element;
        if (Actor* actor = wiki_shortcut::spawnPiece(scene, m_elementActorPath, prefix, i))
            element.m_actor = ActorRef(actor->getRef());
        m_elements.push_back(element);
    }
    if (!forMenu)
        if (Actor* button = wiki_shortcut::spawnPiece(scene, m_buttonActorPath, "wiki_shortCutThumbnailButton@", 0))
            m_buttonActor = ActorRef(button->getRef());
    if (Actor* medal = wiki_shortcut::spawnPiece(scene, m_medalActorPath, "wiki_collectibleMedalOfHonor@", 0))
        m_medalActor = ActorRef(medal->getRef());
}

void LKF_WikiShortcutCollectible::UpdateElementsSpawned_Init(f32 dt)
{
    (void)dt;
    m_elementsReady = true;
    for (stShortcutCollectibleThumbnail& element : m_elements)
    {
        Actor* actor = element.m_actor.getActor();
        if (!LKF_MenuScreen::isLoaded(actor))
        {
            m_elementsReady = false;
            continue;
        }
        if (element.m_texture != nullptr)
            continue;
        element.m_texture = actor->GetComponent<TextureGraphicComponent>();
        actor->setEnabled(false);
        actor->set2DPos(Vec2d(ParkedCoordinate, ParkedCoordinate));
    }
}

void LKF_WikiShortcutCollectible::UpdateElementsSpawned_Position(f32 dt)
{
    (void)dt;
    if (m_actor == nullptr)
        return;
    const Vec2d origin = m_actor->get2DPos();
    const Vec2d size = LKF_MenuScreen::screenPixels();
    const Vec2d margin = getThumbnailMarging();
    for (u32 i = 0; i < m_elements.size(); ++i)
    {
        Actor* actor = m_elements[i].m_actor.getActor();
        if (actor == nullptr)
            continue;
        const f32 k = static_cast<f32>(i);
        actor->set2DPos(Vec2d(origin.x + m_elementOffset.x + size.x * margin.x * k,
                              origin.y + m_elementOffset.y + size.y * margin.y * k));
    }
}

void LKF_WikiShortcutCollectible::updateMedal(f32 dt, const Vec2d& origin, f32 depth)
{
    Actor* medal = m_medalActor.getActor();
    if (!LKF_MenuScreen::isLoaded(medal))
        return;
    const Vec2d size = LKF_MenuScreen::screenPixels();
    const Vec2d offset = isThreeByTwo() ? m_medalOffset3x2 : m_medalOffset;
    medal->set2DPos(Vec2d(origin.x + offset.x * size.x / wiki_shortcut::OffsetUnits,
                          origin.y + offset.y * size.y / wiki_shortcut::OffsetUnits));
    medal->setDepth(depth + 1.0f);
    TextureGraphicComponent* texture = medal->GetComponent<TextureGraphicComponent>();
    if (!m_allFound)
    {
        if (medal->isEnabled())
            medal->setEnabled(false);
        return;
    }
    if (!medal->isEnabled())
    {
        medal->setEnabled(true);
        if (texture != nullptr)
            texture->setAlpha(m_medalFadeIn ? 0.0f : 1.0f);
        return;
    }
    if (!m_medalFadeIn || texture == nullptr)
        return;
    if (!m_glow)
        texture->setAlpha(0.0f);
    else if (texture->getAlpha() <= 1.0f)
        texture->setAlpha(texture->getAlpha() + wiki_shortcut::MedalFadeRate * dt);
}

void LKF_WikiShortcutCollectible::updateButton(const Vec2d& origin, f32 depth)
{
    Actor* button = m_buttonActor.getActor();
    if (!LKF_MenuScreen::isLoaded(button))
        return;
    const Vec2d size = LKF_MenuScreen::screenPixels();
    button->set2DPos(Vec2d(origin.x + m_buttonOffset.x * size.x / wiki_shortcut::OffsetUnits,
                           origin.y + m_buttonOffset.y * size.y / wiki_shortcut::OffsetUnits));
    button->setDepth(depth + 2.0f);
    if (m_buttonScale.x != 0.0f || m_buttonScale.y != 0.0f)
        button->setScale(m_buttonScale * m_buttonScaleFactor);
    if (!m_buttonScaleRecorded)
    {
        m_buttonScale = button->getScale();
        m_buttonScaleRecorded = true;
        button->setEnabled(false);
    }
}

void LKF_WikiShortcutCollectible::updateHighlights(f32 dt)
{
    const f32 byDefault = GFXPrimitiveParam::ms_default.m_frontLightBrightness;
    for (stShortcutCollectibleThumbnail& element : m_elements)
    {
        if (!element.m_unlocked || !element.m_highlighted)
            continue;
        const f32 t = element.m_highlightTime;
        const f32 a = element.m_flashLength;
        const f32 b = element.m_flashDelay;
        if (t > a + b)
        {
            element.m_highlighted = false;
            LKF_MenuScreen::setFlash(element.m_texture, byDefault);
            continue;
        }
        if (t > b)
        {
            const f32 flash = LKF_MenuScreen::flashOf(element.m_texture);
            if (t < b + a * 0.5f)
                LKF_MenuScreen::setFlash(element.m_texture, flash + wiki_shortcut::FlashRate * dt);
            else if (t < b + a * 0.5f + wiki_shortcut::FlashFall)
                LKF_MenuScreen::setFlash(element.m_texture, flash - wiki_shortcut::FlashRate * dt);
        }
        element.m_highlightTime = t + dt;
    }
}

void LKF_WikiShortcutCollectible::Update(f32 dt)
{
    if (!m_elementsReady && !m_elements.empty())
        UpdateElementsSpawned_Init(dt);
    if (m_actor != nullptr && m_actor->isEnabled())
        UpdateElementsSpawned_Position(dt);
    const Vec2d origin = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    const f32 depth = m_actor != nullptr ? m_actor->getDepth() : 0.0f;
    updateMedal(dt, origin, depth);
    updateButton(origin, depth);
    updateHighlights(dt);
}

Vec2d LKF_WikiShortcutCollectible::getThumbnailMarging() const
{
    return isThreeByTwo() ? m_elementMargin3x2 : m_elementMargin;
}

Vec2d LKF_WikiShortcutCollectible::getThumbnailOffsetStartPercent() const
{
    const Vec2d size = LKF_MenuScreen::screenPixels();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return Vec2d(0.0f, 0.0f);
    return Vec2d(m_elementOffset.x / size.x, m_elementOffset.y / size.y);
}

u32 LKF_WikiShortcutCollectible::getIndexSpriteFromWikiId(u32 id, bool addOffset) const
{
    u32 sprite = 0;
    if (const auto* tpl = getTemplateAs<LKF_WikiShortcutCollectible_Template>())
    {
        for (u32 k = 0; k + 1 < tpl->m_sprites.size(); k += 2)
        {
            if (tpl->m_sprites[k] == id)
            {
                sprite = tpl->m_sprites[k + 1];
                break;
            }
        }
    }
    return addOffset ? sprite + m_spriteOffset : sprite;
}

void LKF_WikiShortcutCollectible::initElementsSpawned(const ItemList& items, bool addOffset, bool enable)
{
    const u32 shown = items.size() < m_elements.size() ? items.size() : m_elements.size();
    for (u32 j = 0; j < shown; ++j)
    {
        stShortcutCollectibleThumbnail& element = m_elements[j];
        LKF_MenuScreen::enableActor(element.m_actor, enable);
        element.m_oasisId = items[j].getOasisId();
        element.m_spriteIndex = getIndexSpriteFromWikiId(element.m_oasisId, addOffset);
    }
    // More items than elements: the strip shows the first ones only.
    m_shownCount = shown;
    for (u32 j = shown; j < m_elements.size(); ++j)
        LKF_MenuScreen::enableActor(m_elements[j].m_actor, false);
    RefreshShortcut();
}

void LKF_WikiShortcutCollectible::RefreshShortcut()
{
    if (!m_elementsReady)
        return;
    for (stShortcutCollectibleThumbnail& element : m_elements)
    {
        const Actor* actor = element.m_actor.getActor();
        if (actor != nullptr && actor->isEnabled() && element.m_texture != nullptr)
            element.m_texture->setNewSpriteIndex(element.m_spriteIndex);
    }
}

void LKF_WikiShortcutCollectible::setColorShortcutElementFromSave(const WikiItem* saved, u32 count,
                                                                  bool leaveVisibility)
{
    for (u32 i = 0; i < m_elements.size(); ++i)
    {
        stShortcutCollectibleThumbnail& element = m_elements[i];
        if (element.m_texture != nullptr)
        {
            bool found = false;
            for (u32 k = 0; k < count && !found; ++k)
                found = saved[k].getOasisId() == element.m_oasisId;
            wiki_shortcut::setColour(element.m_texture, Color(0.0f, 0.0f, 0.0f, 1.0f));
            if (found)
                wiki_shortcut::setColour(element.m_texture, GFXPrimitiveParam::ms_default.m_colorFactor);
        }
        if (!leaveVisibility && i >= m_shownCount)
            LKF_MenuScreen::enableActor(element.m_actor, false);
    }
}

void LKF_WikiShortcutCollectible::unlockElement(u32 id)
{
    for (stShortcutCollectibleThumbnail& element : m_elements)
    {
        if (element.m_oasisId != id)
            continue;
        element.m_unlocked = true;
        wiki_shortcut::setColour(element.m_texture, GFXPrimitiveParam::ms_default.m_colorFactor);
        break;
    }
    RefreshShortcut();
}

void LKF_WikiShortcutCollectible::startHighlightedElement(u32 id)
{
    for (stShortcutCollectibleThumbnail& element : m_elements)
    {
        if (element.m_oasisId != id)
            continue;
        element.m_highlighted = true;
        element.m_highlightTime = 0.0f;
    }
}

void LKF_WikiShortcutCollectible::DisableElements(bool disable)
{
    Actor* button = m_buttonActor.getActor();
    Actor* medal = m_medalActor.getActor();
    if (disable)
    {
        if (LKF_MenuScreen::isLoaded(button))
            button->setEnabled(false);
        if (LKF_MenuScreen::isLoaded(medal))
            medal->setEnabled(false);
        for (const stShortcutCollectibleThumbnail& element : m_elements)
            LKF_MenuScreen::enableActor(element.m_actor, false);
        return;
    }
    if (LKF_MenuScreen::isLoaded(button))
        button->setEnabled(true);
    if (LKF_MenuScreen::isLoaded(medal) && m_allFound)
        medal->setEnabled(true);
    for (u32 i = 0; i < m_shownCount && i < m_elements.size(); ++i)
        LKF_MenuScreen::enableActor(m_elements[i].m_actor, true);
}

void LKF_WikiShortcutCollectible::SetElementsAtEmpty()
{
    for (const stShortcutCollectibleThumbnail& element : m_elements)
        LKF_MenuScreen::enableActor(element.m_actor, false);
    m_shownCount = 0;
}

void LKF_WikiShortcutCollectible::Receive(const TouchDataList& touches)
{
    if (m_actor == nullptr)
        return;
    if (m_forMenu != 0)
    {
        const LKF_GameManager* game = LKF_GameManager::getInstance();
        if (game == nullptr || !game->UI_isMapMenuShown())
            return;
    }
    LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    const AABB& box = m_actor->getAABB();
    for (u32 i = 0; i < touches.size(); ++i)
    {
        const TouchData& touch = touches[i];
        if (touch.state != TouchData::State_Ended)
            continue;
        const Vec2d& p = touch.screenPos;
        if (p.x < box.getMin().x || p.x > box.getMax().x || p.y < box.getMin().y || p.y > box.getMax().y)
            continue;
        if (wiki != nullptr && wiki->canBeOpenInGame() && m_actor->isEnabled())
        {
            LKF_EventWikiTouch open;
            open.setClose(false);
            open.setChoosePage(false);
            open.setHistoricPage(false);
            wiki->onEvent(&open);
        }
    }
}
} // namespace ZOR
