#include "scenes/DrawnIcon.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <memory>

namespace ombrel {

namespace {

// How faint a disabled icon is drawn, as the rest of a disabled control.
constexpr qreal kDisabledOpacity = 0.4;
// Pixmaps kept per icon; a view asks for one or two sizes at a time.
constexpr qsizetype kCacheLimit = 16;

class DrawnIconEngine final : public QIconEngine
{
public:
    DrawnIconEngine(std::shared_ptr<const IconArt> art, QList<QSize> sizes)
        : m_art(std::move(art))
        , m_sizes(std::move(sizes))
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, render(rect.size() * ratio, ratio, mode));
    }

    // Like an icon of pixmaps, it grows no larger than its largest size: a toolbar that asks
    // for 24 gets the 16 that a symbol was made for, centred.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return bounded(size, 1.0);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        return render(bounded(size, 1.0), 1.0, mode);
    }

    // Qt 6.4 asks for the size in device pixels, together with the ratio they are for.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        return render(bounded(size, scale), scale, mode);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }

    // `size` in pixels of `scale`, kept within the largest listed size.
    [[nodiscard]] QSize bounded(const QSize &size, qreal scale) const
    {
        if (m_sizes.isEmpty())
            return size;
        QSize largest;
        for (const QSize &listed : m_sizes)
            largest = largest.expandedTo(listed);
        return size.boundedTo(
            QSize(qRound(largest.width() * scale), qRound(largest.height() * scale)));
    }
    QString key() const override { return QStringLiteral("ombrel-drawn"); }
    QIconEngine *clone() const override { return new DrawnIconEngine(m_art, m_sizes); }
    bool isNull() override { return !*m_art; }

private:
    // The art drawn `pixels` large for a screen of `ratio`.
    QPixmap render(QSize pixels, qreal ratio, QIcon::Mode mode)
    {
        ratio = ratio > 0 ? ratio : 1.0;
        if (pixels.isEmpty() || !*m_art)
            return {};
        const quint64 key = (quint64(pixels.width() & 0xffff) << 48) |
                            (quint64(pixels.height() & 0xffff) << 32) |
                            (quint64(qRound(ratio * 1000) & 0xffffff) << 8) | quint64(mode);
        if (const auto found = m_cache.constFind(key); found != m_cache.constEnd())
            return *found;

        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (mode == QIcon::Disabled)
            painter.setOpacity(kDisabledOpacity);
        (*m_art)(painter, QSizeF(pixels) / ratio, ratio);
        painter.end();
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        if (m_cache.size() >= kCacheLimit)
            m_cache.clear();
        m_cache.insert(key, pixmap);
        return pixmap;
    }

    std::shared_ptr<const IconArt> m_art;
    QList<QSize> m_sizes;
    QHash<quint64, QPixmap> m_cache;
};

} // namespace

QIcon drawnIcon(IconArt art, QList<QSize> sizes)
{
    return QIcon(
        new DrawnIconEngine(std::make_shared<const IconArt>(std::move(art)), std::move(sizes)));
}

} // namespace ombrel
