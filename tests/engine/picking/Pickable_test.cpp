#include "core/archive/ArchiveMemory.h"
#include "core/archive/ByteOrder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/MultiEvent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/picking/Pickable.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdateElement.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Bytes = std::vector<u8>;

// A concrete placed object that records the notifications it receives.
class TestPickable : public Pickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestPickable, Pickable)

public:
    void onPosChanged(const Vec3d& old) override { calls.push_back("pos"), oldPos = old; }
    void onDepthChanged(f32 old) override { calls.push_back("depth"), oldDepth = old; }
    void onAngleChanged(f32) override { calls.push_back("angle"); }
    void onAnglePosChanged(f32, const Vec3d& old) override { calls.push_back("anglepos"), oldPos = old; }
    void onScaleChanged(const Vec2d&) override { calls.push_back("scale"); }
    void onFlipChanged() override { calls.push_back("flip"); }
    void onResourceLoaded() override { calls.push_back("resloaded"); }
    void onResourceUnloaded() override { calls.push_back("resunloaded"); }

    std::vector<std::string> calls;
    Vec3d oldPos;
    f32 oldDepth = 0.0f;
};

class RecordingAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "recording"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
};

Bytes write(Pickable& p, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    p.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

bool read(const Bytes& bytes, Pickable& p, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    p.Serialize(&serializer, flags);
    return !serializer.hasFailed();
}

// Big-endian builders for the hand-made fixture.
void u32be(Bytes& b, u32 v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<u8>(v >> s));
}
void f32be(Bytes& b, f32 v)
{
    u32 bits;
    std::memcpy(&bits, &v, 4);
    u32be(b, bits);
}
void str(Bytes& b, const char* text)
{
    u32be(b, static_cast<u32>(std::strlen(text)));
    b.insert(b.end(), text, text + std::strlen(text));
}

class PickableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_worldManager = new WorldManager();
        m_resourceManager = new ResourceManager();
    }
    void TearDown() override
    {
        View::deleteAll();
        delete m_resourceManager;
        delete m_worldManager;
    }
    // A main view whose viewport is width pixels wide.
    void makeMainView(u32 width, u32 height)
    {
        m_adapter.setResolution(width, height, true);
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        view->computeViewport();
    }
    WorldManager* m_worldManager = nullptr;
    ResourceManager* m_resourceManager = nullptr;
    RecordingAdapter m_adapter;
};

TEST_F(PickableTest, IdentityAndInitialState)
{
    TestPickable p;
    EXPECT_EQ(Pickable::GetClassCRCStatic(), 0x2371CC09u);
    EXPECT_TRUE(p.IsClassCRC(0x2371CC09u));
    EXPECT_TRUE(p.IsClassCRC(0xBFC64EFBu));
    EXPECT_TRUE(p.IsClassCmp("pickable"));
    EXPECT_EQ(p.getStatus(), 0x2u);
    EXPECT_TRUE(p.isRunning());
    EXPECT_EQ(p.getPlatformMask(), -1);
    EXPECT_EQ(p.getUserFriendlyID().getId(), StringID::InvalidId);
    EXPECT_EQ(p.getScale(), Vec2d(1.0f, 1.0f));

    // The pickable's own Serialize writes nothing (each placed class runs its
    // own object steps) and its CreateNewObject is BaseObject's.
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    const i32 header = archive.getLength();
    p.Pickable::Serialize(&serializer, ESerialize_Data_Save);
    EXPECT_EQ(archive.getLength(), header);
    IRTTIObject* made = p.Pickable::CreateNewObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObjectClassCRC(), BaseObject::GetClassCRCStatic());
    delete made;
}

