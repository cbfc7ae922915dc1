// What bezier branches carry besides collision: procedural bones that ride
// the grown tip (and leave the actor's bone directory with the branch), the
// effects and growth speed of a moving root, flexible meshes hung along a
// branch, anim-mesh-vertex instances scattered over zones with the polyline's
// material there, and render passes advanced with the growth speed; plus
// particle generators emitting along a branch's grown part.

#include "ItemWorld.h"

#include "../../engine/components/AnimMeshVertexTestSupport.h"
#include "ArchiveBytes.h"
#include "FxPlayRecorder.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchAmvComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchBoneComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchFxComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchPolylineComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_FlexMeshBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_3/BezierTree/Renderers/QD2_MultipassBranchRendererComponent.h"
#include "core/object/ObjectFactory.h"
#include "core/random/Seeder.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/FlexMeshComponent.h"
#include "gameplay/GameInterface.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace ZOR
{
// Named: the area's test files are compiled together.
namespace BezierBranchPartsTests
{
constexpr f32 Eps = 1e-3f;

QD2_BezierNode node(f32 x, f32 y, f32 scale, Vec2d tangent)
{
    QD2_BezierNode n;
    n.m_pos = Vec3d(x, y, 0.0f);
    n.m_tangent = tangent;
    n.m_scale = scale;
    return n;
}

class BezierBranchPartsTest : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        m_previousGame = Singletons::get().m_gameInterface;
        Singletons::get().m_gameInterface = &m_game;
        ObjectFactory* components = m_game.getFactory(GameInterface::Factory_BezierBranchFactory);
        components->RegisterObject<QD2_BezierBranchBoneComponent>(QD2_BezierBranchBoneComponent::GetClassCRCStatic());
        components->RegisterObject<QD2_FlexMeshBranchComponent>(QD2_FlexMeshBranchComponent::GetClassCRCStatic());
        components->RegisterObject<QD2_BezierBranchAmvComponent>(QD2_BezierBranchAmvComponent::GetClassCRCStatic());
    }
    void TearDown() override
    {
        m_branch.reset();
        ItemWorld::TearDown();
        Singletons::get().m_gameInterface = m_previousGame;
    }

    // A branch along +x of rest length 10 at uniform speed, scales 1 to
    // lastScale, on an actor at the origin; the templates and the cooked
    // components are the tree's and the branch's (the tree takes the
    // templates). The actor's components are added before.
    QD2_BezierBranch& loadBranch(Actor* actor, std::initializer_list<QD2_BezierBranchComponent_Template*> templates,
                                 std::initializer_list<QD2_BezierBranchComponent*> cooked, f32 lastScale = 1.0f,
                                 bool root = true)
    {
        m_branch.reset();
        m_tree.clearComponentTemplates();
        for (QD2_BezierBranchComponent_Template* tpl : templates)
            m_tree.m_componentTemplates.push_back(tpl);
        const Vec2d handle(10.0f / 3.0f, 0.0f);
        m_branch = std::make_unique<QD2_BezierBranch>();
        m_branch->getNodes().push_back(node(0.0f, 0.0f, 1.0f, handle));
        m_branch->getNodes().push_back(node(10.0f, 0.0f, lastScale, handle));
        for (QD2_BezierBranchComponent* component : cooked)
            m_branch->getComponents().push_back(component);
        m_branch->setActor(actor);
        m_branch->setIsRoot(root);
        m_branch->setTemplate(&m_tree);
        m_branch->setTransform(Transform3d::Identity());
        EXPECT_TRUE(m_branch->onLoaded());
        m_branch->onFinalizeLoad();
        return *m_branch;
    }

    // One update with the cursor set first.
    void step(f32 cursor, f32 dt = 0.1f)
    {
        m_branch->setLengthCursor(cursor);
        m_branch->update(dt);
    }

    GameInterface m_game;
    GameInterface* m_previousGame = nullptr;
    QD2_BezierTree_Template m_tree;
    std::unique_ptr<QD2_BezierBranch> m_branch;
};

// ---- bones

QD2_BezierBone bone(const char* name, f32 distance, f32 offset = 0.0f, bool useDirection = true)
{
    QD2_BezierBone b;
    b.m_name = StringID(name);
    b.m_distance = distance;
    b.m_offset = offset;
    b.m_useDirection = useDirection;
    return b;
}

TEST_F(BezierBranchPartsTest, BonesKeepTheirDistanceFromTheGrownTipAndStopAtTheRoot)
{
    Actor* actor = addActor(0.0f, 0.0f);
    auto* directory = add<ProceduralBoneComponent>(actor);
    auto* bones = new QD2_BezierBranchBoneComponent();
    for (const QD2_BezierBone& b :
         {bone("tip", 10.0f), bone("mid", 4.0f, 1.0f), bone("far", 12.0f), bone("fixed", 4.0f, 1.0f, false)})
        bones->getBones().push_back(b);
    loadBranch(actor, {new QD2_BezierBranchBoneComponent_Template()}, {bones}, 3.0f);
    ASSERT_EQ(directory->getBoneCount(), 4u);

    struct Case
    {
        f32 cursor;
        const char* name;
        f32 x, y;
    };
    // The scale at a distance d is read on the rest curve anchored at the
    // tip: 1 + 2 x (10 - (grown - d)) / 10. A bone past the rest length is
    // pushed towards the tip.
    const Case cases[] = {
        {1.0f, "tip", 10.0f, 0.0f}, {1.0f, "mid", 4.0f, 1.8f},   {1.0f, "far", 10.0f, 0.0f}, {0.6f, "tip", 6.0f, 0.0f},
        {0.6f, "mid", 0.0f, 1.8f},  {0.6f, "far", 8.0f, 0.0f},   {0.0f, "tip", 0.0f, 0.0f},  {0.0f, "mid", 0.0f, 3.0f},
        {0.0f, "far", 2.0f, 0.0f},  {0.6f, "fixed", 0.0f, 1.8f},
    };
    for (const Case& c : cases)
    {
        step(c.cursor);
        const ProceduralBone* found = ProceduralBone::getBone(actor, StringID(c.name));
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_NEAR(found->getPos().x, c.x, Eps) << c.name << " at " << c.cursor;
        EXPECT_NEAR(found->getPos().y, c.y, Eps) << c.name << " at " << c.cursor;
    }
    EXPECT_EQ(bones->getBoneIndexFromName(StringID("mid")), 1u);
    EXPECT_EQ(bones->getBoneIndexFromName(StringID("none")), 0xFFFFFFFFu);
}

