#pragma once

#include "services/AppIconProvider.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace ombrel {

// An application's icon, and unless iconOnly its name beside it (10 pixels apart, one line,
// elided, the caller's name as tooltip). The icon fills a size x size frame; until the
// presentation is loaded, or when the application has no icon, a muted outline of an
// application tile stands in, inset by 3. The presentation is loaded from the provider after
// construction and again after every revision of it. Names are shown as plain text; the
// accessible name is the displayed name for the presentation loaded so far.
class AppIdentityView : public QWidget
{
    Q_OBJECT
public:
    AppIdentityView(const QString &bundleID,
                    const QString &name,
                    bool iconOnly = false,
                    int size = 24,
                    AppIconProvider *provider = nullptr,
                    QWidget *parent = nullptr);

    // The caller's name, except that a caller who only knew the id (name equal to it) sees the
    // application's own name once it is known.
    [[nodiscard]] static QString displayedName(const QString &bundleID,
                                               const QString &name,
                                               const std::optional<AppPresentation> &presentation);

    [[nodiscard]] const std::optional<AppPresentation> &presentation() const
    {
        return m_presentation;
    }
    [[nodiscard]] QRectF iconFrame() const;
    // The name as drawn at the current width, cut with an ellipsis where it does not fit.
    [[nodiscard]] QString shownName() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    static constexpr int kSpacing = 10;
    static constexpr int kSymbolInset = 3;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QString displayedName() const;
    void scheduleLoad();
    void load();

    QString m_bundleID;
    QString m_name;
    bool m_iconOnly;
    int m_size;
    QPointer<AppIconProvider> m_provider;
    std::optional<AppPresentation> m_presentation;
    bool m_loadScheduled = false;
};

// Draws the stand-in for a missing icon: a small filled application window in `color`, fitted
// into `frame` less the inset; never an empty outline, which would read as a check box.
void paintAppSymbol(QPainter &painter, const QRectF &frame, const QColor &color);

} // namespace ombrel
