// A headless scene stepped for two seconds: two depth islands, static
// ground polylines, a ten-particle chain hanging from a static anchor, a
// ball falling through a weaker gravity zone, phantoms, and the queries a
// game asks each frame. Its report is compared with a golden file, and a
// hash of every body position after the run with a golden hash.

#include "../../support/TestData.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
class Demo
{
public:
    Demo()
    {
        m_world = std::make_unique<PhysWorld>();
        m_zoneActor = std::make_unique<Actor>();
        m_zoneActor->set2DPos(Vec2d(15, 0));
        m_zoneTemplate.m_width = 6.0f;
        m_zoneTemplate.m_height = 20.0f;
        m_zoneTemplate.m_forceVector = Vec2d(0, -10);
        m_zone.setTemplate(&m_zoneTemplate);
        m_world->addGravityModifier(m_zoneActor->getRef(), &m_zone, 0.0f);

        ground({Vec2d(-20, -5), Vec2d(20, -5)}, 0.0f);
        ground({Vec2d(-20, -10), Vec2d(20, -10)}, 2.0f);

        const ObjectRef chainOwner(0x100);
        PhysBody* previous = nullptr;
        for (u32 i = 0; i < 10; ++i)
        {
            PhysBody* particle = body(Vec2d(0.5f * static_cast<f32>(i), 5), i == 0, 1, 0.0f, &m_particle, chainOwner);
            if (previous != nullptr)
            {
                PhysConstraintInitCommonInfo info;
                info.m_bodyA = previous;
                info.m_bodyB = particle;
                info.m_length = 0.5f;
                m_world->insertConstraint(m_world->allocConstraint(info), ConstraintSolverIterationPrecision_Medium);
            }
            previous = particle;
        }
        m_chainEnd = previous;
        m_zoneBall = body(Vec2d(15, 5), false, 2, 0.0f, &m_ball, ObjectRef());
        m_farBall = body(Vec2d(0, 0), false, 2, 2.0f, &m_ball, ObjectRef());

        for (const Vec2d& at : {Vec2d(4.5f, 2.0f), Vec2d(15, -3)})
        {
            PhysPhantomInitCommonInfo info;
            info.m_pos = at;
            info.m_shape = &m_trigger;
            info.m_collisionFilter = 2;
            PhysPhantom* phantom = m_world->allocPhantom(info);
            m_world->insertPhantom(phantom, 0.0f);
            phantom->updateAABB();
            m_phantoms.push_back(phantom);
        }
    }

    ~Demo()
    {
        for (auto& line : m_lines)
            m_world->removeEnvironmentPolyLine(line.get());
        m_world.reset();
    }

    void run(u32 frames, bool report)
    {
        for (u32 frame = 1; frame <= frames; ++frame)
        {
            m_world->update(1.0f / 30.0f);
            if (report && frame % 10 == 0)
                print(frame);
        }
    }

    u64 positionHash() const
    {
        u64 hash = 1469598103934665603ull;
        for (const PhysBody* b : m_bodies)
        {
            for (f32 v : {b->m_pos.x, b->m_pos.y})
            {
                u32 bits;
                std::memcpy(&bits, &v, sizeof bits);
                for (u32 k = 0; k < 4; ++k)
                {
                    hash ^= (bits >> (8 * k)) & 0xFFu;
                    hash *= 1099511628211ull;
                }
            }
        }
        return hash;
    }

