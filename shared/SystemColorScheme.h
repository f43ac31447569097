#pragma once

#include "AppearanceScheme.h"
#include "Installed.h"

#include <QObject>
#include <QPointer>

namespace ombrel::platform {

// The colour scheme the desktop asks applications to use. Emits changed() when the user switches.
class SystemColorScheme : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SystemColorScheme() override = default;

    // Light whenever the desktop states no preference or cannot be asked.
    [[nodiscard]] virtual ColorScheme current() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace ombrel::platform

namespace ombrel {

// Decides, at drawing time, which column of the palette a drawing uses: the appearance forced
// on the object drawn in or its nearest parent that has one, else the appearance forced on the
// whole application, else the desktop's scheme. Each program makes one, before anything that
// draws and outliving it, and installs it with a Scope; drawings reach it through current().
// GUI thread only.
class AppearanceResolver : public QObject
{
    Q_OBJECT
public:
    using Scope = Installed<AppearanceResolver>::Scope;

    AppearanceResolver() = default;

    // The resolver of the innermost live Scope; ends the program with a message when none lives.
    [[nodiscard]] static AppearanceResolver &current();

    // Not owned. Without a source (or once it is destroyed) the desktop counts as light.
    void setSystemColorScheme(platform::SystemColorScheme *source);
    void setApplicationAppearance(Appearance appearance);
    [[nodiscard]] Appearance applicationAppearance() const { return m_application; }

    [[nodiscard]] ColorScheme systemScheme() const;
    [[nodiscard]] ColorScheme schemeFor(const QObject *drawnIn) const;

Q_SIGNALS:
    // The desktop's scheme or the application's forced appearance changed: redraw.
    void changed();

private:
    QPointer<platform::SystemColorScheme> m_source;
    QMetaObject::Connection m_sourceChanged;
    Appearance m_application = Appearance::system;
};

// Shorthand for AppearanceResolver::current().schemeFor(drawnIn).
[[nodiscard]] ColorScheme drawingScheme(const QObject *drawnIn);

} // namespace ombrel
