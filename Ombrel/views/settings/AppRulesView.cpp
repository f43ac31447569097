#include "views/settings/AppRulesView.h"

#include "OmbrelTheme.h"
#include "kit/AppIdentityView.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "services/AppCatalog.h"
#include "services/AppCatalogLoader.h"
#include "services/AppIconProvider.h"
#include "views/Symbols.h"
#include "views/settings/AppRulesState.h"
#include "views/settings/BlockedAppPickerState.h"
#include "views/settings/Spinner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

constexpr int kPickerWidth = 135;
// The refusal under the hostname row.
constexpr AdaptiveColor kAlert{0xB3261E, 0xFF8A80};

// A pop-up of the six categories that shows the focus ring of the other controls.
class CategoryPicker : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QComboBox::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        ViewKit::paintFocusRing(painter, QRectF(rect()), 4, this);
    }
};

QComboBox *makeCategoryPicker(const QString &accessibleName, QWidget *parent)
{
    auto *picker = new CategoryPicker(parent);
    for (const AppRulesState::CategoryOption &option : AppRulesState::categoryOptions())
        picker->addItem(option.label, static_cast<int>(option.category));
    picker->setFixedWidth(kPickerWidth);
    picker->setAccessibleName(accessibleName);
    picker->setToolTip(ViewKit::plainToolTip(accessibleName));
    return picker;
}

void showCategory(QComboBox *picker, ActivityCategory category)
{
    const QSignalBlocker blocker(picker);
    picker->setCurrentIndex(picker->findData(static_cast<int>(category)));
}

ActivityCategory categoryAt(const QComboBox *picker, int index)
{
    return static_cast<ActivityCategory>(picker->itemData(index).toInt());
}

QLabel *caption(const QString &text, const AdaptiveColor &color, QWidget *parent)
{
    QLabel *label = ViewKit::plainLabel(ViewKit::captionFont(), parent);
    label->setText(text);
    label->setWordWrap(true);
    ViewKit::setForeground(label, color);
    return label;
}

// The column of a section's rows, for rows that come and go in their place.
QVBoxLayout *rowsOf(FormSection *section)
{
    return qobject_cast<QVBoxLayout *>(section->box()->layout());
}

} // namespace

// ---- TrackingRuleRow