TEST_F(PickableTest, CookedFieldsRoundTripByteIdentical)
{
    TestPickable a;
    a.setLocalInitialPos(Vec3d(10.0f, -4.5f, 2.0f));
    a.setLocalInitialRot(0.25f);
    a.setLocalInitialScale(Vec2d(2.0f, 3.0f));
    a.setLocalInitialFlip(true);
    a.setUserFriendly("door");
    a.setStartPaused(true);
    a.setPlatformMask(6);
    a.setInstanceDataFile(Path("world/act/door.act"));
    a.setInstanceNumber(7);
    a.addDependency(ObjectPath(String8("..|lever")));
    const Bytes written = write(a, ESerialize_Data_Save);

    TestPickable b;
    ASSERT_TRUE(read(written, b, ESerialize_Data_Load));
    EXPECT_EQ(b.getLocalInitialPos(), Vec2d(10.0f, -4.5f));
    EXPECT_EQ(b.getLocalInitialZ(), 2.0f);
    EXPECT_EQ(b.getLocalInitialRot(), 0.25f);
    EXPECT_TRUE(b.getLocalInitialFlip());
    EXPECT_STREQ(b.getUserFriendly().cStr(), "door");
    EXPECT_TRUE(b.isStartPaused());
    EXPECT_EQ(b.getPlatformMask(), 6);
    EXPECT_EQ(b.getInstanceDataFile(), Path("world/act/door.act"));
    EXPECT_EQ(b.getInstanceNumber(), 7u);
    ASSERT_EQ(b.getDependencies().size(), 1u);
    EXPECT_STREQ(b.getDependencies()[0].getId().cStr(), "lever");
    EXPECT_EQ(write(b, ESerialize_Data_Save), written);

    // 0x800 leaves out position, angle, platforms and the instance file;
    // checkpoint passes carry the running flag only before the number.
    const Bytes noPos = write(a, ESerialize_Data_Save | 0x800);
    EXPECT_LT(noPos.size(), written.size());
    a.setIsRunning(false);
    const Bytes checkpoint = write(a, ESerialize_Checkpoint_Save);
    Bytes expected;
    u32be(expected, 1); // data version
    u32be(expected, 0); // isRunning
    u32be(expected, 7); // instance number
    EXPECT_EQ(checkpoint, expected);
}

TEST_F(PickableTest, HandMadeCookedFixture)
{
    Bytes b;
    u32be(b, 1);           // data version
    f32be(b, 3.0f);        // local initial z
    f32be(b, -2.0f);       // scale x
    f32be(b, 3.0f);        // scale y
    u32be(b, 1);           // flip
    str(b, "crate");       // user-friendly name
    u32be(b, 1);           // one dependency
    u32be(b, 1);           // its levels
    str(b, "");            // level name
    u32be(b, 1);           // level climbs to the parent
    str(b, "door");        // id
    u32be(b, 0);           // relative
    u32be(b, 0);           // start paused
    f32be(b, 100.0f);      // initial x
    f32be(b, 50.0f);       // initial y
    f32be(b, 0.5f);        // angle
    u32be(b, 0xFFFFFFFFu); // platforms
    u32be(b, 0);           // instance file: directory
    u32be(b, 0);           //                name
    u32be(b, Path::EmptyPath.getStringID().getId());
    u32be(b, 0);  //                flags
    u32be(b, 42); // instance number

    TestPickable p;
    ASSERT_TRUE(read(b, p, ESerialize_Data_Load));
    EXPECT_EQ(p.getLocalInitialZ(), 3.0f);
    EXPECT_EQ(p.getLocalInitialScale(), Vec2d(-2.0f, 3.0f));
    EXPECT_TRUE(p.getLocalInitialFlip());
    EXPECT_STREQ(p.getUserFriendly().cStr(), "crate");
    ASSERT_EQ(p.getDependencies().size(), 1u);
    String8 dep;
    p.getDependencies()[0].toString(dep);
    EXPECT_STREQ(dep.cStr(), "..|door");
    EXPECT_EQ(p.getLocalInitialPos(), Vec2d(100.0f, 50.0f));
    EXPECT_EQ(p.getLocalInitialRot(), 0.5f);
    EXPECT_EQ(p.getInstanceNumber(), 42u);

    // A cooked negative scale loads positive; the object lands at its initial transform.
    p.onCreate();
    p.onLoaded(Pickable::HotReloadType_Default);
    EXPECT_EQ(p.getLocalInitialScale(), Vec2d(2.0f, 3.0f));
    EXPECT_EQ(p.getPos(), Vec3d(100.0f, 50.0f, 3.0f));
    EXPECT_EQ(p.getAngle(), 0.5f);
    EXPECT_TRUE(p.isFlipped());

    // Truncated data fails cleanly.
    Bytes cut(b.begin(), b.begin() + 30);
    TestPickable q;
    EXPECT_FALSE(read(cut, q, ESerialize_Data_Load));
}

