#pragma once

// A page of the settings dialog. The frame (TFRM_Oppsett) makes the pages, shows the one its
// list points at and passes on its hooks; a page keeps its own controls, datasets and handlers.

#include "platform/ui/Malform.h"

#include <QList>
#include <QWidget>

class Dataset;
class QLabel;
class QVBoxLayout;
class TEndreSeksjon;

// The one check of the whole-number settings of the pages: `tekst` read as a whole number of at
// least `minst`. Anything else, the empty text and blanks too, is refused (DbError Validation)
// with a message that names the setting (`navn`, in the written form) and the text, so that
// nothing of the setting is written.
int LesHeltallInnstilling(const QString& tekst, const QString& navn, int minst);
// Lets `felt` of `ds` take typed text only through that check (a bound edit's text included).
void KrevHeltallInnstilling(Dataset& ds, const QString& felt, const char* bokmal,
                            const char* nynorsk, int minst);

class TOppsettSide : public QWidget {
    Q_OBJECT
public:
    // `navn` is the page's objectName, `tittelNavn` its title bar's; the page's caption table
    // gives the title.
    TOppsettSide(QWidget* eier, const char* navn, const char* tittelNavn);

    // Reads the page's settings of the current school (every show of the dialog).
    virtual void Last() {}
    // The page became the shown page.
    virtual void Vis() { setFocus(); }
    // Writes the page's pending edits.
    virtual void SjekkLagring() {}
    virtual void SettSprak(Malform /*malform*/) {}
    // The sections whose pending edits are saved when the dialog is shown or closed.
    virtual QList<TEndreSeksjon*> seksjoner() const { return {}; }

    QLabel* tittel() const { return m_tittel; }

protected:
    QVBoxLayout* innhold() const { return m_innhold; }

private:
    QLabel* m_tittel = nullptr;
    QVBoxLayout* m_innhold = nullptr;
};
