#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// Cooking a level from a readable description (JSON):
//
//   {
//     "bundle": "bundle",                      bundle the files go into
//     "map": "world/default/default.isc",      the scene to load (reported)
//     "textures": [ { "path": "....tga", "palette": {...}, "rows": [...], "atlas": [...] } ],
//     "animMeshVertexFiles": [ { "path": "....asc", "uvSets": [...], "animations": [...] } ],
//     "templates": [ { "path": "....tpl", "template": { "class": "Actor_Template", ...fields } } ],
//     "scenes": [ { "path": "....isc", "savedValue": 0,
//                   "actors": [ { "class": "Actor", "LUA": "....tpl", "POS2D": [x, y], ... } ],
//                   "friezes": [ { "ConfigName": "....fcg", "POS2D": [x, y],
//                                  "PointsList": { "LIST": [ { "POS": [x, y] }, ... ], "LOOP": false }, ... } ] } ],
//     "actorFiles": [ { "path": "....act", "actor": { "LUA": "....tpl", "COMPONENTS": [ {...} ], ... } } ],
//     "mesh3DFiles": [ { "path": "....m3d", "mesh": {...} }, { "path": "....skl3d", "skeleton": [...] },
//                      { "path": "....a3d", "clip": {...} } ],
//     "animFiles": [ { "path": "....skl", "skeleton": [...] }, { "path": "....pbk", "patchBank": [...] },
//                    { "path": "....anm", "track": {...} } ],
//     "fonts": [ { "path": "....tfn", "height": 9, "glyphs": { "A": [".#.", "#.#", ...], ... } } ],
//     "localisation": { "path": "....loc", "texts": { "0": { "100": "Play" } } },
//     "aliases": { "dogactor": "....tpl", "localisation": "....loc" },
//     "include": [ "../other/level.json" ]      descriptions merged in first
//   }
//
// Every object is read from the description by its own Serialize (field
// names as the class visits them, see JsonReader) and written with the
// engine's binary serializer: a template as the template database reads it
// (data version, class id, fields with the cooked-data flag), a scene
// through Scene's own scene-file writer, an actor file (the data of one
// actor that a spawn request names, for a spawned actor whose components need
// values other than their defaults) as a scene writes each of its actors. A
// frieze configuration ("class":
// "FriseConfig") is cooked validated and processed, as the runtime would
// otherwise do when it loads it. A texture is cooked from its
// described image, and the atlases of all textures into the atlas container
// the runtime reads at start-up (see TextureCooker.h). An anim-mesh-vertex
// file (flip-book quads in named animations) is written from its described
// UV sets and animations (see AnimMeshVertexWriter.h); its texture is one of
// the "textures", named by the material of whatever draws it. A 3D mesh, its
// skeleton and its clips are built from their described form (see
// Animation3DWriter.h). A 2D skeleton, patch bank or track is built from its
// described form (see SkeletalAnimWriter.h). A bitmap font is drawn as
// glyph rows and cooked with its page texture (see FontWriter.h); the
// localisation file from its described texts (see LocalisationWriter.h; the
// runtime finds it through the alias "localisation"). The aliases become the alias
// table the runtime reads at start-up (enginedata/common.alias8, see
// AliasManager.h). The cooked files then go into
// one bundle and the global file table.

namespace ZOR
{
namespace Cook
{
class OutputFiles;

// One cooked file: its data path and its bytes.
struct CookedFile
{
    std::string path;
    std::vector<u8> bytes;
    // Stored under the path as it stands, not its cooked name: the runtime
    // opens such a file by its plain path (the alias table).
    bool plainName = false;
};

struct LevelDescription
{
    std::string bundle = "bundle";
    std::string map;
    // Textures, anim-mesh-vertex files, templates, scenes, actor files, 3D files, 2D
    // animation files, fonts (each page before its font), the localisation
    // file, in description order; then the alias table, and the atlas
    // container when a texture has an atlas.
    std::vector<CookedFile> files;
};

// Reads the description text and cooks every template and scene in memory.
// False with error naming the first problem: a JSON syntax error, a missing
// or ill-typed field, an unknown class, a key that no field reads, a scene
// actor without a template path or a frieze without its configuration's path
// (the scene writer would leave them out), an actor file whose path does not
// end in ".act" or whose actor has no template path, an
// image or atlas that TextureCooker.h refuses, a font that FontWriter.h or
// a localisation file that LocalisationWriter.h refuses, an anim-mesh-vertex
// description that AnimMeshVertexWriter.h refuses, a 3D file description that
// Animation3DWriter.h refuses, a 2D animation file description that
// SkeletalAnimWriter.h refuses.
// where names the description in messages.
[[nodiscard]] bool cookLevelDescription(const std::string& text, const std::string& where, LevelDescription& level,
                                        std::string& error);

// When no game interface has handed the engine its factories, a cook makes
// the game's interface, which hands them over and stays for the next cooks.
// This deletes it, and takes its factories back from the engine; the next
// cook makes another. For a program that goes on without the game's classes
// after cooking (a test).
void releaseGameFactories();

// The write time stored for every file of a cooked level.
constexpr u64 CookedFileTime = 0;

// Reads descriptionFile and merges into it the descriptions its "include"
// array names (paths relative to its folder, read the same way): their lists
// go before its own, their aliases count where it names none of its own, and
// their "bundle", "map" and "localisation" are ignored. text receives the
// merged description.
// False with error on an unreadable file, a file that is not a JSON object,
// an ill-typed list, or an include cycle.
bool resolveIncludes(const std::string& descriptionFile, std::string& text, std::string& error);

// Reads descriptionFile (with its includes), cooks it and writes <outFolder>/<bundle>_<platform>.ipk
// and <outFolder>/secure_fat.gf (files under their cooked paths, all with the
// write time CookedFileTime: the output depends on the description alone). The names
// of the written files (relative to outFolder) go to written.
// The description's "map" goes to map when given. The output folder is made
// when missing; its files are replaced only when the whole cook succeeded.
[[nodiscard]] bool cookLevel(const std::string& descriptionFile, const std::string& outFolder,
                             std::vector<std::string>& written, std::string& error, std::string* map = nullptr);
// The same into out, which the caller commits.
[[nodiscard]] bool cookLevel(const std::string& descriptionFile, const std::string& outFolder, OutputFiles& out,
                             std::vector<std::string>& written, std::string& error, std::string* map = nullptr);

// A C++ source defining the files' bytes as arrays and, in namespace ZOR,
// `const EmbeddedFile g_<symbol>[]`, `const u32 g_<symbol>Count` (EmbeddedFile:
// name, data, size) and `const char* const g_<symbol>Map`, as
// src/host/EmbeddedFiles.h declares. The files are read where out holds them
// (written there and not committed yet, or in folder); the source goes into
// out, its folder made when missing.
[[nodiscard]] bool writeEmbeddedSource(const std::string& folder, const std::vector<std::string>& names,
                                       const std::string& symbol, const std::string& map, const std::string& sourceFile,
                                       OutputFiles& out, std::string& error);
} // namespace Cook
} // namespace ZOR