TEST_F(BezierBranchPartsTest, BoneOrientationFollowsTheBranchUnlessTurnedOff)
{
    Actor* actor = addActor(0.0f, 0.0f);
    add<ProceduralBoneComponent>(actor);
    auto* bones = new QD2_BezierBranchBoneComponent();
    bones->getBones().push_back(bone("along", 5.0f));
    bones->getBones().push_back(bone("still", 5.0f, 0.0f, false));
    bones->getBones().push_back(bone("along", 2.0f));
    QD2_BezierBranch& branch = loadBranch(actor, {new QD2_BezierBranchBoneComponent_Template()}, {bones});
    // Turn the whole branch a quarter turn: it now grows along +y.
    Transform3d turned = Transform3d::Identity();
    turned.m_rot.m_xAxis = Vec2d(0.0f, 1.0f);
    turned.m_rot.m_yAxis = Vec2d(-1.0f, 0.0f);
    branch.setTransform(turned);
    // Components updated at once run before the curve is rebuilt: they see
    // the new curve from the next update.
    branch.update(0.1f);
    branch.update(0.1f);

    const ProceduralBone* along = ProceduralBone::getBone(actor, StringID("along"));
    const ProceduralBone* still = ProceduralBone::getBone(actor, StringID("still"));
    ASSERT_NE(along, nullptr);
    ASSERT_NE(still, nullptr);
    // Two bones of one name: the first registered is found.
    EXPECT_NEAR(along->getPos().y, 5.0f, Eps);
    EXPECT_EQ(bones->getBoneIndexFromName(StringID("along")), 0u);
    EXPECT_NEAR(along->getXAxis().x, 0.0f, Eps);
    EXPECT_NEAR(along->getXAxis().y, 1.0f, Eps);
    EXPECT_NEAR(along->getYAxis().x, -1.0f, Eps);
    EXPECT_NEAR(still->getXAxis().x, 1.0f, Eps);
    EXPECT_NEAR(still->getYAxis().y, 1.0f, Eps);
    EXPECT_NEAR(still->getPos().y, 5.0f, Eps);
}

TEST_F(BezierBranchPartsTest, BoneRecordsLeaveTheDirectoryWithTheBranchWhicheverGoesFirst)
{
    // The branch goes first: the directory must not keep its records.
    Actor* actor = addActor(0.0f, 0.0f);
    auto* directory = add<ProceduralBoneComponent>(actor);
    auto* bones = new QD2_BezierBranchBoneComponent();
    bones->getBones().push_back(bone("a", 1.0f));
    bones->getBones().push_back(bone("b", 2.0f));
    loadBranch(actor, {new QD2_BezierBranchBoneComponent_Template()}, {bones});
    ASSERT_EQ(directory->getBoneCount(), 2u);
    m_branch.reset();
    EXPECT_EQ(directory->getBoneCount(), 0u);
    EXPECT_EQ(ProceduralBone::getBone(actor, StringID("a")), nullptr);

    // The directory goes first: the branch's later updates and its end are
    // safe (the sanitizers watch).
    Actor* other = addActor(0.0f, 0.0f);
    auto* second = new QD2_BezierBranchBoneComponent();
    second->getBones().push_back(bone("c", 1.0f));
    {
        auto* gone = add<ProceduralBoneComponent>(other);
        loadBranch(other, {new QD2_BezierBranchBoneComponent_Template()}, {second});
        ASSERT_EQ(gone->getBoneCount(), 1u);
        destroyActor(other);
    }
    m_branch->setActor(nullptr);
    step(0.5f);
    EXPECT_EQ(second->getBones()[0].m_bone.getDirectory(), nullptr);
    m_branch.reset();
}

TEST_F(BezierBranchPartsTest, WithoutABoneDirectoryNothingIsNamedButBonesStillMove)
{
    Actor* actor = addActor(0.0f, 0.0f);
    auto* bones = new QD2_BezierBranchBoneComponent();
    bones->getBones().push_back(bone("tip", 10.0f));
    loadBranch(actor, {new QD2_BezierBranchBoneComponent_Template()}, {bones});
    EXPECT_EQ(bones->getBoneIndexFromName(StringID("tip")), 0xFFFFFFFFu);
    step(0.5f);
    EXPECT_NEAR(bones->getBones()[0].m_bone.getPos().x, 5.0f, Eps);
}

