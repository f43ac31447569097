/*
 * Checks how an application's icon and name are found, and how a widget shows them, against a
 * private icon theme and a folder of desktop entries written afresh for each fixture test. The
 * fixture's scan function goes into the provider, and a fake window system adds running
 * applications. Most provider tests wait for the first index before asking for a presentation,
 * because answers given earlier are empty. From then on they follow the revision number, which
 * rises when cached answers are dropped. The widget tests read the same provider through the event
 * loop, so they wait for a presentation rather than expect it at once.
 */
#include "kit/AppIdentityView.h"
#include "platform/linux/InstalledApplicationsXdg.h"
#include "services/AppIconProvider.h"

#include "OmbrelTheme.h"

#include "FakeWindowSystem.h"
#include "FileContents.h"
#include "RenderTest.h"
#include "TemporaryFolder.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <semaphore>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

QString text(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// An ASSERT returns from this helper alone, so a failed save marks the test as failed while SetUp
// still goes on to its next line. The macro also requires the return type to stay void.
void writeIcon(const std::filesystem::path &file, QColor color)
{
    // QImage::save does not create folders, so the parents have to exist first.
    std::filesystem::create_directories(file.parent_path());
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(text(file), "PNG"));
}

// An icon theme of its own and a folder of entries that use it.
class AppIconFixture : public ::testing::Test
{
protected:
    // Icon theme settings belong to the whole process. The old values are read before the new ones
    // are set, and TearDown puts them back, so a test that runs later does not inherit this theme.
    void SetUp() override
    {
        const auto icons = m_root.path() / "icons";
        // A theme lookup searches the folders its index lists. The icon written below must
        // therefore sit in 48x48/apps, the one folder named under Directories.
        test::writeBytes(icons / "ombreltest" / "index.theme",
                         "[Icon Theme]\nName=ombreltest\nDirectories=48x48/apps\n\n"
                         "[48x48/apps]\nSize=48\nType=Fixed\n");
        writeIcon(icons / "ombreltest" / "48x48" / "apps" / "editor-icon.png", Qt::red);
        // Outside the theme's folder, so an entry reaches it by its absolute path and not by an
        // icon name. Blue sets it apart from the theme's red icon.
        writeIcon(m_root.path() / "pixmaps" / "own.png", Qt::blue);
        m_savedPaths = QIcon::themeSearchPaths();
        m_savedTheme = QIcon::themeName();
        // Replaces the search paths instead of adding to them, so the desktop's own list does not
        // take part.
        QIcon::setThemeSearchPaths({text(icons)});
        QIcon::setThemeName(u"ombreltest"_s);

        const auto apps = m_root.path() / "apps";
        // Writes the header and the keys the entries share, then the lines that differ. The file
        // name without its suffix is the id the tests ask for: editor.desktop answers to "editor".
        const auto entry = [&](const char *file, const std::string &lines) {
            test::writeBytes(apps / file, "[Desktop Entry]\nType=Application\nExec=run\n" + lines);
        };
        entry("editor.desktop", "Name=Editor\nIcon=editor-icon\n");
        // The icon is a theme name with a file suffix, not a path. The tests expect it to find the
        // same red icon as the plain name.
        entry("legacy.desktop", "Name=Legacy\nIcon=editor-icon.png\n");
        entry("absolute.desktop",
              "Name=Absolute\nIcon=" + (m_root.path() / "pixmaps" / "own.png").string() + "\n");
        entry("noicon.desktop", "Name=No Icon\n");
        entry("lost.desktop", "Name=Lost\nIcon=not-in-any-theme\n");
        entry("lostfile.desktop", "Name=Lost file\nIcon=/nonexistent/icon.png\n");
        // Has no Name key, so the id has to serve as the name.
        entry("unnamed.desktop", "Icon=editor-icon\n");
        entry("helper.desktop", "Name=Helper\nNoDisplay=true\n");
        m_folders = {text(apps)};
    }

    void TearDown() override
    {
        QIcon::setThemeSearchPaths(m_savedPaths);
        QIcon::setThemeName(m_savedTheme);
    }

    // Builds the scan from m_folders as they are now, so SetUp must have run. The reader lives
    // inside the returned function, which holds no pointer to the fixture and can be called again
    // for each rescan.
    [[nodiscard]] AppIconProvider::IndexScan scan() const
    {
        return [applications = platform::InstalledApplicationsXdg({m_folders, {}, u"C"_s, {}})](
                   std::stop_token stop) {
            return applications.scan(stop);
        };
    }

