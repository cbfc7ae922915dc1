#include "core/object/BaseObject.h"

#include "core/object/IdServer.h"

namespace ZOR
{
static_assert(BaseObject::GetClassCRCStatic() == 0xBFC64EFBu, "class id of BaseObject");
// The size a load-in-place pass counts for a BaseObject.
static_assert(sizeof(BaseObject) == 32, "size of BaseObject in memory");

BaseObject::BaseObject()
{
    registerInIdServer();
}

BaseObject::BaseObject(const BaseObject& other) : IRTTIObject(other), m_objectKind(other.m_objectKind)
{
    registerInIdServer();
}

BaseObject& BaseObject::operator=(const BaseObject& other)
{
    if (this != &other)
        m_objectKind = other.m_objectKind;
    return *this;
}

BaseObject::~BaseObject()
{
    if (m_ref.getValue() != 0)
    {
        if (IdServer* server = IdServer::getptr())
            server->unregisterObject(m_ref);
        m_ref = ObjectRef();
    }
}

void BaseObject::registerInIdServer()
{
    if (IdServer* server = IdServer::getptr())
        m_ref = server->registerObject(this);
}
} // namespace ZOR
