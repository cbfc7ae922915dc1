#include "CameraTestSupport.h"

#include "engine/actors/components/Camera/Camera3dComponent.h"
#include "engine/actors/components/Camera/FixedCameraComponent.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/TriggerEvents.h"

using namespace ZOR;
using namespace ZOR::cameratest;

using CameraSubjectsTest = CameraStage;

TEST_F(CameraSubjectsTest, RegistrationKeepsTheFirstFlagsAndOnlyTheFirstTeleports)
{
    Actor* a = addActor(Vec3d(3.0f, 4.0f, 0.0f));
    Actor* b = addActor(Vec3d(9.0f, 9.0f, 0.0f));
    m_manager->registerSubject(a->getRef(), 0.5f, false, true, true, false);
    EXPECT_TRUE(m_system.getSkipDisplay());
    EXPECT_EQ(m_manager->getCameraData().m_position, Vec3d(3.0f, 4.0f, 13.0f));
    m_system.setSkipDisplay(false);
    m_manager->registerSubject(a->getRef(), 2.0f, true, true, false, true);
    m_manager->registerSubject(b->getRef(), 0.0f, true, true, false, true);
    EXPECT_FALSE(m_system.getSkipDisplay());
    ASSERT_EQ(m_manager->getSubjectListCount(), 2u);
    CameraControllerSubject first;
    m_manager->getSubjectByIndex(0, first);
    EXPECT_EQ(first.m_blendInTime, 0.5f);
    EXPECT_FALSE(first.m_isPlayer);
    EXPECT_TRUE(first.m_isLead);
    EXPECT_TRUE(m_manager->hasLeadCameraSubject());
    EXPECT_EQ(m_manager->getSubjectPlayerListCount(), 1u);
    m_manager->getSubjectByIndex(5, first);
    EXPECT_FALSE(first.m_ref.isValid());

    m_manager->setSubjectPerform(b->getRef(), 1, true);
    EXPECT_EQ(m_manager->getSubjectPerform(b->getRef()), 0x100u);
    m_manager->onEndUpdateProcess(1.0f / 30.0f);
    EXPECT_EQ(m_manager->getSubjectPerform(b->getRef()), 0u);

    m_manager->unregisterNPCFromCamera();
    EXPECT_EQ(m_manager->getSubjectListCount(), 1u);
    EXPECT_EQ(m_manager->getSubjectIndex(b->getRef()), 0);
}

TEST_F(CameraSubjectsTest, NonPlayersCountOnlyInActiveWorldsAndDeadSubjectsDrop)
{
    World frozen;
    Scene frozenScene;
    frozenScene.setWorld(&frozen);
    Actor* npc = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    Actor* player = addActor(Vec3d(1.0f, 0.0f, 0.0f));
    npc->setScene(&frozenScene);
    player->setScene(&frozenScene);
    m_manager->registerSubject(npc->getRef(), 0.0f, false, false, false, false);
    m_manager->registerSubject(player->getRef(), 0.0f, true, false, false, false);
    m_manager->updateCameraControllerSubjectActiveList();
    ASSERT_EQ(m_manager->getActiveSubjects().size(), 1u);
    EXPECT_EQ(m_manager->getActiveSubjects()[0].m_ref, player->getRef());
    EXPECT_TRUE(m_manager->isActiveSubjectsRebuilt());
    npc->setScene(nullptr);
    player->setScene(nullptr);

    // A swap of an unknown subject registers the new one as a player with a
    // teleport and an in-game camera reset.
    Actor* other = addActor(Vec3d(7.0f, 0.0f, 0.0f));
    m_manager->unregisterAllSubjects();
    m_manager->swapSubjects(npc->getRef(), other->getRef());
    CameraControllerSubject swapped;
    m_manager->getSubjectByIndex(0, swapped);
    EXPECT_EQ(swapped.m_ref, other->getRef());
    EXPECT_TRUE(swapped.m_isPlayer);
    EXPECT_EQ(swapped.m_blendInTime, 0.0f);
    EXPECT_TRUE(m_manager->isResetInGameCameraRequested());
    EXPECT_EQ(m_manager->getCameraData().m_position.x, 7.0f);

    const ObjectRef dead = m_actors.back()->getRef();
    m_actors.back()->setScene(nullptr);
    m_actors.pop_back();
    m_manager->removeInvalidSubjects();
    EXPECT_EQ(m_manager->getSubjectIndex(dead), -1);
}

