/*
 * Queues each fetch with its completion, so the test decides when the caller hears back and with
 * what result.
 */
#pragma once

#include "platform/BrowserProvider.h"

#include <functional>
#include <utility>
#include <vector>

namespace ombrel::test {

// Keeps every question until the test answers it.
class FakeBrowserProvider final : public platform::BrowserProvider
{
public:
    struct Question
    {
        QString bundleID;
        std::function<void(platform::BrowserResult)> completion;
    };
    std::vector<Question> questions;

    void fetch(const QString &bundleID,
               std::function<void(platform::BrowserResult)> completion) override
    {
        questions.push_back({bundleID, std::move(completion)});
    }

    // Answers the oldest open question.
    void answer(platform::BrowserResult result)
    {
        // Call only with a question open. The question leaves the vector before its completion
        // runs, because that completion may call fetch and grow the vector.
        Question question = std::move(questions.front());
        questions.erase(questions.begin());
        question.completion(std::move(result));
    }
};

} // namespace ombrel::test
