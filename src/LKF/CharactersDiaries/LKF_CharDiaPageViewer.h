#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// The row of page dots under a diary page: one dot per available page of
// the shown character, the current page white, pages read in one colour and
// pages not yet read in another. It spawns a pool of 15 dot actors into its
// actor's scene when its load is finalised (none for an empty dot path) and
// keeps the first page-count dots centred under its actor.

namespace ZOR
{
class TextureGraphicComponent;

class LKF_CharDiaPageViewer : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CharDiaPageViewer, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 DotCount = 15;
    using PageView = vector<u32, MemoryId::mId_Vector>;

    // One dot.
    struct stPageView
    {
        ActorRef m_dotActor;
        TextureGraphicComponent* m_texture = nullptr;
    };

    LKF_CharDiaPageViewer() = default;
    ~LKF_CharDiaPageViewer() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return true; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override { (void)hotReload; }
    void onBecomeActive() override {}
    void onBecomeInactive() override {}

    // Colours the first page-count dots: unread, then the read pages
    // (1-based numbers), then the shown page (1-based) white; the others
    // are switched off. Only dots of the pool are touched.
    void UpdateElementsPage(vector<u32, MemoryId::mId_Vector> readPages, u32 pageNumber);
    void setPageCount(u32 count) { m_pageCount = count; }
    u32 getPageCount() const { return m_pageCount; }
    u32 getDotCount() const { return m_dots.size(); }
    // A dot made elsewhere (tools and tests build their rows by hand).
    void addDot(const ActorRef& dot) { m_dots.push_back(stPageView{dot, nullptr}); }
    bool isSpawned() const { return m_spawned; }

    Path m_dotActorPath;
    Vec2d m_dotSpacing = Vec2d(0.0f, 0.0f);

private:
    void SpawnElementsNavigation();
    void CheckThumbnailIsSpawned();
    void UpdatePosition(f32 dt);

    u32 m_pageCount = 0;
    vector<stPageView, MemoryId::mId_Vector> m_dots;
    bool m_spawnRequested = false;
    bool m_spawned = false;
};

class LKF_CharDiaPageViewer_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CharDiaPageViewer_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_CharDiaPageViewer)
};
} // namespace ZOR