TEST_F(CameraSubjectsTest, ASequenceSetsSubjectsAsideAndHandsBackAtItsPlace)
{
    ScriptedController a;
    m_manager->registerCameraController(&a);
    m_manager->setMainCameraController(&a, 1.0f);
    m_manager->onEndUpdateProcess(1.0f / 30.0f);
    Actor* subject = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    m_manager->registerSubject(subject->getRef(), 0.0f, true, false, false, false);

    m_manager->startCameraSequence(Vec3d(5.0f, 6.0f, 30.0f), 1.0f, CameraControllerManager::NoData, true, 0.5f);
    EXPECT_EQ(m_manager->getSubjectListCount(), 0u);
    EXPECT_EQ(m_manager->getMainCameraController(), nullptr);
    m_manager->onEndUpdateProcess(1.0f / 30.0f);
    EXPECT_EQ(m_manager->getCameraData().m_position, Vec3d(5.0f, 6.0f, 30.0f));
    EXPECT_FLOAT_EQ(m_manager->getCameraData().m_focale, 0.5f);
    EXPECT_EQ(m_manager->getCameraData().m_depth, 13.0f); // kept: no depth given
    // A second start while running does nothing.
    m_manager->startCameraSequence(Vec3d(0.0f, 0.0f, 0.0f), 1.0f, 3.0f, false, 0.5f);
    m_manager->onEndUpdateProcess(1.0f / 30.0f);
    EXPECT_EQ(m_manager->getCameraData().m_position, Vec3d(5.0f, 6.0f, 30.0f));

    m_manager->stopCameraSequence(1.0f);
    EXPECT_EQ(m_manager->getSubjectListCount(), 1u);
    EXPECT_EQ(a.m_lastTeleport, Vec3d(5.0f, 6.0f, 30.0f - 13.0f));
    EXPECT_TRUE(m_manager->isTeleportedThisFrame());
    EXPECT_EQ(m_manager->getMainCameraController(), &a);
}

TEST_F(CameraSubjectsTest, BoundObjectsKeepTheirOwnMovementRelativeToTheCamera)
{
    ScriptedController a;
    a.m_position = Vec3d(0.0f, 0.0f, 10.0f);
    m_manager->registerCameraController(&a);
    m_manager->setMainCameraController(&a, 1.0f);
    m_manager->onEndUpdateProcess(1.0f / 30.0f);
    Actor* sign = addActor(Vec3d(2.0f, 1.0f, 0.0f));
    Actor* flat = addActor(Vec3d(-2.0f, 1.0f, 3.0f));
    m_manager->bindObject(sign, false, false);
    m_manager->bindObject(flat, false, true);
    m_manager->bindObject(sign, true, true); // already bound
    m_manager->bindObject(nullptr, false, false);

    a.m_position = Vec3d(5.0f, 0.0f, 12.0f);
    m_manager->onEndUpdateProcess(1.0f / 30.0f);
    EXPECT_EQ(sign->getPos(), Vec3d(7.0f, 1.0f, 2.0f));
    EXPECT_EQ(flat->getPos(), Vec3d(3.0f, 1.0f, 3.0f));
    EXPECT_EQ(m_manager->getBoundCameraDelta(), Vec3d(5.0f, 0.0f, 2.0f));

    sign->setPos(Vec3d(8.0f, 1.0f, 2.0f)); // moves by itself
    a.m_position = Vec3d(6.0f, 0.0f, 12.0f);
    m_manager->onEndUpdateProcess(1.0f / 30.0f);
    EXPECT_EQ(sign->getPos(), Vec3d(9.0f, 1.0f, 2.0f));

    // The frame after a teleport keeps the old offset.
    sign->setPos(Vec3d(0.0f, 0.0f, 0.0f));
    m_manager->teleport(Vec3d(20.0f, 0.0f, 0.0f));
    a.m_position = Vec3d(20.0f, 0.0f, 10.0f);
    m_manager->onEndUpdateProcess(1.0f / 30.0f);
    EXPECT_EQ(sign->getPos(), Vec3d(23.0f, 1.0f, 0.0f));
    m_manager->unbindObject(sign);
    EXPECT_EQ(m_manager->getBindObject(sign), nullptr);
    EXPECT_NE(m_manager->getBindObject(flat), nullptr);
}

