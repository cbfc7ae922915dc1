#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../../support/BigEndianBytes.h"
#include "../../support/LogLineCapture.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/display/FxDescriptor.h"

using namespace ZOR;

namespace
{
// A binary serializer without the binary kind bit: the passes that carry the
// older, editable fields (condition 0x100) then take place.
class EditableSerializer : public CSerializerObjectBinary
{
public:
    EditableSerializer() : CSerializerObjectBinary(ESerializerKind_ClassId) {}
};

enum class Kind
{
    U32,
    I32,
    F32,
    Bool,
    Color,
    Vec2,
    Vec3,
    Box,
    Id,
};

struct Row
{
    const char* name;
    Kind kind;
    std::vector<double> defaults;
};

// The generator template's own fields, then its parameter block, in cooked
// order with their defaults, as the field tables give them.
const std::vector<Row> s_templateHead = {
    {"boundsFromParticles", Kind::U32, {0}},
    {"animated", Kind::Bool, {0}},
    {"loopPhases", Kind::U32, {0}},
};
const std::vector<Row> s_templateMiddle = {
    {"randomFrame", Kind::U32, {0}},           {"frameStart", Kind::I32, {-1}}, {"frameEnd", Kind::I32, {-1}},
    {"amvAnimName", Kind::Id, {4294967295.0}}, {"frameRate", Kind::F32, {1}},
};
const std::vector<Row> s_parameters = {
    {"maxParticles", Kind::U32, {1}},
    {"defaultColor", Kind::Color, {1, 1, 1, 1}},
    {"maxEmitted", Kind::U32, {4294967295.0}},
    {"ignoreStaticFog", Kind::Bool, {0}},
    {"primitiveFlag", Kind::Bool, {1}},
    {"resetDelay", Kind::F32, {-1}},
    {"generationEndTime", Kind::F32, {-1}},
    {"endOfLifeMode", Kind::U32, {0}},
    {"offset", Kind::Vec3, {0, 0, 0}},
    {"pivot", Kind::Vec2, {0, 0}},
    {"speedMin", Kind::F32, {1}},
    {"directionAngleOffset", Kind::F32, {0}},
    {"directionAngleVariation", Kind::F32, {0}},
    {"gravity", Kind::Vec3, {0, 0, 0}},
    {"acceleration", Kind::Vec3, {0, 0, 0}},
    {"fixedZ", Kind::F32, {0}},
    {"useOwnerZ", Kind::Bool, {1}},
    {"speedVariation", Kind::F32, {1}},
    {"velocityDamping", Kind::F32, {1}},
    {"emitInterval", Kind::F32, {0.05}},
    {"emitIntervalVariation", Kind::F32, {0}},
    {"emitAtStart", Kind::Bool, {0}},
    {"particlesPerEmission", Kind::U32, {1}},
    {"burstMin", Kind::U32, {1}},
    {"burstMax", Kind::U32, {4294967295.0}},
    {"initialAngle", Kind::F32, {0}},
    {"initialAngleVariation", Kind::F32, {0}},
    {"angularSpeed", Kind::F32, {0}},
    {"angularSpeedVariation", Kind::F32, {0}},
    {"reservedFloat", Kind::F32, {0}},
    {"phaseCount", Kind::U32, {1}},
    {"depthOffset", Kind::F32, {0}},
    {"prewarmTime", Kind::F32, {0}},
    {"radiusMax", Kind::F32, {1}},
    {"radiusMin", Kind::F32, {0}},
    {"circleScale", Kind::Vec3, {1, 1, 1}},
    {"circleRotation", Kind::Vec3, {0, 0, 0}},
    {"velocityFromShape", Kind::Bool, {1}},
    {"pathDirection", Kind::I32, {1}},
    {"sizeFromAtlasCell", Kind::Bool, {0}},
    {"blendColorCurves", Kind::Bool, {0}},
    {"spawnBox", Kind::Box, {0, 0, 0, 0}},
    {"pathLateralOffset", Kind::F32, {0}},
    {"pathLateralMode", Kind::U32, {0}},
    {"pathStartMin", Kind::F32, {0}},
    {"pathStartMax", Kind::F32, {1}},
    {"pathSpacing", Kind::F32, {-1}},
    {"boundingBox", Kind::Box, {0, 0, 0, 0}},
    {"orientMode", Kind::U32, {0}},
    {"uvModeLegacy", Kind::U32, {0}},
    {"uvFlags", Kind::U32, {0}},
    {"sizeRatio", Kind::F32, {0}},
    {"emitAngleMin", Kind::F32, {-MTH_PI}},
    {"emitAngleMax", Kind::F32, {MTH_PI}},
    {"groundCollision", Kind::Bool, {0}},
    {"groundFromSpawnHeight", Kind::Bool, {1}},
    {"groundOffset", Kind::F32, {0}},
    {"bounceRestitutionMin", Kind::F32, {0}},
    {"bounceRestitutionMax", Kind::F32, {0}},
    {"bounceCountMin", Kind::U32, {0}},
    {"bounceCountMax", Kind::U32, {0}},
    {"killAfterBounces", Kind::Bool, {1}},
    {"bounceDampHorizontal", Kind::Bool, {1}},
    {"bounceDampRotation", Kind::Bool, {1}},
    {"flipBoneAngle", Kind::Bool, {0}},
    {"flipInitialAngle", Kind::Bool, {0}},
    {"flipAngularSpeed", Kind::Bool, {0}},
    {"flipPivot", Kind::Bool, {0}},
    {"flipOffset", Kind::Bool, {0}},
    {"flipReserved", Kind::Bool, {0}},
    {"flipEmitAngleMin", Kind::Bool, {0}},
    {"flipEmitAngleMax", Kind::Bool, {0}},
    {"flipAccelerationX", Kind::Bool, {0}},
    {"flipOrientation", Kind::Bool, {0}},
    {"circleSlotCount", Kind::U32, {0}},
    {"circleSlotJitter", Kind::F32, {0}},
    {"transformMode", Kind::U32, {0}},
    {"spawnScaleMode", Kind::U32, {2}},
    {"usePhaseColorAndSize", Kind::Bool, {1}},
    {"localSpace", Kind::Bool, {0}},
    {"localOffset", Kind::Vec2, {0, 0}},
    {"lit", Kind::Bool, {0}},
};
const char* const s_curveNames[30] = {
    "curvePosition",
    "curveAngle",
    "curveAngularSpeed",
    "curveSpeedFactor",
    "curveAccelerationX",
    "curveAccelerationY",
    "curveAccelerationZ",
    "curveSizeX",
    "curveSizeY",
    "curveAlpha",
    "curveColor",
    "curveColor2",
    "curveColor3",
    "curveColor4",
    "curveFrame",
    "emitCurveSpeed",
    "emitCurveDirectionAngle",
    "emitCurveInitialAngle",
    "emitCurveAngularSpeed",
    "emitCurveRate",
    "emitCurveLifetime",
    "emitCurveAlpha",
    "emitCurveParticleAlpha",
    "emitCurveColor",
    "emitCurveParticleColor",
    "emitCurveSizeScale",
    "emitCurveParticleScale",
    "emitCurveAcceleration",
    "emitCurveGravity",
    "emitCurveStartFrame",
};
const std::vector<Row> s_parametersTail = {
    {"spawnShape", Kind::U32, {0}},
    {"generatorMode", Kind::U32, {1}},
    {"emitMode", Kind::U32, {0}},
};

using Overrides = std::map<std::string, std::vector<double>>;

// Cooked bytes written by hand from the tables above.
struct Cooked : BigEndianBytes
{
    Cooked& raw(const std::string& bytes)
    {
        data += bytes;
        return *this;
    }
    Cooked& rows(const std::vector<Row>& table, const Overrides& overrides)
    {
        for (const Row& row : table)
        {
            const auto found = overrides.find(row.name);
            const std::vector<double>& v = found != overrides.end() ? found->second : row.defaults;
            switch (row.kind)
            {
            case Kind::U32:
            case Kind::Id:
            case Kind::Bool:
                u32be(static_cast<u32>(static_cast<i64>(v[0])));
                break;
            case Kind::I32:
                u32be(static_cast<u32>(static_cast<i32>(v[0])));
                break;
            case Kind::F32:
                f32be(static_cast<f32>(v[0]));
                break;
            case Kind::Vec2:
            case Kind::Vec3:
            case Kind::Color:
            case Kind::Box:
                for (double x : v)
                    f32be(static_cast<f32>(x));
                break;
            }
        }
        return *this;
    }
    // A spline with no points: point count, loop mode, loop period.
    Cooked& emptySpline() { return static_cast<Cooked&>(u32be(0).u32be(0).f32be(0.0f)); }
    Cooked& curve(f32 range, Vec3d min, Vec3d max)
    {
        f32be(range).f32be(min.x).f32be(min.y).f32be(min.z).f32be(max.x).f32be(max.y).f32be(max.z);
        return emptySpline();
    }
    Cooked& input(u32 id, f32 minIn, f32 maxIn, f32 minOut, f32 maxOut, u32 flagBits)
    {
        u32be(id).f32be(minIn).f32be(maxIn).f32be(minOut).f32be(maxOut);
        for (u32 bit = 0; bit < 4; ++bit)
            u32be((flagBits >> bit) & 1u);
        return emptySpline();
    }
};

std::string pathBytes(const char* text)
{
    Path path(text);
    ArchiveMemory archive;
    EXPECT_TRUE(path.serialize(archive));
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

// The material's own form comes from its writer (its layout is checked with
// the materials).
std::string materialBytes(GFXMaterialSerializable material)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    material.Serialize(&writer, ESerialize_Data_Load);
    return std::string(reinterpret_cast<const char*>(archive.getData()) + 4,
                       static_cast<size_t>(archive.getLength() - 4));
}

struct GeneratorBytes
{
    Overrides overrides;
    std::string amvPath = pathBytes("");
    std::string phases = std::string(4, '\0');
    std::map<u32, std::string> curves;
};

std::string generatorBytes(const GeneratorBytes& g)
{
    Cooked c;
    c.rows(s_templateHead, g.overrides).raw(g.amvPath).rows(s_templateMiddle, g.overrides);
    c.rows(s_parameters, g.overrides).raw(g.phases);
    for (u32 k = 0; k < 30; ++k)
    {
        const auto found = g.curves.find(k);
        if (found != g.curves.end())
            c.raw(found->second);
        else
            c.curve(1.0f, Vec3d(0, 0, 0), Vec3d(1, 1, 1));
    }
    c.rows(s_parametersTail, g.overrides).rows({{"zSortMode", Kind::U32, {0}}}, g.overrides);
    return c.data;
}

struct DescriptorBytes
{
    u32 name = 0xFFFFFFFFu;
    std::string generator = generatorBytes({});
    std::string legacyTexture; // present only with the editable condition
    std::string material = materialBytes(GFXMaterialSerializable());
    f32 angle = 0, min = 0, max = 0;
    std::vector<std::string> inputs = std::vector<std::string>(8, Cooked().input(0xFFFFFFFFu, 0, 1, 0, 1, 0).data);
    bool flag = false;

