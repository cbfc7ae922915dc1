// Generators drawn as animation meshes: the animations of the generator and
// of its phases resolved from the loaded mesh, and one instance per live
// particle built by the update.

#include "../../support/MemoryFileManager.h"
#include "../../support/TestData.h"
#include "ParticleTestSupport.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertexResource.h"

#include <fstream>
#include <iterator>

namespace ZOR::Test
{
namespace
{
// The mesh of the animation tests: "walk" (two frames), "run" (one frame).
class LoadedMesh : public AnimMeshVertexResource
{
public:
    LoadedMesh() : AnimMeshVertexResource(Path("fx/mesh.asc")) {}
    void markLoaded() { m_physicallyLoaded = true; }
};

class ParticleAnimMeshTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        std::ifstream in(testDataFolder() + "/animation/meshvertex.asc", std::ios::binary);
        m_files.put(Path("fx/mesh.asc"),
                    std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        ASSERT_TRUE(m_mesh.tryLoadFile());
        m_mesh.markLoaded();
    }
    void TearDown() override
    {
        ParticleTest::TearDown();
        m_mesh.flushPhysicalData();
    }

    InMemoryFileManager m_files;
    LoadedMesh m_mesh;
};

TEST_F(ParticleAnimMeshTest, PhasesTakeTheirAnimationsAndEachParticleBecomesAnInstance)
{
    m_template.m_amvResource = ResourceID(&m_mesh);
    m_template.m_amvAnimName = StringID("run");
    m_template.m_frameStart = 0;
    m_template.m_frameEnd = 1;
    m_template.m_frameRate = 10.0f;
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_phases.clear();
    ParPhase walk = phaseOf(10.0f);
    walk.m_animName = StringID("walk");
    walk.m_frameStart = 5; // past walk's last frame: 0
    walk.m_frameEnd = 9;   // past it: the last frame
    p.m_phases.push_back(walk);
    p.m_phases.push_back(phaseOf(10.0f)); // no name: the generator's
    p.m_phaseCount = 2;
    p.m_emitInterval = 0.1f;
    ZOR_ParticleGenerator& g = start(Vec3d(2.0f, 3.0f, 0.0f));
    for (u32 update = 0; update < 4; ++update)
        g.update(0.1f, false);

    EXPECT_EQ(g.m_amvAnimIndex, 1u);
    const ParPhase& first = g.getParameters().m_phases[0];
    EXPECT_EQ(first.m_animIndex, 0u);
    EXPECT_EQ(first.m_frameStart, 0);
    EXPECT_EQ(first.m_frameEnd, 1);
    const ParPhase& second = g.getParameters().m_phases[1];
    EXPECT_EQ(second.m_animIndex, 1u);
    EXPECT_EQ(second.m_animName, StringID("run"));

    // One instance per live particle, in slot order, at its place and
    // colour; no quads are written for a mesh.
    const std::vector<const ZOR_Particle*> live = alive();
    ASSERT_GE(live.size(), 3u);
    ASSERT_EQ(g.getAMVInstances().size(), live.size());
    bool sawSecondFrame = false;
    for (u32 i = 0; i < live.size(); ++i)
    {
        const SingleAnimDataRuntime& instance = g.getAMVInstances()[i];
        EXPECT_EQ(instance.m_anim, 0u);
        EXPECT_EQ(instance.m_frame, static_cast<u32>(live[i]->m_frame));
        EXPECT_TRUE(instance.m_transform.m_pos.isEqual(live[i]->m_position, 1e-6f));
        EXPECT_FLOAT_EQ(instance.m_color.m_a, 1.0f);
        sawSecondFrame = sawSecondFrame || instance.m_frame == 1;
    }
    EXPECT_TRUE(sawSecondFrame);
    for (u32 i = 0; i < 4 * live.size(); ++i)
        EXPECT_EQ(g.getVertices()[i].m_pos, Vec3d(0.0f, 0.0f, 0.0f));
}
// The manager's id for the generator's material is asked for on every update
// that finds none, and a generator holds one reference however often its
// mesh is resolved.
TEST_F(ParticleAnimMeshTest, TheMeshIdIsAskedForUntilGivenAndHeldOnce)
{
    m_template.m_amvResource = ResourceID(&m_mesh);
    m_template.m_amvAnimName = StringID("run");
    ZOR_ParticleGenerator& g = start();
    g.update(0.1f, false);
    ASSERT_EQ(g.getParameters().m_amvId, -1) << "no manager yet";

    AnimManager manager;
    g.update(0.1f, false);
    ASSERT_EQ(manager.getMaterials().size(), 1u);
    EXPECT_EQ(g.getParameters().m_amvId, static_cast<i32>(manager.getMaterials()[0].m_id));

    g.computeAMVInfos(); // the mesh resolved again, as a resource reload does
    g.releaseAMVInfos();
    EXPECT_EQ(g.getParameters().m_amvId, -1);
    for (const AnimManager::MaterialData& entry : manager.getMaterials())
        EXPECT_EQ(entry.m_refCount, 0u);
}
} // namespace
} // namespace ZOR::Test
