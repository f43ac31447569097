/*
 * Checks two text helpers of ViewKit: one breaks a text into a limited number of lines that fit a
 * width, the other makes a tooltip show outside text literally.
 */
#include "kit/ViewKit.h"

#include <QFontMetrics>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

TEST(ElidedLines, WrapsAtWordsAndCutsOnlyTheLastLine)
{
    const QFont font = ViewKit::bodyFont();
    const QFontMetrics metrics(font);
    // A little room over the words, as the layout measures in fractions of a pixel.
    const int width = metrics.horizontalAdvance(QStringLiteral("Write the quarterly")) + 3;
    const struct
    {
        const char *name;
        QString text;
        int lines;
        QStringList expected; // empty: cut, checked below
    } cases[] = {
        {"fits one line", QStringLiteral("Write"), 2, {QStringLiteral("Write")}},
        {"two lines",
         QStringLiteral("Write the quarterly report"),
         2,
         {QStringLiteral("Write the quarterly"), QStringLiteral("report")}},
        {"three lines in two",
         QStringLiteral("Write the quarterly report for the board now"),
         2,
         {}},
        {"empty", QString(), 2, {QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Splitting an empty text gives one empty line, not none, so front and back below are
        // valid. The empty row expects that one empty string and is therefore not taken for a cut
        // one.
        const QStringList shown = ViewKit::elidedLines(c.text, font, width, c.lines).split(u'\n');
        ASSERT_LE(shown.size(), c.lines);
        for (const QString &line : shown)
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(shown, c.expected);
            continue;
        }
        EXPECT_EQ(shown.front(), QStringLiteral("Write the quarterly"));
        EXPECT_TRUE(shown.back().endsWith(u'…')) << shown.back().toStdString();
        EXPECT_TRUE(shown.back().startsWith(QStringLiteral("report")))
            << shown.back().toStdString();
    }
}

// What a tooltip shows: markup is drawn, plain text stands as it is.
QString shownTip(const QString &tip)
{
    // Escaping alone does not make a correct tip: an escaped ampersand with no tag near it is not
    // seen as rich text, so the entity itself would show.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

TEST(PlainToolTip, OutsideTextShowsAsTyped)
{
    for (const QString &text : {QStringLiteral("Tom & Jerry"),
                                QStringLiteral("Say \"hi\" <b>now</b>"),
                                QStringLiteral("&amp; stays &amp;"),
                                QStringLiteral("Tracking Firefox")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(shownTip(ViewKit::plainToolTip(text)), text);
    }
    // An empty text must stay empty, since a wrapper around it would give Qt a tip to show.
    EXPECT_TRUE(ViewKit::plainToolTip(QString()).isEmpty());
}

} // namespace
} // namespace ombrel
