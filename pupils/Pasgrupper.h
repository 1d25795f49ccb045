#pragma once

// The registration page the tests form and the exams form share: the groups of the current
// school and school year on the left, the focused group's name and details on the right, and
// under them its pupils and its responsible staff. The two forms differ in their tables, in
// which groups and pupils they list, in the details they show and in how a group is made;
// those are the subclass's (Provegrupper.h, Eksamensgrupper.h).

#include "core/shared/Vakt.h"
#include "platform/data/Dataset.h"
#include "pupils/PasSide.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class CaptionTable;
class DbEdit;
class GridView;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// The tables and words of one kind of group.
struct PasGruppeart {
    QString gruppe; // the group table ("Prove")
    QString elev;   // its pupil years ("ProveElev")
    QString lerer;  // its responsible staff ("ProveLerer")
    QString nokkel; // the member tables' group column ("ProveId")
    // Further member tables that go with a deleted group, before the staff.
    QStringList ogsaSlett;
    // The pupil rows carry the pupil year's school.
    bool elevMedSkole = false;
    // The word naming a group in the staff list's hint ("prøve").
    QString hintOrd;
    // "prøvegruppe": the delete question's group word, with its definite forms.
    QString ord, ordBestemtBm, ordBestemtNn;
};

class TPasGruppeside : public QWidget, public TPasSide {
    Q_OBJECT
public:
    // The member lists, in the order of their tabs.
    enum Medlem { Elever, Lerere };

    // ---- The page ------------------------------------------------------------------------
    // Refills the groups (and what the subclass needs first), shows the details or the
    // empty-list text, and refreshes the focused group's members.
    void Forbered() override;
    // Posts a pending group or staff row.
    void SjekkLagring() override;

    // ---- Groups ---------------------------------------------------------------------------
    // Reads the groups again; the focused group stays focused while it is listed, else the
    // first is.
    void SettFilterGrupper();
    // The id of the focused group; 0 when there is none.
    int gruppeId() const;
    // "Ny" over the group list.
    virtual void OpprettGruppe() = 0;
    // "Slett" over the group list: asks, then deletes the group and every member row of it.
    void SlettGruppe();
    // Deletes the group `id` and its member rows, in one transaction.
    void SlettGruppeData(int id);

    // ---- Members --------------------------------------------------------------------------
    // Refreshes the pupils or the staff of the focused group, whichever tab is shown.
    void SiderElevSensorChange();
    // "Ny" over the pupils: the pupil selection list with the group's pupils.
    void btnNyElevClick();
    // Makes the group's pupils exactly the pupil years `valgt` (the selection list's answer).
    void LagreElevvalg(const QVector<int>& valgt);
    // "Slett" over the pupils: the selected rows, or the focused one.
    void SlettElev();
    void btnNySensorClick();
    void btnSlettSensorClick();

    Dataset sqlGruppe{QStringLiteral("sqlGruppe")};
    Dataset sqlElev{QStringLiteral("sqlElev")};
    Dataset sqlLerer;
    // Staff of the school who have not left, for the staff list's names.
    Dataset sqlFaglerer{QStringLiteral("sqlFaglerer")};

    GridView* DBG_GrupperView = nullptr;
    QPushButton* btnNyGruppe = nullptr;
    QPushButton* btnSlettGruppe = nullptr;
    QWidget* pnlGrupper = nullptr;
    QWidget* pnlGruppe = nullptr;
    DbEdit* dtxtGruppeNavn = nullptr;
    QPlainTextEdit* memIngenGruppe = nullptr;
    QTabWidget* SiderElevSensor = nullptr;
    GridView* DBG_ElevView = nullptr;
    QPushButton* btnNyElev = nullptr;
    QPushButton* btnSlettElev = nullptr;
    GridView* DBG_SensorView = nullptr;
    QPushButton* btnNySensor = nullptr;
    QPushButton* btnSlettSensor = nullptr;

protected:
    TPasGruppeside(TPasSidevert& vert, PasGruppeart art, const char* lererSett, QWidget* side);
    // Builds the page; the subclass's constructor calls it once its own parts can be made.
    void bygg();

    // The group query with its values (the school and the school year come from the user
    // context).
    virtual QString gruppeSql(QVariantList& verdier) const = 0;
    // The pupils of group `gruppe`.
    virtual QString elevSql(int gruppe, QVariantList& verdier) const = 0;
    // The extra columns of the pupil list.
    virtual QStringList ekstraElevkolonner() const { return {}; }
    // The levels the pupil selection list starts with ("5,6,7,").
    virtual QString trinnForValg() const = 0;
    // Adds the subclass's detail fields under the group name.
    virtual void byggDetaljer(QVBoxLayout* detaljer) = 0;
    // The captions of the subclass's own controls, of the name label ("lblGruppeNavn") and of the
    // group list's code column, and those it shows otherwise than the shared page (the staff
    // tab, "SideSensor"); applied after the shared page's captions.
    virtual const CaptionTable& tekster() const = 0;
    // The group list's code column.
    virtual QString kodefelt() const { return QStringLiteral("Kode"); }
    // Adds what goes over the group list (the exams form's plan status).
    virtual void byggOverGrupper(QVBoxLayout*) {}
    // Adds what goes on the staff tab under its list.
    virtual void byggLererside(QVBoxLayout*) {}
    // Runs before the groups are read (the exams form reads its cached plan).
    virtual void forberedFoer() {}
    // The focused group changed: the subclass follows it in its details.
    virtual void visGruppe() {}

    // The group list and its details after the groups were read: the details when there is
    // a group, the empty-list text otherwise; then the members of the focused group.
    void visGrupper();
    // Reads the groups again and focuses the group `id` when it is listed.
    void aapneGrupperPaa(int id);

    TPasSidevert& m_vert;
    PasGruppeart m_art;

private:
    QWidget* byggGruppeliste();
    QWidget* byggGruppe();
    QWidget* byggMedlemmer();
    void byggDatasett();
    void gruppeValgt();
    void lesElever();
    void lesLerere();
    QString medlemsnavn(Medlem art, int rad) const;
    bool sporSlett(Medlem art, const QVector<int>& rader);
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

    bool m_leser = false; // the groups are being read: no member refresh per row
};
