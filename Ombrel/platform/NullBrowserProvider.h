#pragma once

#include "platform/BrowserProvider.h"

namespace ombrel::platform {

// Where no browser can be asked for its front tab: every question is answered at once with
// app time only.
class NullBrowserProvider final : public BrowserProvider
{
public:
    void fetch(const QString &, std::function<void(BrowserResult)> completion) override
    {
        BrowserResult result;
        result.status = QStringLiteral("Unavailable — app time only");
        completion(std::move(result));
    }
};

} // namespace ombrel::platform