TrackingRuleRow::TrackingRuleRow(AppModel &model,
                                 TrackingRule::Kind kind,
                                 const QString &value,
                                 const QString &name,
                                 const ViewServices &services,
                                 QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_kind(kind)
    , m_value(value)
    , m_name(name)
    , m_category(makeCategoryPicker(u"Category for "_s + name, this))
    , m_exclude(new QCheckBox(u"Exclude"_s, this))
{
    const QString tag = kind == TrackingRule::Kind::app ? u"app:"_s : u"domain:"_s;
    setObjectName(u"ruleRow:"_s + tag + value);
    m_category->setObjectName(u"ruleCategory"_s);
    m_exclude->setObjectName(u"ruleExclude"_s);
    m_exclude->setAccessibleName(u"Exclude "_s + name);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(12);
    if (kind == TrackingRule::Kind::domain) {
        auto *identity = new QWidget(this);
        auto *identityLayout = new QHBoxLayout(identity);
        identityLayout->setContentsMargins(0, 0, 0, 0);
        identityLayout->setSpacing(6);
        QLabel *globe = ViewKit::plainLabel(ViewKit::bodyFont(), identity);
        ViewKit::whenColorsChange(globe, [globe] {
            globe->setPixmap(
                symbolIcon(Symbol::globe, OmbrelTheme::muted().resolve(globe), 16).pixmap(16, 16));
        });
        QLabel *label = ViewKit::plainLabel(ViewKit::bodyFont(), identity);
        label->setObjectName(u"ruleName"_s);
        label->setText(name);
        label->setToolTip(ViewKit::plainToolTip(name));
        label->setMinimumWidth(40);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        identityLayout->addWidget(globe);
        identityLayout->addWidget(label, 1);
        layout->addWidget(identity, 1);
    } else {
        auto *identity = new AppIdentityView(value, name, false, 24, services.icons, this);
        identity->setObjectName(u"ruleIdentity"_s);
        identity->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        identity->setMinimumWidth(40);
        layout->addWidget(identity, 1);
    }
    layout->addSpacing(4);
    layout->addWidget(m_category, 0, Qt::AlignVCenter);
    layout->addWidget(m_exclude, 0, Qt::AlignVCenter);
    if (kind == TrackingRule::Kind::domain) {
        auto *remove = new QToolButton(this);
        remove->setObjectName(u"ruleRemove"_s);
        remove->setAutoRaise(true);
        ViewKit::whenColorsChange(remove, [remove] {
            remove->setIcon(symbolIcon(Symbol::trash, OmbrelTheme::muted().resolve(remove), 16));
        });
        remove->setAccessibleName(u"Remove rule for "_s + name);
        remove->setToolTip(ViewKit::plainToolTip(u"Remove rule for "_s + name));
        remove->setCursor(Qt::PointingHandCursor);
        layout->addWidget(remove, 0, Qt::AlignVCenter);
        connect(remove, &QToolButton::clicked, this, [this] {
            const std::string removed = m_value.toStdString();
            (void)m_model.updatePreferences([&](Preferences &p) {
                p.rules = AppRulesState::withoutRule(p.rules, m_kind, removed);
            });
        });
    }

    connect(m_category, &QComboBox::activated, this, [this](int index) {
        const AppRulesState::RowState state =
            AppRulesState::rowState(m_model.preferences().rules, m_kind, m_value.toStdString());
        (void)m_model.addRule(
            m_kind, m_value.toStdString(), categoryAt(m_category, index), state.excluded);
        refresh();
    });
    connect(m_exclude, &QCheckBox::toggled, this, [this](bool excluded) {
        const AppRulesState::RowState state =
            AppRulesState::rowState(m_model.preferences().rules, m_kind, m_value.toStdString());
        (void)m_model.addRule(m_kind, m_value.toStdString(), state.category, excluded);
        refresh();
    });
    refresh();
}

void TrackingRuleRow::refresh()
{
    const AppRulesState::RowState state =
        AppRulesState::rowState(m_model.preferences().rules, m_kind, m_value.toStdString());
    showCategory(m_category, state.category);
    const QSignalBlocker blocker(m_exclude);
    m_exclude->setChecked(state.excluded);
}

// ---- AddAppDialog

AddAppDialog::AddAppDialog(platform::WindowSystem *windows,
                           const ViewServices &services,
                           QWidget *parent)
    : QDialog(parent)
    , m_windows(windows)
    , m_services(services)
    , m_loader(new AppCatalogLoader(this))
    , m_search(new QLineEdit(this))
    , m_list(new QListWidget(this))
    , m_add(new QPushButton(u"Add app"_s, this))
{
    setObjectName(u"addAppDialog"_s);
    setWindowTitle(u"Add app"_s);
    setWindowModality(Qt::WindowModal);
    resize(420, 460);
    // A window of its own: it takes the page's colours itself.
    ViewKit::setPagePalette(this);

    m_search->setObjectName(u"addAppSearch"_s);
    m_search->setPlaceholderText(PickerState::searchPlaceholder());
    m_search->setAccessibleName(PickerState::searchPlaceholder());
    m_list->setObjectName(u"addAppList"_s);
    m_list->setIconSize(QSize(24, 24));
    m_list->setUniformItemSizes(true);
    m_list->setAccessibleName(u"Applications"_s);
    m_add->setObjectName(u"addAppConfirm"_s);
    m_add->setDefault(true);
    m_add->setEnabled(false);
    auto *cancel = new QPushButton(u"Cancel"_s, this);
    cancel->setObjectName(u"addAppCancel"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_add);
    // While the folders are scanned, a spinner stands in for the list.
    auto *spinner = new Spinner(16, this);
    spinner->setObjectName(u"addAppSpinner"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(this, &AddAppDialog::loaded, spinner, &QWidget::hide);

    connect(m_search, &QLineEdit::textChanged, this, &AddAppDialog::filter);
    connect(m_list, &QListWidget::currentItemChanged, this, [this] {
        m_add->setEnabled(chosenId().has_value());
    });
    connect(m_list, &QListWidget::itemActivated, this, [this] {
        if (chosenId())
            accept();
    });
    connect(m_add, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_loader,
            &AppCatalogLoader::loaded,
            this,
            [this](const std::vector<AppCatalogEntry> &entries) {
                AppIconProvider *icons =
                    m_services.icons ? m_services.icons : &AppIconProvider::current();
                m_list->clear();
                for (const AppCatalogEntry &entry : entries) {
                    auto *item = new QListWidgetItem(QString::fromStdString(entry.app.name));
                    item->setData(Qt::UserRole, QString::fromStdString(entry.app.id));
                    item->setToolTip(ViewKit::plainToolTip(QString::fromStdString(entry.app.id)));
                    const AppPresentation look =
                        icons->presentation(QString::fromStdString(entry.app.id));
                    if (look.icon)
                        item->setIcon(*look.icon);
                    m_list->addItem(item);
                }
                filter();
                Q_EMIT loaded();
            });
}

void AddAppDialog::load()
{
    std::vector<platform::RunningApplication> running;
    if (m_windows)
        running = AppCatalog::running(*m_windows);
    m_loader->load(std::move(running), m_services.applications);
}

bool AddAppDialog::isLoading() const
{
    return m_loader->isLoading();
}

std::optional<QString> AddAppDialog::chosenId() const
{
    const QListWidgetItem *item = m_list->currentItem();
    if (item == nullptr || item->isHidden())
        return std::nullopt;
    const QString id = item->data(Qt::UserRole).toString();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

void AddAppDialog::filter()
{
    const QString search = m_search->text();
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        item->setHidden(!PickerState::matches(item->text(), search));
    }
    m_add->setEnabled(chosenId().has_value());
}

// ---- AppRulesView

AppRulesView::AppRulesView(AppModel &model, const ViewServices &services, QWidget *parent)
    : SettingsForm(parent)
    , m_model(model)
    , m_services(services)
{
    setObjectName(u"appsPane"_s);

    FormSection *searchSection = addSection(QString());
    searchSection->setObjectName(u"rulesSearchSection"_s);
    m_search = new QLineEdit(searchSection);
    m_search->setObjectName(u"rulesSearch"_s);
    m_search->setPlaceholderText(u"Search apps & websites"_s);
    m_search->setAccessibleName(u"Search apps & websites"_s);
    m_search->setClearButtonEnabled(true);
    searchSection->addRow(m_search);
    searchSection->addRow(caption(u"Choose a category or exclude an item directly. Changes also "
                                  u"apply to historical reports."_s,
                                  OmbrelTheme::muted(),
                                  searchSection));

    FormSection *apps = addSection(u"Apps"_s);
    apps->setObjectName(u"rulesApps"_s);
    m_appsLayout = rowsOf(apps);
    m_noApps = ViewKit::plainLabel(ViewKit::bodyFont(), apps);
    m_noApps->setObjectName(u"rulesNoApps"_s);
    m_noApps->setText(u"No matching apps. Add one or enable tracking."_s);
    m_noApps->setWordWrap(true);
    ViewKit::setForeground(m_noApps, OmbrelTheme::muted());
    apps->addRow(m_noApps);
    m_addApp = new QPushButton(u"Add app…"_s, apps);
    m_addApp->setObjectName(u"rulesAddApp"_s);
    auto *addAppRow = new QHBoxLayout;
    addAppRow->addWidget(m_addApp);
    addAppRow->addStretch(1);
    apps->addRow(addAppRow);

    FormSection *websites = addSection(u"Websites"_s);
    websites->setObjectName(u"rulesWebsites"_s);
    m_websitesLayout = rowsOf(websites);
    auto *hostRow = new QHBoxLayout;
    m_website = new QLineEdit(websites);
    m_website->setObjectName(u"rulesHostname"_s);
    m_website->setPlaceholderText(u"Hostname, e.g. wikipedia.org"_s);
    m_website->setAccessibleName(u"Hostname, e.g. wikipedia.org"_s);
    m_category = makeCategoryPicker(u"Category for new website"_s, websites);
    m_category->setObjectName(u"rulesNewCategory"_s);
    showCategory(m_category, ActivityCategory::work);
    m_addWebsite = new QPushButton(u"Add"_s, websites);
    m_addWebsite->setObjectName(u"rulesAddWebsite"_s);
    m_addWebsite->setEnabled(false);
    hostRow->addWidget(m_website, 1, Qt::AlignVCenter);
    hostRow->addWidget(m_category, 0, Qt::AlignVCenter);
    hostRow->addWidget(m_addWebsite, 0, Qt::AlignVCenter);
    websites->addRow(hostRow);
    m_validation = caption(QString(), kAlert, websites);
    m_validation->setObjectName(u"rulesValidation"_s);
    m_validation->hide();
    websites->addRow(m_validation);
    websites->addRow(caption(u"Website categories override browser categories. Excluded apps "
                             u"and websites are hidden from reports and exports."_s,
                             OmbrelTheme::muted(),
                             websites));

    connect(m_search, &QLineEdit::textChanged, this, &AppRulesView::refresh);
    connect(m_website, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_addWebsite->setEnabled(AppRulesState::canAddWebsite(text));
    });
    connect(m_website, &QLineEdit::returnPressed, this, &AppRulesView::addWebsite);
    connect(m_addWebsite, &QPushButton::clicked, this, &AppRulesView::addWebsite);
    connect(m_addApp, &QPushButton::clicked, this, &AppRulesView::chooseApp);
    // The application list follows the stored activity and the rules; the rows follow the rules.
    connect(&m_model, &AppModel::preferencesChanged, this, &AppRulesView::refresh);
    connect(&m_model, &AppModel::activityChanged, this, &AppRulesView::refresh);
    connect(&m_model, &AppModel::analyticsChanged, this, &AppRulesView::refresh);
    refresh();
}

AppRulesView::~AppRulesView() = default;

void AppRulesView::rebuild(QVBoxLayout *layout,
                           std::vector<TrackingRuleRow *> &rows,
                           std::vector<RowKey> &keys,
                           std::vector<RowKey> wanted,
                           int insertAt)
{
    if (wanted == keys) {
        for (TrackingRuleRow *row : rows)
            row->refresh();
        return;
    }
    for (TrackingRuleRow *row : rows) {
        row->hide();
        row->deleteLater();
    }
    rows.clear();
    QWidget *parent = layout->parentWidget();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const RowKey &key = wanted[i];
        auto *row = new TrackingRuleRow(m_model,
                                        key.kind,
                                        QString::fromStdString(key.value),
                                        QString::fromStdString(key.name),
                                        m_services,
                                        parent);
        layout->insertWidget(insertAt + static_cast<int>(i), row);
        rows.push_back(row);
    }
    keys = std::move(wanted);
}

