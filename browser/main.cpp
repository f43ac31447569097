#include "BridgeProtocol.h"
#include "BrowserHost.h"
#include "XdgFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

#include <unistd.h>

namespace {

// The browser that started us: our parent process.
QString parentBrowser()
{
    const QString link = QStringLiteral("/proc/%1/exe").arg(::getppid());
    return ombrel::bridge::browserOfExecutable(QFile::symLinkTarget(link));
}

QString configHome()
{
    if (const std::optional<std::filesystem::path> configured = ombrel::xdg::configHome())
        return QString::fromStdString(configured->string());
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(ombrel::bridge::hostHelpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (arguments.contains(QStringLiteral("--install"))) {
        const auto install = ombrel::bridge::installHostManifests(
            QCoreApplication::applicationFilePath(), QDir::homePath(), configHome());
        for (const QString &file : install.written)
            std::printf("Wrote %s\n", qPrintable(file));
        if (!install.error.isEmpty()) {
            std::fprintf(stderr, "ombrel-browser-host: %s\n", qPrintable(install.error));
            return 1;
        }
        return 0;
    }
    // A browser talks to us through a pipe. A terminal means a person started us by hand: they
    // get the usage instead of a program that waits for frames they cannot type.
    if (::isatty(STDIN_FILENO)) {
        std::fputs(ombrel::bridge::hostUsageLine().toLocal8Bit().constData(), stderr);
        return 2;
    }

    const QString socketPath = ombrel::bridge::defaultSocketPath();
    if (socketPath.isEmpty()) {
        std::fprintf(stderr, "ombrel-browser-host: no runtime folder (XDG_RUNTIME_DIR)\n");
        return 1;
    }
    ombrel::bridge::BrowserHost host(socketPath, parentBrowser());
    host.start();
    return QCoreApplication::exec();
}