    std::string m_out;

private:
    void line(const char* format, ...)
    {
        char buffer[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        m_out += buffer;
        m_out += '\n';
    }

    void ground(std::vector<Vec2d> points, f32 z)
    {
        m_lines.push_back(std::make_unique<PolyLine>());
        for (const Vec2d& p : points)
            m_lines.back()->addPoint(p);
        m_lines.back()->executeRecomputeData();
        m_world->insertEnvironmentPolyLine(m_lines.back().get(), 2, z);
    }

    PhysBody* body(Vec2d pos, bool isStatic, u32 filter, f32 z, PhysShape* shape, ObjectRef owner)
    {
        PhysBodyInitCommonInfo info;
        info.m_pos = pos;
        info.m_isStatic = isStatic;
        info.m_collisionFilter = filter;
        info.m_owner = owner;
        PhysBody* b = m_world->allocBody(shape, info);
        m_world->insertBody(b, z);
        m_bodies.push_back(b);
        return b;
    }

    u32 bodyIndex(ObjectRef ref) const
    {
        for (u32 i = 0; i < m_bodies.size(); ++i)
            if (m_bodies[i]->getRef() == ref)
                return i;
        for (u32 i = 0; i < m_phantoms.size(); ++i)
            if (m_phantoms[i]->getRef() == ref)
                return 100 + i;
        return 999; // a ground polyline's body
    }

    void print(u32 frame)
    {
        line("frame %u", frame);
        for (u32 i = 0; i < m_bodies.size(); ++i)
        {
            const PhysBody* b = m_bodies[i];
            line("  body %u pos %.4f %.4f speed %.4f %.4f", i, b->m_pos.x, b->m_pos.y, b->m_speed.x, b->m_speed.y);
        }
        struct Drop
        {
            const PhysBody* from;
            f32 z;
        };
        for (const Drop& d : {Drop{m_zoneBall, 0.0f}, Drop{m_farBall, 2.0f}})
        {
            PhysContactsContainer contacts;
            m_world->checkEncroachment(d.from->m_pos, d.from->m_pos + Vec2d(0, -20), 0.0f, &m_ball, 2, d.z, contacts);
            for (const SCollidableContact& c : contacts)
                line("  sweep z%.0f hit %u t %.4f point %.4f %.4f normal %.4f %.4f", d.z, bodyIndex(c.m_collidableRef),
                     c.m_t, c.m_contactPoint.x, c.m_contactPoint.y, c.m_normal.x, c.m_normal.y);
        }
        for (f32 x : {0.0f, 4.5f, 15.0f})
        {
            RayCastContacts rays;
            m_world->rayCastEnvironment(Vec2d(x, 10), Vec2d(x, -20), 2, 0.0f, rays);
            for (const SRayCastContact& r : rays)
                line("  ray x%.1f hit %u t %.4f", x, bodyIndex(r.m_collidableRef), r.m_enterT);
        }
        PhysContactsContainer phantomHits;
        m_world->collidePhantoms(m_chainEnd->m_pos, m_chainEnd->m_pos + Vec2d(0, -10), 0.0f, &m_particle, 0.0f, 2,
                                 phantomHits);
        m_world->collidePhantoms(m_zoneBall->m_pos, m_zoneBall->m_pos + Vec2d(0, -10), 0.0f, &m_ball, 0.0f, 2,
                                 phantomHits);
        for (const SCollidableContact& c : phantomHits)
            line("  phantom hit %u t %.4f", bodyIndex(c.m_collidableRef), c.m_t);
    }

    std::unique_ptr<PhysWorld> m_world;
    std::unique_ptr<Actor> m_zoneActor;
    PhysForceModifierBox_Template m_zoneTemplate;
    PhysForceModifierBox m_zone;
    PhysShapeCircle m_particle{0.1f};
    PhysShapeCircle m_ball{0.5f};
    PhysShapeCircle m_trigger{1.0f};
    std::vector<std::unique_ptr<PolyLine>> m_lines;
    std::vector<PhysBody*> m_bodies;
    std::vector<PhysPhantom*> m_phantoms;
    PhysBody* m_chainEnd = nullptr;
    PhysBody* m_zoneBall = nullptr;
    PhysBody* m_farBall = nullptr;
};

class PhysicsDemoTest : public ::testing::Test
{
protected:
    PhysicsDemoTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
    }
    ~PhysicsDemoTest() override
    {
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    std::unique_ptr<IdServer> m_ids;
};

TEST_F(PhysicsDemoTest, ReportMatchesTheGoldenFile)
{
    Demo demo;
    demo.run(60, true);
    const std::string path = ZOR::Test::testDataFolder() + "/physics/demo.txt";
    if (std::getenv("ZOR_WRITE_GOLDEN") != nullptr)
        std::ofstream(path) << demo.m_out;
    std::ifstream file(path);
    ASSERT_TRUE(file.good()) << path;
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(demo.m_out, golden.str());
}

TEST_F(PhysicsDemoTest, PositionsHashTheSameOnEveryRun)
{
    u64 hashes[2];
    for (u64& hash : hashes)
    {
        Demo demo;
        demo.run(60, false);
        hash = demo.positionHash();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], 0x13d4f7bf09983011ull) << std::hex << hashes[0];
}
} // namespace
} // namespace ZOR
