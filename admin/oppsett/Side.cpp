/*
 * Gives the settings pages their common start, a title bar above an open layout, and one check for
 * whole-number settings. The check reports bad input by throwing, so code placed after it runs
 * only with a valid number.
 */
#include "admin/oppsett/Side.h"

#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/text/WholeNumber.h"
#include "platform/ui/Widgets.h"

#include <QLabel>
#include <QVBoxLayout>

int LesHeltallInnstilling(const QString& tekst, const QString& navn, int minst) {
    const std::optional<int> tall = readWholeNumber(tekst);
    if (tall && *tall >= minst)
        return *tall;
    throw DbError(iMalform(GjeldendeMalform(),
                           "Ugyldig verdi for %1: «%2». Skriv et heltall fra "
                           "og med %3.",
                           "Ugyldig verdi for %1: «%2». Skriv eit heiltal frå og med %3.")
                      .arg(navn, tekst)
                      .arg(minst),
                  DbError::Kind::Validation);
}

void KrevHeltallInnstilling(Dataset& ds, const QString& felt, const char* bokmal,
                            const char* nynorsk, int minst) {
    // The hook keeps the two pointers, not copies of the texts, so pass string literals or other
    // text that outlives the dataset. The written form is looked up at each input, and a refused
    // text throws before setValue, leaving the old value.
    ds.setSetTextHook(felt, [=](Dataset& d, const QString& navn, const QString& tekst) {
        d.setValue(navn, LesHeltallInnstilling(tekst, iMalform(GjeldendeMalform(), bokmal, nynorsk),
                                               minst));
    });
}

TOppsettSide::TOppsettSide(QWidget* eier, const char* navn, const char* tittelNavn)
    : QWidget(eier) {
    setObjectName(QString::fromUtf8(navn));
    setFocusPolicy(Qt::StrongFocus);
    m_tittel = lagOverskrift(this, tittelNavn);
    m_innhold = lodrett(this);
    m_innhold->addWidget(m_tittel);
}