    // Waits for the first scan to come in.
    static void waitForIndex(AppIconProvider &provider)
    {
        // The scan may already have finished, and then no further signal would come and the wait
        // would run out. The ASSERTs leave this helper only; the calling test continues after a
        // timeout.
        if (!provider.hasIndex()) {
            QSignalSpy spy(&provider, &AppIconProvider::revisionChanged);
            ASSERT_TRUE(spy.wait(5000));
        }
        ASSERT_TRUE(provider.hasIndex());
    }

    test::TemporaryFolder m_root;
    QStringList m_folders;
    QStringList m_savedPaths;
    QString m_savedTheme;
};

// Returns 0 for no icon, which cannot be mistaken for a test icon because an opaque colour has
// alpha 255. The icons are filled with one colour, so scaling them to 16 pixels leaves the middle
// pixel's colour unchanged.
QRgb iconColor(const std::optional<QIcon> &icon)
{
    return icon ? icon->pixmap(16).toImage().pixel(8, 8) : 0;
}

// Case does not matter in the id, a hidden entry still gives its name, and an icon that cannot be
// found leaves the name intact. An id without any entry gives no name at all, not an empty one.
TEST_F(AppIconFixture, IconsFromTheThemeOrAFileAndNamesFromTheEntry)
{
    AppIconProvider provider(scan());
    waitForIndex(provider);
    struct Case
    {
        QString id;
        QRgb icon; // 0: no icon
        std::optional<QString> name;
    } cases[] = {
        {u"editor"_s, qRgb(255, 0, 0), u"Editor"_s},
        {u"EDITOR"_s, qRgb(255, 0, 0), u"Editor"_s},
        {u"legacy"_s, qRgb(255, 0, 0), u"Legacy"_s},
        {u"absolute"_s, qRgb(0, 0, 255), u"Absolute"_s},
        {u"noicon"_s, 0, u"No Icon"_s},
        {u"lost"_s, 0, u"Lost"_s},
        {u"lostfile"_s, 0, u"Lost file"_s},
        {u"unnamed"_s, qRgb(255, 0, 0), u"unnamed"_s},
        {u"helper"_s, 0, u"Helper"_s},
        {u"nothing"_s, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const AppPresentation presentation = provider.presentation(c.id);
        // Tested apart from the colour, because an icon that is present but draws nothing would
        // also sample as 0.
        EXPECT_EQ(presentation.icon.has_value(), c.icon != 0);
        EXPECT_EQ(iconColor(presentation.icon), c.icon);
        EXPECT_EQ(presentation.name, c.name);
    }
}

TEST_F(AppIconFixture, OneLookupPerLowerCasedIdUntilInvalidated)
{
    AppIconProvider provider(scan());
    waitForIndex(provider);
    int lookups = 0;
    // Returns nothing, so names still come from the entries, and counts the calls. Four questions
    // below make two lookups, one for "editor" and one for "late", since the spellings share a
    // lower-cased key.
    provider.setRunningLookup([&](const QString &key) -> std::optional<RunningAppLook> {
        ++lookups;
        EXPECT_EQ(key, key.toLower());
        return std::nullopt;
    });
    const quint64 revision = provider.revision();
    EXPECT_EQ(provider.presentation(u"Editor"_s).name, u"Editor"_s);
    EXPECT_EQ(provider.presentation(u"editor"_s).name, u"Editor"_s);
    EXPECT_EQ(provider.presentation(u"late"_s).name, std::nullopt);
    EXPECT_EQ(provider.presentation(u"LATE"_s).name, std::nullopt);
    EXPECT_EQ(lookups, 2);

    // Installed after the lookup: the empty answer stays until an invalidation.
    test::writeBytes(std::filesystem::path(m_folders.constFirst().toStdString()) / "late.desktop",
                     "[Desktop Entry]\nType=Application\nName=Late\nExec=run\n");
    EXPECT_EQ(provider.presentation(u"late"_s).name, std::nullopt);

    // QSignalSpy::wait needs a signal that arrives during the wait. The step made by invalidate()
    // itself therefore does not satisfy it, and the wait ends with the rescan's step.
    QSignalSpy revisions(&provider, &AppIconProvider::revisionChanged);
    provider.invalidate();
    // Read without running the event loop, so this step is made inside the call. With a start of 7
    // the revision is 8 here, 9 once the rescan has found the new entry, and 10 after the second
    // invalidation.
    EXPECT_EQ(provider.revision(), revision + 1);
    // The rescan finds the new entry and invalidates once more.
    ASSERT_TRUE(revisions.wait(5000));
    EXPECT_EQ(provider.revision(), revision + 2);
    EXPECT_EQ(provider.presentation(u"late"_s).name, u"Late"_s);

    // A rescan that finds nothing new leaves the revision alone.
    provider.invalidate();
    EXPECT_EQ(provider.revision(), revision + 3);
    // Passes by running out, so it costs the full 300 milliseconds.
    EXPECT_FALSE(revisions.wait(300));
    EXPECT_EQ(provider.revision(), revision + 3);
}

TEST_F(AppIconFixture, RunningApplicationsComeFirstAndTheirWindowIconFillsInForAMissingOne)
{
    AppIconProvider provider(scan());
    waitForIndex(provider);
    // Green is used by no entry, so the sampled colour tells whether an icon came from a window,
    // the theme or a file.
    const QIcon windowIcon(QPixmap::fromImage([] {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::green);
        return image;
    }()));
    test::FakeWindowSystem windows;
    windows.running = {{u"Tool"_s, u"Tool"_s, 1},
                       {u"bare"_s, QString(), 2},
                       {u"noicon"_s, u"noicon-window"_s, 3},
                       {u"lost"_s, u"lost-window"_s, 4},
                       {u"editor"_s, u"editor-window"_s, 5}};
    windows.icons = {{u"Tool"_s, windowIcon},
                     {u"noicon"_s, windowIcon},
                     {u"lost"_s, windowIcon},
                     {u"editor"_s, windowIcon}};
    provider.watch(&windows);
    struct Case
    {
        QString id;
        QRgb icon; // 0: no icon, the view's stand-in
        // Where an entry exists its name is expected, even for a running application: "noicon"
        // gives "No Icon" and not "noicon-window". The bare window has neither name nor icon and
        // falls back to its id.
        std::optional<QString> name;
    } cases[] = {
        // No entry: the window's name and icon.
        {u"tool"_s, qRgb(0, 255, 0), u"Tool"_s},
        {u"bare"_s, 0, u"bare"_s},
        // The entry's icon wins over the window's.
        {u"editor"_s, qRgb(255, 0, 0), u"Editor"_s},
        // An entry without an icon, or with one that is not found: the window's.
        {u"noicon"_s, qRgb(0, 255, 0), u"No Icon"_s},
        {u"lost"_s, qRgb(0, 255, 0), u"Lost"_s},
    };
    // The second round must repeat every answer without a new icon read. The reads recorded are
    // "Tool", "bare", "noicon" and "lost", in the order of the cases; "Tool" keeps the window
    // system's spelling although "tool" was asked for.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.id.toStdString());
            const AppPresentation presentation = provider.presentation(c.id);
            EXPECT_EQ(iconColor(presentation.icon), c.icon);
            EXPECT_EQ(presentation.name, c.name);
        }
    }
    // Read only where no entry gave an icon, and once per id: the second round came from the
    // cache.
    EXPECT_EQ(windows.iconReads,
              (std::vector<QString>{u"Tool"_s, u"bare"_s, u"noicon"_s, u"lost"_s}));

    // Not even asked for before the first scan, whose invalidation brings the icon.
    windows.iconReads.clear();
    // Starts at zero, so the scan blocks until the test releases it and the state before the index
    // can be observed. It is declared before the provider because the scan uses it by reference
    // and it must outlive that use.
    std::binary_semaphore release(0);
    AppIconProvider early([&, inner = scan()](std::stop_token stop) {
        release.acquire();
        return inner(stop);
    });
    early.watch(&windows);
    EXPECT_FALSE(early.presentation(u"tool"_s).icon.has_value());
    EXPECT_TRUE(windows.iconReads.empty());
    release.release();
    waitForIndex(early);
    // The same question was answered without an icon before the scan. Green here shows that the
    // early answer was not kept.
    EXPECT_EQ(iconColor(early.presentation(u"tool"_s).icon), qRgb(0, 255, 0));
}

