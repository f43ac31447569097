#pragma once

#include "OmbrelTheme.h"

#include <QObject>
#include <QPalette>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace ombrel {

// The adaptive colours one widget was given, kept as a child of the widget so that they are
// resolved again whenever the appearance or the desktop's scheme changes, when the widget is
// moved into another window and when it is shown. All bindings answer to one connection to
// AppearanceResolver::changed. GUI thread only; made through the ViewKit colour functions.
class AdaptivePalette : public QObject
{
    Q_OBJECT
public:
    // The widget's bindings, made on first use.
    [[nodiscard]] static AdaptivePalette &of(QWidget *widget);
    // Resolves every binding of every widget again, then repaints every window; what a change
    // of the scheme or of the appearance does.
    static void refreshAll();

    ~AdaptivePalette() override;

    // How a binding colours the disabled group of its role.
    enum class Disabled {
        same,   // as enabled: backgrounds, lines
        dimmed, // text: faded towards the paper, so a disabled control reads as one
    };
    // `role` follows `color` in every colour group; a later binding of the role replaces it.
    void bind(QPalette::ColorRole role, const AdaptiveColor &color, Disabled disabled);
    // The whole palette of a page or a window, drawn on `background`.
    void bindPage(const AdaptiveColor &background);
    // `apply` runs now and again on every refresh, for what a palette cannot carry (icons).
    void onRefresh(std::function<void()> apply);

    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit AdaptivePalette(QWidget *widget);

    struct Binding
    {
        QPalette::ColorRole role;
        AdaptiveColor color;
        Disabled disabled;
    };

    QWidget *m_widget;
    std::vector<Binding> m_bindings;
    std::optional<AdaptiveColor> m_page;
    std::vector<std::function<void()>> m_refreshes;
};

} // namespace ombrel
