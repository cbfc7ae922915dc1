// zor_shaderpack: packs shader groups into ".fxb" files. The usage text below
// lists the options.
//
// Each group folder holds a manifest (group.txt) and the GLSL ES 1.00 sources
// it names; the group's file is written as <out folder>/<lower-case group
// name>.fxb. Every variant is compiled with the headless GLES2 context first
// (Mesa): a source that does not compile stops the run with one line naming
// the group, the file and the compiler's message. The files are written under
// temporary names and renamed into place only when every group was packed.

#include "shaderpack/ShaderPacker.h"

#include "cook/BundleWriter.h"
#include "platform/egl/GLContext.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const Usage =
    "usage: zor_shaderpack [--no-compile] <out folder> <group folder> [<group folder>...]\n"
    "       zor_shaderpack --help\n"
    "\n"
    "  <group folder>  a folder holding group.txt and the GLSL ES 1.00 sources it names; the group\n"
    "                  is packed into <out folder>/<lower-case group name>.fxb\n"
    "  --no-compile    packs without compiling the variants (by default every variant is\n"
    "                  compiled with the headless GLES2 context, and one that does not compile\n"
    "                  fails the run)\n"
    "  --help, -h      prints this text\n"
    "\n"
    "The output folder is made when missing. The files are replaced only when every group was\n"
    "packed. Exit status: 0 packed, 1 a group failed (one line naming the group, the file and\n"
    "the compiler's message), 2 a bad command line.\n";

int usageError(const char* problem, const char* argument)
{
    std::fprintf(stderr, "zor_shaderpack: %s%s\n", problem, argument ? argument : "");
    std::fputs(Usage, stderr);
    return 2;
}

int fail(const std::string& error)
{
    std::fprintf(stderr, "zor_shaderpack: %s\n", error.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    bool compile = true;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-'; ++arg)
    {
        if (std::strcmp(argv[arg], "--help") == 0 || std::strcmp(argv[arg], "-h") == 0)
        {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[arg], "--no-compile") != 0)
            return usageError("unknown option ", argv[arg]);
        compile = false;
    }
    if (argc - arg < 2)
        return usageError(arg == argc ? "no output folder given" : "no group folder given", nullptr);
    const std::string outFolder = argv[arg++];
    const int groups = argc - arg;
    std::printf("zor_shaderpack: packing %d group%s into %s\n", groups, groups == 1 ? "" : "s", outFolder.c_str());
    std::fflush(stdout);

    ZOR::GLContext context;
    if (compile && !context.create())
        return fail("no headless GLES2 context to compile the shaders with (see the EGL line above); "
                    "--no-compile packs without compiling");
    ZOR::Cook::OutputFiles out;
    std::string error;
    if (!out.makeFolder(outFolder, error))
        return fail(error);
    ZOR::u32 compiledTotal = 0;
    for (; arg < argc; ++arg)
    {
        ZOR::ShaderPack::GroupSpec spec;
        ZOR::ShaderPack::PackedGroup packed;
        ZOR::u32 compiled = 0;
        if (!ZOR::ShaderPack::loadGroup(argv[arg], spec, error) || !ZOR::ShaderPack::packGroup(spec, packed, error) ||
            (compile && !ZOR::ShaderPack::compileGroup(spec, packed, compiled, error)))
            return fail(error);
        compiledTotal += compiled;
        const std::string bytes = ZOR::ShaderPack::writePacked(packed);
        if (!out.write(outFolder + "/" + ZOR::ShaderPack::packedFileName(packed.name),
                       std::vector<ZOR::u8>(bytes.begin(), bytes.end()), error))
            return fail(error);
    }
    context.destroy();
    if (!out.commit(error))
        return fail(error);
    std::printf("zor_shaderpack: wrote %zu file%s, %llu bytes, to %s (%u variants compiled)\n", out.fileCount(),
                out.fileCount() == 1 ? "" : "s", static_cast<unsigned long long>(out.byteCount()), outFolder.c_str(),
                compiledTotal);
    return 0;
}