TEST_F(PickableTest, StatusWordThroughLifeCycle)
{
    World world; // declared first: the scene leaves it when it dies
    Scene scene;
    world.addScene(&scene);
    TestPickable p;
    p.onCreate();
    ASSERT_NE(p.getWorldUpdateElement(), nullptr);
    EXPECT_EQ(p.getAABB().m_min.x, FLT_MAX);
    p.setScene(&scene);
    scene.registerPickable(&p);
    p.onLoaded(Pickable::HotReloadType_Default);
    EXPECT_EQ(p.getStatus(), 0x2u | 0x4u);
    EXPECT_EQ(p.getAABB(), AABB(Vec2d(0.0f, 0.0f)));
    p.onFinalizeLoad(false);
    EXPECT_EQ(p.getStatus() & 0x10u, 0x10u);
    p.onSceneActive();
    EXPECT_EQ(p.getStatus() & 0x20u, 0x20u);
    EXPECT_TRUE(m_worldManager->isRegisteredForUpdate(&p));
    p.loadResources();
    EXPECT_EQ(p.getStatus() & 0xC0u, 0xC0u);
    EXPECT_EQ(p.calls, std::vector<std::string>{"resloaded"});
    p.onBecomeActive();
    EXPECT_EQ(p.getStatus() & 0x100u, 0x100u);
    p.onSceneInactive();
    EXPECT_EQ(p.getStatus() & 0x120u, 0u);
    EXPECT_FALSE(m_worldManager->isRegisteredForUpdate(&p));
    p.onStartDestroy(false);
    EXPECT_EQ(p.getStatus() & 0x10C0u, 0u);
    EXPECT_EQ(p.getStatus() & 0x2000u, 0x2000u);
    p.onDestroy(false);
    EXPECT_EQ(p.getStatus(), 0x2u | 0x2000u);
    EXPECT_EQ(p.getWorldUpdateElement(), nullptr);

    // Destruction requests reach the scene once (the scene owns the actor
    // and deletes it with its pending removal).
    Actor* d = new Actor;
    scene.registerPickable(d);
    d->requestDestruction();
    d->requestDestruction();
    EXPECT_EQ(scene.getPendingUnregisterCount(), 1u);
    EXPECT_FALSE(d->isRunning());
    EXPECT_EQ(d->getStatus() & 0x1000u, 0x1000u);

    // A skipped or never-loaded object ignores onDestroy.
    TestPickable s;
    s.setStatusBits(Pickable::Status_Loaded, true);
    s.setIsSkipped(true);
    s.onDestroy(false);
    EXPECT_EQ(s.getStatus() & 0x4u, 0x4u);
}

TEST_F(PickableTest, UpdateEntryFlagsAndHotReload)
{
    TestPickable p;
    p.onCreate();
    WorldUpdateElement* e = p.getWorldUpdateElement();
    p.setUpdateLayer(3);
    EXPECT_EQ(e->getUpdateLayer(), 3u);
    p.setUpdateLayer(5);
    EXPECT_EQ(e->getUpdateLayer(), 3u);
    p.setUpdateGroup(2);
    EXPECT_EQ(e->getUpdateGroup(), 2u);
    p.setIs2D(true);
    EXPECT_EQ(e->m_flags & 1u, 1u);
    EXPECT_EQ(p.getStatus() & 0x400u, 0x400u);

    Scene scene;
    scene.onSceneActiveDelayed();
    p.setScene(&scene);
    p.onLoaded(Pickable::HotReloadType_Default);
    p.onFinalizeLoad(false);
    p.onSceneActive();
    p.setPos(Vec3d(5.0f, 6.0f, 7.0f));
    p.hotReloadReset(true);
    EXPECT_EQ(p.getStatus() & 0x1FCu, 0u);
    p.finalizeReload(false, Pickable::HotReloadType_KeepTransform);
    EXPECT_EQ(p.getStatus() & 0x34u, 0x34u);
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.getPos().z, 7.0f);
}

