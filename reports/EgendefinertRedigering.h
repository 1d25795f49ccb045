#pragma once

// The editor of the user's own class lists on the printouts dialog's page KlasseEgendef: the
// school's stored set-ups (new, save, copy, delete, titles edited in place), the ten columns,
// the sort rows and the general boxes. The set-up being edited is kept, as set-up text, in the
// hidden memo memEgendefOppsett (and its title in txtEgendefTittel), so that a report run takes
// it with the page's snapshot, saved or not.

#include "platform/ui/Malform.h"
#include "reports/Egendefinert.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QTableWidget;

class TEgendefRedigering : public QWidget {
    Q_OBJECT
public:
    explicit TEgendefRedigering(QWidget* parent = nullptr);

    // At every show of the dialog: the catalogue, the school's set-ups, then the first set-up
    // (or the defaults when the school has none). Unsaved changes are dropped.
    void LastInn();
    // The editor's captions in the written form of the printouts form.
    void SettSprak(Malform malform);

    // The set-up as the editor shows it.
    Egenoppsett Oppsett() const;
    void VisOppsett(const Egenoppsett& oppsett);
    bool Endret() const { return m_endret; }

    // The buttons.
    void NyttOppsett();
    void LagreOppsett();
    void SlettOppsettet();
    void LagreSomNy();
    void LeggTilSortering();
    void FjernSortering();
    // Changing the set-up shown: asks to save first when the shown one has changes.
    void VelgOppsett(int rad);

    QListWidget* dbgOppsett = nullptr;
    QTableWidget* dbgEgenDef = nullptr;
    QTableWidget* dbgVelgSortering = nullptr;
    QFontComboBox* cbFont = nullptr;
    QLineEdit* txtSkriftStr = nullptr;
    QLineEdit* txt = nullptr;
    QCheckBox* chkUnderstrek = nullptr;
    QCheckBox* chkEgendefLiggende = nullptr;
    QLabel* lblMaks = nullptr;

private:
    void lesListe(qint64 velg);
    void visLagret(int rad);
    void settKolonnerad(int rad, const Egenkolonne& k, bool medFelt = true);
    void settSorteringsrad(int rad, const Egensortering& s);
    QComboBox* feltvalg(const QString& felt);
    void feltValgt(QComboBox* valg);
    void endret();
    void oppdaterUtvalg();
    void visMaks();
    qint64 rad(int i) const;

    QList<Katalogfelt> m_katalog;
    QStringList m_feltnavn;
    QPlainTextEdit* m_tekst = nullptr;
    QLineEdit* m_tittel = nullptr;
    qint64 m_vist = 0; // the set-up shown in the editor; 0 for the defaults
    bool m_endret = false;
    bool m_laster = false;
};
