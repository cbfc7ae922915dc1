#include "gameplay/CheatManager.h"

#include "core/file/File.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/file/FileManager.h"
#include "gameplay/Managers/GameManager.h"

#include <cstring>

namespace ZOR
{
namespace
{
// Local players of the game configuration (the configuration's default
// without a game manager or a configuration).
u32 configuredMaxLocalPlayers()
{
    const GameManager* game = GameManager::s_instance;
    return game != nullptr ? game->getMaxLocalPlayers() : GameManager::DefaultMaxLocalPlayers;
}

// One piece of the map list: "path" or "path>label".
void addMapEntry(const char* piece, u32 length, CheatManager::MapList& out)
{
    if (length == 0)
        return;
    const char* arrow = static_cast<const char*>(std::memchr(piece, '>', length));
    const u32 pathLength = arrow != nullptr ? static_cast<u32>(arrow - piece) : length;
    const String8 pathText(piece, pathLength);
    CheatManager::MapListItem item;
    item.path = Path(pathText);
    item.name = item.path.getBasenameWithoutExtension();
    if (arrow != nullptr && pathLength + 1 < length)
    {
        item.name += ": ";
        item.name.addText(arrow + 1, length - pathLength - 1);
    }
    // Only an entry left without a name is dropped: a label alone still
    // names one.
    if (item.name.isEmpty())
    {
        ZOR_LOG_WARNING("CheatManager: map list entry \"%s\" has no name, skipped", String8(piece, length).cStr());
        return;
    }
    out.push_back(item);
}
} // namespace

CheatManager::CheatManager()
{
    loadMapList();
}

CheatManager::~CheatManager()
{
    if (m_registeredWithInputManager)
    {
        if (ZInputManager* inputs = ZInputManager::getptr())
            inputs->RemoveListener(this);
        m_registeredWithInputManager = false;
    }
}

void CheatManager::init(const CommandArgs&)
{
    m_actionListeners.resize(configuredMaxLocalPlayers(), ActionListener());
}

void CheatManager::update(f32)
{
    if (m_registeredWithInputManager)
        return;
    if (ZInputManager* inputs = ZInputManager::getptr())
    {
        inputs->AddListener(this, ZInputManager::Category_Debug);
        m_registeredWithInputManager = true;
    }
}

void CheatManager::teleportToCheckpoint(GameManager::teleportTarget target)
{
    GameManager* game = GameManager::s_instance;
    if (game == nullptr || game->getCurrentCheckpoint() == nullptr)
        return;
    switch (target)
    {
    case GameManager::TeleportNext:
        game->requestTeleportToNextCheckpoint(true);
        break;
    case GameManager::TeleportPrevious:
        game->requestTeleportToNextCheckpoint(false);
        break;
    case GameManager::TeleportWorldFirst:
        game->requestTeleportToCurWorldFirstCheckpoint(false);
        break;
    case GameManager::TeleportReloadCurrent:
        game->checkpointLoad(); // the state first, then the players
        game->teleportToCurrentCheckpoint(false);
        break;
    default:
        break;
    }
}

bool CheatManager::onKey(int key, InputAdapter::PressStatus status)
{
    const InputAdapter* input = InputAdapter::getptr();
    if (key == DebugKey && status == InputAdapter::Pressed && input != nullptr && input->isKeyPressed(DebugModifierA) &&
        input->isKeyPressed(DebugModifierB))
        m_debugMode = 2;
    return true;
}

// Line feeds separate entries like ";"; carriage returns, tabs and spaces are
// dropped wherever they stand (inside labels too). Each entry is "path" (its
// name is the path's base name without extension) or "path>label" (the name
// is that base name, ": " and the label, or the base name alone for an empty
// label). Empty entries, and entries whose name comes out empty, add
// nothing.
void CheatManager::parseMapList(const char* text, u32 length, MapList& out)
{
    if (text == nullptr)
        return;
    String8 piece;
    for (u32 i = 0; i <= length; ++i)
    {
        const char c = i < length ? text[i] : ';';
        if (c == '\r' || c == '\t' || c == ' ')
            continue;
        if (c == ';' || c == '\n' || c == 0)
        {
            addMapEntry(piece.cStr(), piece.getLen(), out);
            piece.clear();
            if (c == 0)
                return; // the text ends at its first zero byte
            continue;
        }
        piece += c;
    }
}

void CheatManager::loadMapList()
{
    FileManager* files = FileManager::getptr();
    const Path path(MapListFile);
    if (files == nullptr || !files->fileExists(path))
        return;
    File* file = files->openFile(path, FileManager::OpenMode_Read);
    if (file == nullptr)
        return;
    // The file's length sizes the buffer: a longer file gives the entries of
    // its first part.
    u64 length = file->getLength();
    if (length > MaxMapListBytes)
    {
        ZOR_LOG_WARNING("CheatManager: %s holds %llu bytes; only the first %llu are read", MapListFile,
                        static_cast<unsigned long long>(length), static_cast<unsigned long long>(MaxMapListBytes));
        length = MaxMapListBytes;
    }
    if (char* buffer =
            static_cast<char*>(Memory::mallocCategory(length + 1, static_cast<MemoryId::ZOR_ALLOCATOR_IDS>(9))))
    {
        if (file->read(buffer, static_cast<u32>(length)))
        {
            buffer[length] = 0;
            parseMapList(buffer, static_cast<u32>(length), m_mapList);
        }
        Memory::free(buffer);
    }
    file->close();
    files->closeFile(file);
}
} // namespace ZOR