    std::string bytes() const
    {
        Cooked c;
        c.u32be(name);
        c.raw(generator).raw(legacyTexture).raw(material);
        c.f32be(angle).f32be(min).f32be(max);
        for (const std::string& in : inputs)
            c.raw(in);
        c.u32be(flag ? 1 : 0);
        return c.data;
    }
};

const std::string s_dataVersion("\0\0\0\1", 4);

template <typename S = CSerializerObjectBinary>
bool readDescriptor(const std::string& fields, FxDescriptor_Template& tpl)
{
    const std::string bytes = s_dataVersion + fields;
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    S reader;
    reader.Init(&archive, false);
    tpl.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed() && archive.getBytesLeft() == 0;
}

template <typename S = CSerializerObjectBinary>
std::string writeDescriptor(FxDescriptor_Template& tpl)
{
    ArchiveMemory archive;
    S writer;
    writer.Init(&archive, false);
    tpl.Serialize(&writer, ESerialize_Data_Load);
    return std::string(reinterpret_cast<const char*>(archive.getData()) + 4,
                       static_cast<size_t>(archive.getLength() - 4));
}

// The offset of the first byte that differs (or of the shorter end), -1
// when both are equal: keeps failures readable on long streams.
long firstDifference(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}
} // namespace

TEST(FxDescriptorCookedTest, DefaultsAreWrittenAsTheFieldTablesSay)
{
    FxDescriptor_Template tpl;
    EXPECT_EQ(firstDifference(writeDescriptor(tpl), DescriptorBytes().bytes()), -1);

    // The editable condition adds the one texture path before the material.
    DescriptorBytes editable;
    editable.legacyTexture = pathBytes("");
    EXPECT_EQ(firstDifference(writeDescriptor<EditableSerializer>(tpl), editable.bytes()), -1);

    const ParticleGeneratorParameters& p = tpl.getGenerator().getParameters();
    EXPECT_FALSE(tpl.getName().isValid());
    EXPECT_TRUE(p.m_phases.empty());
    EXPECT_EQ(p.computeMaxSumPhaseTime(), 0.0f);
    for (u32 slot = 0; slot < FxDescriptor_Template::InputCount; ++slot)
    {
        EXPECT_FALSE(tpl.getInput(FxDescriptor_Template::InputSlot(slot)).isValid());
        EXPECT_EQ(tpl.getInput(FxDescriptor_Template::InputSlot(slot)).getCurve(), nullptr);
    }
}

