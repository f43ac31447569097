/*
 * Wipes memory through OpenSSL, skipping null pointers and empty ranges.
 */
#include "SecretBytes.h"

#include <openssl/crypto.h>

namespace ombrel {

void cleanseMemory(void *data, std::size_t size)
{
    if (data && size > 0)
        OPENSSL_cleanse(data, size);
}

} // namespace ombrel
