#pragma once

#include "platform/FolderPicker.h"

#include <QString>

#include <optional>
#include <vector>

namespace ombrel::test {

// Answers the folder question as the test decided beforehand (none: the user cancels), and
// records each question asked.
class FakeFolderPicker final : public platform::FolderPicker
{
public:
    struct Question
    {
        QString prompt;
        QString message;
    };

    std::optional<QString> answer;
    std::vector<Question> asked;

    [[nodiscard]] std::optional<QString> chooseFolder(const QString &prompt,
                                                      const QString &message) override
    {
        asked.push_back({prompt, message});
        return answer;
    }
};

} // namespace ombrel::test
