#include "DesktopFileValidate.h"
#include "FileContents.h"
#include "TemporaryFolder.h"
#include "platform/linux/LoginItemXdg.h"

#include <gtest/gtest.h>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;

QString text(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// The entries the build installs, and the autostart entries the app writes for a program path
// with every character the Exec rules escape.
TEST(DesktopEntryFiles, EveryEntryWeInstallOrWritePassesTheValidator)
{
    const std::filesystem::path source = OMBREL_SOURCE_DIR;
    for (const auto &shipped : {source / "resources" / "org.ombrel.Ombrel.desktop",
                                source / "widgethost" / "org.ombrel.WidgetHost.desktop"}) {
        SCOPED_TRACE(shipped.string());
        EXPECT_EQ(test::desktopEntryProblems(shipped), QString());
    }

    const QString paths[] = {
        u"/usr/bin/ombrel"_s,
        u"/opt/Tarvel Focus/ombrel"_s,
        u"/home/a\"b/$HOME/`x`/back\\slash/100%/ombrel"_s,
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        test::TemporaryFolder root;
        LoginItemXdg item(text(root.path() / "config"), {text(root.path() / "xdg")}, path);
        item.registerItem();
        EXPECT_EQ(test::desktopEntryProblems(root.path() / "config" / "autostart" /
                                             "org.ombrel.Ombrel.desktop"),
                  QString());
    }

    // Switched off over an entry of the system's: the entry that hides it.
    test::TemporaryFolder root;
    test::writeBytes(root.path() / "xdg" / "autostart" / "org.ombrel.Ombrel.desktop",
                     "[Desktop Entry]\nType=Application\nName=T\nExec=ombrel\n");
    LoginItemXdg item(
        text(root.path() / "config"), {text(root.path() / "xdg")}, u"/usr/bin/ombrel"_s);
    item.unregisterItem();
    EXPECT_EQ(test::desktopEntryProblems(root.path() / "config" / "autostart" /
                                         "org.ombrel.Ombrel.desktop"),
              QString());
}

} // namespace
} // namespace ombrel::platform