TEST_F(BezierBranchPartsTest, BonesFlexMeshesAndZonesReadBackFromCookedData)
{
    auto* bones = new QD2_BezierBranchBoneComponent();
    bones->getBones().push_back(bone("tip", 10.0f, 0.5f, false));
    auto* meshes = new QD2_FlexMeshBranchComponent();
    QD2_FlexMeshBranchComponent::FlexMesh mesh;
    mesh.m_meshId = StringID("leaf");
    mesh.m_offset = 2.0f;
    mesh.m_sideOffset = -1.0f;
    mesh.m_lengthScale = 3.0f;
    mesh.m_widthScale = 4.0f;
    meshes->getFlexMeshes().push_back(mesh);
    auto* amv = new QD2_BezierBranchAmvComponent();
    amv->setFlipped(true);
    amv->getZones().push_back({1.0f, 2.0f});
    QD2_BezierBranch source;
    source.getNodes().push_back(node(0.0f, 0.0f, 1.0f, Vec2d::Zero()));
    source.getNodes().push_back(node(1.0f, 0.0f, 1.0f, Vec2d::Zero()));
    source.getComponents().push_back(bones);
    source.getComponents().push_back(meshes);
    source.getComponents().push_back(amv);
    const std::vector<u8> bytes = cookedBytesOf(source);

    QD2_BezierBranch read;
    ASSERT_TRUE(readCookedBytes(read, bytes));
    ASSERT_EQ(read.getComponents().size(), 3u);
    const auto* readBones = read.getComponent<QD2_BezierBranchBoneComponent>();
    ASSERT_NE(readBones, nullptr);
    ASSERT_EQ(readBones->getBones().size(), 1u);
    const QD2_BezierBone& b = readBones->getBones()[0];
    EXPECT_EQ(b.m_name, StringID("tip"));
    EXPECT_EQ(b.m_distance, 10.0f);
    EXPECT_EQ(b.m_offset, 0.5f);
    EXPECT_FALSE(b.m_useDirection);
    const auto* readMeshes = read.getComponent<QD2_FlexMeshBranchComponent>();
    ASSERT_NE(readMeshes, nullptr);
    ASSERT_EQ(readMeshes->getFlexMeshes().size(), 1u);
    const QD2_FlexMeshBranchComponent::FlexMesh& m = readMeshes->getFlexMeshes()[0];
    EXPECT_EQ(m.m_meshId, StringID("leaf"));
    EXPECT_EQ(m.m_offset, 2.0f);
    EXPECT_EQ(m.m_sideOffset, -1.0f);
    EXPECT_EQ(m.m_lengthScale, 3.0f);
    EXPECT_EQ(m.m_widthScale, 4.0f);
    auto* readAmv = read.getComponent<QD2_BezierBranchAmvComponent>();
    ASSERT_NE(readAmv, nullptr);
    EXPECT_TRUE(readAmv->isFlipped());
    ASSERT_EQ(readAmv->getZones().size(), 1u);
    EXPECT_EQ(readAmv->getZones()[0].m_end, 2.0f);

    // Cut short, the read fails instead of running past the end.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2})
    {
        QD2_BezierBranch shortRead;
        EXPECT_FALSE(
            readCookedBytes(shortRead, std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<long>(cut))));
    }
}

// Cooked bytes written by hand: big-endian words.
struct Words
{
    Words& u(u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<u8>(v >> shift));
        return *this;
    }
    Words& f(f32 v)
    {
        u32 bits = 0;
        std::memcpy(&bits, &v, 4);
        return u(bits);
    }
    Words& id(const char* name) { return u(StringID(name).getId()); }
    // A node at (x, 0, 0) without tangent or tween, scale 1.
    Words& plainNode(f32 x) { return f(x).f(0.0f).f(0.0f).f(0.0f).f(0.0f).f(1.0f).u(0).f(1.0f); }
    std::vector<u8> bytes;
};

TEST_F(BezierBranchPartsTest, HandWrittenComponentDataReadsFieldByField)
{
    Words w;
    // The archive's version, two nodes, no sub-branch, three components.
    w.u(1).u(2).plainNode(0.0f).plainNode(1.0f).u(0).u(3);
    // Bones: one named "tip" at 9, offset -0.5, without direction.
    w.u(QD2_BezierBranchBoneComponent::GetClassCRCStatic()).u(1).id("tip").f(9.0f).f(-0.5f).u(0);
    // Flexible meshes: "leaf" at 2, side 1, length 3, width 4.
    w.u(QD2_FlexMeshBranchComponent::GetClassCRCStatic()).u(1).id("leaf").f(2.0f).f(1.0f).f(3.0f).f(4.0f);
    // Instances: flipped, zones 1..2 and 4..3.
    w.u(QD2_BezierBranchAmvComponent::GetClassCRCStatic()).u(1).u(2).f(1.0f).f(2.0f).f(4.0f).f(3.0f);
    // Tweens start at load.
    w.u(1);

    QD2_BezierBranch branch;
    ASSERT_TRUE(readCookedBytes(branch, w.bytes));
    const auto* bones = branch.getComponent<QD2_BezierBranchBoneComponent>();
    ASSERT_NE(bones, nullptr);
    ASSERT_EQ(bones->getBones().size(), 1u);
    EXPECT_EQ(bones->getBones()[0].m_name, StringID("tip"));
    EXPECT_EQ(bones->getBones()[0].m_distance, 9.0f);
    EXPECT_EQ(bones->getBones()[0].m_offset, -0.5f);
    EXPECT_FALSE(bones->getBones()[0].m_useDirection);
    const auto* meshes = branch.getComponent<QD2_FlexMeshBranchComponent>();
    ASSERT_NE(meshes, nullptr);
    ASSERT_EQ(meshes->getFlexMeshes().size(), 1u);
    EXPECT_EQ(meshes->getFlexMeshes()[0].m_meshId, StringID("leaf"));
    EXPECT_EQ(meshes->getFlexMeshes()[0].m_sideOffset, 1.0f);
    EXPECT_EQ(meshes->getFlexMeshes()[0].m_widthScale, 4.0f);
    auto* amv = branch.getComponent<QD2_BezierBranchAmvComponent>();
    ASSERT_NE(amv, nullptr);
    EXPECT_TRUE(amv->isFlipped());
    ASSERT_EQ(amv->getZones().size(), 2u);
    EXPECT_EQ(amv->getZones()[1].m_start, 4.0f);
    EXPECT_EQ(amv->getZones()[1].m_end, 3.0f);
    EXPECT_EQ(cookedBytesOf(branch), w.bytes);

    // A bone count past the data is refused.
    Words huge;
    huge.u(1).u(2).plainNode(0.0f).plainNode(1.0f).u(0).u(1);
    huge.u(QD2_BezierBranchBoneComponent::GetClassCRCStatic()).u(0x10000000u).id("tip");
    QD2_BezierBranch refused;
    EXPECT_FALSE(readCookedBytes(refused, huge.bytes));
}

// ---- effects

class BezierBranchFxTest : public BezierBranchPartsTest
{
protected:
    void SetUp() override
    {
        BezierBranchPartsTest::SetUp();
        m_recorder = std::make_unique<FxPlayRecorder>();
        m_bankTemplate.m_inputList.push_back(InputDesc(StringID("size"), InputType_Float));
        m_bankTemplate.m_inputList.push_back(InputDesc(StringID("speed"), InputType_Float));
        FxPlayRecorder::addControls(m_fxTemplate,
                                    {StringID("start"), StringID("move"), StringID("stop"), StringID("grown")});
    }
    void TearDown() override
    {
        m_branch.reset();
        BezierBranchPartsTest::TearDown();
        m_recorder.reset();
    }

