// zor_shaderpack: packs shader groups into ".fxb" files.
//
//   zor_shaderpack <out folder> <group folder> [<group folder> ...]
//
// Each group folder holds a manifest (group.txt) and the GLSL ES 1.00 sources
// it names; the group's file is written as <out folder>/<lower-case group
// name>.fxb. Any fault stops with a message and exit status 1.

#include "shaderpack/ShaderPacker.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: zor_shaderpack <out folder> <group folder>...\n");
        return 2;
    }
    const std::string out = argv[1];
    std::error_code folderError;
    std::filesystem::create_directories(out, folderError);
    for (int i = 2; i < argc; ++i)
    {
        ZOR::ShaderPack::GroupSpec spec;
        ZOR::ShaderPack::PackedGroup packed;
        std::string error;
        if (!ZOR::ShaderPack::loadGroup(argv[i], spec, error) || !ZOR::ShaderPack::packGroup(spec, packed, error))
        {
            std::fprintf(stderr, "zor_shaderpack: %s\n", error.c_str());
            return 1;
        }
        const std::string bytes = ZOR::ShaderPack::writePacked(packed);
        const std::string file = out + "/" + ZOR::ShaderPack::packedFileName(packed.name);
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        stream.close();
        if (!stream)
        {
            std::fprintf(stderr, "zor_shaderpack: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
