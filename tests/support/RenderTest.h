#pragma once

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace ombrel::test {

// Paints `scene` into a transparent ARGB image of `size` logical pixels at the given device
// pixel ratio, with antialiasing on, the way a window would draw it on the offscreen platform.
inline QImage renderScene(QSize size,
                          const std::function<void(QPainter &, QRectF)> &scene,
                          qreal devicePixelRatio = 1.0)
{
    QImage image(qMax(1, qRound(size.width() * devicePixelRatio)),
                 qMax(1, qRound(size.height() * devicePixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

// How far a rendering may stray from its golden image: a channel may differ by up to
// `channel` (0–255, premultiplied ARGB), and up to `pixels` pixels may differ by more.
struct RenderTolerance
{
    int channel = 2;
    int pixels = 0;
};

// The channel difference of two pixels: the largest over alpha, red, green and blue.
inline int pixelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qAlpha(a) - qAlpha(b)),
                     std::abs(qRed(a) - qRed(b)),
                     std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Compares `actual` with the PNG `name` in `folder` (by default the golden folder of the test
// program, OMBREL_GOLDEN_DIR). On a mismatch, or when the golden image does not exist yet, the
// actual image is written beside it as `<name without .png>.actual.png`, to be looked at and, once
// judged right, renamed over the golden one.
inline ::testing::AssertionResult
matchesGoldenImage(const QImage &actual,
                   const QString &name,
                   RenderTolerance tolerance = {},
                   const QString &folder = QStringLiteral(OMBREL_GOLDEN_DIR))
{
    const QString goldenPath = folder + u'/' + name;
    QString actualPath = goldenPath;
    if (actualPath.endsWith(QStringLiteral(".png")))
        actualPath.chop(4);
    actualPath += QStringLiteral(".actual.png");
    const QImage converted = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto fail = [&](const QString &why) {
        converted.save(actualPath, "PNG");
        return ::testing::AssertionFailure()
               << why.toStdString() << "; actual image written to " << actualPath.toStdString();
    };

    QImage golden;
    if (!QFileInfo::exists(goldenPath) || !golden.load(goldenPath, "PNG"))
        return fail(QStringLiteral("no readable golden image ") + goldenPath);
    golden = golden.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (golden.size() != converted.size())
        return fail(QStringLiteral("size %1x%2 differs from the golden %3x%4")
                        .arg(converted.width())
                        .arg(converted.height())
                        .arg(golden.width())
                        .arg(golden.height()));

    int beyond = 0;
    int worst = 0;
    QPoint worstAt;
    for (int y = 0; y < golden.height(); ++y) {
        const auto *g = reinterpret_cast<const QRgb *>(golden.constScanLine(y));
        const auto *a = reinterpret_cast<const QRgb *>(converted.constScanLine(y));
        for (int x = 0; x < golden.width(); ++x) {
            const int d = pixelDistance(g[x], a[x]);
            if (d > tolerance.channel)
                ++beyond;
            if (d > worst) {
                worst = d;
                worstAt = QPoint(x, y);
            }
        }
    }
    if (beyond > tolerance.pixels)
        return fail(QStringLiteral("%1 pixels differ by more than %2 from %3 (worst %4 at %5,%6)")
                        .arg(beyond)
                        .arg(tolerance.channel)
                        .arg(goldenPath)
                        .arg(worst)
                        .arg(worstAt.x())
                        .arg(worstAt.y()));
    QFile::remove(actualPath);
    return ::testing::AssertionSuccess();
}

} // namespace ombrel::test