    // The tree actor with an effect controller (unless without) and a sound
    // component with the input "speed"; the root (or a sub-branch) carries
    // the effects component.
    QD2_BezierBranchFxComponent* loadFx(bool grown, bool root = true, bool withController = true)
    {
        Actor* actor = addActor(0.0f, 0.0f);
        m_sounds.push_back(std::make_unique<SoundComponent_Template>());
        SoundComponent_Template& sounds = *m_sounds.back();
        for (const char* name : {"start", "move", "stop", "grown"})
        {
            SoundDescriptor_Template sound;
            sound.m_name = StringID(name);
            sound.m_soundGUID = StringID(name);
            sounds.m_soundList.push_back(sound);
        }
        WwiseInputDesc input;
        input.m_name = StringID("speed");
        sounds.m_soundInputs.push_back(input);
        sounds.onTemplateLoaded(false);
        m_sound = add<SoundComponent>(actor, &sounds);
        m_sound->onActorLoaded(Pickable::HotReloadType_None);
        m_bank = add<FxBankComponent>(actor, &m_bankTemplate);
        m_bank->onActorLoaded(Pickable::HotReloadType_None);
        if (withController)
        {
            m_fx = add<FXControllerComponent>(actor, &m_fxTemplate);
            m_fx->onActorLoaded(Pickable::HotReloadType_None);
        }
        auto* tpl = new QD2_BezierBranchFxComponent_Template();
        tpl->m_startFx = StringID("start");
        tpl->m_moveFx = StringID("move");
        tpl->m_stopFx = StringID("stop");
        if (grown)
            tpl->m_grownFx = StringID("grown");
        loadBranch(actor, {tpl}, {}, 1.0f, root);
        return m_branch->getComponent<QD2_BezierBranchFxComponent>();
    }
    std::vector<StringID> playing() const
    {
        std::vector<StringID> names = m_fx != nullptr ? FxPlayRecorder::playing(*m_fx) : std::vector<StringID>();
        std::sort(names.begin(), names.end(),
                  [](const StringID& a, const StringID& b) { return a.getId() < b.getId(); });
        return names;
    }
    static std::vector<StringID> names(std::initializer_list<const char*> list)
    {
        std::vector<StringID> out;
        for (const char* name : list)
            out.push_back(StringID(name));
        std::sort(out.begin(), out.end(), [](const StringID& a, const StringID& b) { return a.getId() < b.getId(); });
        return out;
    }

    std::unique_ptr<FxPlayRecorder> m_recorder;
    FXControllerComponent_Template m_fxTemplate;
    // Kept until the actors are gone.
    std::vector<std::unique_ptr<SoundComponent_Template>> m_sounds;
    SoundComponent* m_sound = nullptr;
    FXControllerComponent* m_fx = nullptr;
    // An effect bank with the input "speed" after another.
    FxBankComponent_Template m_bankTemplate;
    FxBankComponent* m_bank = nullptr;
};

TEST_F(BezierBranchFxTest, MovingStartsTheStartAndMoveEffectsAndStoppingPlaysTheStopEffect)
{
    QD2_BezierBranchFxComponent* fx = loadFx(false);
    ASSERT_NE(fx, nullptr);
    step(1.0f);
    EXPECT_TRUE(playing().empty());
    EXPECT_FALSE(fx->isMoving());

    step(0.5f);
    EXPECT_TRUE(fx->isMoving());
    EXPECT_EQ(playing(), names({"start", "move"}));
    step(0.4f);
    EXPECT_NE(fx->getMoveFxHandle(), QD2_BezierBranchFxComponent::InvalidHandle);

    // The first update without a change stops the motion.
    step(0.4f);
    EXPECT_FALSE(fx->isMoving());
    EXPECT_EQ(fx->getMoveFxHandle(), QD2_BezierBranchFxComponent::InvalidHandle);
    m_fx->Update(0.1f);
    EXPECT_EQ(playing(), names({"start", "stop"}));
}

TEST_F(BezierBranchFxTest, TheGrownEffectRunsWhileTheBranchIsGrownAtAll)
{
    QD2_BezierBranchFxComponent* fx = loadFx(true);
    step(1.0f);
    EXPECT_EQ(playing(), names({"grown"}));
    step(0.0f);
    EXPECT_EQ(fx->getGrownFxHandle(), QD2_BezierBranchFxComponent::InvalidHandle);
    m_fx->Update(0.1f);
    EXPECT_EQ(playing(), names({"start", "move"}));
}

TEST_F(BezierBranchFxTest, SpeedIsSignedGoesToTheSoundAndBankInputsAndIsZeroForAStepOfZero)
{
    QD2_BezierBranchFxComponent* fx = loadFx(false);
    ASSERT_NE(fx->getSoundInputIndex(), QD2_BezierBranchFxComponent::InvalidHandle);
    struct Case
    {
        f32 cursor, dt, speed;
    };
    // Rest length 10: a tenth of the branch in 0.5 s is 2 per second.
    for (const Case& c :
         {Case{0.9f, 0.5f, -2.0f}, Case{1.0f, 0.5f, 2.0f}, Case{1.0f, 0.5f, 0.0f}, Case{0.5f, 0.0f, 0.0f}})
    {
        step(c.cursor, c.dt);
        EXPECT_NEAR(fx->getSpeed(), c.speed, Eps) << c.cursor << " in " << c.dt;
        EXPECT_TRUE(std::isfinite(fx->getSpeed()));
        fx->updateSoundInput();
        EXPECT_NEAR(m_sound->getInputValues()[fx->getSoundInputIndex()].getValueF32(), c.speed, Eps);
        ASSERT_EQ(m_bank->getInputUpdater(), fx);
        fx->updateFxInput();
        EXPECT_NEAR(m_bank->getInputValue(StringID("speed")), c.speed, Eps);
        EXPECT_EQ(m_bank->getInputValue(StringID("size")), 0.0f);
    }
}

TEST_F(BezierBranchFxTest, ASubBranchOrAnActorWithoutControllerPlaysNothing)
{
    QD2_BezierBranchFxComponent* sub = loadFx(true, false);
    step(0.5f);
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(sub->getSpeed(), 0.0f);
    EXPECT_EQ(sub->getSoundInputIndex(), QD2_BezierBranchFxComponent::InvalidHandle);

    QD2_BezierBranchFxComponent* bare = loadFx(true, true, false);
    step(0.5f);
    EXPECT_FALSE(bare->isMoving());
    EXPECT_NEAR(bare->getSpeed(), -50.0f, Eps);
}

