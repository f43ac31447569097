/*
 * Tests the golden-image comparison itself, using a reference rendered at run time into a
 * temporary folder. SetUp saves the scene there, each test passes the same scene or an altered
 * copy to the comparison, and the presence of the actual image tells how it ended: a mismatch
 * writes it and a match removes it.
 */
#include "RenderTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ombrel;

namespace {

QImage harnessScene()
{
    return test::renderScene(QSize(16, 12), [](QPainter &painter, QRectF rect) {
        painter.fillRect(rect.adjusted(2, 2, -2, -2), QColor(0xA8, 0x41, 0x1C));
        painter.setPen(QPen(QColor(0x22, 0x24, 0x20), 1.5));
        painter.drawLine(QPointF(0, 0), rect.bottomRight());
    });
}

// A golden folder of the test's own, holding the harness scene as it renders now.
class RenderHarness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(harnessScene().save(folder.filePath(QStringLiteral("scene.png")), "PNG"));
    }
    ::testing::AssertionResult matches(const QImage &image, test::RenderTolerance tolerance = {})
    {
        return test::matchesGoldenImage(
            image, QStringLiteral("scene.png"), tolerance, folder.path());
    }
    QString actualPath() const { return folder.filePath(QStringLiteral("scene.actual.png")); }

    // Deleted with its contents when the fixture goes, so no test sees an actual image left by
    // another.
    QTemporaryDir folder;
};

} // namespace

TEST_F(RenderHarness, AcceptsTheGoldenImageWithinTheTolerance)
{
    QImage image = harnessScene();
    EXPECT_TRUE(matches(image));
    const QRgb p = image.pixel(8, 3);
    // This pixel lies in the filled area, clear of the line, so red goes from 0xA8 to 0xAA without
    // overflowing. The default tolerance has to accept a difference of 2.
    image.setPixel(8, 3, qRgba(qRed(p) + 2, qGreen(p), qBlue(p), qAlpha(p)));
    EXPECT_TRUE(matches(image));
    EXPECT_FALSE(QFile::exists(actualPath()));
}

TEST_F(RenderHarness, WritesTheActualImageBesideTheGoldenOneOnAMismatch)
{
    QImage image = harnessScene();
    image.setPixel(1, 10, qRgba(0, 0, 0, 255));
    EXPECT_FALSE(matches(image));
    ASSERT_TRUE(QFile::exists(actualPath()));
    // A PNG may load in another pixel format, so it is converted before being compared with the
    // rendered image.
    EXPECT_EQ(QImage(actualPath()).convertToFormat(QImage::Format_ARGB32_Premultiplied), image);

    // One stray pixel is allowed when the caller allows it, and the stale actual image goes.
    EXPECT_TRUE(matches(image, {2, 1}));
    EXPECT_FALSE(QFile::exists(actualPath()));
}

TEST_F(RenderHarness, ADifferentSizeOrAMissingGoldenImageFails)
{
    // The same scene cut to 11 rows instead of 12: the rows that remain are identical, so only the
    // size can fail it.
    EXPECT_FALSE(matches(harnessScene().copy(0, 0, 16, 11)));
    EXPECT_TRUE(QFile::exists(actualPath()));
    EXPECT_FALSE(
        test::matchesGoldenImage(harnessScene(), QStringLiteral("none.png"), {}, folder.path()));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("none.actual.png"))));
}
