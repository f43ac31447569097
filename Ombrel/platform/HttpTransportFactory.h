#pragma once

#include "platform/HttpTransport.h"

#include <memory>

namespace ombrel::platform {

// Makes the HTTP stack of the account worker. make() is called on the worker thread, and the
// transport it gives is used and destroyed on that thread only.
class HttpTransportFactory
{
public:
    virtual ~HttpTransportFactory() = default;

    [[nodiscard]] virtual std::unique_ptr<HttpTransport> make() const = 0;
};

} // namespace ombrel::platform