TEST_F(BezierBranchFxTest, DestroyedEffectsNoLongerFeedTheSoundComponent)
{
    loadFx(false);
    step(0.5f);
    m_branch->onDestroy();
    m_branch.reset();
    // Their updates ask their input provider first: none is left.
    EXPECT_EQ(m_bank->getInputUpdater(), nullptr);
    m_sound->Update(0.1f);
}

// ---- particle generators along a branch

TEST_F(BezierBranchPartsTest, AGeneratorAlongABranchUsesOnlyItsGrownLength)
{
    loadBranch(addActor(0.0f, 0.0f), {}, {});
    ZOR_ParticleGenerator generator;
    EXPECT_EQ(generator.getPathLength(), 0.0f);
    generator.setBranch(m_branch.get());
    EXPECT_EQ(generator.m_path, &m_branch->getCurve());
    EXPECT_NEAR(generator.getPathLength(), 10.0f, Eps);
    step(0.25f);
    EXPECT_NEAR(generator.getPathLength(), 2.5f, Eps);
    // A plain path is used whole.
    generator.setPath(&m_branch->getCurve());
    EXPECT_EQ(generator.getBranch(), nullptr);
    EXPECT_NEAR(generator.getPathLength(), 10.0f, Eps);
    generator.setBranch(nullptr);
    EXPECT_EQ(generator.m_path, nullptr);
}

// ---- flexible meshes

class BezierFlexMeshTest : public BezierBranchPartsTest
{
protected:
    QD2_FlexMeshBranchComponent::FlexMesh mesh(const char* id, f32 offset, f32 side = 0.0f)
    {
        QD2_FlexMeshBranchComponent::FlexMesh m;
        m.m_meshId = StringID(id);
        m.m_offset = offset;
        m.m_sideOffset = side;
        m.m_lengthScale = 2.0f;
        m.m_widthScale = 0.5f;
        return m;
    }
    // The actor's flexible meshes know "leaf" (unless without); the branch
    // scales from 1 to 3.
    QD2_FlexMeshBranchComponent* loadMeshes(std::initializer_list<QD2_FlexMeshBranchComponent::FlexMesh> meshes,
                                            bool withComponent = true)
    {
        Actor* actor = addActor(0.0f, 0.0f);
        if (withComponent)
        {
            FlexMeshData leaf;
            leaf.m_name = StringID("leaf");
            m_flexTemplate.m_meshes.push_back(leaf);
            m_flex = add<FlexMeshComponent>(actor, &m_flexTemplate);
            m_flex->onActorLoaded(Pickable::HotReloadType_None);
        }
        auto* component = new QD2_FlexMeshBranchComponent();
        for (const QD2_FlexMeshBranchComponent::FlexMesh& m : meshes)
            component->getFlexMeshes().push_back(m);
        loadBranch(actor, {new QD2_FlexMeshBranchComponent_Template()}, {component}, 3.0f);
        return component;
    }

    FlexMeshComponent_Template m_flexTemplate;
    FlexMeshComponent* m_flex = nullptr;
};

TEST_F(BezierFlexMeshTest, MeshesKeepTheirDistanceFromTheTipAndHideUntilGrown)
{
    QD2_FlexMeshBranchComponent* meshes = loadMeshes({mesh("leaf", 2.0f, 1.0f), mesh("leaf", 7.0f), mesh("bud", 1.0f)});
    const auto& list = meshes->getFlexMeshes();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].m_handle, 0u);
    EXPECT_EQ(list[1].m_handle, 1u << 16);
    EXPECT_EQ(list[2].m_handle, QD2_FlexMeshBranchComponent::InvalidHandle);
    ASSERT_EQ(m_flex->getContainer(0).m_elements.size(), 2u);

    struct Case
    {
        f32 cursor;
        u32 index;
        f32 x, y, alpha, scale;
    };
    // The scale at rest position r is 1 + 2 r / 10; a side offset of 1 is
    // pushed to the left (+y) by that scale.
    const Case cases[] = {
        {1.0f, 0, 2.0f, 1.4f, 1.0f, 1.4f},
        {1.0f, 1, 7.0f, 0.0f, 1.0f, 2.4f},
        {0.6f, 0, 0.0f, 1.8f, 0.0f, 1.8f},
        {0.6f, 1, 3.0f, 0.0f, 1.0f, 2.4f},
    };
    for (const Case& c : cases)
    {
        step(c.cursor);
        const FlexMeshElement* e = m_flex->getElement(list[c.index].m_handle);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->m_origin.x, c.x, Eps) << c.cursor << " #" << c.index;
        EXPECT_NEAR(e->m_origin.y, c.y, Eps) << c.cursor << " #" << c.index;
        EXPECT_EQ(e->m_alpha, c.alpha) << c.cursor << " #" << c.index;
        EXPECT_NEAR(e->m_width, 0.5f * c.scale, Eps);
        EXPECT_NEAR(e->m_length, 2.0f * c.scale, Eps);
        EXPECT_NEAR(e->m_direction.x, 0.0f, Eps);
        EXPECT_NEAR(e->m_direction.y, 1.0f, Eps);
    }
}

TEST_F(BezierFlexMeshTest, AnActorWithoutFlexibleMeshesIsLeftAlone)
{
    QD2_FlexMeshBranchComponent* meshes = loadMeshes({mesh("leaf", 2.0f)}, false);
    step(0.5f);
    EXPECT_EQ(meshes->getFlexMeshComponent(), nullptr);
    EXPECT_EQ(meshes->getFlexMeshes()[0].m_handle, QD2_FlexMeshBranchComponent::InvalidHandle);
}

// ---- anim-mesh-vertex instances

class BezierAmvTest : public BezierBranchPartsTest
{
protected:
    void TearDown() override
    {
        m_branch.reset();
        GameMaterialManager::s_instance = m_previousMaterials;
        BezierBranchPartsTest::TearDown();
    }

