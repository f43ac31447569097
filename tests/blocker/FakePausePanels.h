/*
 * Gives the blocker a panel host without real windows. Each opened window shares its Panel record
 * with the host, so tests can read the calls and the closed flag after the blocker has destroyed
 * the window. Records are kept in opening order and are never removed.
 */
#pragma once

#include "services/PausePanelHost.h"

#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace ombrel::test {

// Pause panels that only record what the blocker asks of them.
class FakePausePanels final : public PausePanelHost
{
public:
    struct Panel
    {
        QRect screen;
        std::vector<QString> calls; // "fade 1 0.28", "key", "close"
        bool closed = false;
        [[nodiscard]] int keys() const
        {
            return static_cast<int>(std::count(calls.begin(), calls.end(), QStringLiteral("key")));
        }
    };

    // Reset this to act as a desktop without a usable screen.
    std::optional<QRect> screen = QRect(0, 0, 1440, 900);
    std::vector<QString> screensAskedFor;
    std::vector<std::shared_ptr<Panel>> panels;

    std::optional<QRect> screenFor(const QString &appId) override
    {
        screensAskedFor.push_back(appId);
        return screen;
    }

    std::unique_ptr<PausePanelWindow> open(AppBlocker &, const QRect &where) override
    {
        auto panel = std::make_shared<Panel>();
        panel->screen = where;
        panels.push_back(panel);
        return std::make_unique<Window>(panel);
    }

    [[nodiscard]] std::shared_ptr<Panel> last() const
    {
        // Null before the first panel is opened, closed panels included otherwise.
        return panels.empty() ? nullptr : panels.back();
    }

private:
    class Window final : public PausePanelWindow
    {
    public:
        explicit Window(std::shared_ptr<Panel> panel)
            : m_panel(std::move(panel))
        {}
        void fadeTo(double opacity, double seconds) override
        {
            // Numbers appear in their shortest form, so fadeTo(1.0, 0.28) gives "fade 1 0.28".
            // Tests compare this text exactly.
            m_panel->calls.push_back(QStringLiteral("fade %1 %2").arg(opacity).arg(seconds));
        }
        void makeKey() override { m_panel->calls.push_back(QStringLiteral("key")); }
        void close() override
        {
            m_panel->calls.push_back(QStringLiteral("close"));
            m_panel->closed = true;
        }

    private:
        std::shared_ptr<Panel> m_panel;
    };
};

} // namespace ombrel::test
