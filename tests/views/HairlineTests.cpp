/*
 * Draws hairlines into images at several device pixel ratios and measures the result pixel by
 * pixel. The tests paint either straight through paintHairline or through widgets rendered off
 * screen, then runsOf turns one column or row of the image into runs of the line's colour. The
 * number of runs tells whether lines merged or vanished, and each run's length must equal
 * hairlinePixels for that ratio.
 */
#include "kit/Hairline.h"
#include "kit/ViewKit.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace ombrel {
namespace {

// Whole ratios and fractional ones. At a fractional ratio a logical coordinate can land inside a
// device pixel, as y = 3 does at 1.25 (3.75).
constexpr qreal kRatios[] = {1.0, 1.25, 1.5, 2.0, 3.0};

// The runs of pixels along column `x` (or row `y` for upright lines) that hold `color`: where
// each begins and how long it is.
struct LineRun
{
    int start = 0;
    int length = 0;
};

// Walks across the lines, so level lines are read down a column and upright ones along a row. A
// matching pixel extends the last run only if it follows directly: matches at 3, 4 and 6 give {3,
// 2} and {6, 1}. Both `at` and the results count device pixels, and the match is exact, so a
// blended pixel ends a run.
std::vector<LineRun> runsOf(const QImage &image, QRgb color, int at, Qt::Orientation orientation)
{
    std::vector<LineRun> runs;
    const bool level = orientation == Qt::Horizontal;
    const int count = level ? image.height() : image.width();
    for (int i = 0; i < count; ++i) {
        const QRgb pixel = level ? image.pixel(at, i) : image.pixel(i, at);
        if (pixel != color)
            continue;
        if (!runs.empty() && runs.back().start + runs.back().length == i)
            ++runs.back().length;
        else
            runs.push_back({i, 1});
    }
    return runs;
}

TEST(Hairline, EveryLineIsTheSameWholeNumberOfDevicePixelsAtEveryRatio)
{
    for (const qreal ratio : kRatios) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        QImage image(QSize(20, 80) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        // With antialiasing on, a line edge between two device pixels would blend to grey and fail
        // the pixel check below.
        painter.setRenderHint(QPainter::Antialiasing);
        // Every third logical pixel, so the lines fall on every fraction of a device pixel.
        for (int y = 0; y < 78; y += 3)
            paintHairline(painter, Qt::Horizontal, y, 0, 20, Qt::black);
        painter.end();
        const std::vector<LineRun> runs = runsOf(image, qRgb(0, 0, 0), 5, Qt::Horizontal);
        // y takes the values 0, 3, ... 75, which makes 26 lines.
        ASSERT_EQ(runs.size(), 26u) << "lines merged or went missing";
        for (const LineRun &run : runs)
            EXPECT_EQ(run.length, hairlinePixels(ratio)) << "at device row " << run.start;
        // Nothing half-drawn: every pixel is the line's or the background's.
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(5, y);
            EXPECT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255))
                << "device row " << y;
        }
    }
    // At 1.5 the thickness is cut down to 1, not rounded up to 2.
    EXPECT_EQ(hairlinePixels(1.5), 1);
    EXPECT_EQ(hairlinePixels(2), 2);
}

TEST(Hairline, DividersInALayoutAllHaveOneThickness)
{
    const QColor line(0x40, 0x80, 0x20);
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::vector<QWidget *> dividers;
    for (int i = 0; i < 12; ++i) {
        // Rows of different heights put the dividers at every fraction of a device pixel.
        auto *row = new QWidget(&page);
        row->setFixedSize(60, 7 + i % 3);
        layout->addWidget(row);
        QFrame *divider = ViewKit::divider(&page);
        QPalette colour = divider->palette();
        colour.setColor(QPalette::Window, line);
        divider->setPalette(colour);
        layout->addWidget(divider);
        dividers.push_back(divider);
    }
    // Gives the page its size and lays out the rows, so it must come after the last divider is
    // added.
    page.adjustSize();

    for (const qreal ratio : kRatios) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        QImage image(page.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // Not the page's colour: what is left unpainted shows.
        image.fill(Qt::red);
        page.render(&image);
        const std::vector<LineRun> runs =
            runsOf(image, line.rgb(), int(30 * ratio), Qt::Horizontal);
        ASSERT_EQ(runs.size(), dividers.size());
        for (const LineRun &run : runs)
            EXPECT_EQ(run.length, hairlinePixels(ratio)) << "at device row " << run.start;
        // Every other pixel of the column shows the page painted beneath, nothing left unpainted.
        const std::vector<LineRun> beneath =
            runsOf(image, qRgb(255, 255, 255), int(30 * ratio), Qt::Horizontal);
        int white = 0;
        for (const LineRun &run : beneath)
            white += run.length;
        // The line pixels and the white ones must add up to the full height, so a single red or
        // blended pixel makes the sum fall short.
        EXPECT_EQ(white + int(runs.size()) * hairlinePixels(ratio), image.height());
    }
}

TEST(Hairline, UprightDividerIsOneThicknessWherever)
{
    for (const qreal ratio : kRatios) {
        // At 1.5 these positions become 4.5, 6 and 7.5, so the divider starts both on and between
        // device pixels.
        for (const int x : {3, 4, 5}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << " at " << x);
            QWidget page;
            page.setFixedSize(10, 10);
            auto *separator = new Hairline(Qt::Vertical, &page);
            QPalette colour = separator->palette();
            colour.setColor(QPalette::Window, Qt::black);
            separator->setPalette(colour);
            separator->setGeometry(x, 0, 1, 10);
            QImage image(page.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            // Only children are drawn, so the background stays the white the image was filled
            // with.
            page.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            const std::vector<LineRun> runs =
                runsOf(image, qRgb(0, 0, 0), int(5 * ratio), Qt::Vertical);
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs.front().length, hairlinePixels(ratio));
        }
    }
}

} // namespace
} // namespace ombrel