TEST_F(CameraSubjectsTest, TheRegistrationEventRegistersTheActivatorAsALeadSubject)
{
    Actor* activator = addActor(Vec3d(1.0f, 1.0f, 0.0f));
    EventRegisterCameraSubject event;
    event.setActivator(activator->getRef());
    event.setActivatorAction(EventRegisterCameraSubject::Action_Register);
    event.setSubjectFactor(0.75f);
    m_manager->onEvent(&event);
    CameraControllerSubject subject;
    m_manager->getSubjectByIndex(0, subject);
    EXPECT_EQ(subject.m_ref, activator->getRef());
    EXPECT_TRUE(subject.m_isLead);
    EXPECT_FALSE(subject.m_isPlayer);
    EXPECT_EQ(subject.m_blendInTime, 0.75f);
    EXPECT_TRUE(m_manager->isResetInGameCameraRequested());
    event.setActivatorAction(EventRegisterCameraSubject::Action_Unregister);
    m_manager->onEvent(&event);
    EXPECT_EQ(m_manager->getSubjectListCount(), 0u);
}

// ---- fixed camera

TEST_F(CameraSubjectsTest, AFixedCameraFollowsItsTriggerAndGivesTheCameraBackOnSceneExit)
{
    ScriptedController previous;
    m_manager->registerCameraController(&previous);
    m_manager->setMainCameraController(&previous, 1.0f);
    FixedCameraComponent_Template tpl;
    tpl.m_blendCoeff = 0.2f;
    Actor* actor = addActor(Vec3d(4.0f, 0.0f, 0.0f));
    FixedCameraComponent fixed;
    fixed.setActor(actor);
    fixed.setTemplate(&tpl);
    fixed.m_offset = Vec3d(0.0f, 1.0f, 20.0f);
    fixed.onActorLoaded(Pickable::HotReloadType_None);
    fixed.onFinalizeLoad();
    EventTrigger on;
    on.setActivated(true);
    fixed.onEvent(&on);
    EXPECT_EQ(m_manager->getMainCameraController(), &fixed);
    EXPECT_EQ(m_manager->getRampUpCoeff(), 0.2f);
    CameraData data;
    fixed.getCameraData(data);
    EXPECT_EQ(data.m_position, Vec3d(4.0f, 1.0f, 20.0f));
    EXPECT_EQ(data.m_depth, 20.0f);
    fixed.onSceneInactive();
    EXPECT_EQ(m_manager->getMainCameraController(), &previous);
    EXPECT_EQ(m_manager->getRampUpCoeff(), 1.0f);
    fixed.onStartDestroy(false);

    FixedCameraComponent skipped;
    skipped.setActor(actor);
    skipped.setTemplate(&tpl);
    skipped.setSkipRegistration(true);
    skipped.onFinalizeLoad();
    skipped.setAsMainCamera(true);
    EXPECT_EQ(m_manager->getMainCameraController(), &previous);
}

// ---- bone camera

