#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace ombrel::test {

// Top-level windows with exactly the properties a test gives them, made over an X connection of
// the test's own, for what no stock X client sets (an application id, a transient parent, a
// window group, a remote host, an icon of any shape).
class TestWindows
{
public:
    struct Properties
    {
        QByteArray wmInstance;
        QByteArray wmClass;
        QByteArray gtkApplicationId;
        QByteArray clientMachine;
        std::uint32_t pid = 0;
        std::uint32_t transientFor = 0;
        std::uint32_t group = 0;
        bool mapped = true;
        std::vector<std::uint32_t> netWmIcon; // the _NET_WM_ICON value as given
    };

    // Throws std::runtime_error when `display` cannot be reached.
    explicit TestWindows(const QString &display);
    TestWindows(const TestWindows &) = delete;
    TestWindows &operator=(const TestWindows &) = delete;
    ~TestWindows();

    // The new window's id.
    std::uint32_t create(const Properties &properties);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace ombrel::test
