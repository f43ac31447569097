/*
 * Drives one live dashboard through three account states, a refused sign-in, the creation form and
 * a signed-in account, against a fake server and a fake desktop scheme. The harness, shell and
 * session are shared by the whole run, so each state starts from what the one before left and
 * their order matters. For each state and window size the section is looked up afresh, brought to
 * its state, then checked and saved as a picture in light and dark. Once an account exists, each
 * scheme also visits the Reports page for the shared totals and comes back to settings.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "FakeHttpTransportFactory.h"
#include "FakeSystemColorScheme.h"
#include "LookChecks.h"
#include "SealedDeviceList.h"
#include "ShownSettings.h"
#include "SystemColorScheme.h"
#include "app/OmbrelApplication.h"
#include "views/DashboardView.h"
#include "views/DisclosureSection.h"
#include "views/ReportsView.h"
#include "views/SharedTotals.h"
#include "views/settings/AccountSection.h"
#include "views/settings/DataPane.h"
#include "views/settings/SettingsView.h"

#include "LanguagePick.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

// Typed into the key field and also passed to deviceListBody: the list has to be sealed under the
// same key the session signed in with.
const char *kKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

// The account section in each of its states, in the dashboard's Data pane, and the shared
// totals at the end of the Reports page, in both schemes at both window sizes.
TEST(Look, TheAccountSectionAndTheSharedTotalsReadWell)
{
    test::AppModelHarness harness;
    test::FakeHttpTransportFactory transports;
    test::FakeHttpTransport &server = *transports.fake;
    test::FakeSystemColorScheme desktop{ColorScheme::light};
    // The resolver keeps pointing at this local object, so it is installed before the shell is
    // built and taken out again at the end of the test.
    AppearanceResolver::current().setSystemColorScheme(&desktop);
    harness.setPreferences(R"({"onboardingCompleted":true})");
    AppModelPorts ports = harness.ports();
    ports.transports = &transports;
    AppModel &model = harness.start(ports);
    auto shell = std::make_unique<OmbrelApplication>(
        model, OmbrelApplication::Options{true, {}, nullptr, nullptr, nullptr, harness.views()});
    DashboardView &dashboard = shell->dashboard();
    model.openSettings(SettingsPane::data);
    AccountSession &session = model.devices();
    // Runs the event loop until the session is idle. The result is false if it is still busy when
    // qWaitFor gives up, so callers assert on it.
    auto finish = [&] {
        return QTest::qWaitFor([&] { return !session.busy(); });
    };

    // Walks from the dashboard to the section on each call instead of keeping a pointer across
    // sizes. The result is null while no settings view is shown or another pane is open.
    auto section = [&]() -> AccountSection * {
        auto *page = test::child<SettingsPage>(dashboard, QStringLiteral("settingsPage"));
        SettingsView *view = test::shownSettings(*page);
        if (view == nullptr)
            return nullptr;
        auto *data = qobject_cast<DataPane *>(test::shownPane(*view));
        return data ? test::child<AccountSection>(*data, QStringLiteral("accountSection"))
                    : nullptr;
    };
    // Both spans begin two hours before the fake clock's time. With the clock at 10000, start is
    // 2800, the first span runs to 6400 and the second to 5800, so both lie in the past.
    const Date start = harness.clock.value - 7200;
    const DeviceMetrics hour({TimeSpan(start, start + 3600)}, {TimeSpan(start, start + 3000)});

    struct State
    {
        const char *name;
        // Called once per window size on the same session, so each of these must do nothing
        // harmful when its state has already been reached.
        std::function<void(AccountSection &)> reach;
    };
    const State states[] = {
        {"failed",
         [&](AccountSection &s) {
             // At the second size the message of the refused sign-in is still there, and typing
             // again would add the key to the field a second time.
             if (session.message())
                 return;
             QTest::keyClicks(test::child<QLineEdit>(s, u"accountKey"_s),
                              QString::fromLatin1(kKey));
             // The reply is set before the click, so that it is waiting when the request goes out.
             server.answer(401);
             test::child<QPushButton>(s, u"accountPrimary"_s)->click();
             ASSERT_TRUE(finish());
         }},
        {"creating",
         [&](AccountSection &s) {
             // The secondary button switches the form both ways, and a second click on the box
             // would clear it again, so neither is repeated once the form is in creating mode.
             if (s.fields().creating)
                 return;
             test::child<QPushButton>(s, u"accountSecondary"_s)->click();
             test::child<QCheckBox>(s, u"savedKey"_s)->click();
         }},
        {"signed-in",
         [&](AccountSection &s) {
             if (!session.hasAccount()) {
                 // Signed in with the key the list below is sealed under.
                 if (s.fields().creating)
                     test::child<QPushButton>(s, u"accountSecondary"_s)->click();
                 QTest::keyClicks(test::child<QLineEdit>(s, u"accountKey"_s),
                                  QString::fromLatin1(kKey));
                 server.answer(200);
                 test::child<QPushButton>(s, u"accountPrimary"_s)->click();
                 ASSERT_TRUE(finish());
                 // Built only after the sign-in, because the account's own device id is needed for
                 // the first entry. The second entry has a made-up id of 64 letters, so the totals
                 // cover two devices.
                 server.answer(200,
                               test::deviceListBody(kKey,
                                                    {{session.account()->device(), hour},
                                                     {std::string(64, 'e'), hour}}));
                 test::child<QPushButton>(s, u"refreshTotals"_s)->click();
                 ASSERT_TRUE(finish());
             }
             // Outside the guard, so the section is open at the second size too, where no request
             // is sent.
             test::child<DisclosureSection>(s, u"manageSharedData"_s)->setExpanded(true);
             ASSERT_TRUE(session.refreshed());
             ASSERT_EQ(session.message(), std::nullopt);
         }},
    };

    for (const State &state : states) {
        SCOPED_TRACE(state.name);
        for (QSize size : {dashboard.minimumSize(), QSize(1080, 760)}) {
            SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
            model.setDestination(Destination::settings);
            dashboard.resize(size);
            dashboard.show();
            QApplication::setActiveWindow(&dashboard);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dashboard));
            // A resize may reach the window later than the call, and a check made before that
            // would judge the wrong size.
            ASSERT_TRUE(QTest::qWaitFor([&] { return dashboard.size() == size; }));
            QCoreApplication::processEvents();
            AccountSection *shown = section();
            ASSERT_NE(shown, nullptr);
            state.reach(*shown);
            QCoreApplication::processEvents();
            QWidget *page = test::child<SettingsPage>(dashboard, QStringLiteral("settingsPage"));
            for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
                SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
                desktop.set(scheme);
                EXPECT_TRUE(test::looksRight(page));
                QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
                // The width and scheme keep the pictures apart: the failed state at 1080 in dark
                // is saved as account-failed-1080-dark.png, with -es before the extension in
                // Spanish.
                const QString suffix =
                    QString::number(size.width()) +
                    (scheme == ColorScheme::dark ? QStringLiteral("-dark")
                                                 : QStringLiteral("-light")) +
                    (prefersSpanish() ? QStringLiteral("-es.png") : QStringLiteral(".png"));
                dashboard.grab().save(QStringLiteral(OMBREL_RENDER_DIR "/account-") +
                                      QString::fromLatin1(state.name) + u'-' + suffix);

                if (session.hasAccount()) {
                    model.setDestination(Destination::reports);
                    QCoreApplication::processEvents();
                    auto *reports =
                        test::child<ReportsView>(dashboard, QStringLiteral("reportsPage"));
                    // Laying out an inner widget can post a new layout request to its parent.
                    // Several rounds let nested layouts settle before the scroll position is
                    // worked out from them.
                    for (int i = 0; i < 4; ++i)
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    reports->ensureWidgetVisible(
                        test::child<SharedTotals>(*reports, QStringLiteral("allDevicesTotals")));
                    QCoreApplication::processEvents();
                    ASSERT_TRUE(
                        test::child<SharedTotals>(*reports, QStringLiteral("allDevicesTotals"))
                            ->isVisibleTo(reports));
                    // The totals in view: their text against what is behind it.
                    const test::LookFaults contrast = test::contrastFaults(reports);
                    // The streamed part is evaluated only when the expectation fails, so front()
                    // is not called on an empty list.
                    EXPECT_TRUE(contrast.empty()) << contrast.front();
                    dashboard.grab().save(QStringLiteral(OMBREL_RENDER_DIR "/reports-totals-") +
                                          suffix);
                    EXPECT_TRUE(test::looksRight(reports));
                    // The next scheme checks and grabs the settings page first, so it has to be
                    // the one on show again.
                    model.setDestination(Destination::settings);
                    QCoreApplication::processEvents();
                }
            }
            // The next size reaches its state in light, as the first one did, and the switch to
            // dark is exercised anew.
            desktop.set(ColorScheme::light);
        }
        if (session.hasAccount())
            session.signOut();
    }
    // The shell goes while the fake scheme is still installed, and the resolver lets go of the
    // scheme before that local object is destroyed.
    shell.reset();
    AppearanceResolver::current().setSystemColorScheme(nullptr);
}

} // namespace
} // namespace ombrel
