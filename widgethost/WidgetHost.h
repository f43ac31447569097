#pragma once

#include "WidgetExtension.h"
#include "WidgetPlacements.h"
#include "WidgetWindow.h"

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ombrel::platform {
class OwnWindowHints;
}

namespace ombrel {

// Places the widget on the desktop in the chosen families and keeps each window on the
// timeline the widget gives: asked once at start and again on every reload.
class WidgetHost final : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        std::vector<WidgetPlacement> placements;
        // Where the placements are kept; none: positions are not remembered.
        std::optional<std::filesystem::path> placementsFile;
        bool preview = false; // show the sample, as a gallery does
        // Our other cards on the desktop (the desktop timer), which a card's first place keeps
        // clear of, as it does of the cards placed before it.
        std::vector<QRect> occupied;
    };

    WidgetHost(WidgetExtension &extension, platform::OwnWindowHints &hints, Options options);
    ~WidgetHost() override;

    // Prepares the widget's drawing and then shows the windows.
    void start();
    // Asks the widget for a new timeline and hands it to every window.
    void reload();

    [[nodiscard]] const std::vector<std::unique_ptr<WidgetWindow>> &windows() const
    {
        return m_windows;
    }

Q_SIGNALS:
    void shown();

private:
    void show();
    void savePlacements();

    WidgetExtension &m_extension;
    platform::OwnWindowHints &m_hints;
    Options m_options;
    std::vector<std::unique_ptr<WidgetWindow>> m_windows;
    QTimer m_saveSoon;
};

} // namespace ombrel
