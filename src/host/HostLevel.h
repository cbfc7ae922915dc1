#pragma once

#include <cstdio>
#include <string>

// The host's level: the default level built into the program (written out to
// a folder at start when no data folder is given), loading the map named by
// the "map" option once the engine has started, activating its world when it
// becomes live, and the state dump printed before the engine shuts down.

namespace ZOR
{
class String8;

namespace HostLevel
{
// Writes the embedded default level's files into folder (created when
// missing). False with a message on stderr when a file cannot be written.
bool unpackDefaultLevel(const std::string& folder);
// The scene the default level loads.
const char* defaultMap();

// Installs the framework's map-loading hooks: the command line given to the
// engine (holding "map=<map>" when a map is named), the map load after
// start-up and the dump before shutdown (written to out).
void install(const std::string& map, std::FILE* out);

// The hooks themselves (tests drive them directly). With the game's manager
// and configuration the map becomes the manager's map-load request;
// otherwise the world is loaded here.
void loadMap(const String8& map, void* user);
// Prints worlds, scenes and pickables: names, instance numbers, range states
// and positions.
void dumpState(std::FILE* out);
} // namespace HostLevel
} // namespace ZOR
