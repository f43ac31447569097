#pragma once

#include "Children.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace ombrel::test {

// What a user works with in the stepper named `name` under `root`: its label and its − and +
// buttons.
struct StepperParts
{
    QLabel *label = nullptr;
    QPushButton *decrement = nullptr;
    QPushButton *increment = nullptr;
};

inline StepperParts stepper(const QObject &root, const QString &name)
{
    const auto *found = child<QWidget>(root, name);
    return {child<QLabel>(*found, QStringLiteral("stepperLabel")),
            child<QPushButton>(*found, QStringLiteral("stepDown")),
            child<QPushButton>(*found, QStringLiteral("stepUp"))};
}

} // namespace ombrel::test
