/*
 * Supplies the setup's wording in Spanish or English, chosen by the `spanish` flag passed with a
 * request. No language is remembered, so after a switch the callers have to ask for their texts
 * again. Most functions return a fixed sentence; those for steps and aids switch on an enum, and a
 * few build text from numbers. The review table draws these together, reusing the labels and the
 * minutes format so that the summary reads like the pages before it.
 */
#include "scenes/setup/SetupTexts.h"

#include "BreathGuide.h"

#include <cmath>

namespace ombrel::SetupTexts {

namespace {

// The literals hold accents and curly quotes and are decoded as UTF-8, so the source has to be
// saved and compiled as UTF-8. Both versions sit side by side in the call, Spanish first; swapping
// them would compile without complaint.
QString pick(bool spanish, const char *es, const char *en)
{
    return QString::fromUtf8(spanish ? es : en);
}

// The "off" value of the review rows for task, breathing, blocking and tracking. The daily amount
// has its own words for zero.
QString offText(bool spanish)
{
    return pick(spanish, "No", "Off");
}

} // namespace

// The switch has no default, so a compiler can warn when a new step lacks a title. The return
// after it covers a value outside the enum and gives an empty string.
QString title(SetupStep step, bool spanish)
{
    switch (step) {
    case SetupStep::welcome:
        return pick(spanish, "Este tiempo es tuyo.", "This time is yours.");
    case SetupStep::aids:
        return pick(spanish, "¿Cómo quieres mejorar tu foco?", "What would help you focus?");
    case SetupStep::apps:
        return pick(spanish, "¿Qué te distrae?", "What pulls you away?");
    case SetupStep::session:
        return pick(spanish, "Encuentra tu ritmo.", "Find your rhythm.");
    case SetupStep::day:
        return pick(spanish, "¿Cuándo es suficiente?", "How much feels right?");
    case SetupStep::privacy:
        return pick(spanish, "Tú eliges.", "It’s your choice.");
    case SetupStep::review:
        return pick(spanish, "A tu ritmo.", "At your own pace.");
    }
    return {};
}

// Also without a default, like title(): a new aid needs a case both here and in aidSubtitle(), or
// its row would have no text. The wording for `apps` is repeated as a literal in reviewRows(), so
// change both together.
QString aidTitle(FocusAid aid, bool spanish)
{
    switch (aid) {
    case FocusAid::task:
        return pick(spanish, "Una tarea a la vez", "One task at a time");
    case FocusAid::apps:
        return pick(spanish, "Bloquear apps", "Block apps");
    case FocusAid::calm:
        return pick(spanish, "Sesiones de calma", "Calm sessions");
    case FocusAid::timer:
        return pick(spanish, "Temporizadores", "Timers");
    case FocusAid::usage:
        return pick(spanish, "Ver en qué se va mi tiempo", "See where my time goes");
    }
    return {};
}

QString aidSubtitle(FocusAid aid, bool spanish)
{
    switch (aid) {
    case FocusAid::task:
        return pick(spanish, "Escribe qué vas a hacer.", "Write down what you’ll do.");
    case FocusAid::apps:
        return pick(spanish, "Pausa lo que te distrae.", "Pause what distracts you.");
    case FocusAid::calm:
        return pick(spanish, "Respira antes de cada sesión.", "Breathe before each session.");
    case FocusAid::timer:
        return pick(spanish, "Decide cuánto dura cada sesión.", "Set how long each session lasts.");
    case FocusAid::usage:
        return pick(spanish,
                    "Registra tus apps, solo en este ordenador.",
                    "Tracks your apps, only on this computer.");
    }
    return {};
}

// The two breaths and the half minute are fixed words, while reviewRows() takes its seconds from
// BreathGuide. A change to the breathing length has to be carried over here by hand.
std::array<QString, 3> welcomeNotes(bool spanish)
{
    return {pick(spanish,
                 "Hay días para avanzar y días para ir despacio. Elige cuánto tiempo dedicar a una "
                 "cosa y cuándo descansar.",
                 "Some days are for making progress. Others call for a slower pace. Choose how "
                 "long to focus and when to rest."),
            pick(spanish,
                 "Empieza con dos respiraciones lentas. Es menos de medio minuto.",
                 "Begin with two slow breaths. It takes less than half a minute."),
            pick(spanish,
                 "Puedes empezar sin cuenta y cambiar tu plan cuando quieras.",
                 "Start without an account. Change your plan whenever you like.")};
}

QString aidsNote(bool spanish)
{
    return pick(spanish, "Elige una o varias.", "Pick one or more.");
}

QString appsNote(bool spanish)
{
    return pick(spanish,
                "Quedan en pausa durante tus sesiones. Si necesitas una, puedes pausar la sesión "
                "y abrirla.",
                "They pause during your sessions. If you need one, you can pause the session and "
                "open it.");
}

QString sessionNote(bool spanish)
{
    return pick(spanish,
                "Deja espacio para levantarte, mirar lejos o tomar agua.",
                "Leave room to stretch, look outside or get a glass of water.");
}

QString focusLabel(bool spanish)
{
    return pick(spanish, "Concentración", "Focus");
}

QString shortBreakLabel(bool spanish)
{
    return pick(spanish, "Pausa corta", "Short break");
}

// Tells the user two things the saving code has to honour: the timer switches to Custom, and the
// saved profile is kept.
QString customTimerNote(bool spanish)
{
    return pick(spanish,
                "Se usará el temporizador personalizado. Tu perfil se conserva.",
                "This switches to Custom. Your saved profile stays intact.");
}

// Describes the daily amount as an invitation, not a limit: the timer runs on after it is reached.
// Keep the text in step with that behaviour.
QString dayNote(bool spanish)
{
    return pick(spanish,
                "¿Cuánto tiempo te gustaría reservar al día para concentrarte? Al llegar, verás "
                "una invitación a descansar. El reloj seguirá su curso.",
                "How much time would you like to set aside for focus each day? At that point "
                "you’ll see a gentle invitation to rest. The timer keeps running.");
}

QString dailyMinutesLabel(bool spanish)
{
    return pick(spanish, "Minutos al día", "Daily minutes");
}

QString dayFootnote(bool spanish)
{
    return pick(spanish,
                "Solo cuenta el tiempo del temporizador en este dispositivo. Cada día empieza de "
                "nuevo.",
                "Only focus timer time on this device counts. Every day starts fresh.");
}

// Zero stands for no daily amount and becomes a word; 90 gives a bare "90", the unit being left to
// dailyMinutesLabel(). In the review the same 90 reads "90 min", and zero reads "Sin meta" in
// Spanish instead of "Libre".
QString dailyChoice(int minutes, bool spanish)
{
    return minutes == 0 ? pick(spanish, "Libre", "Off") : QString::number(minutes);
}

// Takes no language because "min" serves both. Zero is not treated specially and gives "0 min", so
// callers with a meaning for zero must test for it first.
QString minutesOption(int minutes)
{
    return QString::number(minutes) + QStringLiteral(" min");
}

QString privacyNote(bool spanish)
{
    return pick(spanish,
                "Puedes registrar qué app está en primer plano y cuánto tiempo la usas. Se "
                "excluye la inactividad.",
                "You can track the app in front and how long you use it. Idle time is excluded.");
}

QString dontTrack(bool spanish)
{
    return pick(spanish, "No registrar", "Don’t track");
}

QString trackApps(bool spanish)
{
    return pick(spanish, "Registrar uso de apps en este ordenador", "Track apps on this computer");
}

// `websiteDetails` selects the text for users whose tracking already includes browser domains;
// telling them that websites are a separate choice would mislead them about what is recorded.
QString privacyFootnote(bool websiteDetails, bool spanish)
{
    if (websiteDetails)
        return pick(spanish,
                    "El registro es local e incluye los dominios de los navegadores que ya "
                    "autorizaste.",
                    "Tracking stays local and includes domains from browsers you already "
                    "enabled.");
    return pick(spanish,
                "El registro es local. Los sitios web se activan aparte en Ajustes.",
                "Tracking is local. Website details are a separate choice in Settings.");
}

// Builds the summary from the draft alone, without changing it. The rows have a fixed order and
// number: with one initialiser too few the array would still compile and end in an empty row.
std::array<ReviewRow, 7> reviewRows(const FocusRhythm &draft, bool spanish)
{
    const auto has = [&](FocusAid aid) {
        return draft.aids.contains(aid);
    };
    // The block list counts only while the apps aid is chosen, so a draft that still holds three
    // apps with the aid off shows "Off". With it on, 0 gives "None chosen", 1 gives "1 app" and 3
    // gives "3 apps"; "app" is the same word in both languages.
    QString blocked = offText(spanish);
    if (has(FocusAid::apps)) {
        const std::size_t count = draft.blocked.size();
        blocked = count == 0   ? pick(spanish, "Sin elegir", "None chosen")
                  : count == 1 ? QStringLiteral("1 app")
                               : QString::number(count) + QStringLiteral(" apps");
    }
    // Rounded to the nearest whole second for display, so 25.6 would show as "26 s".
    const int breath = static_cast<int>(std::lround(BreathGuide::session().duration()));
    return {ReviewRow{focusLabel(spanish), minutesOption(draft.minutes)},
            ReviewRow{shortBreakLabel(spanish), minutesOption(draft.rest)},
            ReviewRow{pick(spanish, "Escribir la tarea", "Write down the task"),
                      has(FocusAid::task) ? pick(spanish, "Antes de empezar", "Before starting")
                                          : offText(spanish)},
            ReviewRow{pick(spanish, "Respiración", "Breathing"),
                      has(FocusAid::calm) ? QString::number(breath) + QStringLiteral(" s")
                                          : offText(spanish)},
            ReviewRow{pick(spanish, "Bloquear apps", "Block apps"), blocked},
            ReviewRow{pick(spanish, "Uso de apps", "App tracking"),
                      has(FocusAid::usage) ? pick(spanish, "En este ordenador", "On this computer")
                                           : offText(spanish)},
            ReviewRow{pick(spanish, "Referencia diaria", "Daily focus"),
                      draft.daily != 0 ? minutesOption(draft.daily)
                                       : pick(spanish, "Sin meta", "Off")}};
}

QString reviewNote(bool spanish)
{
    return pick(spanish,
                "Tú decides cuándo empezar. Si hoy necesitas menos tiempo, también está bien.",
                "You decide when to start. It’s okay if you need less time today.");
}

QString back(bool spanish)
{
    return pick(spanish, "Atrás", "Back");
}

// The same button leaves the setup in both cases, but its word depends on `reviewing`: "Cancel"
// when true, "Later" otherwise.
QString skip(bool reviewing, bool spanish)
{
    return reviewing ? pick(spanish, "Cancelar", "Cancel") : pick(spanish, "Más tarde", "Later");
}

// Only the first and last steps name their own action. The default means that a new step gets
// "Continue" with no compiler warning, unlike in title().
QString primary(SetupStep step, bool spanish)
{
    switch (step) {
    case SetupStep::welcome:
        return pick(spanish, "Respirar un momento", "Take a breath");
    case SetupStep::review:
        return pick(spanish, "Guardar mi ritmo", "Save my rhythm");
    default:
        return pick(spanish, "Continuar", "Continue");
    }
}

QString withoutBreath(bool spanish)
{
    return pick(spanish, "Seguir sin respirar", "Continue without it");
}

QString saveFailed(bool spanish)
{
    return pick(spanish,
                "No se pudo guardar. Vuelve a intentarlo.",
                "Couldn’t save your changes. Please try again.");
}

} // namespace ombrel::SetupTexts
