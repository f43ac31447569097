#pragma once

#include "Date.h"

#include <QObject>
#include <QString>

#include <optional>

namespace ombrel {

// The optional sync account's observable state. Made with no account and nothing loaded:
// creating it reads nothing from disk or the network.
class AccountSession : public QObject
{
    Q_OBJECT

public:
    explicit AccountSession(QObject *parent = nullptr);

    [[nodiscard]] bool hasAccount() const { return false; }
    [[nodiscard]] std::optional<Date> refreshed() const { return m_refreshed; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] std::optional<QString> message() const { return m_message; }

private:
    std::optional<Date> m_refreshed;
    bool m_busy = false;
    std::optional<QString> m_message;
};

} // namespace ombrel
