/*
 * Compares generated mountain pictures with reference text files, then checks the faded edges and
 * the sizes that give no picture. readReference turns a file into a Reference, and the first test
 * checks its size and row count before relying on the rest. Comparison goes from single rows to
 * the whole buffer, the covered count and sample pixels, and ends with the QImage made from the
 * same drawing.
 */
#include "MountainLandscape.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

using namespace ombrel;

namespace {

// The expected values of one picture size, as written by
// tests/shared/reference/mountain_reference.py, a transcription of the drawing in Python that
// shares no code with the generator.
struct Reference
{
    int width = 0;
    int height = 0;
    QByteArray sha256;
    // A count is never negative, so a reference without a covered line cannot match by accident.
    long covered = -1;
    struct Pixel
    {
        int i, j, r, g, b, a;
    };
    std::vector<Pixel> pixels;
    // Keyed by row number, so iteration runs from the top row down and the first failure names the
    // topmost differing row. Each value holds the first 16 hex digits of that row's SHA-256.
    std::map<int, QByteArray> rows;
};

// A file that cannot be opened gives the default Reference, whose size of 0 by 0 the caller's size
// check catches. A line with an unknown first word or the wrong number of fields is skipped
// silently, and a number that does not parse becomes 0. A repeated row replaces the earlier one.
Reference readReference(const QString &name)
{
    Reference reference;
    QFile file(QStringLiteral(OMBREL_GOLDEN_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return reference;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u' ', Qt::SkipEmptyParts);
        if (f.isEmpty() || f[0].startsWith(u'#'))
            continue;
        if (f[0] == u"size" && f.size() == 3) {
            reference.width = f[1].toInt();
            reference.height = f[2].toInt();
        } else if (f[0] == u"sha256" && f.size() == 2) {
            reference.sha256 = f[1].toLatin1();
        } else if (f[0] == u"covered" && f.size() == 2) {
            reference.covered = f[1].toLong();
        } else if (f[0] == u"pixel" && f.size() == 7) {
            reference.pixels.push_back({f[1].toInt(),
                                        f[2].toInt(),
                                        f[3].toInt(),
                                        f[4].toInt(),
                                        f[5].toInt(),
                                        f[6].toInt()});
        } else if (f[0] == u"row" && f.size() == 3) {
            reference.rows[f[1].toInt()] = f[2].toLatin1();
        }
    }
    return reference;
}

// Returns 64 lowercase hex digits, so digests from the reference must be lowercase too for the
// comparisons to hold.
QByteArray sha256(const char *data, qsizetype size)
{
    return QCryptographicHash::hash(QByteArrayView(data, size), QCryptographicHash::Sha256).toHex();
}

} // namespace

TEST(MountainLandscape, MatchesTheIndependentTranscriptionPixelForPixelAtBothProgramSizes)
{
    for (const QSize size : {MountainLandscape::kApplicationSize, MountainLandscape::kWidgetSize}) {
        const QString name =
            QStringLiteral("mountain-%1x%2.txt").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        const Reference reference = readReference(name);
        ASSERT_EQ(QSize(reference.width, reference.height), size) << "unreadable reference";
        // The loop below visits only the rows the reference lists, so a missing one would go
        // unchecked without this count.
        ASSERT_EQ(reference.rows.size(), std::size_t(size.height()));

        const std::vector<std::uint8_t> pixels = mountainPixels(size.width(), size.height());
        ASSERT_EQ(pixels.size(), std::size_t(size.width()) * std::size_t(size.height()) * 4);
        const auto *bytes = reinterpret_cast<const char *>(pixels.data());
        // Rows are packed at four bytes per pixel with no padding, so row j starts at byte j *
        // row. A row 560 pixels wide takes 2240 bytes.
        const qsizetype row = size.width() * 4;

        // The first row that differs says where the drawing went astray.
        for (const auto &[j, digest] : reference.rows)
            ASSERT_EQ(sha256(bytes + j * row, row).left(16), digest) << "first differing row " << j;
        EXPECT_EQ(sha256(bytes, qsizetype(pixels.size())), reference.sha256);
        long covered = 0;
        // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
        for (std::size_t at = 3; at < pixels.size(); at += 4)
            covered += pixels[at] > 0 ? 1 : 0;
        EXPECT_EQ(covered, reference.covered);
        for (const Reference::Pixel &p : reference.pixels) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.i << "," << p.j);
            // The cast comes before the multiplication, so the offset is worked out in size_t
            // rather than int. In a picture 560 wide, pixel (2, 1) starts at (560 + 2) * 4 = 2248.
            const std::uint8_t *px = pixels.data() + (std::size_t(p.j) * size.width() + p.i) * 4;
            EXPECT_EQ(std::vector<int>({px[0], px[1], px[2], px[3]}),
                      std::vector<int>({p.r, p.g, p.b, p.a}));
        }

        // The image views draw holds the same bytes, made by a second run of the generator.
        const QImage image = MountainLandscape::generate(size);
        ASSERT_EQ(image.size(), size);
        EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
        // QImage pads scan lines to four bytes, which pixels of four bytes already fill, so this
        // hash covers the same bytes as the one over the vector.
        EXPECT_EQ(sha256(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()),
                  reference.sha256);
    }
}

TEST(MountainLandscape, EdgesFadeToTransparent)
{
    const QImage image = MountainLandscape::generate(MountainLandscape::kWidgetSize);
    ASSERT_FALSE(image.isNull());
    const int w = image.width();
    const int h = image.height();
    // The first column and the first row are fully transparent; so is everything left of the
    // fade's start at x = 0 and at y = 0, and the picture's middle is not.
    for (int j = 0; j < h; ++j)
        ASSERT_EQ(qAlpha(image.pixel(0, j)), 0) << "row " << j;
    for (int i = 0; i < w; ++i)
        ASSERT_EQ(qAlpha(image.pixel(i, 0)), 0) << "column " << i;
    int opaqueish = 0;
    // Looks at the middle half in each direction. One pixel with alpha above 64 is enough, so this
    // only rules out a picture that is faint throughout its middle.
    for (int i = w / 4; i < 3 * w / 4; ++i)
        for (int j = h / 4; j < 3 * h / 4; ++j)
            opaqueish += qAlpha(image.pixel(i, j)) > 64 ? 1 : 0;
    EXPECT_GT(opaqueish, 0);
}

TEST(MountainLandscape, AnEmptyOrImpossibleSizeGivesNoPicture)
{
    // One unusable side is enough: mountainPixels then returns an empty vector, and generate below
    // turns such sizes into a null image.
    EXPECT_TRUE(mountainPixels(0, 280).empty());
    EXPECT_TRUE(mountainPixels(560, -1).empty());
    EXPECT_TRUE(MountainLandscape::generate(QSize(0, 0)).isNull());
    EXPECT_TRUE(MountainLandscape::generate(QSize(-5, 10)).isNull());
    // Rows too long for an image to hold: refused, not a crash.
    EXPECT_TRUE(MountainLandscape::generate(QSize(std::numeric_limits<int>::max(), 2)).isNull());
}
