/*
 * Checks that Spanish is chosen from the first entry of a language list alone, and that a
 * LanguagePick asks its source once and keeps the answer, even when several threads make the first
 * call together. The last test ties localized to the choice made for the whole process.
 */
#include "LanguagePick.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace ombrel;

TEST(LanguagePick, FollowsTheFirstPreferredLanguageOnly)
{
    struct Case
    {
        QStringList languages;
        bool spanish;
    };
    // Matching looks at the language part and is case-sensitive: es, es-MX and es-419 count, ES-es
    // does not. The region has no say, so en-ES is not Spanish. An empty list and a null first
    // entry both give false.
    const Case cases[] = {
        {{QStringLiteral("en-US"), QStringLiteral("es-ES")}, false},
        {{QStringLiteral("es-MX")}, true},
        {{}, false},
        {{QStringLiteral("es")}, true},
        {{QStringLiteral("es-419"), QStringLiteral("en-US")}, true},
        {{QStringLiteral("ES-es")}, false},
        {{QStringLiteral("en-ES")}, false},
        {{QStringLiteral("C")}, false},
        {{QString()}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.languages.join(u',').toStdString());
        EXPECT_EQ(prefersSpanishFrom(c.languages), c.spanish);
    }
}

TEST(LanguagePick, AsksTheSourceOnceEvenWhenItsAnswerChanges)
{
    std::atomic<int> asked = 0;
    QStringList answer{QStringLiteral("es-ES")};
    const LanguagePick pick([&] {
        ++asked;
        return answer;
    });
    EXPECT_TRUE(pick.prefersSpanish());
    // The lambda captures answer by reference, so a second call to the source would now return
    // en-US and fail the next check.
    answer = {QStringLiteral("en-US")};
    EXPECT_TRUE(pick.prefersSpanish());
    EXPECT_EQ(asked.load(), 1);
}

TEST(LanguagePick, ConcurrentFirstCallersSeeOneAnswer)
{
    std::atomic<int> asked = 0;
    const LanguagePick pick([&] {
        ++asked;
        // The pause holds the first call open for 20 ms, giving the other threads time to arrive
        // while no answer is stored yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return QStringList{QStringLiteral("es-AR")};
    });
    std::vector<std::thread> threads;
    std::atomic<int> spanish = 0;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { spanish += pick.prefersSpanish() ? 1 : 0; });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(asked.load(), 1);
    EXPECT_EQ(spanish.load(), 8);
}

TEST(LanguagePick, LocalizedPicksByTheProcessFlagAndKeepsEnglishOnlyTexts)
{
    const QString english = QStringLiteral("Breathe out");
    const QString picked = localized(QStringLiteral("Exhala"), english);
    EXPECT_EQ(picked, prefersSpanish() ? QStringLiteral("Exhala") : english);
    // The test programs run under C.UTF-8, which is not Spanish.
    EXPECT_FALSE(prefersSpanish());
}
