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

// Writes the writer's bundle as <outFolder>/<name>_<platform>.ipk and lists
// its files in fat under the bundle's name. False with error when two paths
// share an id, there are too many bundles or the file cannot be written.
bool writeBundle(BundleWriter& writer, const std::string& name, const std::string& outFolder, GlobalFatWriter& fat,
                 std::string& error);
// Writes fat as <outFolder>/secure_fat.gf.
bool writeTable(const GlobalFatWriter& fat, const std::string& outFolder, std::string& error);

// Writes <outFolder>/<name>_<platform>.ipk for every source and
// <outFolder>/secure_fat.gf listing them (a file in several bundles prefers
// the one given first). False on any failure.
bool cookBundles(const std::string& outFolder, const std::vector<BundleSource>& sources, bool compress,
                 bool cookedNames, std::string& error);
} // namespace Cook
} // namespace ZOR