    QD2_BezierBranchAmvComponent* loadAmv(QD2_BezierBranchAmvComponent_Template* tpl,
                                          std::initializer_list<QD2_BezierBranchAmvComponent::Zone> zones, u32 seed = 7,
                                          bool actorFlipped = false, bool flipped = false, bool withPolyline = false)
    {
        Actor* actor = addActor(0.0f, 0.0f);
        actor->setIsFlipped(actorFlipped);
        auto* amv = new QD2_BezierBranchAmvComponent();
        amv->setSeed(seed);
        amv->setFlipped(flipped);
        for (const QD2_BezierBranchAmvComponent::Zone& zone : zones)
            amv->getZones().push_back(zone);
        if (withPolyline)
        {
            auto* polylineTemplate = new QD2_BezierBranchPolylineComponent_Template();
            polylineTemplate->m_updateInJob = false;
            EXPECT_TRUE(polylineTemplate->onTemplateLoaded(false));
            auto* polyline = new QD2_BezierBranchPolylineComponent();
            polyline->setMode(QD2_BezierBranchPolylineComponent::Polyline_DoubleSided);
            loadBranch(actor, {polylineTemplate, tpl}, {polyline, amv});
        }
        else
            loadBranch(actor, {tpl}, {amv});
        return amv;
    }

    // Materials handed out by path, without a template database.
    struct Materials : GameMaterialManager
    {
        const GameMaterial_Template* loadGameMaterialTemplate(const Path& path) const override
        {
            if (path == Path("ice.gmt"))
                return &m_ice;
            if (path == Path("mud.gmt"))
                return &m_mud;
            return nullptr;
        }
        GameMaterial_Template m_ice;
        GameMaterial_Template m_mud;
    };
    void installMaterials()
    {
        m_previousMaterials = GameMaterialManager::s_instance;
        GameMaterialManager::s_instance = &m_materials;
    }

    Materials m_materials;
    GameMaterialManager* m_previousMaterials = GameMaterialManager::s_instance;
    amvtest::AmvFiles m_files;
};

TEST_F(BezierAmvTest, TheTemplateAddsItsFileToTheTreesResourcesAndTakesAnIdForItsMaterial)
{
    ResourceManager resources;
    AnimManager anims;
    ResourceContainer container;
    QD2_BezierBranchAmvComponent_Template tpl;
    tpl.m_amvFile = Path("amv/leaf.asc");
    tpl.setTemplateResources(&container);
    ASSERT_TRUE(tpl.onTemplateLoaded(false));
    ASSERT_TRUE(tpl.getAmvResource().isValid());
    EXPECT_EQ(tpl.getAmvResource().getResource()->getType(), Resource::ResourceType_AnimMeshVertex);
    EXPECT_EQ(tpl.getAnimMeshVertex(), nullptr);
    EXPECT_NE(tpl.getAmvId(), QD2_BezierBranchAmvComponent_Template::InvalidAmvId);
    // Deleting the template unloads its material and releases its id; the
    // file stays with the resources it was added to.
    tpl.onTemplateDelete(false);
    EXPECT_TRUE(tpl.getAmvResource().isValid());
    vector<ResourceID, MemoryId::mId_Vector> held;
    container.getContainedResources(held);
    EXPECT_NE(std::find(held.begin(), held.end(), tpl.getAmvResource()), held.end());
    EXPECT_EQ(tpl.getAmvId(), QD2_BezierBranchAmvComponent_Template::InvalidAmvId);
    container.clear();
}

TEST_F(BezierAmvTest, InstancesAreSpreadOverTheirZoneFromItsStart)
{
    for (u32 seed : {1u, 2u, 3u, 99u})
    {
        QD2_BezierBranchAmvComponent* amv = loadAmv(new QD2_BezierBranchAmvComponent_Template(), {{2.0f, 5.0f}}, seed);
        const auto& anims = amv->getAnims();
        ASSERT_GE(anims.size(), 3u) << seed;
        ASSERT_LE(anims.size(), 4u) << seed;
        EXPECT_NEAR(anims[0].m_pos, 0.2f, 1e-6f);
        for (u32 i = 1; i < anims.size(); ++i)
        {
            const f32 gap = anims[i].m_pos - anims[i - 1].m_pos;
            EXPECT_GE(gap, 0.08f - 1e-6f) << seed;
            EXPECT_LE(gap, 0.12f + 1e-6f) << seed;
            EXPECT_LT(anims[i].m_pos, 0.5f) << seed;
        }
        for (const auto& a : anims)
        {
            EXPECT_GE(a.m_scale, 0.8f);
            EXPECT_LT(a.m_scale, 1.2f);
        }
    }
    // The same seed places the same instances.
    std::vector<f32> first;
    for (u32 run = 0; run < 2; ++run)
    {
        QD2_BezierBranchAmvComponent* amv = loadAmv(new QD2_BezierBranchAmvComponent_Template(), {{2.0f, 9.0f}}, 42);
        std::vector<f32> places;
        for (const auto& a : amv->getAnims())
            places.push_back(a.m_pos);
        if (run == 0)
            first = places;
        else
            EXPECT_EQ(places, first);
    }
}

TEST_F(BezierAmvTest, EachInstanceDrawsItsOffsetScaleAndStepInThatOrder)
{
    // From state 7, x(k+1) = 1664525 x(k) + 1013904223 and f(x) = the float
    // 1.m with the top 23 bits of x as mantissa, minus 1: per instance the
    // first draw picks the offset between half of 1 and half of 3, the
    // second the scale in 0.8..1.2, the third the step of 0.08..0.12.
    auto* tpl = new QD2_BezierBranchAmvComponent_Template();
    tpl->m_midWidthMin = 1.0f;
    tpl->m_midWidthMax = 3.0f;
    QD2_BezierBranchAmvComponent* amv = loadAmv(tpl, {{2.0f, 5.0f}}, 7);
    const struct
    {
        f32 pos, sideOffset, scale;
    } expected[] = {{0.2f, 0.738781f, 1.165397f}, {0.3045f, 1.426981f, 0.819736f}, {0.418731f, 0.860985f, 0.821243f}};
    const auto& anims = amv->getAnims();
    ASSERT_EQ(anims.size(), 3u);
    for (u32 i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(anims[i].m_pos, expected[i].pos, 1e-5f);
        EXPECT_NEAR(anims[i].m_sideOffset, expected[i].sideOffset, 1e-5f);
        EXPECT_NEAR(anims[i].m_scale, expected[i].scale, 1e-5f);
    }
}

