#pragma once

#include "FocusRhythm.h"
#include "model/Destination.h"
#include "views/ViewServices.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QAbstractButton;
class QLabel;
class QMessageBox;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace ombrel {

class AppModel;
class SidebarRow;

// What the rhythm setup is built with each time it opens.
struct RhythmSheetArguments
{
    FocusRhythm initial;
    bool reviewing = false;
    bool hasProfile = false;
    bool websiteDetails = false;
    // Hands the chosen rhythm to the model; true when saved (the model then closes the sheet).
    std::function<bool(const std::optional<FocusRhythm> &)> save;
};

// The dashboard window: a sidebar of the three destinations with the brand header and the
// tracking footer, the page of the selected destination, a toolbar with the tracking button
// (or the development menu), the attention alert and the rhythm-setup sheet. Everything it
// shows is read from the model; closing it only hides or minimises it.
class DashboardView : public QMainWindow
{
    Q_OBJECT
public:
    // Builds the sheet's content; the widget is shown over the window until the model closes it.
    using SheetFactory = std::function<QWidget *(const RhythmSheetArguments &, QWidget *parent)>;

    // `services.presentation` (may be null) is updated after the development menu reseeds.
    explicit DashboardView(AppModel &model,
                           const ViewServices &services = {},
                           QWidget *parent = nullptr);
    ~DashboardView() override;

    // Puts `page` in place of the empty page of `destination` (the view takes it).
    void setPage(Destination destination, QWidget *page);
    void setSheetFactory(SheetFactory factory);
    // The window's menu, where the application puts its commands.
    [[nodiscard]] QMenu *fileMenu() const { return m_fileMenu; }

    [[nodiscard]] static RhythmSheetArguments sheetArguments(AppModel &model);

    // Whether closing the window hides it (the tray is the way back, the default) or, without a
    // tray, minimises it to the taskbar so that the running program stays in reach.
    void setHidesOnClose(bool hides) { m_hidesOnClose = hides; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildSidebar(QWidget *column);
    void buildToolbar();
    void refresh();
    void applyPalette();
    void move(bool up);
    void presentAlert();
    void alertClosed();
    void retryStorage();
    void syncSheet();
    // Sizes and moves the window into its screen's work area where it reaches past it.
    void keepInWorkArea();

    AppModel &m_model;
    ViewServices m_services;
    std::array<SidebarRow *, 3> m_rows{};
    std::array<QWidget *, 3> m_pages{};
    QStackedWidget *m_stack = nullptr;
    QWidget *m_title = nullptr;
    QWidget *m_separator = nullptr;
    QWidget *m_mark = nullptr;
    QWidget *m_devFooter = nullptr;
    QWidget *m_userFooter = nullptr;
    QLabel *m_dot = nullptr;
    QLabel *m_trackingText = nullptr;
    QLabel *m_sampleText = nullptr;
    QLabel *m_localText = nullptr;
    QLabel *m_devLabel = nullptr;
    QLabel *m_devNote = nullptr;
    QToolButton *m_toolButton = nullptr;
    // What the toolbar button's icon was drawn for, so the heartbeat draws it only on a change.
    std::optional<std::pair<bool, QRgb>> m_toolIcon;
    QMenu *m_fileMenu = nullptr;
    QMessageBox *m_alert = nullptr;
    QAbstractButton *m_retryButton = nullptr;
    // The message the alert shows, so that closing it clears only that message.
    std::optional<QString> m_shownMessage;
    SheetFactory m_sheetFactory;
    QPointer<QWidget> m_sheet;
    std::optional<Destination> m_focused;
    bool m_hidesOnClose = true;
};

} // namespace ombrel