void AppRulesView::refresh()
{
    const QString search = m_search->text();
    std::vector<RowKey> apps;
    for (const ApplicationChoice &choice : AppRulesState::appRows(m_model.ruleRows(), search))
        apps.push_back({TrackingRule::Kind::app, choice.id, choice.name});
    std::vector<RowKey> websites;
    for (const TrackingRule &rule : AppRulesState::websiteRows(m_model.preferences().rules, search))
        websites.push_back({TrackingRule::Kind::domain, rule.value, rule.value});

    ViewKit::setShown(m_noApps, apps.empty());
    // The application rows go after the empty text, the website rows first.
    rebuild(m_appsLayout, m_appRows, m_appKeys, std::move(apps), 1);
    rebuild(m_websitesLayout, m_websiteRows, m_websiteKeys, std::move(websites), 0);
}

void AppRulesView::setInstalledApplications(
    std::shared_ptr<const platform::InstalledApplications> apps)
{
    m_services.applications = std::move(apps);
}

void AppRulesView::chooseApp()
{
    if (m_dialog)
        return;
    m_dialog = new AddAppDialog(m_services.windows, m_services, this);
    connect(m_dialog, &QDialog::finished, this, [this](int result) {
        if (!m_dialog)
            return;
        const std::optional<QString> id = m_dialog->chosenId();
        m_dialog->deleteLater();
        m_dialog = nullptr;
        if (result == QDialog::Accepted && id)
            addApp(*id);
    });
    m_dialog->load();
    m_dialog->open();
    Q_EMIT addAppDialogOpened();
}

void AppRulesView::addApp(const QString &id)
{
    const std::string value = id.toStdString();
    if (value.empty() || !AppRulesState::canAddApp(m_model.preferences().rules, value))
        return;
    (void)m_model.addRule(TrackingRule::Kind::app, value, ActivityCategory::uncategorized, false);
}

void AppRulesView::addWebsite()
{
    const std::optional<std::string> host = AppRulesState::websiteHost(m_website->text());
    if (!host) {
        ViewKit::setTextIfChanged(m_validation, AppRulesState::websiteError());
        m_validation->show();
        return;
    }
    const bool excluded =
        AppRulesState::rowState(m_model.preferences().rules, TrackingRule::Kind::domain, *host)
            .excluded;
    const ActivityCategory category = categoryAt(m_category, m_category->currentIndex());
    if (!m_model.addRule(TrackingRule::Kind::domain, *host, category, excluded))
        return;
    m_website->clear();
    m_validation->hide();
}

} // namespace ombrel