TEST_F(BezierAmvTest, SpacingsThatDoNotAdvanceAndBackwardZonesEndTheirZone)
{
    struct Case
    {
        f32 minSpacing, maxSpacing;
        QD2_BezierBranchAmvComponent::Zone zone;
        u32 count;
    };
    const Case cases[] = {
        {0.8f, 1.2f, {5.0f, 2.0f}, 1},
        {0.0f, 0.0f, {0.0f, 10.0f}, 1},
        {-1.0f, -2.0f, {0.0f, 10.0f}, 1},
        {1e-9f, 1e-9f, {0.0f, 10.0f}, QD2_BezierBranchAmvComponent::MaxInstances},
    };
    for (const Case& c : cases)
    {
        auto* tpl = new QD2_BezierBranchAmvComponent_Template();
        tpl->m_minSpacing = c.minSpacing;
        tpl->m_maxSpacing = c.maxSpacing;
        QD2_BezierBranchAmvComponent* amv = loadAmv(tpl, {c.zone});
        ASSERT_EQ(amv->getAnims().size(), c.count) << c.minSpacing;
        EXPECT_NEAR(amv->getAnims()[0].m_pos, c.zone.m_start / 10.0f, 1e-6f);
    }

    // Spacings -0.4 to 1.2: a quarter of the steps go back or stay, the walk
    // still goes on to the end of the zone, instance after instance.
    auto* tpl = new QD2_BezierBranchAmvComponent_Template();
    tpl->m_minSpacing = -0.4f;
    tpl->m_maxSpacing = 1.2f;
    QD2_BezierBranchAmvComponent* amv = loadAmv(tpl, {{0.0f, 10.0f}});
    const f32 rest = amv->getBranch()->getRestCurve().getTotalLength();
    const f32 a = -0.4f / rest;
    const f32 b = 1.2f / rest;
    Seeder walk;
    walk.setSeed(7);
    std::vector<f32> expected;
    bool wentBack = false;
    for (f32 p = 0.0f; expected.size() < QD2_BezierBranchAmvComponent::MaxInstances;)
    {
        expected.push_back(p);
        walk.getU32();
        walk.getU32();
        const f32 step = a + (b - a) * Seeder::unitFloatFromState(walk.getU32());
        wentBack = wentBack || !(step > 0.0f);
        p += step;
        if (p >= 1.0f)
            break;
    }
    ASSERT_TRUE(wentBack);
    ASSERT_EQ(amv->getAnims().size(), expected.size());
    for (u32 i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(amv->getAnims()[i].m_pos, expected[i]) << i;
}

TEST_F(BezierAmvTest, ThePlacementWidthRampsBetweenItsBounds)
{
    QD2_BezierBranchAmvComponent_Template tpl;
    tpl.m_widthStartLength = 2.0f;
    tpl.m_widthEndLength = 4.0f;
    tpl.m_startWidthMin = 0.0f;
    tpl.m_startWidthMax = 2.0f;
    tpl.m_midWidthMin = 4.0f;
    tpl.m_midWidthMax = 6.0f;
    tpl.m_endWidthMin = 8.0f;
    tpl.m_endWidthMax = -2.0f;
    struct Case
    {
        f32 x, wMin, wMax;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 2.0f}, Case{1.0f, 2.0f, 4.0f}, Case{5.0f, 4.0f, 6.0f},
                          Case{8.0f, 6.0f, 2.0f}, Case{10.0f, 8.0f, -2.0f}})
    {
        f32 wMin = 0.0f;
        f32 wMax = 0.0f;
        tpl.interpolateWidth(c.x, 10.0f, wMin, wMax);
        EXPECT_NEAR(wMin, c.wMin, Eps) << c.x;
        EXPECT_NEAR(wMax, c.wMax, Eps) << c.x;
    }
    // Without ramps, the start and end bounds hold outside the middle.
    tpl.m_widthStartLength = 0.0f;
    tpl.m_widthEndLength = 0.0f;
    f32 wMin = 0.0f;
    f32 wMax = 0.0f;
    tpl.interpolateWidth(11.0f, 10.0f, wMin, wMax);
    EXPECT_EQ(wMin, 8.0f);
}

TEST_F(BezierAmvTest, AnimationsComeFromTheRangeAndIndicesPastTheFileHaveNoFrames)
{
    amvtest::AmvBuilder builder;
    builder.addAnim("a", 3);
    builder.addAnim("b", 5);
    AnimMeshVertexResource* file = m_files.load(builder);
    // Frames of each animation of the file; one past it has none.
    const auto framesOf = [](u32 anim) { return anim == 0 ? 3u : anim == 1 ? 5u : 0u; };
    struct Case
    {
        u32 first, last;
        // The animations picked lie in [lowest, highest].
        u32 lowest, highest;
    };
    const Case cases[] = {
        {1, 1, 1, 1}, {0, 1, 0, 1}, {0, 9, 0, 9}, {7, 7, 7, 7}, {3, 0xFFFFFFFFu, 3, 0xFFFFFFFEu},
    };
    for (const Case& c : cases)
    {
        auto* tpl = new QD2_BezierBranchAmvComponent_Template();
        tpl->m_firstAnim = c.first;
        tpl->m_lastAnim = c.last;
        tpl->m_amvResource = ResourceID(file);
        QD2_BezierBranchAmvComponent* amv = loadAmv(tpl, {{0.0f, 10.0f}});
        m_branch->onResourceReady();
        ASSERT_EQ(amv->getInstances().size(), amv->getAnims().size());
        for (const SingleAnimDataRuntime& instance : amv->getInstances())
        {
            EXPECT_GE(instance.m_anim, c.lowest) << c.first << ".." << c.last;
            EXPECT_LE(instance.m_anim, c.highest) << c.first << ".." << c.last;
            if (framesOf(instance.m_anim) != 0)
            {
                EXPECT_LT(instance.m_frame, framesOf(instance.m_anim));
            }
        }
        // One frame per update, wrapping; without frames the count runs on.
        const SingleAnimDataRuntime& first = amv->getInstances()[0];
        const u32 frames = framesOf(first.m_anim);
        const u32 before = first.m_frame;
        step(1.0f);
        EXPECT_EQ(first.m_frame, frames != 0 ? (before + 1) % frames : before + 1) << c.first << ".." << c.last;
        tpl->m_amvResource = ResourceID::Invalid;
    }
}

