#include "animdump/AnimDump.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Skeleton3D.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <vector>

namespace ZOR::AnimDump
{
namespace
{
using Bytes = std::vector<u8>;

// One formatted line.
void line(std::ostream& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void line(std::ostream& out, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    out << text << '\n';
}

u32 idOf(StringID id)
{
    return id.getId();
}

// What the readers log while one archive is read.
struct LogCapture
{
    std::vector<std::string> lines;

    LogCapture() { Log::setSink(&sink, this); }
    ~LogCapture() { Log::setSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static void sink(LogLevel, const char* text, void* user)
    {
        static_cast<LogCapture*>(user)->lines.emplace_back(text);
    }
};

[[nodiscard]] bool readFile(const std::string& file, Bytes& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The reading half of a load, then the post-processing a load does.
[[nodiscard]] bool read2D(AnimationSerialize& object, const Bytes& bytes, bool compressed, const std::string& file)
{
    if (bytes.empty() || bytes.size() > 0x7FFFFFFFu)
        return false;
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    if (!object.readFromArchive(archive, compressed))
        return false;
    object.postProcess(Path(file.c_str()), Platform(), true);
    return true;
}

void dumpPose(std::ostream& out, const char* indent, const AnimBoneDyn& p)
{
    line(out, "%spose pos (%g, %g) angle %g local (%g, %g) angle %g z %g scale (%g, %g) alpha %g", indent, p.m_pos.x,
         p.m_pos.y, p.m_angle, p.m_posLocal.x, p.m_posLocal.y, p.m_angleLocal, p.m_zLayer, p.m_scale.x, p.m_scale.y,
         p.m_alpha);
}

void dumpSkeleton(std::ostream& out, AnimSkeleton& s)
{
    line(out, "skeleton: %u bones, %u byte lists, source time 0x%016llX", s.getBoneCount(), s.m_byteLists.size(),
         static_cast<unsigned long long>(s.m_sourceTime));
    line(out, "root: %d", s.getRootIndex());
    for (u32 i = 0; i < s.getBoneCount(); ++i)
    {
        const AnimBone& bone = s.m_bones[i];
        line(out, "bone %u: name 0x%08X flags 0x%02X parent %d patch points %u", i, idOf(bone.m_name), bone.m_flags,
             s.getParentIndex(bone), bone.m_patchPoints.size());
        dumpPose(out, "  ", s.m_defaultPose[i]);
    }
    const u32 polylines = s.m_polylineBank != nullptr ? s.m_polylineBank->m_polylines.size() : 0;
    line(out, "polylines: %u", polylines);
    for (u32 i = 0; i < polylines; ++i)
    {
        const AnimPolyline& p = s.m_polylineBank->m_polylines[i];
        line(out, "polyline %u: name 0x%08X points %u loop %d type %u", i, idOf(p.m_name), p.getPointCount(),
             p.m_isLoop ? 1 : 0, static_cast<u32>(p.m_type));
        for (u32 j = 0; j < p.getPointCount(); ++j)
            line(out, "  point %u: bone 0x%08X u %g v %g", j, idOf(p.m_points[j].m_boneId), p.m_points[j].m_u,
                 p.m_points[j].m_v);
    }
}

const char* markerKind(i32 type)
{
    switch (type)
    {
    case AnimMarkerEvent::Type_FX:
        return "fx";
    case AnimMarkerEvent::Type_Animation:
        return "animation";
    case AnimMarkerEvent::Type_Gameplay:
        return "gameplay";
    case AnimMarkerEvent::Type_Polyline:
        return "polyline";
    case AnimMarkerEvent::Type_Partition:
        return "partition";
    default:
        return "marker";
    }
}

void dumpTrack(std::ostream& out, const AnimTrack& t, bool compressed)
{
    line(out, "track (%s keys): %g frames (%g s), %u bones, flags 0x%X, id 0x%08X", compressed ? "lzo" : "plain",
         t.m_lastFrame + 1.0f, t.getDuration(), t.m_bonesLists.size(), t.m_flags, idOf(t.m_trackId));
    line(out, "ranges: angle %g position %g scale %g", t.m_angleRange, t.m_positionRange, t.m_scaleRange);
    line(out, "box: (%g, %g) (%g, %g) scissor: (%g, %g) (%g, %g)", t.m_boxMin.x, t.m_boxMin.y, t.m_boxMax.x,
         t.m_boxMax.y, t.m_scissorMin.x, t.m_scissorMin.y, t.m_scissorMax.x, t.m_scissorMax.y);
    line(out, "keys: %u position, %u depth", t.m_pasKeys.size(), t.m_zalKeys.size());
    for (u32 i = 0; i < t.m_bonesLists.size(); ++i)
    {
        const AnimTrackBonesList& b = t.m_bonesLists[i];
        line(out, "bone %u: position keys %u+%u depth keys %u+%u", i, b.m_firstPAS, b.m_pasCount, b.m_firstZAL,
             b.m_zalCount);
        for (u32 k = 0; k < b.m_pasCount; ++k)
        {
            const AnimTrackBonePAS& key = t.m_pasKeys[b.m_firstPAS + k];
            line(out, "  key frame %u angle %d pos (%d, %d) scale (%d, %d)", key.m_frame, key.m_angle, key.m_posX,
                 key.m_posY, key.m_scaleX, key.m_scaleY);
        }
    }
    line(out, "resources: %u, root positions: %u, sound events: %u", t.m_resourceIds.size(), t.m_rootPositions.size(),
         t.m_soundEvents.size());
    line(out, "template keys: %u", t.m_templateKeys.size());
    for (const AnimTrackBML& key : t.m_templateKeys)
        line(out, "  frame %g: %u templates", key.m_frame, key.m_templates.size());
    line(out, "polyline keys: %u", t.m_polylineKeys.size());
    for (const AnimTrackPolyline& key : t.m_polylineKeys)
        line(out, "  frame %g: %u polylines", key.m_frame, key.m_polylines.size());
    line(out, "frame events: %u frames", t.m_frameEvents.size());
    for (const AnimTrackFrameEvents& frame : t.m_frameEvents)
    {
        for (const AnimMarkerEvent* event : frame.m_events)
        {
            if (event != nullptr)
                line(out, "  frame %g: %s name 0x%08X bone %d pos (%g, %g)", frame.m_frame,
                     markerKind(event->getAnimEvtType()), idOf(event->m_name), event->m_boneIndex, event->m_pos.x,
                     event->m_pos.y);
        }
    }
}

void dumpPatchBank(std::ostream& out, const AnimPatchBank& bank)
{
    line(out, "patch bank: %u templates, %u names", bank.m_templates.size(), bank.m_templateIndexByName.size());
    for (u32 i = 0; i < bank.m_templateIndexByName.size(); ++i)
    {
        const u32 valueCount = bank.m_templateIndexByName.getValues().size();
        if (i < valueCount)
            line(out, "name 0x%08llX: template %d",
                 static_cast<unsigned long long>(bank.m_templateIndexByName.getKeyAt(i)),
                 bank.m_templateIndexByName.getAt(i));
    }
    for (u32 i = 0; i < bank.m_templates.size(); ++i)
    {
        const AnimTemplate* t = bank.m_templates[i];
        if (t == nullptr)
            continue;
        line(out, "template %u: %u bones, %u points, %u patches", i, t->m_bones.size(), t->getPointCount(),
             t->m_patches.size());
        for (u32 b = 0; b < t->m_bones.size(); ++b)
            line(out, "  bone %u: name 0x%08X patch points %u", b, idOf(t->m_bones[b].m_name),
                 t->m_bones[b].m_patchPoints.size());
        for (u32 p = 0; p < t->getPointCount(); ++p)
        {
            const AnimPatchPoint& point = t->m_points[p];
            line(out, "  point %u: uv (%g, %g) local (%g, %g)", point.m_index, point.m_uv.x, point.m_uv.y,
                 point.m_local.m_pos.x, point.m_local.m_pos.y);
        }
        for (u32 p = 0; p < t->m_patches.size(); ++p)
            line(out, "  patch %u: %u points", p, t->m_patches[p].m_pointCount);
    }
}

void dumpMeshVertex(std::ostream& out, const AnimMeshVertex& m)
{
    line(out, "anim mesh vertex: %u animations, %u patches, %u uvs, %u quad values", m.getAnimCount(),
         m.m_patches.size(), m.m_uvs.size(), m.m_quadValues.size());
    for (u32 a = 0; a < m.getAnimCount(); ++a)
    {
        // A file may hold fewer boxes than animations.
        if (a < m.m_animBounds.size())
        {
            const AABB& box = m.m_animBounds[a];
            line(out, "animation %u: %u frames, box (%g, %g) (%g, %g)", a, m.m_animFrames[a].size(), box.m_min.x,
                 box.m_min.y, box.m_max.x, box.m_max.y);
        }
        else
        {
            line(out, "animation %u: %u frames, no box", a, m.m_animFrames[a].size());
        }
        for (u32 f = 0; f < m.m_animFrames[a].size(); ++f)
            line(out, "  frame %u: patches %u+%u", f, m.m_animFrames[a][f].m_firstPatch,
                 m.m_animFrames[a][f].m_patchCount);
    }
}

void dumpSkeleton3D(std::ostream& out, const Skeleton3D& s)
{
    line(out, "3D skeleton: %u bones, %u plines, block %u bytes (%d bones at most)", s.getBoneCount(),
         s.getPlineCount(), s.getBlockSize(), s.getMaxBones());
    for (u32 i = 0; i < s.getBoneCount(); ++i)
    {
        const Skeleton3D::Bone& bone = s.getBone(i);
        const Matrix44& m = bone.m_local;
        line(out, "bone %u: name 0x%08X parent %d translation (%g, %g, %g)", i, idOf(bone.m_name), bone.m_parent,
             m.m[3][0], m.m[3][1], m.m[3][2]);
    }
    for (u32 i = 0; i < s.getPlineCount(); ++i)
        line(out, "pline %u: name 0x%08X %u bones", i, idOf(s.getPline(i).m_name), s.getPline(i).m_bones.size());
}

void dumpAnimation3D(std::ostream& out, const Animation3D& a)
{
    line(out, "3D animation: name 0x%08X, %d fps, frames %d..%d, %u bones, %u properties, block %u bytes",
         idOf(a.m_name), a.m_frequency, a.m_startFrame, a.m_endFrame, a.m_bones.size(), a.m_userProperties.size(),
         a.getBlockSize());
    for (u32 i = 0; i < a.m_bones.size(); ++i)
        line(out, "bone %u: name 0x%08X", i, idOf(a.m_bones[i]));
    for (u32 i = 0; i < a.m_userProperties.size(); ++i)
    {
        const Animation3D::UserProperty& p = a.m_userProperties[i];
        line(out, "property %u: name 0x%08X type %d event kind %d, %u keys", i, idOf(p.m_name), p.m_type, p.m_eventKind,
             p.m_keys.size());
        for (const Animation3D::Key& key : p.m_keys)
            line(out, "  key frame %u interpolate %u value 0x%08X", key.m_frame, key.m_interpolate, key.m_value);
    }
}

enum class TrackForm
{
    Detect,
    Plain,
    Lzo,
};

// Dumps one file; false with the reasons on err.
bool dumpFile(const std::string& file, Kind kind, TrackForm form, std::ostream& out, std::ostream& err)
{
    Bytes bytes;
    if (!readFile(file, bytes))
    {
        line(err, "zor_animdump: %s: cannot be read", file.c_str());
        return false;
    }
    if (bytes.empty())
    {
        line(err, "zor_animdump: %s: empty file", file.c_str());
        return false;
    }
    LogCapture log;
    bool ok = false;
    const char* what = "archive";
    std::ostringstream text;
    switch (kind)
    {
    case Kind::Skeleton:
    {
        what = "skeleton";
        AnimSkeleton skeleton;
        if ((ok = read2D(skeleton, bytes, false, file)))
            dumpSkeleton(text, skeleton);
        break;
    }
    case Kind::Track:
    {
        what = "track";
        AnimTrack track;
        bool compressed = form == TrackForm::Lzo;
        ok = read2D(track, bytes, compressed, file);
        // The packed form starts with two sizes instead of a key count; a
        // file that does not read plain is tried packed.
        if (!ok && form == TrackForm::Detect)
        {
            compressed = true;
            ok = read2D(track, bytes, true, file);
        }
        if (ok)
            dumpTrack(text, track, compressed);
        break;
    }
    case Kind::PatchBank:
    {
        what = "patch bank";
        AnimPatchBank bank;
        if ((ok = read2D(bank, bytes, false, file)))
            dumpPatchBank(text, bank);
        break;
    }
    case Kind::MeshVertex:
    {
        what = "anim mesh vertex";
        AnimMeshVertex mesh;
        if ((ok = read2D(mesh, bytes, false, file)))
            dumpMeshVertex(text, mesh);
        break;
    }
    case Kind::Skeleton3D:
    {
        what = "3D skeleton";
        Skeleton3D skeleton;
        if ((ok = skeleton.readFromBytes(bytes.data(), static_cast<u32>(bytes.size()))))
            dumpSkeleton3D(text, skeleton);
        break;
    }
    case Kind::Animation3D:
    {
        what = "3D animation";
        Animation3D animation;
        if ((ok = animation.readFromBytes(bytes.data(), static_cast<u32>(bytes.size()))))
            dumpAnimation3D(text, animation);
        break;
    }
    case Kind::Unknown:
        break;
    }
    if (!ok)
    {
        line(err, "zor_animdump: %s: not a valid %s archive", file.c_str(), what);
        // A track read twice (plain, then packed) may log one reason twice:
        // each is told once.
        std::vector<std::string> reasons;
        for (const std::string& reason : log.lines)
        {
            if (std::find(reasons.begin(), reasons.end(), reason) != reasons.end())
                continue;
            reasons.push_back(reason);
            line(err, "zor_animdump:   %s", reason.c_str());
        }
        return false;
    }
    line(out, "%s:", file.c_str());
    out << text.str();
    return true;
}

void usage(std::ostream& stream)
{
    line(stream, "usage: zor_animdump [--kind skl|anm|pbk|asc|s3d|a3d] [--lzo | --plain] FILE...");
    line(stream, "       zor_animdump --help");
    line(stream, "  the kind comes from each file's extension unless --kind gives it;");
    line(stream, "  a track is read plain, then with packed keys, unless --lzo or --plain says which");
}
} // namespace

Kind kindFromName(const std::string& name)
{
    struct Entry
    {
        const char* extension;
        const char* word;
        Kind kind;
    };
    static const Entry entries[] = {
        {"skl", "skeleton", Kind::Skeleton},     {"anm", "track", Kind::Track},
        {"pbk", "patchbank", Kind::PatchBank},   {"asc", "meshvertex", Kind::MeshVertex},
        {"s3d", "skeleton3d", Kind::Skeleton3D}, {"a3d", "animation3d", Kind::Animation3D},
    };
    for (const Entry& e : entries)
    {
        if (name == e.extension || name == e.word)
            return e.kind;
    }
    return Kind::Unknown;
}

int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    Kind forced = Kind::Unknown;
    TrackForm form = TrackForm::Detect;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--kind")
        {
            if (i + 1 >= argc)
            {
                line(err, "zor_animdump: --kind needs a value (skl, anm, pbk, asc, s3d or a3d)");
                usage(err);
                return 2;
            }
            forced = kindFromName(argv[++i]);
            if (forced == Kind::Unknown)
            {
                line(err, "zor_animdump: unknown kind \"%s\"", argv[i]);
                usage(err);
                return 2;
            }
        }
        else if (arg == "--lzo")
        {
            form = TrackForm::Lzo;
        }
        else if (arg == "--plain")
        {
            form = TrackForm::Plain;
        }
        else if (arg == "--help" || arg == "-h")
        {
            usage(out);
            line(out, "  exit status: 0 every file dumped, 1 a file failed, 2 a bad command line");
            return 0;
        }
        else if (!arg.empty() && arg[0] == '-')
        {
            line(err, "zor_animdump: unknown option %s", arg.c_str());
            usage(err);
            return 2;
        }
        else
        {
            files.push_back(arg);
        }
    }
    if (files.empty())
    {
        usage(err);
        return 2;
    }
    bool allDumped = true;
    for (const std::string& file : files)
    {
        Kind kind = forced;
        if (kind == Kind::Unknown)
        {
            const std::size_t dot = file.find_last_of('.');
            const std::size_t slash = file.find_last_of('/');
            if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                kind = kindFromName(file.substr(dot + 1));
        }
        if (kind == Kind::Unknown)
        {
            line(err, "zor_animdump: %s: unknown archive kind (give --kind)", file.c_str());
            allDumped = false;
            continue;
        }
        allDumped = dumpFile(file, kind, form, out, err) && allDumped;
    }
    return allDumped ? 0 : 1;
}
} // namespace ZOR::AnimDump
