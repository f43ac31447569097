#pragma once

#include "BlockedApp.h"
#include "services/AppCatalog.h"
#include "views/ViewServices.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace ombrel {

class AppCatalogLoader;
class AppIconProvider;
class CellGrid;
class Spinner;

namespace platform {
class WindowSystem;
}

// One application of the picker's grid: its icon (greyed and badged with a pause mark when
// chosen) over its name on one line. Read as one checkable button named by the application.
class PickerCell : public QAbstractButton
{
    Q_OBJECT

public:
    PickerCell(const AppCatalogEntry &entry, AppIconProvider *icons, QWidget *parent = nullptr);

    [[nodiscard]] const AppCatalogEntry &entry() const { return m_entry; }
    // Shows the chosen look, easing into it unless `animated` is false.
    void setChosen(bool chosen, bool animated);
    // 0 for the plain look, 1 for the chosen one; between them while the change eases in.
    [[nodiscard]] double chosenAmount() const { return m_amount; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    static constexpr int kIconSize = 42;

protected:
    void paintEvent(QPaintEvent *event) override;
    // A tap asks for the change; the look follows the selection, not the tap.
    void nextCheckState() override {}

private:
    [[nodiscard]] QFont nameFont() const;

    AppCatalogEntry m_entry;
    QPointer<AppIconProvider> m_icons;
    double m_amount = 0;
    QVariantAnimation *m_animation;
};

// The chooser of the applications to pause during focus: a search field with the count of
// chosen applications, then the installed and running applications as a grid of icons in two
// groups, the often distracting first. A tap on an icon adds the application to the selection,
// or takes it out again.
//
// The selection belongs to the host, which gives the picker a way to read and write it; the
// picker keeps no copy of it and saves nothing itself. After the host's list changes by other
// means, the host calls refresh(). The catalog is scanned off the GUI thread the first time the
// picker is shown; a picker scans once in its life.
class BlockedAppPicker : public QWidget
{
    Q_OBJECT

public:
    struct Selection
    {
        std::function<std::vector<BlockedApp>()> read;
        // May refuse: the picker reads the list back afterwards and shows whatever it holds.
        std::function<void(const std::vector<BlockedApp> &)> write;
    };

    BlockedAppPicker(Selection selection,
                     platform::WindowSystem *windows,
                     const ViewServices &services = {},
                     QWidget *parent = nullptr);
    ~BlockedAppPicker() override;

    // What the scan reads, in place of the services' applications; set it before the picker is
    // first shown.
    void setInstalledApplications(std::shared_ptr<const platform::InstalledApplications> apps);

    // Starts the scan unless the catalog is loaded or loading. Showing the picker calls it.
    void loadCatalog();
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] const std::optional<std::vector<AppCatalogEntry>> &catalog() const
    {
        return m_catalog;
    }

    // Reads the selection again and updates the count, the grid and the cells' looks.
    void refresh();
    // A tap on the application: the selection with it added, or with it taken out.
    void toggle(const BlockedApp &app);

Q_SIGNALS:
    // After every tap, once the host has been asked to store the new list.
    void selectionEdited();
    // The catalog has come in and the grid shows it.
    void catalogLoaded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The cells of both groups, in the order shown.
    [[nodiscard]] std::vector<PickerCell *> cells() const;
    void rebuildGrid();
    void updateLooks(bool animated);
    [[nodiscard]] bool reduceMotion() const;

    Selection m_selection;
    QPointer<platform::WindowSystem> m_windows;
    ViewServices m_services;
    std::optional<std::vector<AppCatalogEntry>> m_catalog;
    AppCatalogLoader *m_loader;
    QLineEdit *m_search;
    QLabel *m_count;
    Spinner *m_spinner;
    QLabel *m_empty;
    QWidget *m_groups;
    QLabel *m_distractingTitle;
    CellGrid *m_distracting;
    QLabel *m_otherTitle;
    CellGrid *m_other;
    QWidget *m_otherGap;
    // The entries the grid was last built for: a search or a selection that leaves them as they
    // are changes only the looks.
    std::vector<AppCatalogEntry> m_shown;
    bool m_tapping = false;
};

} // namespace ombrel
