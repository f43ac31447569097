#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ombrel::test {

// Runs `body` without the right to override file permissions. The tests often run as root, who
// may write anywhere; then the body runs in a child process as the unprivileged user "nobody",
// which owns `folder` for the occasion. `body` answers an empty text or what went wrong.
inline std::string withoutPrivileges(const std::filesystem::path &folder,
                                     const std::function<std::string()> &body)
{
    if (::geteuid() != 0)
        return body();
    const uid_t nobody = 65534;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        if (::lchown(entry.path().c_str(), nobody, nobody) != 0)
            return "could not hand the test folder over";
    if (::chown(folder.c_str(), nobody, nobody) != 0)
        return "could not hand the test folder over";

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string message;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            message = "could not drop privileges";
        else
            message = body();
        ssize_t ignored = ::write(pipeEnds[1], message.data(), message.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "the unprivileged part did not finish";
    return message;
}

} // namespace ombrel::test