TEST_F(PickableTest, UniqueNames)
{
    Scene scene;
    TestPickable door, other;
    door.setUserFriendly("door");
    scene.registerPickable(&door);
    String8 out;
    Pickable::computeUniqueName(out, &scene, "door", nullptr);
    EXPECT_STREQ(out.cStr(), "door@1");
    other.setUserFriendly("door@1");
    scene.registerPickable(&other);
    Pickable::computeUniqueName(out, &scene, "door@7", nullptr);
    EXPECT_STREQ(out.cStr(), "door@2");
    vector<String8> reserved;
    reserved.push_back(String8("lamp"));
    Pickable::computeUniqueName(out, &scene, "lamp", &reserved);
    EXPECT_STREQ(out.cStr(), "lamp@1");
    Pickable::computeUniqueName(out, nullptr, "x@3", nullptr);
    EXPECT_STREQ(out.cStr(), "x");

    // No template path: no template and no generated name.
    TestPickable bare;
    bare.onLoaded(Pickable::HotReloadType_Default);
    EXPECT_TRUE(bare.getUserFriendly().isEmpty());
    EXPECT_EQ(bare.getStatus() & 0x8u, 0u);
    // With a template path the name comes from the template's file name.
    TestPickable named;
    named.setTemplatePath(Path("world/tpl/lamp.tpl"));
    named.generateUniqueName(&scene, String8(), nullptr);
    named.onLoaded(Pickable::HotReloadType_Default);
    EXPECT_EQ(named.getStatus() & 0x8u, 0x8u);
    EXPECT_STREQ(named.getUserFriendly().cStr(), "lamp");
}

TEST_F(PickableTest, PersistentIds)
{
    Scene top;
    top.setPath(Path("world/level1.isc"));
    SubSceneActor owner;
    owner.setUserFriendly("tower");
    owner.setScene(&top);
    Scene& sub = *new Scene; // owned by the sub-scene actor
    owner.setLoadedSubScene(&sub);
    TestPickable p;
    p.setUserFriendly("lever");
    p.setTemplatePath(Path("world/tpl/lever.tpl"));
    p.setInstanceNumber(3);
    p.setScene(&sub);
    char buffer[Pickable::PersistentStrSize];
    p.computePersistentStr(buffer);
    EXPECT_STREQ(buffer, "world/level1.isc|tower|lever[lever]()3");
    EXPECT_EQ(p.computePersistentID(), StringID::StrToCRC(buffer));

    TestPickable q;
    q.setUserFriendly("lamp");
    q.setScene(&top);
    q.computePersistentStr(buffer);
    EXPECT_STREQ(buffer, "world/level1.isc|lamp[](level1)0");
    q.setInstanceNumber(1);
    EXPECT_NE(q.computePersistentID(), StringID::StrToCRC(buffer));

    // Very long names are cut at 511 characters.
    TestPickable longName;
    longName.setUserFriendly(String8(std::string(700, 'a').c_str()));
    longName.computePersistentStr(buffer);
    EXPECT_EQ(std::strlen(buffer), 511u);
}

