#include "views/settings/AppearancePane.h"

#include "Appearance.h"
#include "model/AppModel.h"
#include "store/DesktopWidgetSize.h"
#include "views/settings/SettingsBinder.h"

#include "views/settings/ToggleSwitch.h"

#include <algorithm>
#include <array>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

// The raw value with its first letter capitalised: "system" reads "System".
QString capitalised(std::string_view raw)
{
    QString text = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// A binding of an enumeration field as the index of its case among `cases`.
template<typename T, std::size_t N>
Binding<int> indexBinding(Binding<T> binding, const std::array<T, N> &cases)
{
    return {[read = binding.read, &cases] {
                const auto found = std::find(cases.begin(), cases.end(), read());
                return static_cast<int>(found - cases.begin());
            },
            [write = binding.write, &cases](const int &index) {
                if (index >= 0 && static_cast<std::size_t>(index) < N)
                    write(cases[static_cast<std::size_t>(index)]);
            }};
}

} // namespace

AppearancePane::AppearancePane(AppModel &model, QWidget *parent)
    : SettingsForm(parent)
{
    setObjectName(u"appearancePane"_s);
    m_binder = new SettingsBinder(model, this);

    FormSection *theme = addSection(u"Theme"_s);
    theme->setObjectName(u"themeSection"_s);
    QStringList themes;
    for (Appearance appearance : allAppearances())
        themes << capitalised(rawValue(appearance));
    auto *themeChoice = new SegmentedChoice(u"Appearance"_s, themes, theme);
    themeChoice->setObjectName(u"appearance"_s);
    theme->addRow(labelledRow(u"Appearance"_s, themeChoice, theme));
    m_binder->choice(
        themeChoice,
        indexBinding(m_binder->preference(&Preferences::appearance), allAppearances()));

    // A development build runs beside the installed app and always shows its window.
    if (!model.development()) {
        FormSection *menuBar = addSection(u"Menu bar"_s);
        menuBar->setObjectName(u"taskbarSection"_s);
        auto *taskbar = new ToggleSwitch(u"Show Tarvel Focus in the taskbar"_s, menuBar);
        taskbar->setObjectName(u"showInTaskbar"_s);
        menuBar->addRow(taskbar);
        m_binder->toggle(taskbar, m_binder->preference(&Preferences::showInDock));
        menuBar->addRow(formCaption(u"With the taskbar icon hidden, open Tarvel Focus from the "
                                    "sunrise in the menu bar."_s,
                                    menuBar));
    }

    FormSection *widget = addSection(u"Desktop widget"_s);
    widget->setObjectName(u"desktopWidgetSection"_s);
    QStringList sizes;
    for (DesktopWidgetSize size : allDesktopWidgetSizes())
        sizes << capitalised(rawValue(size));
    auto *sizeChoice = new SegmentedChoice(u"Timer size"_s, sizes, widget);
    sizeChoice->setObjectName(u"timerSize"_s);
    widget->addRow(labelledRow(u"Timer size"_s, sizeChoice, widget));
    m_binder->choice(
        sizeChoice,
        indexBinding(m_binder->preference(&Preferences::desktopWidget), allDesktopWidgetSizes()));
    widget->addRow(formCaption(u"Drag the timer on your desktop to move it. It stays visible on "
                               "the desktop while Tarvel Focus is open."_s,
                               widget));

    m_binder->refresh();
}

} // namespace ombrel
