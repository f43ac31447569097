#pragma once

#include "TrackingRule.h"
#include "views/ViewServices.h"
#include "views/settings/SettingsForm.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace ombrel {

class AppCatalogLoader;
class AppModel;
class TrackingRuleRow;

namespace platform {
class WindowSystem;
}

// The chooser behind "Add app…": the installed and running applications, scanned off the GUI
// thread when it opens, with a search; "Add app" confirms the one selected.
class AddAppDialog : public QDialog
{
    Q_OBJECT

public:
    AddAppDialog(platform::WindowSystem *windows, const ViewServices &services, QWidget *parent);

    // Starts the scan of the services' applications.
    void load();

    // The desktop-entry id of the selected application, if any.
    [[nodiscard]] std::optional<QString> chosenId() const;
    [[nodiscard]] bool isLoading() const;

Q_SIGNALS:
    void loaded();

private:
    void filter();

    QPointer<platform::WindowSystem> m_windows;
    ViewServices m_services;
    AppCatalogLoader *m_loader;
    QLineEdit *m_search;
    QListWidget *m_list;
    QPushButton *m_add;
};

// The "Apps & sites" settings pane: a search over both lists, the applications seen in the
// report window or named by a rule, each with its category and "Exclude", and the websites that
// have a rule, which can also be removed; below them, adding a website by its hostname. Keeps
// no rules of its own: every row reads the model and every change goes through it.
class AppRulesView : public SettingsForm
{
    Q_OBJECT

public:
    explicit AppRulesView(AppModel &model,
                          const ViewServices &services = {},
                          QWidget *parent = nullptr);
    ~AppRulesView() override;

    // Reads the model again: the lists, every row's category and exclusion.
    void refresh();

    // "Add app…": opens the chooser over the catalog of the installed applications (by default
    // the services' ones); a confirmed choice goes to addApp.
    void chooseApp();
    void setInstalledApplications(std::shared_ptr<const platform::InstalledApplications> apps);
    // Adds an app rule for the id (uncategorized, not excluded) unless one exists already.
    void addApp(const QString &id);
    // The hostname field's submit and the "Add" button.
    void addWebsite();

Q_SIGNALS:
    void addAppDialogOpened();

private:
    struct RowKey
    {
        TrackingRule::Kind kind;
        std::string value;
        std::string name;
        bool operator==(const RowKey &) const = default;
    };
    void rebuild(QVBoxLayout *layout,
                 std::vector<TrackingRuleRow *> &rows,
                 std::vector<RowKey> &keys,
                 std::vector<RowKey> wanted,
                 int insertAt);

    AppModel &m_model;
    ViewServices m_services;
    QLineEdit *m_search;
    QLabel *m_noApps;
    QVBoxLayout *m_appsLayout;
    QPushButton *m_addApp;
    QVBoxLayout *m_websitesLayout;
    QLineEdit *m_website;
    QComboBox *m_category;
    QPushButton *m_addWebsite;
    QLabel *m_validation;
    std::vector<TrackingRuleRow *> m_appRows;
    std::vector<RowKey> m_appKeys;
    std::vector<TrackingRuleRow *> m_websiteRows;
    std::vector<RowKey> m_websiteKeys;
    QPointer<AddAppDialog> m_dialog;
};

// One application or website of the rules editor: its identity, its category and "Exclude";
// a website's also a button that removes its rules. Holds nothing of its own: refresh() reads
// the row's rule from the model.
class TrackingRuleRow : public QWidget
{
    Q_OBJECT

public:
    TrackingRuleRow(AppModel &model,
                    TrackingRule::Kind kind,
                    const QString &value,
                    const QString &name,
                    const ViewServices &services,
                    QWidget *parent);

    void refresh();

    // The app's desktop-entry id or the website's hostname, and the name it shows.
    [[nodiscard]] const QString &value() const { return m_value; }
    [[nodiscard]] const QString &name() const { return m_name; }

private:
    AppModel &m_model;
    TrackingRule::Kind m_kind;
    QString m_value;
    QString m_name;
    QComboBox *m_category;
    QCheckBox *m_exclude;
};

} // namespace ombrel
