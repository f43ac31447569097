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
    if (arguments.contains(QStringLiteral("--install"))) {
        const QString error = ombrel::bridge::installHostManifests(
            QCoreApplication::applicationFilePath(), QDir::homePath(), configHome());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "ombrel-browser-host: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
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
