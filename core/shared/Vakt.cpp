#include "core/shared/Vakt.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/Filer.h"
#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

namespace {

struct Beskrivelse {
    QString grunn;     // the reason alone
    QString detalj{};  // for the log only: the engine's own words
    bool egen = false; // the reason is a Norwegian message of our own, shown as it is
};

Beskrivelse beskriv(const std::exception_ptr& feil) {
    try {
        std::rethrow_exception(feil);
    } catch (const DbError& e) {
        return {e.message(), e.detail(), true};
    } catch (const FilFeil& e) {
        return {e.melding(), QString(), true};
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what())};
    } catch (...) {
        return {QStringLiteral("ukjent feil")};
    }
}

void logg(const char* hva, const Beskrivelse& b) {
    SkrivLogg(QString::fromUtf8(hva) + b.grunn + (b.detalj.isEmpty() ? QString() : u' ' + b.detalj),
              1);
}

QString brukertekst(const Beskrivelse& b) {
    return b.egen ? b.grunn : QStringLiteral("Feil: ") + b.grunn;
}

// The last net without the program's end, which passes.
bool fangUventet(const std::function<bool()>& levering) {
    try {
        return levering();
    } catch (const Dialogs::ProgramEnds&) {
        throw;
    } catch (...) {
        const Beskrivelse b = beskriv(std::current_exception());
        logg("Uventet feil: ", b);
        if (b.grunn.isEmpty())
            return false;
        const bool punktum = b.grunn.endsWith(u'.') || b.grunn.endsWith(u'!');
        VisMeldingBoks(QStringLiteral("En uventet feil oppstod: ") + b.grunn +
                           (punktum ? QString() : QStringLiteral(".")) +
                           QStringLiteral(" Programmet fortsetter."),
                       ProgNavn, mbStopp);
        return false;
    }
}

} // namespace

bool StilleVedSlutt(const std::function<bool()>& steg) {
    try {
        return steg();
    } catch (const Dialogs::ProgramEnds& slutt) {
        if (!slutt.unshown.isEmpty())
            SkrivLogg(QStringLiteral("Avslutning, ikke vist: ") + slutt.unshown, 1);
        return false;
    }
}

bool trygt(const std::function<void()>& handling) {
    try {
        handling();
        return true;
    } catch (const Dialogs::ProgramEnds&) {
        // No failure: the whole step stops, also where it called this from within.
        throw;
    } catch (...) {
        const Beskrivelse b = beskriv(std::current_exception());
        logg("Feil i handling: ", b);
        // A refusal without a message was already told by whoever refused.
        if (!b.grunn.isEmpty())
            VisMeldingBoks(brukertekst(b), ProgNavn, mbStopp);
        return false;
    }
}

bool FangUventet(const std::function<bool()>& levering) {
    return StilleVedSlutt([&] { return fangUventet(levering); });
}

TSkoleProgram::TSkoleProgram(int& argc, char** argv) : QApplication(argc, argv) {}

bool TSkoleProgram::notify(QObject* mottaker, QEvent* hendelse) {
    return FangUventet([&] { return QApplication::notify(mottaker, hendelse); });
}
