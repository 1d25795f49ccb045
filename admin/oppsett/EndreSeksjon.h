#pragma once

// A section of the settings dialog that changes one school setting: a title bar with a button
// captioned "Endre" while the section is locked and "Lagre" while it is being edited. "Endre"
// unlocks the controls (optionally after the user re-entered the own password), "Lagre" locks
// them and writes the values. The caption is the section's only state.

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class TEndreSeksjon : public QWidget {
    Q_OBJECT
public:
    // `navn` is the section's objectName, `knappNavn` its button's. The title bar is named
    // "<navn>Tittel"; the page's caption table gives its text.
    TEndreSeksjon(QWidget* eier, const char* navn, const char* knappNavn);

    // The controls the button unlocks, in focus order.
    void leggTil(QWidget* kontroll);
    // The values are written by `lagre`; an exception from it keeps the section in edit.
    void settLagring(std::function<void()> lagre) { m_lagre = std::move(lagre); }
    // Unlocking first asks for the user's own password, with this message in the prompt.
    void settPassordvakt(const QString& melding) { m_passordMelding = melding; }
    // Whether pending edits of this section are written when the dialog is shown or closed.
    void settLagresVedForlat(bool ja) { m_lagresVedForlat = ja; }
    bool lagresVedForlat() const { return m_lagresVedForlat; }

    // The button's click: "Endre" unlocks, "Lagre" saves and locks.
    void Klikk();
    bool Redigeres() const;
    // Locks the controls without saving (after loading values).
    void Las();

    QPushButton* knapp() const { return m_knapp; }
    QLabel* tittel() const { return m_tittel; }
    QWidget* innhold() const { return m_innhold; }

private:
    void laasOpp();
    void settLast(bool last);

    QLabel* m_tittel = nullptr;
    QPushButton* m_knapp = nullptr;
    QWidget* m_innhold = nullptr;
    QList<QWidget*> m_kontroller;
    std::function<void()> m_lagre;
    QString m_passordMelding;
    bool m_lagresVedForlat = false;
};

// The caption of a locked section's button; a section is in edit when its button shows any
// other text.
extern const QString kEndre;
extern const QString kLagre;
