#pragma once

// What the import wizards share: a notebook of pages without tabs that starts with the pages
// "Start" and "FinnFil" (choosing the file), the buttons "Avbryt", "< Forrige" and "Neste >"
// below it, the file choice, the F1 help key, and the texts of those pages.

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace Veiviserdel {

// A read-only, frameless page text named `navn`.
QPlainTextEdit* Memo(const char* navn);
// A page's bold title named `navn`.
QLabel* Tittel(const char* navn);
// The file page's instructions.
QString FinnFilTekst(Malform m);
// The preview page's instructions.
QString VisFilTekst(Malform m);
// "Du må gi inn navn på filen som skal importeres!" in the written form.
QString TomtFilnavnTekst(Malform m);

} // namespace Veiviserdel

class TVeiviser : public QDialog {
    Q_OBJECT
public:
    // The wizard's own step forward.
    virtual void B_NesteClick() = 0;
    // Back one page.
    void B_ForrigeClick();
    void B_AvbrytClick();
    // The open dialog "dlgApneFil" (every file, from the current folder, an existing file);
    // the chosen file goes into F_ImportFil.
    void K_FinnFilClick();
    // The page handler, run after every change of page.
    virtual void StegVist() = 0;

    QTabWidget* tnSteg = nullptr;
    QLabel* lblSideStartTittel = nullptr;
    QPlainTextEdit* memSideStart = nullptr;
    QPlainTextEdit* memSideFinnFil = nullptr;
    QLineEdit* F_ImportFil = nullptr;
    QPushButton* K_FinnFil = nullptr;
    QPushButton* B_Avbryt = nullptr;
    QPushButton* B_Forrige = nullptr;
    QPushButton* B_Neste = nullptr;

protected:
    enum Side { kStart = 0, kFinnFil = 1 };

    explicit TVeiviser(QWidget* parent);
    // Lays out the notebook (Start, FinnFil, then `sider` in order), with `venstre` to its left
    // when given, and the buttons below a rule (`ekstra`, when given, at the row's left end).
    void byggRamme(const QList<QWidget*>& sider, QWidget* venstre = nullptr,
                   QWidget* ekstra = nullptr);
    // The captions and texts of what every wizard has (the file page, the preview page's title,
    // the buttons); the wizard's SettSprak calls it.
    void settFellesSprak(Malform m);
    // The next button's caption in the written form of settFellesSprak: "Neste >", "Fullfør" on
    // the last page, "Lukk" when all is done.
    enum class Neste { Neste, Fullfor, Lukk };
    void settNeste(Neste steg);
    // Shows page `side` and runs the page handler once.
    void settSide(int side);
    void keyPressEvent(QKeyEvent* hendelse) override;

private:
    Malform m_sprak = Malform::Bokmal;
};
