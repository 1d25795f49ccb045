#pragma once

// The pupil selection list: the current school year's pupils, limited to the class levels
// ticked at the top, in which the user ticks the pupils who are to belong to a group. The
// caller hands in the pupils already chosen and the levels to start with through ElevValg and
// opens the list through VisDialog under the class name "TFRM_OppslagElev"; only when the
// dialog answers QDialog::Accepted ("OK", with chkLagre ticked) does ElevValg.arId hold the new
// choice. Any other way of closing leaves ElevValg.arId as the caller filled it.

#include "platform/data/Dataset.h"
#include "platform/ui/Malform.h"

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QVariantList>

class GridView;
class QCheckBox;
class QGroupBox;
class QPushButton;

class TFRM_OppslagElev : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAntallTrinn = 10;

    explicit TFRM_OppslagElev(QWidget* parent = nullptr);

    // Only the name column has a Nynorsk caption.
    void SettSprak(Malform malform);

    // Ticks the levels ElevValg.Trinn names ("8," or "8,9,"; every level when it is empty)
    // and lists the pupils with the chosen ones ticked.
    void FormShow();
    // Lists the pupils of the ticked levels again; run whenever a level box is clicked. Ticks
    // set by hand are kept for the pupils listed again.
    void ByggListe();
    // ElevValg.arId becomes the ticked rows in list order; chkLagre is ticked.
    void btnOKClick();
    void btnAvbrytClick();

    // The levels whose box ElevValg.Trinn-style text names: n counts when "n," occurs in it
    // as a whole number. An empty text names every level.
    static QVector<int> TrinnFraTekst(const QString& trinn);

    // The pupil query for the given levels ("0" when there are none): the pupil years of the
    // school's classes of the school year that have not ended, in class, number and name order.
    struct Sok {
        QString sql;
        QVariantList verdier;
    };
    static Sok LagSok(const QVector<int>& trinn, int skoleId, const QString& skoleAr);

    // The level box of level `trinn` (1 to 10).
    QCheckBox* chkTrinn(int trinn) const { return m_trinn[trinn - 1]; }
    // The ticked levels in ascending order.
    QVector<int> ValgteTrinn() const;

    Dataset memElev{QStringLiteral("memElev")};
    QGroupBox* grpKlassetrinn = nullptr;
    GridView* dbgListe = nullptr;
    QCheckBox* chkLagre = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAvbryt = nullptr;

protected:
    // Esc and the title bar close as "Avbryt" does.
    void reject() override;

private:
    void byggSkjema();
    void husketAvkrysning();
    void lesElever();

    QCheckBox* m_trinn[kAntallTrinn] = {};
    // The pupils ticked so far, listed or not: ElevValg.arId at the start, then the user's
    // ticks, so that a level box click does not undo them.
    QSet<int> m_valgt;
};

// The list while it is shown, else null.
extern QPointer<TFRM_OppslagElev> FRM_OppslagElev;

// Registers the list for VisDialog under "TFRM_OppslagElev" (an empty registration removes it).
void RegistrerOppslagElev();