TEST(FxDescriptorCookedTest, HandWrittenDataLandsInEveryFieldAndWritesBack)
{
    Cooked phase;
    phase.f32be(2.5f).f32be(0.1f).f32be(0.2f).f32be(0.3f).f32be(0.4f); // duration, colour min
    phase.f32be(0.5f).f32be(0.6f).f32be(0.7f).f32be(0.8f);             // colour max
    phase.f32be(3).f32be(4).f32be(5).f32be(6);                         // size min, max
    phase.u32be(7).u32be(9).u32be(0xABCD).f32be(-0.5f).u32be(1).u32be(0);
    GeneratorBytes g;
    g.overrides = {{"boundsFromParticles", {1}},
                   {"loopPhases", {3}},
                   {"frameEnd", {12}},
                   {"frameRate", {24}},
                   {"maxParticles", {300}},
                   {"maxEmitted", {50}},
                   {"emitInterval", {0.25}},
                   {"burstMax", {9}},
                   {"angularSpeed", {1.5}},
                   {"spawnBox", {-1, -2, 3, 4}},
                   {"uvFlags", {5}},
                   {"emitAngleMax", {0.5}},
                   {"flipOrientation", {1}},
                   {"spawnScaleMode", {1}},
                   {"lit", {1}},
                   {"spawnShape", {2}},
                   {"generatorMode", {0}},
                   {"emitMode", {1}},
                   {"zSortMode", {2}}};
    g.amvPath = pathBytes("fx/amv/spark.amv");
    g.phases = std::string("\0\0\0\1", 4) + phase.data;
    g.curves[0] = Cooked().curve(4.0f, Vec3d(1, 2, 3), Vec3d(5, 6, 7)).data;
    g.curves[29] = Cooked().curve(0.0f, Vec3d(0, 0, 0), Vec3d(8, 8, 8)).data;

    DescriptorBytes d;
    d.name = 0x1234;
    d.generator = generatorBytes(g);
    d.angle = 0.75f;
    d.min = 0.5f;
    d.max = 1.5f;
    d.inputs[0] = Cooked().input(0x77, -1, 2, 10, 20, 0x5).data;
    d.inputs[7] = Cooked().input(0x88, 0, 0, 0, 1, 0x8).data;
    d.flag = true;

    FxDescriptor_Template tpl;
    ASSERT_TRUE(readDescriptor(d.bytes(), tpl));
    EXPECT_EQ(tpl.getName(), StringID(0x1234u));
    EXPECT_EQ(tpl.m_angleOffset.ToRadians(), 0.75f);
    EXPECT_EQ(tpl.m_randomMin, 0.5f);
    EXPECT_EQ(tpl.m_randomMax, 1.5f);
    EXPECT_TRUE(tpl.getDraw2D());

    const ZOR_ParticleGenerator_Template& gen = tpl.getGenerator();
    EXPECT_EQ(gen.m_boundsFromParticles, 1u);
    EXPECT_EQ(gen.m_loopPhases, 3u);
    EXPECT_EQ(gen.m_frameStart, -1);
    EXPECT_EQ(gen.m_frameEnd, 12);
    EXPECT_EQ(gen.m_frameRate, 24.0f);
    EXPECT_TRUE(gen.m_amvPath == Path("fx/amv/spark.amv"));
    EXPECT_EQ(gen.m_zSortMode, 2u);

    const ParticleGeneratorParameters& p = gen.getParameters();
    EXPECT_EQ(p.m_maxParticles, 300u);
    EXPECT_EQ(p.m_maxEmitted, 50u);
    EXPECT_EQ(p.m_emitInterval, 0.25f);
    EXPECT_EQ(p.m_burstMax, 9u);
    EXPECT_EQ(p.m_angularSpeed.ToRadians(), 1.5f);
    EXPECT_TRUE(p.m_spawnBox == AABB(Vec2d(-1, -2), Vec2d(3, 4)));
    EXPECT_EQ(p.m_uvFlags, 5u);
    EXPECT_EQ(p.m_emitAngleMin.ToRadians(), -MTH_PI);
    EXPECT_EQ(p.m_emitAngleMax.ToRadians(), 0.5f);
    EXPECT_TRUE(p.m_flipOrientation);
    EXPECT_FALSE(p.m_flipAccelerationX);
    EXPECT_EQ(p.m_spawnScaleMode, 1u);
    EXPECT_TRUE(p.m_lit);
    EXPECT_EQ(p.m_spawnShape, 2u);
    EXPECT_EQ(p.m_generatorMode, 0u);
    EXPECT_EQ(p.m_emitMode, 1u);

    ASSERT_EQ(p.m_phases.size(), 1u);
    const ParPhase& ph = p.m_phases[0];
    EXPECT_EQ(ph.m_duration, 2.5f);
    // Colours are stored blue, green, red, alpha.
    EXPECT_TRUE(ph.m_colorMax == Color(0.7f, 0.6f, 0.5f, 0.8f));
    EXPECT_TRUE(ph.m_sizeMax == Vec2d(5, 6));
    EXPECT_EQ(ph.m_frameStart, 7);
    EXPECT_EQ(ph.m_frameEnd, 9);
    EXPECT_EQ(ph.m_animName, StringID(0xABCDu));
    EXPECT_TRUE(ph.m_playFramesOnce);
    EXPECT_FALSE(ph.m_blendToNext);
    EXPECT_EQ(ph.m_animIndex, 0xFFFFFFFFu);
    EXPECT_EQ(p.computeMaxSumPhaseTime(), 3.0f) << "duration plus the variation's size";

    // The first curve and the last one; the inverse range follows the range.
    EXPECT_EQ(p.m_curvePosition.m_timeRange, 4.0f);
    EXPECT_EQ(p.m_curvePosition.m_invTimeRange, 0.25f);
    EXPECT_TRUE(p.m_curvePosition.m_max == Vec3d(5, 6, 7));
    EXPECT_EQ(p.m_emitCurveStartFrame.m_invTimeRange, 0.0f);
    EXPECT_TRUE(p.m_emitCurveStartFrame.m_max == Vec3d(8, 8, 8));
    EXPECT_TRUE(p.m_emitCurveGravity.m_max == Vec3d(1, 1, 1));

    const ProceduralInputData& rate = tpl.getInput(FxDescriptor_Template::Input_EmitRate);
    EXPECT_EQ(rate.getInputName(), StringID(0x77u));
    EXPECT_EQ(rate.getMinInput(), -1.0f);
    EXPECT_EQ(rate.getMaxOutput(), 20.0f);
    EXPECT_TRUE(rate.isLooping());
    EXPECT_FALSE(rate.isAbsolute());
    EXPECT_TRUE(rate.isRate());
    EXPECT_FALSE(rate.isSine());
    EXPECT_TRUE(tpl.getInput(FxDescriptor_Template::Input_Alpha).isSine());
    EXPECT_FALSE(tpl.getInput(FxDescriptor_Template::Input_Speed).isValid());

    EXPECT_EQ(firstDifference(writeDescriptor(tpl), d.bytes()), -1);

    // Copies (the bank's descriptor list holds them by value) carry every
    // cooked field.
    FxDescriptor_Template copy(tpl);
    EXPECT_EQ(firstDifference(writeDescriptor(copy), d.bytes()), -1);
    FxDescriptor_Template assigned;
    assigned = tpl;
    EXPECT_EQ(firstDifference(writeDescriptor(assigned), d.bytes()), -1);
}

