#include "FakeAnnouncer.h"
#include "FakeClocks.h"
#include "FakeMotionPreference.h"
#include "FakeSystemColorScheme.h"
#include "LookChecks.h"
#include "SystemColorScheme.h"
#include "scenes/setup/RhythmSetup.h"

#include "LanguagePick.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

// Every step of the rhythm setup at the sheet's fixed size, in both schemes, switched after the
// sheet was built, with every aid chosen so that every step is offered, and a refused save so
// that the failure line shows on the last one.
TEST(Look, EveryStepOfTheRhythmSetupReadsWellInBothSchemes)
{
    test::FakeSystemColorScheme desktop{ColorScheme::light};
    AppearanceResolver::current().setSystemColorScheme(&desktop);
    test::FakeWallClock clock;
    test::FakeScheduler scheduler;
    test::FakeMotionPreference motion(true);
    test::FakeAnnouncer announcer;
    RhythmSetupInputs inputs;
    inputs.initial.minutes = 25;
    inputs.initial.rest = 5;
    inputs.initial.aids = {FocusAid::task, FocusAid::apps, FocusAid::calm, FocusAid::usage};
    inputs.reviewing = true;
    inputs.hasProfile = true;
    inputs.save = [](const std::optional<FocusRhythm> &) {
        return false;
    };
    RhythmSetup setup(inputs, {{&clock, &scheduler, &motion, &announcer}, std::nullopt});
    setup.show();
    QApplication::setActiveWindow(&setup);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&setup));
    for (int i = 0; i < 7; ++i) {
        if (setup.flow().step() == SetupStep::review)
            setup.primaryAction();
        QCoreApplication::processEvents();
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark, ColorScheme::light}) {
            const std::string name =
                std::to_string(i) + (scheme == ColorScheme::dark ? " dark" : " light");
            SCOPED_TRACE(name);
            desktop.set(scheme);
            EXPECT_TRUE(test::looksRight(&setup));
            QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
            setup.grab().save(QStringLiteral(OMBREL_RENDER_DIR "/setup-%1-%2%3.png")
                                  .arg(i)
                                  .arg(scheme == ColorScheme::dark ? u"dark" : u"light")
                                  .arg(prefersSpanish() ? u"-es" : u""));
        }
        setup.move(1);
    }
    AppearanceResolver::current().setSystemColorScheme(nullptr);
}

} // namespace
} // namespace ombrel