TEST_F(PickableTest, ReferenceSpaceOf2DObjects)
{
    makeMainView(1920, 1080);
    TestPickable p;
    p.setIs2D(true);
    p.setLocalInitialPos(Vec3d(640.0f, 360.0f, 0.0f));
    p.quickSetTransformationToInitial();
    EXPECT_EQ(p.getPos(), Vec3d(960.0f, 540.0f, 0.0f));
    p.set2DPos(Vec2d(480.0f, 270.0f));
    EXPECT_EQ(p.getPos(), Vec3d(480.0f, 270.0f, 0.0f));
    p.set2DPos(Vec2d(960.0f, 540.0f));
    EXPECT_EQ(p.getLocalInitialPos(), Vec2d(640.0f, 360.0f));
    p.storeCurrentTransformationToInitial();
    EXPECT_EQ(p.getLocalInitialPos(), Vec2d(640.0f, 360.0f));
    EXPECT_EQ(p.getWorldInitialPos(), Vec3d(960.0f, 540.0f, 0.0f));
    p.setScale(Vec2d(3.0f, 3.0f));
    EXPECT_EQ(p.getScale(), Vec2d(3.0f, 3.0f));
    EXPECT_EQ(p.referenceToCurrentResolutionFactor(), Vec2d(1.5f, 1.5f));
    // Loading stores the initial transform in the reference space too, also
    // when the object is already 2D (a reload).
    TestPickable r;
    r.onCreate();
    r.setIs2D(true);
    r.setLocalInitialPos(Vec3d(640.0f, 360.0f, 2.0f));
    r.setLocalInitialScale(Vec2d(2.0f, 2.0f));
    r.onLoaded(Pickable::HotReloadType_Default);
    EXPECT_EQ(r.getPos(), Vec3d(960.0f, 540.0f, 2.0f));
    EXPECT_EQ(r.getScale(), Vec2d(3.0f, 3.0f));
    r.set2DPos(Vec2d(30.0f, 45.0f));
    r.hotReloadReset(true);
    r.finalizeReload(true, Pickable::HotReloadType_Default);
    EXPECT_EQ(r.getPos(), Vec3d(960.0f, 540.0f, 2.0f));
    EXPECT_EQ(r.getScale(), Vec2d(3.0f, 3.0f));
    r.onDestroy(false);

    // A non-2D object is not scaled.
    TestPickable q;
    q.setPos(Vec3d(640.0f, 360.0f, 1.0f));
    EXPECT_EQ(q.getPos(), Vec3d(640.0f, 360.0f, 1.0f));
}

// Before the main view has a width (or without one) the factor is 1: a 2D
// position set then is stored as given, never divided by zero.
TEST_F(PickableTest, ReferenceSpaceWithoutAMainViewWidth)
{
    for (bool withView : {false, true})
    {
        SCOPED_TRACE(withView ? "main view 0 wide" : "no main view");
        if (withView)
        {
            makeMainView(0, 0);
            ASSERT_NE(View::m_mainView, nullptr);
            ASSERT_EQ(View::m_mainView->getViewportWidth(), 0u);
        }
        TestPickable p;
        p.setIs2D(true);
        p.set2DPos(Vec2d(480.0f, 270.0f));
        EXPECT_EQ(p.getPos(), Vec3d(480.0f, 270.0f, 0.0f));
        EXPECT_EQ(p.referenceToCurrentResolutionFactor(), Vec2d(1.0f, 1.0f));
        View::deleteAll();
    }
}

