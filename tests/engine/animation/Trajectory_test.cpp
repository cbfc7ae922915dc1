#include "AnimArchiveTestSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/animation/Trajectory.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using AnimTest::Bytes;
using AnimTest::readFixture;

constexpr f32 HalfPi = 1.5707964f;

void expectNear(const Vec3d& v, f32 x, f32 y, f32 z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

// A reference object placed at (10, 5, 1), turned by a quarter turn.
std::unique_ptr<Trajectory> reference(const Vec2d& scale, bool flipped)
{
    auto object = std::make_unique<Trajectory>();
    object->setPos(Vec3d(10.0f, 5.0f, 1.0f));
    object->setAngle(HalfPi);
    object->setScale(scale);
    object->setIsFlipped(flipped);
    return object;
}

Spline splineOf(std::initializer_list<std::pair<f32, Vec3d>> points)
{
    Spline spline;
    for (const auto& p : points)
        spline.AddSplinePoint(Spline::SplinePoint(p.second, p.first), true);
    return spline;
}

TEST(Trajectory, ValuesTurnIntoGlobalSpaceRelativeToTheReference)
{
    const auto plain = reference(Vec2d(1.0f, 1.0f), false);
    expectNear(Trajectory_Template::SplinePosToGlobal(plain.get(), Vec3d(1.0f, 0.0f, 2.0f)), 10.0f, 6.0f, 3.0f,
               "position");
    expectNear(Trajectory_Template::SplinePosToGlobal(plain.get(), Vec3d(0.0f, 1.0f, 0.0f)), 9.0f, 5.0f, 1.0f,
               "position along y");
    expectNear(Trajectory_Template::SplineRotToGlobal(plain.get(), Vec3d(1.0f, 2.0f, 0.5f)), 1.0f, 2.0f, 0.5f + HalfPi,
               "rotation");

    // Scaled and flipped: the x terms change sign.
    const auto flipped = reference(Vec2d(2.0f, 3.0f), true);
    expectNear(Trajectory_Template::SplinePosToGlobal(flipped.get(), Vec3d(1.0f, 1.0f, 0.0f)), 7.0f, 3.0f, 1.0f,
               "flipped position");

    const auto scaled = reference(Vec2d(1.0f, 3.0f), false);
    expectNear(Trajectory_Template::SplineScaleToGlobal(scaled.get(), Vec3d(2.0f, 3.0f, 4.0f)), 2.0f, 9.0f, 8.0f,
               "scale");
}

TEST(Trajectory, WithoutAReferenceEveryConversionKeepsTheValue)
{
    const Vec3d value(2.0f, -3.0f, 4.0f);
    for (u32 type = TrajectoryData_Rotation; type < TrajectoryData_Count; ++type)
        expectNear(Trajectory_Template::m_splineToGlobal[type](nullptr, value), 2.0f, -3.0f, 4.0f, "no reference");
    EXPECT_EQ(Trajectory_Template::m_splineToGlobal[TrajectoryData_None], nullptr);
}

TEST(Trajectory, InvalidTypesAndKeysGiveNothing)
{
    Trajectory_Template t;
    t.m_positionSpline = splineOf({{0.0f, Vec3d(1.0f, 2.0f, 3.0f)}, {10.0f, Vec3d(3.0f, 4.0f, 5.0f)}});
    t.m_scaleSpline = splineOf({{0.0f, Vec3d(1.0f, 1.0f, 1.0f)}});
    const auto object = reference(Vec2d(1.0f, 1.0f), false);

    for (i32 type : {0, 4, -1, 1000})
    {
        const TrajectoryDataType bad = static_cast<TrajectoryDataType>(type);
        EXPECT_FALSE(Trajectory_Template::typeIsValid(bad)) << type;
        Vec3d out(7.0f, 7.0f, 7.0f);
        EXPECT_FALSE(t.computeDataAtTime(bad, object.get(), 5.0f, out)) << type;
        expectNear(out, 7.0f, 7.0f, 7.0f, "out unchanged");
        expectNear(t.getDataAt(bad, object.get(), 0), 0.0f, 0.0f, 0.0f, "invalid type");
    }
    for (i32 type : {1, 2, 3})
        EXPECT_TRUE(Trajectory_Template::typeIsValid(static_cast<TrajectoryDataType>(type)));

    // Keys past the spline, and a spline without points.
    expectNear(t.getDataAt(TrajectoryData_Position, nullptr, 2), 0.0f, 0.0f, 0.0f, "key past the points");
    expectNear(t.getDataAt(TrajectoryData_Rotation, nullptr, 0), 0.0f, 0.0f, 0.0f, "empty spline");
    expectNear(t.getDataAt(TrajectoryData_Position, nullptr, 1), 3.0f, 4.0f, 5.0f, "last key");
    Vec3d out(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(t.computeDataAtTime(TrajectoryData_Rotation, object.get(), 5.0f, out));
    expectNear(out, 7.0f, 7.0f, 7.0f, "empty rotation spline");
}

TEST(Trajectory, EvaluatesTheSplinesRelativeToTheReference)
{
    Trajectory_Template t;
    t.m_positionSpline = splineOf({{0.0f, Vec3d(0.0f, 0.0f, 0.0f)}, {10.0f, Vec3d(2.0f, 0.0f, 4.0f)}});
    t.m_rotationSpline = splineOf({{0.0f, Vec3d(0.0f, 0.0f, 0.0f)}, {10.0f, Vec3d(0.0f, 0.0f, 1.0f)}});
    const auto object = reference(Vec2d(1.0f, 1.0f), false);

    Vec3d out;
    ASSERT_TRUE(t.computeDataAtTime(TrajectoryData_Position, object.get(), 5.0f, out));
    expectNear(out, 10.0f, 6.0f, 3.0f, "position at 5");
    ASSERT_TRUE(t.computeDataAtTime(TrajectoryData_Rotation, object.get(), 5.0f, out));
    expectNear(out, 0.0f, 0.0f, 0.5f + HalfPi, "rotation at 5");
    // Before the first point the spline cannot interpolate.
    out = Vec3d(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(t.computeDataAtTime(TrajectoryData_Position, object.get(), -1.0f, out));
    expectNear(out, 7.0f, 7.0f, 7.0f, "before the start");
    expectNear(t.getDataAt(TrajectoryData_Position, object.get(), 1), 10.0f, 7.0f, 5.0f, "key 1");
}

TEST(Trajectory, TimelineEditsShiftAllThreeSplines)
{
    Trajectory_Template t;
    t.m_positionSpline = splineOf({{0.0f, Vec3d()}, {10.0f, Vec3d()}, {20.0f, Vec3d()}});
    t.m_rotationSpline = splineOf({{12.0f, Vec3d()}});
    t.m_scaleSpline = splineOf({{5.0f, Vec3d()}, {10.0f, Vec3d()}});
    EXPECT_TRUE(t.insertTimeAtPos(10, 5));
    EXPECT_FLOAT_EQ(t.m_positionSpline.GetPointAt(0).m_time, 0.0f);
    EXPECT_FLOAT_EQ(t.m_positionSpline.GetPointAt(1).m_time, 15.0f);
    EXPECT_FLOAT_EQ(t.m_positionSpline.GetPointAt(2).m_time, 25.0f);
    EXPECT_FLOAT_EQ(t.m_rotationSpline.GetPointAt(0).m_time, 17.0f);
    EXPECT_FLOAT_EQ(t.m_scaleSpline.GetPointAt(0).m_time, 5.0f);
    EXPECT_FLOAT_EQ(t.m_scaleSpline.GetPointAt(1).m_time, 15.0f);
    EXPECT_TRUE(t.removeTimeAtPos(10, 5));
    EXPECT_FLOAT_EQ(t.m_positionSpline.GetPointAt(1).m_time, 10.0f);
    EXPECT_FLOAT_EQ(t.m_rotationSpline.GetPointAt(0).m_time, 12.0f);
}

bool readTemplate(const Bytes& bytes, Trajectory_Template& t)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    t.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

TEST(Trajectory, TheCookedFixtureLoadsEvaluatesAndWritesBackTheSameBytes)
{
    const Bytes bytes = readFixture("trajectory.bin");
    ASSERT_FALSE(bytes.empty());
    Trajectory_Template t;
    ASSERT_TRUE(readTemplate(bytes, t));
    EXPECT_EQ(t.m_positionSpline.GetNumPoints(), 2u);
    EXPECT_EQ(t.m_rotationSpline.GetNumPoints(), 0u);
    EXPECT_EQ(t.m_scaleSpline.GetNumPoints(), 1u);

    Vec3d out;
    ASSERT_TRUE(t.computeDataAtTime(TrajectoryData_Position, nullptr, 5.0f, out));
    expectNear(out, 5.0f, 10.0f, 1.0f, "fixture position at 5");
    expectNear(t.getDataAt(TrajectoryData_Scale, nullptr, 0), 2.0f, 3.0f, 4.0f, "fixture scale key");

    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer;
        writer.Init(&archive, false);
        t.Serialize(&writer, ESerialize_Data_Load);
    }
    EXPECT_EQ(Bytes(archive.getData(), archive.getData() + archive.getLength()), bytes);

    // Damaged copies are refused.
    for (size_t cut : {size_t(0), size_t(9), bytes.size() / 2, bytes.size() - 1})
    {
        Trajectory_Template damaged;
        EXPECT_FALSE(readTemplate(Bytes(bytes.begin(), bytes.begin() + cut), damaged)) << cut;
    }
    Bytes huge = bytes;
    huge[4] = 0x7F;
    Trajectory_Template damaged;
    EXPECT_FALSE(readTemplate(huge, damaged));
}

TEST(Trajectory, IsAPlacedObjectThatKeepsItsTemplate)
{
    EXPECT_EQ(Trajectory::GetClassCRCStatic(), 0x5921DA17u);
    Trajectory trajectory;
    EXPECT_TRUE(trajectory.IsClassCRC(Pickable::GetClassCRCStatic()));
    std::unique_ptr<IRTTIObject> made(trajectory.CreateNewObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsClassCRC(Trajectory::GetClassCRCStatic()));
    Trajectory_Template t;
    trajectory.init(&t);
    EXPECT_EQ(trajectory.getTemplate(), &t);
    EXPECT_FLOAT_EQ(trajectory.m_step, 0.1f);
}
} // namespace
} // namespace ZOR
