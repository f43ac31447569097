#include "platform/linux/FailureLogStderr.h"

#include <cstdio>
#include <string>

namespace ombrel::platform {

void FailureLogStderr::write(std::string_view line)
{
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace ombrel::platform