TEST_F(PickableTest, ParentSpaceOfSubSceneAndWorld)
{
    World world; // declared first: the scene leaves it when it dies
    Scene top;
    world.addScene(&top);
    SubSceneActor parent;
    parent.setScene(&top);
    parent.setLocalInitialPos(Vec3d(100.0f, 0.0f, 0.0f));
    parent.setLocalInitialRot(0.0f);
    parent.setLocalInitialFlip(true);
    parent.setLocalInitialScale(Vec2d(2.0f, 1.0f));
    parent.quickSetTransformationToInitial();
    Scene& sub = *new Scene; // owned by the sub-scene actor
    parent.setLoadedSubScene(&sub);

    TestPickable child;
    child.setScene(&sub);
    child.setLocalInitialPos(Vec3d(10.0f, 0.0f, 0.0f));
    child.setLocalInitialRot(0.5f);
    Vec3d pos;
    f32 angle;
    bool flip;
    Vec2d scale;
    child.computeInitialWorldTransformFromSerializedData(pos, angle, flip, scale);
    EXPECT_FLOAT_EQ(pos.x, 100.0f - 20.0f); // x = -10 times the parent's scale 2
    EXPECT_FLOAT_EQ(angle, -0.5f);
    EXPECT_TRUE(flip);
    EXPECT_EQ(scale, Vec2d(2.0f, 1.0f));

    // Back again: the world values give the same local ones.
    child.setInitialTransformFromWorldAndScene(pos, angle, flip, false, &sub);
    EXPECT_NEAR(child.getLocalInitialPos().x, 10.0f, 1e-4f);
    EXPECT_NEAR(child.getLocalInitialRot(), 0.5f, 1e-6f);
    EXPECT_FALSE(child.getLocalInitialFlip());

    // A parent scaled (0, 2): the local x comes back as 0.
    parent.setScale(Vec2d(0.0f, 2.0f));
    child.setPos(Vec3d(150.0f, 8.0f, 0.0f));
    EXPECT_EQ(child.getLocalPos().x, 0.0f);
    EXPECT_FLOAT_EQ(child.getLocalPos().y, 4.0f);

    // Without a parent actor, a 3D object takes the world's transform.
    world.setPos(Vec3d(5.0f, 0.0f, 1.0f));
    world.setAngle(1.5707964f);
    TestPickable inWorld;
    inWorld.setScene(&top);
    inWorld.setLocalInitialPos(Vec3d(1.0f, 0.0f, 2.0f));
    inWorld.quickSetTransformationToInitial();
    EXPECT_NEAR(inWorld.getPos().x, 5.0f, 1e-5f);
    EXPECT_NEAR(inWorld.getPos().y, 1.0f, 1e-5f);
    EXPECT_EQ(inWorld.getPos().z, 3.0f);
    EXPECT_NEAR(inWorld.getAngle(), 1.5707964f, 1e-6f);
    EXPECT_NEAR(inWorld.getLocalAngle(), 0.0f, 1e-6f);
    EXPECT_NEAR(inWorld.getLocalPos().x, 1.0f, 1e-5f);
}