TEST(FxDescriptorCookedTest, EditableConditionCarriesTheTextureBeforeTheMaterial)
{
    // The path goes into the material's slot 0, which the material's own
    // paths then fill again: older data names the same texture twice.
    GFXMaterialSerializable material;
    material.getTexturePath(TEXSET_ID_DIFFUSE) = Path("tex/spark.tga");
    DescriptorBytes d;
    d.legacyTexture = pathBytes("tex/spark.tga");
    d.material = materialBytes(material);
    d.max = 3.0f;
    d.flag = true;

    FxDescriptor_Template tpl;
    ASSERT_TRUE(readDescriptor<EditableSerializer>(d.bytes(), tpl));
    EXPECT_TRUE(tpl.getMaterial().getTexturePathSet().getTexturePath(TEXSET_ID_DIFFUSE) == Path("tex/spark.tga"));
    EXPECT_EQ(tpl.m_randomMax, 3.0f);
    EXPECT_TRUE(tpl.getDraw2D());
    EXPECT_EQ(firstDifference(writeDescriptor<EditableSerializer>(tpl), d.bytes()), -1);

    // Without the condition the path is not part of the form: the same
    // bytes are misread and the read fails.
    FxDescriptor_Template plain;
    ZOR::Test::LogLineCapture log;
    EXPECT_FALSE(readDescriptor(d.bytes(), plain));
    d.legacyTexture.clear();
    FxDescriptor_Template withoutPath;
    ASSERT_TRUE(readDescriptor(d.bytes(), withoutPath));
    EXPECT_EQ(firstDifference(writeDescriptor(withoutPath), d.bytes()), -1);
}

