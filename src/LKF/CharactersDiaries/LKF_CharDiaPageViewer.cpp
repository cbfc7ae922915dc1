#include "LKF/CharactersDiaries/LKF_CharDiaPageViewer.h"

#include "LKF/Components/LKF_MenuScreenUtils.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"

#include <cstdio>

namespace ZOR
{
namespace
{
const Color kUnreadDot(42.0f / 255.0f, 42.0f / 255.0f, 214.0f / 255.0f, 1.0f);
const Color kReadDot(20.0f / 255.0f, 88.0f / 255.0f, 118.0f / 255.0f, 1.0f);
const Color kShownDot(1.0f, 1.0f, 1.0f, 1.0f);

void colourDot(TextureGraphicComponent* texture, const Color& colour, bool resetParams)
{
    if (texture == nullptr)
        return;
    GFXPrimitiveParam param = resetParams ? GFXPrimitiveParam::ms_default : texture->getGFXPrimitiveParam();
    param.m_colorFactor = colour;
    texture->setGFXPrimitiveParam(param);
}
} // namespace

void LKF_CharDiaPageViewer_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void LKF_CharDiaPageViewer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("dotActorPath", m_dotActorPath);
    serializer->Serialize("dotSpacing", m_dotSpacing);
}

void LKF_CharDiaPageViewer::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    SpawnElementsNavigation();
}

void LKF_CharDiaPageViewer::SpawnElementsNavigation()
{
    if (m_dotActorPath.isEmpty())
        return;
    m_spawnRequested = true;
    Scene* scene = m_actor != nullptr ? m_actor->getScene() : nullptr;
    for (u32 i = 0; i < DotCount; ++i)
    {
        Actor* dot = LKF_MenuScreen::spawnNumbered(scene, m_dotActorPath, "chardia_page@", i);
        m_dots.push_back(stPageView{LKF_MenuScreen::refOf(dot), nullptr});
    }
}

void LKF_CharDiaPageViewer::CheckThumbnailIsSpawned()
{
    if (!m_spawnRequested)
        return;
    m_spawned = true;
    for (u32 i = 0; i < m_dots.size(); ++i)
    {
        Actor* dot = m_dots[i].m_dotActor.getActor();
        if (!LKF_MenuScreen::isLoaded(dot))
        {
            m_spawned = false;
            return;
        }
        m_dots[i].m_texture = dot->GetComponent<TextureGraphicComponent>();
        dot->setEnabled(false);
    }
}

void LKF_CharDiaPageViewer::Update(f32 dt)
{
    if (!m_spawned)
        CheckThumbnailIsSpawned();
    UpdatePosition(dt);
}

void LKF_CharDiaPageViewer::UpdatePosition(f32 dt)
{
    (void)dt;
    if (m_actor == nullptr || m_pageCount >= m_dots.size())
        return;
    const GFXAdapter* gfx = GFXAdapter::getptr();
    const f32 width = gfx != nullptr ? static_cast<f32>(gfx->getScreenWidth()) : 0.0f;
    const f32 height = gfx != nullptr ? static_cast<f32>(gfx->getScreenHeight()) : 0.0f;
    const Vec2d origin = m_actor->get2DPos();
    const u32 n = m_pageCount;
    const f32 half = static_cast<f32>(n / 2);
    const f32 shift = (n % 2) != 0 ? -0.005f * width : 0.0f;
    const Vec2d step(width * m_dotSpacing.x, height * m_dotSpacing.y);
    for (u32 i = 0; i < n; ++i)
    {
        Actor* dot = m_dots[i].m_dotActor.getActor();
        if (dot == nullptr)
            continue;
        const f32 k = static_cast<f32>(i) - half;
        dot->setDepth(m_actor->getDepth() + 1.0f);
        dot->set2DPos(origin + Vec2d(shift + step.x * k, step.y * k));
    }
}

void LKF_CharDiaPageViewer::UpdateElementsPage(vector<u32, MemoryId::mId_Vector> readPages, u32 pageNumber)
{
    const u32 n = m_pageCount;
    const u32 dots = m_dots.size();
    for (u32 i = 0; i < dots; ++i)
    {
        stPageView& view = m_dots[i];
        Actor* dot = view.m_dotActor.getActor();
        if (view.m_texture == nullptr && dot != nullptr)
            view.m_texture = dot->GetComponent<TextureGraphicComponent>();
        if (dot != nullptr)
            dot->setEnabled(i < n);
        if (i < n)
            colourDot(view.m_texture, kUnreadDot, true);
    }
    // Page numbers above the page count (read at a later point of the game)
    // and above the pool are ignored: only existing dots are coloured.
    for (u32 r = 0; r < readPages.size(); ++r)
    {
        const u32 k = readPages[r];
        if (k >= 1 && k <= n && k <= dots)
            colourDot(m_dots[k - 1].m_texture, kReadDot, false);
    }
    if (pageNumber >= 1 && pageNumber <= n && pageNumber <= dots)
        colourDot(m_dots[pageNumber - 1].m_texture, kShownDot, false);
}
} // namespace ZOR