TEST_F(BezierAmvTest, InstancesFollowTheBranchAndFaceTheOtherWayWhenMirrored)
{
    QD2_BezierBranchAmvComponent_Template tpl;
    tpl.m_midWidthMin = 2.0f;
    tpl.m_midWidthMax = 2.0f;
    tpl.m_minScale = 1.0f;
    tpl.m_maxScale = 1.0f;
    tpl.m_minSpacing = 100.0f;
    tpl.m_maxSpacing = 100.0f;
    struct Case
    {
        bool actorFlipped, flipped;
        f32 y, axisX;
    };
    // One instance at 0.2 of the current curve, offset 1 to the left of its
    // direction (the other way when mirrored); the x axis is also negated by
    // the actor's flip.
    for (const Case& c :
         {Case{false, false, 1.0f, 1.0f}, Case{true, true, 1.0f, -1.0f}, Case{true, false, -1.0f, 1.0f}})
    {
        QD2_BezierBranchAmvComponent* amv = loadAmv(&tpl, {{2.0f, 3.0f}}, 7, c.actorFlipped, c.flipped);
        m_tree.m_componentTemplates.clear();
        amv->initAnims();
        ASSERT_EQ(amv->getInstances().size(), 1u);
        step(0.5f);
        const Transform3d& t = amv->getInstances()[0].m_transform;
        EXPECT_NEAR(t.m_pos.x, 2.0f, Eps) << c.actorFlipped << c.flipped;
        EXPECT_NEAR(t.m_pos.y, c.y, Eps) << c.actorFlipped << c.flipped;
        EXPECT_NEAR(t.m_pos.z, 0.002f, 1e-5f);
        EXPECT_NEAR(t.m_rot.m_xAxis.x, c.axisX, Eps) << c.actorFlipped << c.flipped;
    }
    m_branch.reset();
}

TEST_F(BezierAmvTest, ThePolylineTakesTheMaterialInTheZonesAndTheMirroredOneWhenMirrored)
{
    installMaterials();
    struct Case
    {
        bool actorFlipped;
        const char* expected;
    };
    for (const Case& c : {Case{false, "ice.gmt"}, Case{true, "mud.gmt"}})
    {
        auto* tpl = new QD2_BezierBranchAmvComponent_Template();
        tpl->m_gameMaterial = Path("ice.gmt");
        tpl->m_mirroredGameMaterial = Path("mud.gmt");
        ASSERT_TRUE(tpl->onTemplateLoaded(false));
        loadAmv(tpl, {{2.001f, 3.999f}}, 7, c.actorFlipped, false, true);
        m_branch->update(0.1f);
        auto* polyline = m_branch->getComponent<QD2_BezierBranchPolylineComponent>();
        ASSERT_TRUE(polyline->hasPolyline());
        const PolyPointList& points = polyline->getPolyline().getPolyline().getPointList();
        const StringID expected = Path(c.expected).getStringID();
        u32 painted = 0;
        for (u32 i = 0; i < points.m_points.size(); ++i)
            painted += points.m_points[i].m_gameMaterial == expected ? 1u : 0u;
        EXPECT_EQ(painted, 2u) << c.expected;
    }
    // A material that cannot be had fails the template's load.
    QD2_BezierBranchAmvComponent_Template missing;
    missing.m_gameMaterial = Path("none.gmt");
    EXPECT_FALSE(missing.onTemplateLoaded(false));
}

// ---- render passes

TEST_F(BezierBranchPartsTest, PassSegmentsAdvanceWithTimeAndGrowthSpeedAndWrapToTheirFirstFrame)
{
    auto* multipass = new QD2_MultipassBranchRendererComponent();
    loadBranch(addActor(0.0f, 0.0f), {new QD2_MultipassBranchRendererComponent_Template()}, {multipass});
    EXPECT_EQ(multipass->getPass(StringID("base")), nullptr);
    step(0.5f);

    QD2_BezierBranchRendererPass pass;
    pass.m_passDesc.m_name = StringID("base");
    QD2_BezierBranchRendererSegment segment;
    segment.m_segmentDesc.m_firstFrame = 2;
    segment.m_segmentDesc.m_lastFrame = 4;
    segment.m_segmentDesc.m_frameStep = 1.0f;
    segment.m_segmentDesc.m_scrollSpeed = 2.0f;
    segment.m_frame = 2.0f;
    pass.m_segments.push_back(segment);
    segment.m_segmentDesc.m_frameStep = 0.0f;
    segment.m_segmentDesc.m_frameStepPerSpeed = 0.5f;
    segment.m_segmentDesc.m_lastFrame = 100;
    segment.m_frame = 0.0f;
    pass.m_segments.push_back(segment);
    multipass->getPasses().push_back(pass);
    QD2_BezierBranchRendererPass* found = multipass->getPass(StringID("base"));
    ASSERT_NE(found, nullptr);

    struct Case
    {
        f32 cursor, dt, frame, speedFrame, scroll;
    };
    // Rest length 10: 0.1 of it in 0.5 s is a speed of 2 (a frame at 0.5 per
    // unit); a still branch, or a step of 0, moves by the fixed step only.
    const Case cases[] = {
        {0.6f, 0.5f, 3.0f, 1.0f, 1.0f},
        {0.5f, 0.5f, 4.0f, 2.0f, 2.0f},
        {0.5f, 0.5f, 2.0f, 2.0f, 3.0f},
        {0.9f, 0.0f, 3.0f, 2.0f, 3.0f},
    };
    for (const Case& c : cases)
    {
        step(c.cursor, c.dt);
        EXPECT_NEAR(found->m_segments[0].m_frame, c.frame, Eps) << c.cursor;
        EXPECT_NEAR(found->m_segments[1].m_frame, c.speedFrame, Eps) << c.cursor;
        EXPECT_NEAR(found->m_segments[0].m_scroll, c.scroll, Eps) << c.cursor;
    }
}
} // namespace BezierBranchPartsTests
} // namespace ZOR