TEST(FxDescriptorCookedTest, LoadFixesOfTheParameterBlock)
{
    struct Case
    {
        const char* what;
        Overrides overrides;
        u32 maxEmitted;
        u32 uvFlags;
    };
    const Case cases[] = {
        {"limit with the top bit set means none", {{"maxEmitted", {2147483648.0}}}, 0xFFFFFFFFu, 0},
        {"limit below the top bit stays", {{"maxEmitted", {2147483647.0}}}, 0x7FFFFFFFu, 0},
        {"legacy mode 6 without flags", {{"uvModeLegacy", {6}}}, 0xFFFFFFFFu, 12},
        {"legacy mode 5 without flags", {{"uvModeLegacy", {5}}}, 0xFFFFFFFFu, 8},
        {"legacy mode 4 without flags", {{"uvModeLegacy", {4}}}, 0xFFFFFFFFu, 4},
        {"flags win over the legacy mode", {{"uvModeLegacy", {6}}, {"uvFlags", {3}}}, 0xFFFFFFFFu, 3},
        {"unknown legacy mode maps to nothing", {{"uvModeLegacy", {9}}}, 0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases)
    {
        GeneratorBytes g;
        g.overrides = c.overrides;
        DescriptorBytes d;
        d.generator = generatorBytes(g);
        FxDescriptor_Template tpl;
        ASSERT_TRUE(readDescriptor(d.bytes(), tpl)) << c.what;
        EXPECT_EQ(tpl.getGenerator().getParameters().m_maxEmitted, c.maxEmitted) << c.what;
        EXPECT_EQ(tpl.getGenerator().getParameters().m_uvFlags, c.uvFlags) << c.what;
    }
}

TEST(FxDescriptorCookedTest, TruncatedDataFailsWithoutOverrun)
{
    const std::string bytes = DescriptorBytes().bytes();
    for (size_t cut : {bytes.size() - 1, bytes.size() - 40, bytes.size() / 2, size_t(6), size_t(0)})
    {
        ZOR::Test::LogLineCapture log;
        FxDescriptor_Template tpl;
        EXPECT_FALSE(readDescriptor(bytes.substr(0, cut), tpl)) << cut;
        EXPECT_FALSE(log.lineList().empty()) << cut;
    }
}
