#pragma once

#include "core/file/Path.h"

#include <string>
#include <utility>
#include <vector>

// Cooking whole folders: every file below a folder goes into one bundle under
// its cooked path (or its path as it stands), and one global file table
// lists the files of all bundles cooked together.

namespace ZOR
{
namespace Cook
{
class BundleWriter;
class GlobalFatWriter;
class OutputFiles;

// The cooked path of a data path for the current platform
// ("cache/zor_cooked/ios/" + directory + name + ".ckd").
Path cookedPath(const std::string& dataPath);

// Adds every regular file below folder to the writer, under its path
// relative to folder (made a cooked path when cookedNames is set). The paths
// added are appended to added. False when the folder cannot be walked or a
// file cannot be read.
bool addFolder(BundleWriter& writer, const std::string& folder, bool cookedNames, std::vector<Path>& added);

struct BundleSource
{
    std::string name;   // registration name, e.g. "bundle" or "maps_ep1"
    std::string folder; // files to put in it
};

// "<name>_<platform>.ipk".
std::string bundleFileName(const std::string& name);

// Writes the writer's bundle as <outFolder>/<name>_<platform>.ipk into out
// (under its temporary name until out is committed) and lists its files in
// fat under the bundle's name. False with error when two paths share an id,
// there are too many bundles or the file cannot be written.
[[nodiscard]] bool writeBundle(BundleWriter& writer, const std::string& name, const std::string& outFolder,
                               GlobalFatWriter& fat, OutputFiles& out, std::string& error);
// Writes fat as <outFolder>/secure_fat.gf into out.
[[nodiscard]] bool writeTable(const GlobalFatWriter& fat, const std::string& outFolder, OutputFiles& out,
                              std::string& error);

// Writes <outFolder>/<name>_<platform>.ipk for every source and
// <outFolder>/secure_fat.gf listing them (a file in several bundles prefers
// the one given first) into out, making the folder when missing; the caller
// commits. False with error on any failure: a source that is not a folder or
// holds no file, a name given twice, a file that cannot be read or written.
[[nodiscard]] bool cookBundles(const std::string& outFolder, const std::vector<BundleSource>& sources, bool compress,
                               bool cookedNames, OutputFiles& out, std::string& error);
// The same, committed: the folder's files are replaced only when all of them
// were written.
[[nodiscard]] bool cookBundles(const std::string& outFolder, const std::vector<BundleSource>& sources, bool compress,
                               bool cookedNames, std::string& error);
} // namespace Cook
} // namespace ZOR
