// The viewport UI: a view of the actor's own, named after it, drawn after
// the main views in a rectangle of the screen, with a camera that follows
// the actor, takes the placed settings and float inputs at the next update,
// plays camera shakes while the view is on, and is switched by triggers.

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/EventFactory.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/ViewportUIComponent.h"

#include "EngineObjects.h"
#include "PlainGFXAdapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace ZOR
{
namespace
{
TEST(UIViewportData, OlderEdgesBecomeCentreAndSizeOnlyOverTheDefaults)
{
    struct Case
    {
        f32 edges[4];
        Vec2d center;
        Vec2d size;
        Vec2d expectedCenter;
        Vec2d expectedSize;
        f32 expectedEdges[4];
    };
    const Vec2d c0(0.5f, 0.5f);
    const Vec2d s0(1.0f, 1.0f);
    const Case cases[] = {
        {{0.1f, 0.6f, 0.2f, 0.8f}, c0, s0, Vec2d(0.35f, 0.5f), Vec2d(0.5f, 0.6f), {0, 1, 0, 1}},
        // Equal left and right edges: the right and top edges were swapped.
        {{0.3f, 0.3f, 0.2f, 0.8f}, c0, s0, Vec2d(0.25f, 0.55f), Vec2d(-0.1f, 0.5f), {0, 1, 0, 1}},
        // A centre or size of its own keeps the older edges as they are.
        {{0.1f, 0.6f, 0.2f, 0.8f}, Vec2d(0.2f, 0.5f), s0, Vec2d(0.2f, 0.5f), s0, {0.1f, 0.6f, 0.2f, 0.8f}},
        {{0.1f, 0.6f, 0.2f, 0.8f}, c0, Vec2d(0.5f, 1.0f), c0, Vec2d(0.5f, 1.0f), {0.1f, 0.6f, 0.2f, 0.8f}},
        {{0, 1, 0, 1}, c0, s0, c0, s0, {0, 1, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edges[0]);
        ViewportUIComponent viewport;
        viewport.m_oldViewportMinX = c.edges[0];
        viewport.m_oldViewportMaxX = c.edges[1];
        viewport.m_oldViewportMinY = c.edges[2];
        viewport.m_oldViewportMaxY = c.edges[3];
        viewport.m_viewportCenter = c.center;
        viewport.m_viewportSize = c.size;
        viewport.convertOldParams();
        EXPECT_NEAR(viewport.m_viewportCenter.x, c.expectedCenter.x, 1e-6f);
        EXPECT_NEAR(viewport.m_viewportCenter.y, c.expectedCenter.y, 1e-6f);
        EXPECT_NEAR(viewport.m_viewportSize.x, c.expectedSize.x, 1e-6f);
        EXPECT_NEAR(viewport.m_viewportSize.y, c.expectedSize.y, 1e-6f);
        const f32 edges[4] = {viewport.m_oldViewportMinX, viewport.m_oldViewportMaxX, viewport.m_oldViewportMinY,
                              viewport.m_oldViewportMaxY};
        for (u32 i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(edges[i], c.expectedEdges[i]) << i;
    }
}

// Big-endian field bytes, packed by hand.
struct Bytes
{
    Bytes& u(u32 v)
    {
        for (i32 shift = 24; shift >= 0; shift -= 8)
            text.push_back(static_cast<char>((v >> shift) & 0xFFu));
        return *this;
    }
    Bytes& f(f32 v)
    {
        u32 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return u(bits);
    }
    Bytes& s(const char* value)
    {
        u(static_cast<u32>(std::strlen(value)));
        text += value;
        return *this;
    }
    std::string text;
};

// The placed fields in cooked order; the frame texture is the empty path.
std::string placedFields(i32 viewId, bool startActive, u32 required, u32 excluded, f32 fov, f32 far,
                         const f32 (&rect)[5], const i32 (&frame)[8], f32 priority, i32 mode, f32 update, f32 loading,
                         const char* parent, bool flag)
{
    Bytes b;
    b.u(static_cast<u32>(viewId)).u(startActive ? 1 : 0).u(required).u(excluded).f(fov).f(far);
    for (f32 v : rect)
        b.f(v);
    b.u(0).u(0).u(0xFFFFFFFFu).u(0);
    for (i32 v : frame)
        b.u(static_cast<u32>(v));
    b.f(priority).u(static_cast<u32>(mode)).f(update).f(loading).s(parent).u(flag ? 1 : 0);
    return b.text;
}

std::string cooked(ViewportUIComponent& viewport)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    viewport.Serialize(&writer, ESerialize_Data_Save);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

bool readCooked(ViewportUIComponent& viewport, const std::string& bytes)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    archive.rewindForReading();
    CSerializerObjectBinary reader(&archive, false);
    viewport.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

TEST(UIViewportData, CookedFieldsInTheirOrder)
{
    String8::createThreadsData();
    {
        ViewportUIComponent defaults;
        const std::string written = cooked(defaults);
        const std::string fields = placedFields(-1, false, 0x1000, 0, 0.7853982f, 1000.0f, {0.5f, 0.5f, 1, 1, 0},
                                                {0, 0, 0, 0, 50, 50, 50, 50}, -1.0f, 0, 9.0f, 20.0f, "", false);
        // The fields close the record, after the component's own group.
        ASSERT_GE(written.size(), fields.size());
        const std::string head = written.substr(0, written.size() - fields.size());
        EXPECT_EQ(written.substr(head.size()), fields);

        ViewportUIComponent read;
        ASSERT_TRUE(
            readCooked(read, head + placedFields(2, true, 0x10, 0x20, 0.5f, 200.0f, {0.25f, 0.75f, 0.5f, 0.25f, 30},
                                                 {1, 2, 3, 4, 10, 20, 30, 40}, 0.5f, 2, 4.0f, 8.0f, "main", true)));
        EXPECT_EQ(read.m_viewId, 2);
        EXPECT_TRUE(read.m_startActive);
        EXPECT_EQ(read.m_requiredViewMask, 0x10u);
        EXPECT_EQ(read.m_excludedViewMask, 0x20u);
        EXPECT_FLOAT_EQ(read.m_fov, 0.5f);
        EXPECT_FLOAT_EQ(read.m_farDistance, 200.0f);
        EXPECT_EQ(read.m_viewportCenter, Vec2d(0.25f, 0.75f));
        EXPECT_EQ(read.m_viewportSize, Vec2d(0.5f, 0.25f));
        EXPECT_FLOAT_EQ(read.m_viewportRotation, 30.0f);
        EXPECT_TRUE(read.m_frameTexture.isEmpty());
        EXPECT_EQ(read.m_frameMargins[3], 4);
        EXPECT_EQ(read.m_frameSlices[0], 10);
        EXPECT_FLOAT_EQ(read.m_priority, 0.5f);
        EXPECT_EQ(read.m_viewMode, 2);
        EXPECT_FLOAT_EQ(read.m_updateFrustumMargin, 4.0f);
        EXPECT_FLOAT_EQ(read.m_loadingFrustumMargin, 8.0f);
        EXPECT_STREQ(read.m_parentViewName.cStr(), "main");
        EXPECT_TRUE(read.m_viewFlag);

        // Cut short, the read fails.
        ViewportUIComponent cut;
        EXPECT_FALSE(readCooked(cut, written.substr(0, written.size() - 6)));
    }
    String8::deleteThreadsData();
}

// Any float of the data gives a key: past the last key it stays the last.
TEST(UIViewportData, PriorityKeyRoundsHalfUpAboveZero)
{
    const struct
    {
        f32 priority;
        u32 key;
    } cases[] = {{0.0125f, 13u}, {2.0f, 2000u}, {0.0f, 0u}, {-1.0f, 0u}, {1e30f, 0xFFFFFFFFu}, {NAN, 0u}};
    for (const auto& c : cases)
    {
        ViewportUIComponent viewport;
        viewport.m_priority = c.priority;
        EXPECT_EQ(viewport.getPriorityKey(), c.key) << c.priority;
    }
}

CameraShake oneSecondShake(const char* name, f32 duration)
{
    CameraShake shake;
    shake.m_name = StringID(name);
    shake.m_duration = duration;
    shake.m_curveX.m_frequency = 1.0f;
    shake.m_curveY.m_frequency = 1.0f;
    shake.m_curveZ.m_frequency = 1.0f;
    shake.setup();
    return shake;
}

class UIViewportTest : public ::testing::Test
{
protected:
    UIViewportTest()
    {
        String8::createThreadsData();
        m_events.RegisterObject<EventSetFloatInput>(EventSetFloatInput::GetClassCRCStatic());
        m_events.RegisterObject<EventTrigger>(EventTrigger::GetClassCRCStatic());
        m_events.RegisterObject<EventCameraShake>(EventCameraShake::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_gfx.setResolution(1000, 500, false);
        m_previousGfx = Singletons::m_this->m_gfxAdapter;
        Singletons::m_this->m_gfxAdapter = &m_gfx;
        m_main = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_main->createCamera();

        m_actor = new Actor();
        m_actor->setUserFriendly(String8("inset"));
        m_actor->setPos(Vec3d(4.0f, 5.0f, 6.0f));
        m_viewport = new ViewportUIComponent();
        m_viewport->setActor(m_actor);
        m_viewport->setTemplate(&m_template);
        m_actor->addComponent(m_viewport);
        m_viewport->m_viewId = 1;
        m_viewport->m_priority = 0.5f;
        m_viewport->m_viewportCenter = Vec2d(0.75f, 0.25f);
        m_viewport->m_viewportSize = Vec2d(0.5f, 0.5f);
        m_viewport->m_viewportRotation = 10.0f;
        m_viewport->m_frameMargins[0] = 5;
        m_viewport->m_frameSlices[3] = 20;
        m_viewport->m_fov = 0.5f;
        m_viewport->m_farDistance = 300.0f;
        m_viewport->m_updateFrustumMargin = 3.0f;
        m_viewport->m_loadingFrustumMargin = 7.0f;
        m_viewport->m_viewMode = 2;
        m_viewport->m_viewFlag = true;
        m_viewport->m_parentViewName = String8("main");
    }
    ~UIViewportTest() override
    {
        delete m_actor;
        View::deleteAll();
        Singletons::m_this->m_gfxAdapter = m_previousGfx;
        setEventFactory(m_previousEvents);
        String8::deleteThreadsData();
    }

    void load()
    {
        m_viewport->onActorLoaded(Pickable::HotReloadType_None);
        m_viewport->onFinalizeLoad();
    }

    void sendInput(const char* name, f32 value)
    {
        EventSetFloatInput input;
        input.setInputId(StringID(name));
        input.setValue(value);
        m_actor->onEvent(&input);
    }

    void trigger(bool on)
    {
        EventTrigger event;
        event.setActivated(on);
        m_actor->onEvent(&event);
    }

    EngineObjects m_objects{false};
    ObjectFactory m_events{"viewportTestEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    ZOR::Test::PlainGFXAdapter m_gfx;
    GFXAdapter* m_previousGfx = nullptr;
    View* m_main = nullptr;
    ViewportUIComponent_Template m_template;
    Actor* m_actor = nullptr;
    ViewportUIComponent* m_viewport = nullptr;
};

TEST_F(UIViewportTest, TheViewTakesThePlacedSettings)
{
    load();
    View* view = m_viewport->getView();
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->getName().cStr(), "inset");
    EXPECT_EQ(view->getMaskId(), 3);
    EXPECT_EQ(view->getPriorityKey(), 500u);
    EXPECT_FALSE(view->isMainView());
    EXPECT_EQ(view->getParentView(), m_main);
    EXPECT_EQ(view->getDisplayPass(), 2);
    EXPECT_EQ(view->getRequiredMask(), 0x1000u);
    EXPECT_EQ(view->getExclusionMask(), 0u);
    EXPECT_EQ(view->getViewType(), 2u);
    EXPECT_TRUE(view->getSubViewClear());
    const f32* rect = view->getViewportDefinition();
    EXPECT_EQ((std::vector<f32>(rect, rect + 6)), (std::vector<f32>{0.5f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(view->getUnclampedWidth() > 0, true);
    EXPECT_FLOAT_EQ(view->getRotation(), 10.0f);
    const i32* frame = view->getFrameParams();
    EXPECT_EQ((std::vector<i32>(frame, frame + 8)), (std::vector<i32>{5, 0, 0, 0, 50, 50, 50, 20}));
    const Camera* camera = view->getCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->getFocale(), 0.5f);
    EXPECT_FLOAT_EQ(camera->getFar(), 300.0f);
    EXPECT_FLOAT_EQ(camera->getUpdateMargin(), 3.0f);
    EXPECT_FLOAT_EQ(camera->getLoadingMargin(), 7.0f);
    EXPECT_EQ(camera->getPosition(), Vec3d(4.0f, 5.0f, 6.0f));
    // Off until something switches it on.
    EXPECT_FALSE(view->isActive());
    EXPECT_FALSE(m_viewport->isActive());

    // Editable ids without a mask give the mask id -1.
    ViewportUIComponent other;
    other.m_viewId = 6;
    other.registerView();
    ASSERT_NE(other.getView(), nullptr);
    EXPECT_EQ(other.getView()->getMaskId(), -1);
    EXPECT_STREQ(other.getView()->getName().cStr(), "");
}

TEST_F(UIViewportTest, InputsChangeTheViewAtTheNextUpdate)
{
    load();
    View* view = m_viewport->getView();
    sendInput("ViewSizeX", 0.25f);
    sendInput("ViewPosY", 0.5f);
    sendInput("ViewFov", 1.0f);
    sendInput("ViewRot", 45.0f);
    sendInput("Unknown", 9.0f);
    EXPECT_TRUE(m_viewport->isDirty());
    EXPECT_FLOAT_EQ(view->getViewportDefinition()[0], 0.5f);
    EXPECT_FLOAT_EQ(view->getCamera()->getFocale(), 0.5f);
    m_viewport->Update(0.1f);
    EXPECT_FALSE(m_viewport->isDirty());
    const f32* rect = view->getViewportDefinition();
    EXPECT_EQ((std::vector<f32>(rect, rect + 4)), (std::vector<f32>{0.625f, 0.25f, 0.875f, 0.75f}));
    EXPECT_FLOAT_EQ(view->getCamera()->getFocale(), 1.0f);
    EXPECT_FLOAT_EQ(view->getRotation(), 45.0f);

    // An unknown input alone leaves the view as it is.
    sendInput("Unknown", 9.0f);
    EXPECT_FALSE(m_viewport->isDirty());
}

TEST_F(UIViewportTest, TheCameraFollowsTheActorAndTurnsWithIt)
{
    // An actor at the origin has its camera there from the start too.
    m_actor->setPos(Vec3d(0.0f, 0.0f, 0.0f));
    load();
    Camera* camera = m_viewport->getView()->getCamera();
    EXPECT_EQ(camera->getPosition(), Vec3d(0.0f, 0.0f, 0.0f));
    m_actor->setPos(Vec3d(-2.0f, 3.0f, 1.0f));
    m_actor->setAngle(0.5f);
    m_viewport->Update(0.1f);
    EXPECT_EQ(camera->getPosition(), Vec3d(-2.0f, 3.0f, 1.0f));
    EXPECT_NEAR(camera->getUpDir().x, -std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(camera->getUpDir().y, std::cos(0.5f), 1e-6f);
    // Nothing changed: the camera is not touched.
    const u32 revision = camera->getRevision();
    m_viewport->Update(0.1f);
    EXPECT_EQ(camera->getRevision(), revision);
}

TEST_F(UIViewportTest, TriggersSwitchTheView)
{
    m_viewport->m_startActive = true;
    load();
    View* view = m_viewport->getView();
    EXPECT_TRUE(view->isActive());
    trigger(false);
    EXPECT_FALSE(view->isActive());
    EXPECT_FALSE(m_viewport->isActive());
    trigger(true);
    EXPECT_TRUE(view->isActive());
    // Becoming inactive switches it off.
    m_viewport->onBecomeInactive();
    EXPECT_FALSE(view->isActive());
}

TEST_F(UIViewportTest, AViewDeletedWithItsSceneComesBackWhenTheSceneIsActive)
{
    load();
    const u32 views = View::m_views.size();
    trigger(true);
    m_actor->setPos(Vec3d(1.0f, 1.0f, 1.0f));
    m_viewport->Update(0.0f);
    m_viewport->unregisterView();
    EXPECT_EQ(m_viewport->getView(), nullptr);
    EXPECT_EQ(View::m_views.size(), views - 1);
    // The actor has not moved since its last camera was placed: the new
    // camera still goes where the actor is.
    m_viewport->onSceneActive();
    ASSERT_NE(m_viewport->getView(), nullptr);
    EXPECT_TRUE(m_viewport->getView()->isActive());
    EXPECT_EQ(m_viewport->getView()->getCamera()->getPosition(), Vec3d(1.0f, 1.0f, 1.0f));
    // The component deletes its view with itself.
    delete m_actor;
    m_actor = nullptr;
    EXPECT_EQ(View::m_views.size(), views - 1);
}

TEST_F(UIViewportTest, ShakesPlayOnlyWhileTheViewIsOn)
{
    CameraControllerManager* manager = CameraControllerManager::create<CameraControllerManager>(1);
    CameraShakeConfig_Template shakes;
    shakes.m_shakes.push_back(oneSecondShake("boom", 0.5f));
    manager->setShakeConfig(&shakes);
    load();
    m_viewport->onBecomeActive();
    Camera* camera = m_viewport->getView()->getCamera();
    const Vec3d rest(4.0f, 5.0f, 6.0f);

    EventCameraShake shake;
    shake.setShakeName(StringID("boom"));
    m_actor->onEvent(&shake); // the view is off
    EXPECT_EQ(m_viewport->getShakeTimeLeft(), 0.0f);
    trigger(true);
    shake.setShakeName(StringID("unknown"));
    m_actor->onEvent(&shake);
    EXPECT_EQ(m_viewport->getShakeTimeLeft(), 0.0f);
    shake.setShakeName(StringID("boom"));
    m_actor->onEvent(&shake);
    EXPECT_EQ(m_viewport->getShakeTimeLeft(), 0.5f);

    // 0.5 s at 0.2 s updates: shaken in three updates (at 0, 0.2, 0.4 s).
    const CameraShake& config = shakes.m_shakes[0];
    for (f32 t : {0.0f, 0.2f, 0.4f})
    {
        m_viewport->Update(0.2f);
        const Vec3d expected =
            rest + Vec3d(config.m_curveX.getValue(t), config.m_curveY.getValue(t), config.m_curveZ.getValue(t));
        EXPECT_NEAR(camera->getPosition().x, expected.x, 1e-5f) << t;
        EXPECT_NEAR(camera->getPosition().y, expected.y, 1e-5f) << t;
    }
    EXPECT_EQ(m_viewport->getShakeTimeLeft(), 0.0f);
    EXPECT_NE(camera->getPosition(), rest);
    // Back on the actor at its next move.
    m_actor->setPos(Vec3d(4.0f, 5.5f, 6.0f));
    m_viewport->Update(0.2f);
    EXPECT_EQ(camera->getPosition(), Vec3d(4.0f, 5.5f, 6.0f));

    // Inactive, the component hears no shakes.
    m_viewport->onBecomeInactive();
    trigger(true);
    m_actor->onEvent(&shake);
    EXPECT_EQ(m_viewport->getShakeTimeLeft(), 0.0f);
    manager->setShakeConfig(nullptr);
    CameraControllerManager::destroy();
}
} // namespace
} // namespace ZOR
