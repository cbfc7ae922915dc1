#include "core/file/FileServer.h"

namespace ZOR
{
FileServer::FileServer()
{
    _instance = this;
}

// The members release their texts and the cooked folder's directory entry;
// the base forgets the instance when it is this server.
FileServer::~FileServer() = default;
} // namespace ZOR
