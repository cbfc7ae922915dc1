#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// The build-time shader packer: turns one shader group's GLSL ES 1.00 sources
// into the group's ".fxb" file.
//
// A group lives in a folder holding its sources and a manifest, "group.txt":
//
//   group renderPCT.fx
//   vertex default_VS default_VS.vsh TEXTURE UV2 ZINJECT
//   pixel  default_PS default_PS.fsh TEXTURE ALPHA_TEST
//
// Each entry line names the stage, the entry point, its source file (relative
// to the folder) and the defines the engine may set when it selects that
// entry. The group's entry and define name lists, and the defines the
// engine's narrowing removes from its allowed mask, are the engine's own for
// the core groups.
//
// For every entry the packer writes every key the engine can ask for after
// narrowing: each subset of the entry's defines that stay allowed. A variant's
// text is the source's first line ("#version 100", required), then one
// "#define NAME 1" line per selected define that the source mentions, then the
// rest of the source; variants with identical text are stored once and the
// others become alias records pointing at it.

namespace ZOR::ShaderPack
{
struct EntrySpec
{
    bool pixel = false;
    std::string name;
    std::string sourceFile;
    std::vector<std::string> defines;
    std::string source; // filled from sourceFile by loadGroup
};

struct GroupSpec
{
    std::string name;
    std::vector<EntrySpec> entries;
};

struct PackedRecord
{
    u64 key = 0;
    u64 alias = ~0ull; // all ones: the record carries its text
    std::string text;  // NUL-terminated source, empty for an alias
};

struct PackedGroup
{
    std::string name;
    std::vector<PackedRecord> vertex;
    std::vector<PackedRecord> pixel;
    std::vector<std::string> vertexEntries;
    std::vector<std::string> pixelEntries;
    std::vector<std::string> defines;
    std::vector<std::string> removedDefines; // what the engine's narrowing takes out
    u64 allowedDefines = 0;                  // the define mask after narrowing
};

// Most defines a group may name: define bits stop below the entry id.
constexpr u32 MaxDefines = 56;
// Most narrowed defines one entry may vary on (2^16 variants).
constexpr u32 MaxEntryDefines = 16;

// Parses a manifest; false with error naming the line at fault.
[[nodiscard]] bool parseManifest(const std::string& text, GroupSpec& group, std::string& error);
// Reads folder/group.txt and every source it names.
[[nodiscard]] bool loadGroup(const std::string& folder, GroupSpec& group, std::string& error);
// Checks the group against the engine's names and builds every variant.
bool packGroup(const GroupSpec& group, PackedGroup& out, std::string& error);
// Compiles every text of the packed group (its variants, aliases once) with
// the GL context current on the calling thread (GLES2). False with error
// "<group>: <source file>:<line>:<column>: <compiler's message> (with
// <defines>)" for the first text that does not compile, the line counted in
// the source file as written. compiled receives the count of texts compiled.
[[nodiscard]] bool compileGroup(const GroupSpec& spec, const PackedGroup& group, u32& compiled, std::string& error);
// The ".fxb" bytes of a packed group.
std::string writePacked(const PackedGroup& group);
// "<lower-case group name>.fxb".
std::string packedFileName(const std::string& groupName);
// True when the first line of a source is exactly "#version 100".
bool hasVersion100(const std::string& source);
// True when 'word' appears in 'text' as a whole identifier.
bool mentionsIdentifier(const std::string& text, const std::string& word);
} // namespace ZOR::ShaderPack