TEST_F(PickableTest, SettersReturnChangeBitsAndNotify)
{
    TestPickable p;
    EXPECT_EQ(p.setPosPrivate(Vec3d(0.0f, 0.0f, 0.0f), true), 0x01u);
    EXPECT_TRUE(p.calls.empty());
    EXPECT_EQ(p.setPosPrivate(Vec3d(1.0f, 2.0f, 0.0f), true), 0x03u);
    EXPECT_EQ(p.calls, std::vector<std::string>{"pos"});
    EXPECT_EQ(p.setPosPrivate(Vec3d(1.0f, 2.0f, 4.0f), true), 0x05u);
    EXPECT_EQ(p.setAnglePrivate(0.3f, true), 0x09u);

    // Scene active and not active: relocation bit.
    p.setStatusBits(Pickable::Status_SceneActive, true);
    EXPECT_EQ(p.setAnglePrivate(0.4f, false), 0x19u);
    EXPECT_EQ(p.setDepthPrivate(9.0f, false), 0x15u);
    EXPECT_EQ(p.setPosPrivate(Vec3d(3.0f, 2.0f, 9.0f), false), 0x13u);
    p.setStatusBits(Pickable::Status_SceneActive, false);

    // setAngleAndPos that only moves the depth.
    p.calls.clear();
    p.setAngleAndPos(p.getAngle(), Vec3d(3.0f, 2.0f, 1.0f));
    EXPECT_EQ(p.calls, std::vector<std::string>{"depth"});
    EXPECT_EQ(p.oldDepth, 9.0f);
    p.calls.clear();
    p.setAngleAndPos(1.0f, Vec3d(4.0f, 2.0f, 1.0f));
    EXPECT_EQ(p.calls, std::vector<std::string>{"anglepos"});
    EXPECT_EQ(p.oldPos, Vec3d(3.0f, 2.0f, 1.0f));

    // A stored scale component of 0 scales the box by the new value.
    TestPickable s;
    s.setAABB(AABB(Vec2d(-1.0f, -1.0f), Vec2d(1.0f, 1.0f)));
    s.setScale(Vec2d(0.0f, 1.0f));
    s.setScale(Vec2d(3.0f, 1.0f));
    EXPECT_EQ(s.getAABB().m_max.x, 0.0f * 3.0f);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"scale", "scale"}));
    TestPickable t;
    t.setAABB(AABB(Vec2d(-1.0f, -1.0f), Vec2d(1.0f, 1.0f)));
    t.setScale(Vec2d(2.0f, 1.0f));
    EXPECT_EQ(t.getAABB(), AABB(Vec2d(-2.0f, -1.0f), Vec2d(2.0f, 1.0f)));
    t.setPos(Vec3d(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(t.getAABB(), AABB(Vec2d(-1.0f, -1.0f), Vec2d(3.0f, 1.0f)));
    EXPECT_EQ(t.getAABB3d().m_min.x, -1.0f);
}

TEST_F(PickableTest, FlipAndMultiEvents)
{
    TestPickable p;
    struct Case
    {
        EventFlip::FlipMode mode;
        bool before, after, notified;
    } cases[] = {
        {EventFlip::Flip_Flipped, false, true, true},
        {EventFlip::Flip_Flipped, true, true, false},
        {EventFlip::Flip_NotFlipped, true, false, true},
        {EventFlip::Flip_Toggle, false, true, true},
        {static_cast<EventFlip::FlipMode>(5), false, false, false},
    };
    for (const Case& c : cases)
    {
        p.setIsFlipped(c.before);
        p.calls.clear();
        EventFlip flip;
        flip.setMode(c.mode);
        p.onEvent(&flip);
        EXPECT_EQ(p.isFlipped(), c.after);
        EXPECT_EQ(!p.calls.empty(), c.notified);
    }

    // A multi-event hands each contained event over in order.
    MultiEvent multi;
    EventFlip* on = new (MemoryId::mId_Factory) EventFlip();
    on->setMode(EventFlip::Flip_Flipped);
    EventFlip* toggle = new (MemoryId::mId_Factory) EventFlip();
    toggle->setMode(EventFlip::Flip_Toggle);
    ASSERT_TRUE(multi.addEvent(on));
    ASSERT_TRUE(multi.addEvent(toggle));
    p.setIsFlipped(false);
    p.calls.clear();
    p.onEvent(&multi);
    EXPECT_FALSE(p.isFlipped());
    EXPECT_EQ(p.calls, (std::vector<std::string>{"flip", "flip"}));
}

TEST_F(PickableTest, VisibilityAndRelocation)
{
    Camera camera;
    camera.setFrustumPlane(0, Plane(Vec3d(1.0f, 0.0f, 0.0f), 10.0f)); // outside when x > 10
    TestPickable p;
    p.setAABB(AABB(Vec2d(0.0f, 0.0f), Vec2d(5.0f, 5.0f)));
    EXPECT_TRUE(p.isVisible(&camera));
    p.setPos(Vec3d(11.0f, 0.0f, 0.0f));
    EXPECT_FALSE(p.isVisible(&camera));

    const u32 before = m_worldManager->getWorldUpdate().getRelocateCount();
    p.setStatusBits(Pickable::Status_SceneActive, true);
    p.translateBV(Vec3d(1.0f, 0.0f, 0.0f));
    EXPECT_GT(m_worldManager->getWorldUpdate().getRelocateCount(), before);
    const u32 after = m_worldManager->getWorldUpdate().getRelocateCount();
    p.setStatusBits(Pickable::Status_Active, true);
    p.translateBV(Vec3d(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_worldManager->getWorldUpdate().getRelocateCount(), after);
}

} // namespace
} // namespace ZOR