TEST_F(AppIconFixture, ALaunchOrQuitSeenAtTheNextActivationInvalidates)
{
    AppIconProvider provider(scan());
    waitForIndex(provider);
    test::FakeWindowSystem windows;
    windows.running = {{u"editor"_s, u"editor"_s, 1}};
    provider.watch(&windows);
    const quint64 revision = provider.revision();
    // Asked now so that an empty answer is already there for "tool". The name found later then
    // proves that the launch dropped it.
    EXPECT_EQ(provider.presentation(u"tool"_s).name, std::nullopt);

    // Switching between the same applications changes nothing.
    windows.bringToFront(u"editor"_s, u"editor"_s);
    EXPECT_EQ(provider.revision(), revision);

    // A new application: the next activation sees it.
    windows.running.push_back({u"Tool"_s, u"Tool Window"_s, 2});
    // The running list has changed by one application, and the activation raises the revision by
    // one.
    windows.bringToFront(u"Tool"_s, u"Tool Window"_s);
    EXPECT_EQ(provider.revision(), revision + 1);
    EXPECT_EQ(provider.presentation(u"tool"_s).name, u"Tool Window"_s);
    // The window calls itself "editor", but the entry's name is still the one given after the
    // invalidation.
    EXPECT_EQ(provider.presentation(u"editor"_s).name, u"Editor"_s);

    // It quits.
    windows.running.pop_back();
    windows.bringToFront(u"editor"_s, u"editor"_s);
    EXPECT_EQ(provider.revision(), revision + 2);
    EXPECT_EQ(provider.presentation(u"tool"_s).name, std::nullopt);
}

