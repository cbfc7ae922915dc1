#pragma once

#include <iosfwd>
#include <string>

// The animation archive dump: prints the content of a 2D skeleton (.skl),
// track (.anm, plain or with LZO-packed keys), patch bank (.pbk), anim mesh
// vertex (.asc), 3D skeleton (.s3d) or 3D animation (.a3d) archive as text,
// one record a line. Names are string ids and print as hexadecimal.

namespace ZOR::AnimDump
{
enum class Kind
{
    Unknown,
    Skeleton,
    Track,
    PatchBank,
    MeshVertex,
    Skeleton3D,
    Animation3D,
};

// The kind of a file extension ("skl", ...; the exact lower-case text) or
// of a --kind name (the same words, or "skeleton", "track", "patchbank",
// "meshvertex", "skeleton3d", "animation3d").
Kind kindFromName(const std::string& name);

// Command line: [--kind NAME] [--lzo | --plain] FILE..., or --help (-h),
// which prints the usage on out and returns 0. Each file is dumped
// to out; a file that cannot be read or is not a valid archive of its kind is
// reported on err with the reasons the readers logged. Returns 0 when every
// file was dumped, 1 when one failed, 2 on a bad command line.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
} // namespace ZOR::AnimDump
