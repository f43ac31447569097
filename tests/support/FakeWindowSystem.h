#pragma once

#include "platform/SessionEvents.h"
#include "platform/WindowSystem.h"

#include <QHash>
#include <QIcon>
#include <QWindow>

#include <optional>
#include <vector>

namespace ombrel::test {

// A desktop whose front application the test sets. Changing it does not signal by itself:
// call activate, as the desktop would.
class FakeWindowSystem final : public platform::WindowSystem
{
public:
    Capabilities caps = Capabilities(Capability::observeFrontApplication) |
                        Capability::hideApplications | Capability::placeOwnWindows;
    std::optional<platform::RunningApplication> front;
    std::vector<platform::RunningApplication> running;
    std::vector<QString> hidden;
    std::vector<QString> unhidden;
    std::vector<QString> activated;
    std::vector<QString> opened;
    std::vector<QString> ownActivated; // the titles of our windows activateOwnWindow was given
    bool openSucceeds = true;
    QHash<QString, QIcon> icons;            // by id
    mutable std::vector<QString> iconReads; // the ids applicationIcon was asked for
    QString note;

    // Brings `id` to the front and signals it.
    void bringToFront(const QString &id, const QString &name)
    {
        front = platform::RunningApplication{id, name, 4242};
        Q_EMIT applicationActivated();
    }

    [[nodiscard]] Capabilities capabilities() const override { return caps; }
    [[nodiscard]] QString setupNote() const override { return note; }
    [[nodiscard]] std::optional<platform::RunningApplication> frontApplication() const override
    {
        return front;
    }
    [[nodiscard]] std::vector<platform::RunningApplication> runningApplications() const override
    {
        return running;
    }
    void hide(const QString &id) override { hidden.push_back(id); }
    void unhide(const QString &id) override { unhidden.push_back(id); }
    void activate(const QString &id) override { activated.push_back(id); }
    void activateOwnWindow(const QWindow &window) override
    {
        ownActivated.push_back(window.title());
    }
    [[nodiscard]] QIcon applicationIcon(const QString &id) const override
    {
        iconReads.push_back(id);
        return icons.value(id);
    }
    bool open(const QString &id) override
    {
        opened.push_back(id);
        return openSucceeds;
    }
};

// Session events the test emits itself (the signals are public).
class FakeSessionEvents final : public platform::SessionEvents
{
};

} // namespace ombrel::test