// Holds the scan back, asks too early and then asks again. Had the early empty answer been cached,
// the entry's name would not appear after the index has come in.
TEST_F(AppIconFixture, NothingIsCachedBeforeTheFirstScan)
{
    std::binary_semaphore release(0);
    AppIconProvider provider([&, inner = scan()](std::stop_token stop) {
        release.acquire();
        return inner(stop);
    });
    EXPECT_FALSE(provider.hasIndex());
    EXPECT_EQ(provider.presentation(u"editor"_s).name, std::nullopt);
    release.release();
    waitForIndex(provider);
    EXPECT_EQ(provider.presentation(u"editor"_s).name, u"Editor"_s);
}

// The caller's name stands unless it equals the id exactly. "Editor" differs from "editor" in
// case, so it counts as a real name and is kept over "Text Editor". With equal strings the
// presentation's name is used, if it has one.
TEST(AppIdentityView, ShowsTheCallersNameUnlessItOnlyKnewTheId)
{
    const AppPresentation named{std::nullopt, u"Text Editor"_s};
    // A presentation without a name is a finished lookup that found none, unlike nullopt, where
    // there is no presentation. Both leave the id on show.
    const AppPresentation unnamed{};
    struct Case
    {
        QString bundleID;
        QString name;
        std::optional<AppPresentation> presentation;
        QString shown;
    } cases[] = {
        {u"editor"_s, u"editor"_s, std::nullopt, u"editor"_s},
        {u"editor"_s, u"editor"_s, named, u"Text Editor"_s},
        {u"editor"_s, u"editor"_s, unnamed, u"editor"_s},
        {u"editor"_s, u"My Editor"_s, named, u"My Editor"_s},
        {u"editor"_s, u"Editor"_s, named, u"Editor"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.bundleID + u" / "_s + c.name).toStdString());
        EXPECT_EQ(AppIdentityView::displayedName(c.bundleID, c.name, c.presentation), c.shown);
    }
}

TEST_F(AppIconFixture, ViewLoadsAfterConstructionAndAgainAfterInvalidation)
{
    AppIconProvider provider(scan());
    waitForIndex(provider);
    AppIdentityView byId(u"late"_s, u"late"_s, false, 24, &provider);
    AppIdentityView named(u"editor"_s, u"Kept Name"_s, false, 24, &provider);
    // Wide enough that the names are shown whole.
    byId.resize(400, 32);
    named.resize(400, 32);
    // The constructor returns before any presentation is there. qWaitFor runs the event loop,
    // which lets the load happen.
    EXPECT_FALSE(byId.presentation().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return byId.presentation().has_value(); }, 2000));
    // The presentation is set even though no entry exists for this id yet, so the view goes on
    // showing the id.
    EXPECT_EQ(byId.shownName(), u"late"_s);
    EXPECT_EQ(byId.accessibleName(), u"late"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return named.presentation().has_value(); }, 2000));
    EXPECT_EQ(named.shownName(), u"Kept Name"_s);
    EXPECT_EQ(named.accessibleName(), u"Kept Name"_s);

    test::writeBytes(std::filesystem::path(m_folders.constFirst().toStdString()) / "late.desktop",
                     "[Desktop Entry]\nType=Application\nName=Late Arrival\nExec=run\n");
    provider.invalidate();
    // Needs the rescan to finish and the view to load again, hence the longer limit than for the
    // first load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return byId.shownName() == u"Late Arrival"_s; }, 5000));
    EXPECT_EQ(byId.accessibleName(), u"Late Arrival"_s);
}

