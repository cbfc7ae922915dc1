#pragma once

#include <cstdio>
#include <string>

// The host's data: the game's data or the showcase level, built into the
// program (written out to a folder at start when no data folder is given),
// loading the map named by
// the "map" option once the engine has started, activating its world when it
// becomes live, and the state dump printed before the engine shuts down.

namespace ZOR
{
class String8;

namespace HostLevel
{
// The data sets built into the program: the game's own data (played by
// default) and the engine showcase level.
enum class DataSet
{
    Game,
    Showcase,
    ShaderGroups, // the packed shader groups alone (for a data folder without them)
};

// Writes the embedded data set's files into folder (created when missing):
// its bundle and file table and the packed shader groups. False with a
// message on stderr when a file cannot be written.
[[nodiscard]] bool unpack(DataSet set, const std::string& folder);
// The scene the showcase level loads.
const char* showcaseMap();
// Whether the data folder holds packed shader groups of its own.
bool hasShaderGroups(const std::string& folder);

// The run cannot show what it was asked for: the first reason is kept and
// the shell is asked to terminate; the host then exits non-zero with it.
void fail(const std::string& reason);
// The first reason given to fail ("" when the run can go on).
const std::string& failure();
// Fails the run when a bundle of the data could not be opened (a truncated
// or damaged one) or its global file table is damaged: the reason naming the
// file, the part at fault and the folder the file lies in. A damaged episode
// downloaded into the home's folders fails nothing: the game goes on
// without it.
void failOnDamagedBundles();

// Installs the framework's map-loading hooks: the command line given to the
// engine (holding "map=<map>" when a map is named), the map load after
// start-up and the dump before shutdown (written to out).
void install(const std::string& map, std::FILE* out);

// The hooks themselves (tests drive them directly). With the game's manager
// and configuration the map becomes the manager's map-load request;
// otherwise the world is loaded here. First the run fails when the shader
// groups did not load whole, when a bundle is damaged, when the named map is
// not in the data, or when there is neither a map nor a game to show.
void loadMap(const String8& map);
// Prints worlds, scenes and pickables: names, instance numbers, range states
// and positions; then the game's active screen and its main character's
// position when the game runs.
void dumpState(std::FILE* out);
} // namespace HostLevel
} // namespace ZOR