TEST_F(CameraSubjectsTest, ABoneCameraRegistersOnlyForManagerOneAndTriggersToggleIt)
{
    Camera3dComponent_Template tpl;
    Actor* actor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    Camera3dComponent other;
    other.setActor(actor);
    other.setTemplate(&tpl);
    other.m_cameraManagerMask = 2;
    other.onFinalizeLoad();
    EXPECT_EQ(other.getManager(), nullptr);
    EXPECT_TRUE(m_manager->getControllers().empty());

    Camera3dComponent bone;
    bone.setActor(actor);
    bone.setTemplate(&tpl);
    bone.m_blendInCoeff = 0.25f;
    bone.m_blendOutCoeff = 0.5f;
    bone.onFinalizeLoad();
    ASSERT_EQ(m_manager->getControllers().size(), 1u);
    EventTrigger trigger;
    trigger.setActivated(false); // toggles whatever the flag says
    bone.onEvent(&trigger);
    EXPECT_TRUE(bone.isMain());
    EXPECT_EQ(m_manager->getMainCameraController(), &bone);
    EXPECT_EQ(m_manager->getRampUpCoeff(), 0.25f);
    bone.onEvent(&trigger);
    EXPECT_FALSE(bone.isMain());
    EXPECT_EQ(m_manager->getMainCameraController(), nullptr);
    // Without a mesh the camera keeps its initial place and axes.
    bone.Update(1.0f / 30.0f);
    CameraData data;
    bone.getCameraData(data);
    EXPECT_EQ(data.m_position, Vec3d::Zero());
    EXPECT_EQ(data.m_lookAtDir, Vec3d(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(data.m_deltaFogZ, 13.0f);
    bone.onStartDestroy(false);
    EXPECT_TRUE(m_manager->getControllers().empty());
}

namespace
{
// A bone camera wired to a mesh and bone by hand (no skeleton resource).
class RiggedCamera : public Camera3dComponent
{
public:
    void rig(Mesh3DComponent* mesh, i32 bone)
    {
        m_meshComponent = mesh;
        m_boneIndex = bone;
    }
};
} // namespace

TEST_F(CameraSubjectsTest, ABoneJumpOfMoreThanTenUnitsMovesTheCameraAtOnce)
{
    Camera3dComponent_Template tpl;
    Actor* actor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    Mesh3DComponent mesh;
    mesh.m_boneMatrices.push_back(Matrix44());
    mesh.m_boneMatrices.push_back(Matrix44());
    mesh.m_poseComputed = true; // bone 1 is placed by the (identity) world matrix
    RiggedCamera bone;
    bone.setActor(actor);
    bone.setTemplate(&tpl);
    bone.rig(&mesh, 1);

    camera()->setPosition(Vec3d(-50.0f, 0.0f, 0.0f));
    Vec3d place(0.0f, 0.0f, 5.0f);
    mesh.m_boneMatrices[1].setTranslation(place);
    bone.Update(1.0f / 30.0f);
    EXPECT_EQ(camera()->getPosition(), Vec3d(-50.0f, 0.0f, 0.0f)); // 5 units from the start: no cut
    CameraData data;
    bone.getCameraData(data);
    EXPECT_EQ(data.m_position, place);
    EXPECT_EQ(data.m_lookAtDir, Vec3d(1.0f, 0.0f, 0.0f)); // the bone's x axis
    EXPECT_EQ(data.m_upDir, Vec3d(0.0f, 1.0f, 0.0f));

    struct Case
    {
        f32 moveX;
        bool cuts;
    } const cases[] = {{9.0f, false}, {11.0f, true}, {-10.0f, false}, {-10.5f, true}};
    Vec3d shown = camera()->getPosition();
    for (const Case& c : cases)
    {
        place.x += c.moveX;
        mesh.m_boneMatrices[1].setTranslation(place);
        bone.Update(1.0f / 30.0f);
        if (c.cuts)
            shown = place;
        EXPECT_EQ(camera()->getPosition(), shown) << c.moveX;
    }
}