TEST_F(AppIconFixture, ViewDrawsTheIconOrTheMutedStandIn)
{
    AppIconProvider provider(scan());
    waitForIndex(provider);
    AppIdentityView known(u"editor"_s, u"editor"_s, true, 48, &provider);
    AppIdentityView unknown(u"nothing"_s, u"nothing"_s, true, 48, &provider);
    // Fixes the appearance, so the muted colour and the golden image do not depend on the
    // desktop's scheme.
    applyAppearance(&unknown, Appearance::light);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return known.presentation() && unknown.presentation(); }, 2000));
    EXPECT_EQ(known.sizeHint(), QSize(48, 48));
    known.resize(48, 48);
    unknown.resize(48, 48);

    // A new QImage holds undefined pixels, so it is cleared first. Rendering with DrawChildren
    // alone leaves out the window background, and whatever the view does not paint keeps alpha 0
    // for the checks below.
    const auto grab = [](QWidget &view) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage icon = grab(known);
    EXPECT_EQ(icon.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(icon.pixel(47, 47), qRgb(255, 0, 0));

    const QImage symbol = grab(unknown);
    const QColor muted = OmbrelTheme::muted().resolve(ColorScheme::light);
    EXPECT_EQ(qAlpha(symbol.pixel(1, 24)), 0); // the inset stays clear
    const QColor bar = symbol.pixelColor(24, 6);
    EXPECT_GT(bar.alpha(), 200);
    EXPECT_NEAR(bar.red(), muted.red(), 3);
    // A filled window, never an empty square that would read as a check box: the body is
    // covered, the title bar more strongly than the rest.
    EXPECT_GT(qAlpha(symbol.pixel(24, 40)), 0);
    EXPECT_GT(qAlpha(symbol.pixel(24, 6)), qAlpha(symbol.pixel(40, 40)));
    EXPECT_TRUE(test::matchesGoldenImage(symbol, u"app-symbol-48.png"_s));
}

TEST_F(AppIconFixture, ViewWithTextKeepsToItsFrameAndShowsPlainText)
{
    AppIconProvider provider(scan());
    waitForIndex(provider);
    // The name differs from the id, so it is kept as the caller gave it, tags included.
    AppIdentityView iconOnly(u"editor"_s, u"<b>Editor</b>"_s, true, 24, &provider);
    AppIdentityView withText(u"editor"_s, u"<b>Editor</b>"_s, false, 24, &provider);
    EXPECT_EQ(iconOnly.toolTip(), QString());
    // Qt shows a tool tip that looks like markup as rich text, so the name has to be escaped to
    // appear letter for letter.
    EXPECT_TRUE(withText.toolTip().contains(u"&lt;b&gt;Editor&lt;/b&gt;"_s));
    EXPECT_EQ(iconOnly.sizeHint(), QSize(24, 24));
    EXPECT_GT(withText.sizeHint().width(),
              24 + AppIdentityView::kSpacing +
                  withText.fontMetrics().horizontalAdvance(u"Editor"_s));
    withText.resize(withText.sizeHint());
    // The icon stands at the left edge, centred in the height: a view 33 high puts it at 4.5.
    // Dividing by 2.0 keeps that half pixel.
    EXPECT_EQ(withText.iconFrame(), QRectF(0, (withText.height() - 24) / 2.0, 24, 24));

    // At the width it asks for, a name is drawn whole, whatever its letters' fractional widths.
    for (const QString &name : {u"Builder"_s,
                                u"Slack"_s,
                                u"Files"_s,
                                u"illlli"_s,
                                u"WWWWWW"_s,
                                u"Visual editor"_s,
                                u"Terminal"_s}) {
        SCOPED_TRACE(name.toStdString());
        AppIdentityView view(u"unknown.app"_s, name, false, 24, &provider);
        // A size hint is in whole pixels while text widths are fractional. A hint rounded down
        // would be too narrow and cut the last letters.
        view.resize(view.sizeHint());
        EXPECT_EQ(view.shownName(), name);
        view.resize(view.sizeHint().width() / 2, view.sizeHint().height());
        EXPECT_NE(view.shownName(), name) << "cut where there is no room";
    }
}

} // namespace
} // namespace ombrel
