#pragma once

#include "Error.h"

#include <string>

namespace ombrel {

// A store (the history, the sync server's) could not be opened, read or written. what() is the
// user-facing description, which names what went wrong and, where the database engine reported
// it, its own reason.
class StoreError : public Error
{
public:
    using Error::Error;
};

} // namespace ombrel
