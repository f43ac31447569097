#include "kit/AdaptivePalette.h"

#include "SystemColorScheme.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace ombrel {

namespace {

// Every live binding, in the order made: a page's palette is made before its children's. Never
// released, so that a widget that outlives the statics can still take itself off.
std::vector<AdaptivePalette *> &registry()
{
    static auto *const palettes = new std::vector<AdaptivePalette *>;
    return *palettes;
}

// Every binding is refreshed when a resolver it was made under changes. Each such resolver is
// listened to once, through a listener it owns, so that the listening ends with it and a
// resolver installed later is heard too.
void listenToTheResolver()
{
    static const QString kListener = QStringLiteral("adaptivePaletteListener");
    AppearanceResolver &resolver = AppearanceResolver::current();
    if (resolver.findChild<QObject *>(kListener, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto *listener = new QObject(&resolver);
    listener->setObjectName(kListener);
    QObject::connect(
        &resolver, &AppearanceResolver::changed, listener, &AdaptivePalette::refreshAll);
}

QColor mixed(const QColor &color, const QColor &toward, qreal amount)
{
    auto channel = [amount](int a, int b) {
        return qRound(a + (b - a) * amount);
    };
    return QColor(channel(color.red(), toward.red()),
                  channel(color.green(), toward.green()),
                  channel(color.blue(), toward.blue()));
}

constexpr QPalette::ColorGroup kEnabledGroups[] = {QPalette::Active, QPalette::Inactive};

} // namespace

AdaptivePalette &AdaptivePalette::of(QWidget *widget)
{
    auto *found = widget->findChild<AdaptivePalette *>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new AdaptivePalette(widget);
}

AdaptivePalette::AdaptivePalette(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    listenToTheResolver();
    registry().push_back(this);
    widget->installEventFilter(this);
}

AdaptivePalette::~AdaptivePalette()
{
    std::vector<AdaptivePalette *> &all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void AdaptivePalette::refreshAll()
{
    // A refresh may build or drop widgets (an icon's owner): walk a copy, skipping the gone.
    const std::vector<AdaptivePalette *> all = registry();
    for (AdaptivePalette *palette : all)
        if (std::find(registry().begin(), registry().end(), palette) != registry().end())
            palette->apply();
    // Widgets that paint with adaptive colours redraw with their windows.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->update();
}

void AdaptivePalette::bind(QPalette::ColorRole role, const AdaptiveColor &color, Disabled disabled)
{
    auto same = std::find_if(
        m_bindings.begin(), m_bindings.end(), [role](const Binding &b) { return b.role == role; });
    if (same != m_bindings.end())
        *same = Binding{role, color, disabled};
    else
        m_bindings.push_back(Binding{role, color, disabled});
    apply();
}

void AdaptivePalette::bindPage(const AdaptiveColor &background)
{
    m_page = background;
    apply();
}

void AdaptivePalette::onRefresh(std::function<void()> apply)
{
    apply();
    m_refreshes.push_back(std::move(apply));
}

void AdaptivePalette::apply()
{
    const ColorScheme scheme = drawingScheme(m_widget);
    const QColor paper = OmbrelTheme::paper().resolve(scheme);
    QPalette palette = m_widget->palette();
    auto setAll = [&palette](QPalette::ColorRole role, const QColor &color) {
        palette.setColor(QPalette::All, role, color);
    };
    auto setText = [&palette](QPalette::ColorRole role, const QColor &color, const QColor &off) {
        for (QPalette::ColorGroup group : kEnabledGroups)
            palette.setColor(group, role, color);
        palette.setColor(QPalette::Disabled, role, off);
    };
    if (m_page) {
        const QColor background = m_page->resolve(scheme);
        const QColor surface = OmbrelTheme::surface().resolve(scheme);
        const QColor ink = OmbrelTheme::ink().resolve(scheme);
        const QColor muted = OmbrelTheme::muted().resolve(scheme);
        const QColor line = OmbrelTheme::line().resolve(scheme);
        const QColor focus = OmbrelTheme::focus().resolve(scheme);
        const QColor inkOff = mixed(ink, background, 0.55);
        setAll(QPalette::Window, background);
        setAll(QPalette::Base, background);
        setAll(QPalette::AlternateBase, surface);
        setAll(QPalette::Button, surface);
        setAll(QPalette::ToolTipBase, surface);
        setAll(QPalette::ToolTipText, ink);
        // The frame shades of the style's controls: the line colour and its neighbours.
        setAll(QPalette::Light, mixed(line, background, 0.5));
        setAll(QPalette::Midlight, mixed(line, background, 0.25));
        setAll(QPalette::Mid, line);
        setAll(QPalette::Dark, line);
        setAll(QPalette::Shadow, mixed(line, ink, 0.3));
        setAll(QPalette::Highlight, focus);
        setAll(QPalette::HighlightedText, background);
        setAll(QPalette::Link, OmbrelTheme::accent().resolve(scheme));
        setAll(QPalette::LinkVisited, OmbrelTheme::accent().resolve(scheme));
        setAll(QPalette::PlaceholderText, muted);
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
            setText(role, ink, inkOff);
    }
    for (const Binding &binding : m_bindings) {
        const QColor color = binding.color.resolve(scheme);
        if (binding.disabled == Disabled::dimmed)
            setText(binding.role, color, mixed(color, paper, 0.55));
        else
            setAll(binding.role, color);
    }
    if (palette != m_widget->palette() ||
        palette.resolveMask() != m_widget->palette().resolveMask())
        m_widget->setPalette(palette);
    for (const std::function<void()> &refresh : m_refreshes)
        refresh();
}

bool AdaptivePalette::eventFilter(QObject *watched, QEvent *event)
{
    // In another window, or shown after the scheme changed while hidden, the colours may
    // resolve differently.
    if (watched == m_widget &&
        (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        apply();
    return QObject::eventFilter(watched, event);
}

} // namespace ombrel
