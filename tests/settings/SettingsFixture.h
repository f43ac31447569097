/*
 * Starts an app model, opens its settings and keeps one settings page on screen for tests to work
 * with. A test calls start() first, which sets the preferences, starts the model and opens a pane;
 * show() then switches panes, and view() and pane() give typed access to what is displayed.
 */
#pragma once

#include "AppModelHarness.h"
#include "Children.h"
#include "ShownSettings.h"

#include "views/settings/SettingsForm.h"
#include "views/settings/SettingsView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace ombrel::test {

// A started model with the dashboard turned to Settings, and the page it shows.
struct SettingsFixture
{
    // Must stay above the page: members are destroyed in reverse order, and the page refers to
    // this model.
    AppModelHarness h;
    std::unique_ptr<SettingsPage> page;

    void start(const std::string &preferences = R"({"onboardingCompleted":true})",
               bool development = false,
               const QStringList &arguments = {})
    {
        // Set before the model starts, so that it starts up with them.
        h.setPreferences(preferences);
        h.start(development, arguments);
        open();
    }
    void open(SettingsPane pane = SettingsPane::focus)
    {
        h.model->openSettings(pane);
        // Built on the first call and reused later, so opening settings again acts on the same
        // page.
        if (!page) {
            page = std::make_unique<SettingsPage>(*h.model, h.views());
            page->resize(760, 900);
            page->show();
        }
        QCoreApplication::processEvents();
    }
    [[nodiscard]] SettingsView &view() const
    {
        SettingsView *shown = shownSettings(*page);
        // A reference can't express "nothing shown", so the test ends with an exception here.
        if (shown == nullptr)
            throw std::logic_error("no settings page on screen");
        return *shown;
    }
    [[nodiscard]] QWidget *shownPane() const { return test::shownPane(view()); }
    template<typename Pane>
    [[nodiscard]] Pane &pane() const
    {
        auto *shown = qobject_cast<Pane *>(shownPane());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    template<typename Pane>
    Pane &show(SettingsPane which)
    {
        h.model->setSettingsPane(which);
        QCoreApplication::processEvents();
        return pane<Pane>();
    }
    [[nodiscard]] const Preferences &preferences() const { return h.model->preferences(); }
};

inline void click(QAbstractButton *button)
{
    // QAbstractButton::click() does nothing on a disabled button and works on a hidden one, so
    // both states are checked first. The message names the button.
    ASSERT_TRUE(button->isVisibleTo(button->window())) << button->objectName().toStdString();
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    button->click();
}

inline void saveRender(QWidget &widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
    widget.grab().save(QStringLiteral(OMBREL_RENDER_DIR "/") + name + QStringLiteral(".png"));
}

} // namespace ombrel::test
