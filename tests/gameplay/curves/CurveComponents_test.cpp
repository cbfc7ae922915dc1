// The curve components on loaded actors: a placed bezier curve's length and
// the box kept around it, its instance data, the curve renderer's band
// placed with the actor, and the link curve's bands following the linked
// actors (attach points, end directions, texture scroll, subdivisions,
// filtered and vanished links).

#include "../../engine/components/ComponentTestSupport.h"

#include "core/math/MathTools.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"
#include "gameplay/Components/Misc/BezierCurveRendererComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/LinkCurveComponent.h"

#include "SkeletalRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR::componentstest::curves
{
namespace
{
BezierCurve::Point curvePoint(const Vec3d& pos, const Vec3d& in, const Vec3d& out)
{
    BezierCurve::Point point;
    point.m_pos = pos;
    point.m_inCtrl = in;
    point.m_outCtrl = out;
    return point;
}

// A straight curve from (0, 0) to (3, 0) with its handles on the line.
BezierCurveComponent* straightCurve()
{
    auto* curve = new BezierCurveComponent();
    curve->getCurve().addPoint(curvePoint(Vec3d(0, 0, 0), Vec3d(-1, 0, 0), Vec3d(1, 0, 0)));
    curve->getCurve().addPoint(curvePoint(Vec3d(3, 0, 0), Vec3d(2, 0, 0), Vec3d(4, 0, 0)));
    return curve;
}

// The four control points, u values and widths of a packed patch.
struct PackedPatch
{
    Vec2d pos[4];
    f32 u[4];
    f32 width[4];
    f32 startAlpha;
};

PackedPatch packedPatch(const BezierPatchContainer& patches, u32 index)
{
    const GFXAdapter_shaderBuffer& buffer = patches.getBuffer(index / BezierPatchContainer::PatchesPerBuffer);
    const u32 at = index % BezierPatchContainer::PatchesPerBuffer;
    const f32* geometry = buffer.m_first + at * BezierPatchParams::GeometryFloats;
    PackedPatch patch{};
    for (u32 k = 0; k < 4; ++k)
    {
        patch.pos[k] = Vec2d(geometry[k * 4], geometry[k * 4 + 1]);
        patch.u[k] = geometry[k * 4 + 2];
        patch.width[k] = geometry[k * 4 + 3];
    }
    patch.startAlpha = buffer.m_second[at * BezierPatchParams::ColorFloats + 3];
    return patch;
}

void expectNear(const Vec2d& actual, const Vec2d& expected, f32 tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class BezierCurveTest : public ComponentWorld
{
protected:
    BezierCurveTest()
    {
        m_components.RegisterObject<BezierCurveComponent>(BezierCurveComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<BezierCurveComponent_Template>(
            BezierCurveComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<BezierCurveRendererComponent>(BezierCurveRendererComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<BezierCurveRendererComponent_Template>(
            BezierCurveRendererComponent_Template::GetClassCRCStatic());
        cookTemplate("world/curve.tpl", {new BezierCurveComponent_Template()});
    }

    // An actor placed at pos with that angle and flip, carrying the curve,
    // loaded again after the placement (as a level's actor is).
    Actor* placed(BezierCurveComponent* curve, const Vec3d& pos, f32 angle, bool flip)
    {
        Actor* actor = loadActor("world/curve.tpl", {curve});
        actor->setWorldInitialPos(pos, false, nullptr, false);
        actor->setWorldInitialRot(angle, false, nullptr);
        actor->setPos(pos);
        actor->setAngle(angle);
        actor->setIsFlipped(flip);
        actor->setAABB(AABB(actor->get2DPos()));
        curve->onActorLoaded(Pickable::HotReloadType_None);
        return actor;
    }
};

// The curve is instance data: read and written in the scene-data passes
// only, never in a checkpoint; cut data is a failed read.
TEST_F(BezierCurveTest, PointsAreInstanceDataOnly)
{
    std::unique_ptr<BezierCurveComponent> source(straightCurve());
    const std::string data = writeFields(*source, ESerialize_Data_Save);
    BezierCurveComponent read;
    ASSERT_TRUE(readFields(read, data, ESerialize_Data_Load));
    ASSERT_EQ(read.getCurve().getNumPoints(), 2u);
    EXPECT_EQ(read.getCurve().getPointAt(1).m_pos, Vec3d(3, 0, 0));
    EXPECT_EQ(read.getCurve().getPointAt(1).m_inCtrl, Vec3d(2, 0, 0));
    EXPECT_EQ(read.getCurve().getPointAt(0).m_outCtrl, Vec3d(1, 0, 0));

    BezierCurveComponent empty;
    EXPECT_EQ(writeFields(*source, ESerialize_Checkpoint_Save), writeFields(empty, ESerialize_Checkpoint_Save));

    // Cut data fails to read, without reading past its end.
    BezierCurveComponent cut;
    EXPECT_FALSE(readFields(cut, data.substr(0, data.size() - 5), ESerialize_Data_Load));
}

// Length and box as placed: the box runs from the actor's position over
// every placed point and handle.
TEST_F(BezierCurveTest, LengthAndBoxFollowThePlacement)
{
    struct Case
    {
        const char* name;
        bool single;
        Vec3d pos;
        f32 angle;
        bool flip;
        f32 length;
        Vec2d boxMin;
        Vec2d boxMax;
    };
    const Case cases[] = {
        {"plain", false, Vec3d(10, 5, 0), 0.0f, false, 3.0f, Vec2d(9, 5), Vec2d(14, 5)},
        {"flipped", false, Vec3d(10, 5, 0), 0.0f, true, 3.0f, Vec2d(6, 5), Vec2d(11, 5)},
        {"turned", false, Vec3d(10, 5, 0), MTH_PIBY2, false, 3.0f, Vec2d(10, 4), Vec2d(10, 9)},
        // Mirrored first, then turned.
        {"flipped and turned", false, Vec3d(10, 5, 0), MTH_PIBY2, true, 3.0f, Vec2d(10, 1), Vec2d(10, 6)},
        // One point: no edge, no length; the box still holds the point and
        // its handles.
        {"single", true, Vec3d(10, 5, 0), 0.0f, false, 0.0f, Vec2d(9, 5), Vec2d(11, 5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BezierCurveComponent* curve = c.single ? new BezierCurveComponent() : straightCurve();
        if (c.single)
            curve->getCurve().addPoint(curvePoint(Vec3d(0, 0, 0), Vec3d(-1, 0, 0), Vec3d(1, 0, 0)));
        Actor* actor = placed(curve, c.pos, c.angle, c.flip);
        EXPECT_NEAR(curve->getLength(), c.length, 1e-3f);
        EXPECT_EQ(curve->getCurve().getNumEdges(), c.single ? 0u : 1u);
        expectNear(actor->getAABB().getMin(), c.boxMin);
        expectNear(actor->getAABB().getMax(), c.boxMax);
    }
}

// Moving the actor does not move its curve's box: the box keeps the initial
// placement and only grows from the current position.
TEST_F(BezierCurveTest, MovingTheActorKeepsTheCurveWhereItWasPlaced)
{
    BezierCurveComponent* curve = straightCurve();
    Actor* actor = placed(curve, Vec3d(10, 5, 0), 0.0f, false);
    actor->setPos(Vec3d(30, 8, 0));
    actor->setAABB(AABB(actor->get2DPos()));
    curve->Update(0.1f);
    expectNear(actor->getAABB().getMin(), Vec2d(9, 5));
    expectNear(actor->getAABB().getMax(), Vec2d(30, 8));
}

// The renderer draws the curve of its actor, placed with the actor's
// current position and flip, in the look of its template; without a curve
// it draws nothing.
TEST_F(BezierCurveTest, RendererPlacesTheBandWithTheActor)
{
    auto* look = new BezierCurveRendererComponent_Template();
    look->m_renderer.m_divMode = BezierDiv_2x8;
    look->m_renderer.m_startLength = look->m_renderer.m_endLength = 0.0f;
    cookTemplate("world/curverenderer.tpl", {new BezierCurveComponent_Template(), look});
    cookTemplate("world/rendereronly.tpl", {new BezierCurveRendererComponent_Template()});
    const vector<View*> noViews;
    struct Case
    {
        bool flip;
        f32 angle;
        Vec2d end;
    };
    for (const Case& c :
         {Case{false, 0.0f, Vec2d(13, 5)}, Case{true, 0.0f, Vec2d(7, 5)}, Case{false, MTH_PIBY2, Vec2d(10, 8)}})
    {
        const bool flip = c.flip;
        SCOPED_TRACE(flip);
        SCOPED_TRACE(c.angle);
        Actor* actor = loadActor("world/curverenderer.tpl", {straightCurve()});
        actor->setPos(Vec3d(10, 5, 2));
        actor->setAngle(c.angle);
        actor->setIsFlipped(flip);
        auto* renderer = actor->GetComponent<BezierCurveRendererComponent>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->getCurveComponent(), nullptr);
        renderer->Update(0.1f);
        renderer->batchPrimitives(noViews);
        const BezierPatchContainer& patches = renderer->getRenderer().getPatches();
        EXPECT_EQ(patches.getHDiv(), 2u);
        EXPECT_EQ(patches.getVDiv(), 8u);
        EXPECT_FLOAT_EQ(patches.m_depth, 2.0f);
        ASSERT_GE(patches.getPatchCount(), 1u);
        const PackedPatch first = packedPatch(patches, 0);
        const PackedPatch last = packedPatch(patches, patches.getPatchCount() - 1);
        expectNear(first.pos[0], Vec2d(10, 5));
        expectNear(last.pos[3], c.end);
    }

    Actor* alone = loadActor("world/rendereronly.tpl");
    auto* renderer = alone->GetComponent<BezierCurveRendererComponent>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getCurveComponent(), nullptr);
    renderer->batchPrimitives(noViews);
    EXPECT_EQ(renderer->getRenderer().getPatches().getPatchCount(), 0u);
}

class LinkCurveTest : public ComponentWorld
{
protected:
    LinkCurveTest()
    {
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<LinkCurveComponent>(LinkCurveComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkCurveComponent_Template>(
            LinkCurveComponent_Template::GetClassCRCStatic());
        cookTemplate("world/plain.tpl", {});
    }

    // A linked actor in the scene, found by its name.
    Actor* child(const char* name, const Vec2d& pos, f32 angle = 0.0f)
    {
        Actor* actor = loadActor("world/plain.tpl", {}, false);
        actor->setUserFriendly(String8(name));
        actor->set2DPos(pos);
        actor->setAngle(angle);
        actor->setAABB(AABB(pos));
        m_scene.registerPickable(actor);
        return actor;
    }

    // The owner at the origin with the template given, linked to the names
    // (a name with a star carries the no-curve tag).
    LinkCurveComponent* owner(LinkCurveComponent_Template* tpl, std::initializer_list<const char*> names)
    {
        const std::string path = freshTemplatePath("linkcurve");
        cookTemplate(path.c_str(), {new LinkComponent_Template(), tpl});
        auto* link = new LinkComponent();
        for (const char* name : names)
        {
            const bool noCurve = name[0] == '*';
            LinkComponent::ChildEntry& entry = link->addChild(ObjectPath(String8(noCurve ? name + 1 : name)));
            if (noCurve)
            {
                LinkComponent::TagValue tag;
                tag.m_tag = StringID(LinkCurveComponent::NoCurveTagId);
                entry.addTag(tag);
            }
        }
        m_owner = loadActor(path.c_str(), {link});
        auto* curve = m_owner->GetComponent<LinkCurveComponent>();
        EXPECT_NE(curve, nullptr);
        EXPECT_EQ(curve->getLinkComponent(), link);
        return curve;
    }

    const BezierPatchContainer& draw(LinkCurveComponent* curve)
    {
        curve->batchPrimitives(vector<View*>());
        return curve->getPatches();
    }

    Actor* m_owner = nullptr;
};

// A band leaves the parent along its up direction and reaches the child
// along a blend of the direction back to the parent and the child's up
// direction; it follows the child when it moves.
TEST_F(LinkCurveTest, BandFollowsTheLinkedActor)
{
    auto* tpl = new LinkCurveComponent_Template();
    tpl->m_endWidth = 2.0f;
    LinkCurveComponent* curve = owner(tpl, {"child"});
    Actor* linked = child("child", Vec2d(4, 0));
    const BezierPatchContainer& patches = draw(curve);
    ASSERT_EQ(patches.getPatchCount(), 1u);
    PackedPatch band = packedPatch(patches, 0);
    expectNear(band.pos[0], Vec2d(0, 0));
    expectNear(band.pos[1], Vec2d(0, 2));
    expectNear(band.pos[2], Vec2d(3, -1)); // (4, 0) + 2 x (-0.5, -0.5)
    expectNear(band.pos[3], Vec2d(4, 0));
    EXPECT_FLOAT_EQ(band.width[0], 1.0f);
    EXPECT_FLOAT_EQ(band.width[3], 2.0f);
    EXPECT_FLOAT_EQ(band.u[0], 0.0f);
    EXPECT_FLOAT_EQ(band.u[3], 1.0f);
    EXPECT_FLOAT_EQ(band.startAlpha, 1.0f);

    // Moved above the parent and turned upside down: both handles point
    // along the line, the child's end straight at the parent.
    linked->set2DPos(Vec2d(0, 6));
    linked->setAngle(MTH_PI);
    linked->setAABB(AABB(linked->get2DPos()));
    draw(curve);
    ASSERT_EQ(patches.getPatchCount(), 1u);
    band = packedPatch(patches, 0);
    expectNear(band.pos[1], Vec2d(0, 3));
    expectNear(band.pos[2], Vec2d(0, 6));
    expectNear(band.pos[3], Vec2d(0, 6));

    // The owner's box grows over its linked actors.
    m_owner->setAABB(AABB(Vec2d(0, 0)));
    curve->Update(0.1f);
    EXPECT_FLOAT_EQ(m_owner->getAABB().getMax().y, 6.0f);
}

// A turned parent leaves along its own up direction; the child's weight
// sets the blend at the child's end; the bands lie at the owner's depth
// plus the offset.
TEST_F(LinkCurveTest, ATurnedParentLeavesAlongItsUpAndTheBlendWeighsTheChild)
{
    auto* tpl = new LinkCurveComponent_Template();
    tpl->m_childNormalBlend = 0.25f;
    tpl->m_zOffset = 0.5f;
    LinkCurveComponent* curve = owner(tpl, {"child"});
    m_owner->setAngle(MTH_PIBY2);
    m_owner->setDepth(1.0f);
    child("child", Vec2d(4, 0));
    const BezierPatchContainer& patches = draw(curve);
    ASSERT_EQ(patches.getPatchCount(), 1u);
    const PackedPatch band = packedPatch(patches, 0);
    expectNear(band.pos[1], Vec2d(-2, 0));       // up of the turned parent (-1, 0) x 4/2
    expectNear(band.pos[2], Vec2d(2.5f, -0.5f)); // (4, 0) + 2 x (0.75 x (-1, 0) - 0.25 x (0, 1))
    EXPECT_FLOAT_EQ(patches.m_depth, 1.5f);
}

// Only resolving actors get a band, never one linked with the no-curve tag
// or sitting on the parent's attach point; an alpha factor of 0 hides a
// band, others scale its alpha; a link that goes away takes its entry.
TEST_F(LinkCurveTest, BandsOnlyForDrawableLinks)
{
    LinkCurveComponent* curve = owner(new LinkCurveComponent_Template(), {"a", "*tagged", "onParent", "missing", "b"});
    Actor* a = child("a", Vec2d(2, 0));
    child("tagged", Vec2d(0, 2));
    child("onParent", Vec2d(0, 0));
    Actor* b = child("b", Vec2d(-2, 0));
    EXPECT_EQ(draw(curve).getPatchCount(), 2u);
    ASSERT_EQ(curve->getChildren().size(), 3u);

    curve->getChildren()[ActorRef(a->getRef())].m_alphaFactor = 0.0f;
    curve->getChildren()[ActorRef(b->getRef())].m_alphaFactor = 0.5f;
    const BezierPatchContainer& patches = draw(curve);
    ASSERT_EQ(patches.getPatchCount(), 1u);
    expectNear(packedPatch(patches, 0).pos[3], Vec2d(-2, 0));
    EXPECT_FLOAT_EQ(packedPatch(patches, 0).startAlpha, 0.5f);

    curve->getLinkComponent()->clearChildren();
    EXPECT_EQ(draw(curve).getPatchCount(), 0u);
    EXPECT_TRUE(curve->getChildren().empty());
}

// Texture coordinates: repeats over the band's length by tile, shifted by
// the scroll over time, reversed to run from the child.
TEST_F(LinkCurveTest, TextureRepeatsScrollsAndReverses)
{
    struct Case
    {
        f32 tileLength;
        f32 scrollSpeed;
        bool reverse;
        f32 uParent;
        f32 uChild;
    };
    // A band 4 long, drawn after 0.25 s.
    const Case cases[] = {
        {0.0f, 0.0f, false, 0.0f, 1.0f},    {2.0f, 0.0f, false, 0.0f, 2.0f},  {0.0f, 1.0f, false, -0.25f, 0.75f},
        {0.0f, 1.0f, true, -0.25f, -1.25f}, {2.0f, -2.0f, true, 0.5f, -1.5f},
    };
    u32 index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tileLength << " " << c.scrollSpeed << " " << c.reverse);
        auto* tpl = new LinkCurveComponent_Template();
        tpl->m_tileLength = c.tileLength;
        tpl->m_scrollSpeed = c.scrollSpeed;
        tpl->m_reverseUV = c.reverse;
        const std::string name = "child" + std::to_string(index++);
        LinkCurveComponent* curve = owner(tpl, {name.c_str()});
        child(name.c_str(), Vec2d(4, 0));
        curve->Update(0.25f);
        EXPECT_FLOAT_EQ(curve->getTime(), 0.25f);
        const BezierPatchContainer& patches = draw(curve);
        ASSERT_EQ(patches.getPatchCount(), 1u);
        const PackedPatch band = packedPatch(patches, 0);
        EXPECT_NEAR(band.u[0], c.uParent, 1e-5f);
        EXPECT_NEAR(band.u[3], c.uChild, 1e-5f);
    }
}

// Subdivisions along a band: its length over the segment length, kept in
// 1..128; without a segment length the container's count.
TEST_F(LinkCurveTest, SubdivisionsFollowTheSegmentLength)
{
    struct Case
    {
        f32 segmentLength;
        f32 childY;
        u32 segments;
    };
    // A straight band up to the child (turned so both handles lie on it).
    const Case cases[] = {
        {0.1f, 4.05f, 40u},
        {0.01f, 4.05f, 128u},
        {10.0f, 4.05f, 1u},
        {0.0f, 4.05f, BezierPatchParams::NoSegmentCount},
    };
    u32 index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.segmentLength);
        auto* tpl = new LinkCurveComponent_Template();
        tpl->m_segmentLength = c.segmentLength;
        const std::string name = "child" + std::to_string(index++);
        LinkCurveComponent* curve = owner(tpl, {name.c_str()});
        child(name.c_str(), Vec2d(0, c.childY), MTH_PI);
        const BezierPatchContainer& patches = draw(curve);
        ASSERT_EQ(patches.getPatchCount(), 1u);
        EXPECT_EQ(patches.getSegmentCounts()[0], c.segments);
        EXPECT_EQ(patches.getHDiv(), 4u);
        EXPECT_EQ(patches.getVDiv(), 128u);
    }
}

// A band ends at the child's named bone when its animation knows the bone,
// else at the child's position.
TEST_F(LinkCurveTest, BandEndsAtTheChildsBone)
{
    test::SkeletalRig rig{{"root", "upper", "lower"}};
    test::RigTrackDesc pose;
    pose.name = "pose";
    pose.bones = {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{0, 1, 0, 0}}};
    pose.lastFrame = 30;
    rig.addTrack(pose);
    auto animated = std::make_unique<Actor>();
    animated->setUserFriendly(String8("animated"));
    animated->setPos(Vec3d(4, 2, 0));
    auto* anim = new AnimLightComponent();
    animated->addComponent(anim);
    anim->setActor(animated.get());
    rig.attach(*anim);
    ASSERT_TRUE(anim->isLoaded());
    anim->Update(1.0f / 60.0f);
    Vec2d lower;
    ASSERT_TRUE(anim->getBonePos(static_cast<u32>(anim->getBoneIndex(StringID("lower"))), lower));
    ASSERT_GT((lower - animated->get2DPos()).norm(), 0.5f);
    m_scene.registerPickable(animated.get());

    struct Case
    {
        const char* bone;
        Vec2d end;
    };
    const Case cases[] = {{"lower", lower}, {"SnapPoint", Vec2d(4, 2)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bone);
        auto* tpl = new LinkCurveComponent_Template();
        tpl->m_childBone = StringID(c.bone);
        LinkCurveComponent* curve = owner(tpl, {"animated"});
        const BezierPatchContainer& patches = draw(curve);
        ASSERT_EQ(patches.getPatchCount(), 1u);
        expectNear(packedPatch(patches, 0).pos[3], c.end);
    }
    m_scene.unregisterPickable(animated.get(), false);
    m_scene.processUnregisterPending(false);
}
} // namespace
} // namespace ZOR::componentstest::curves
