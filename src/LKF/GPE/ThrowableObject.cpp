#include "LKF/GPE/ThrowableObject.h"

namespace ZOR
{
void LKF_ThrowableObject::startThrow()
{
    m_thrown = true;
    setStatus(Status_Free);
}
} // namespace ZOR
