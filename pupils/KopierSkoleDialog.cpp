#include "pupils/KopierSkoleDialog.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const CaptionTable kTekster{
    {"lblSkole", "1. Velg skole:", "1. Velg skole:"},
    {"btnOk", "Ok", "Ok"},
    {"btmAvbryt", "Avbryt", "Avbryt"},
    {"btnLukk", "Lukk", "Lukk"},
};

} // namespace

TKopierSkoleDialog::TKopierSkoleDialog(QWidget* parent, const char* navn) : QDialog(parent) {
    setObjectName(QString::fromUtf8(navn));
    // A dialog border without the title bar's buttons, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    Sider = navngi(new QStackedWidget(this), "Sider");
    tsValg = navngi(new QWidget(Sider), "tsValg");
    tsLogg = navngi(new QWidget(Sider), "tsLogg");
    Sider->addWidget(tsValg);
    Sider->addWidget(tsLogg);

    lblSkole = lagEtikett(tsValg, "lblSkole");
    cbSkole = navngi(new QComboBox(tsValg), "cbSkole");
    lblAntallKopieres = navngi(new QLabel(tsValg), "lblAntallKopieres");
    btnOk = lagKnapp(tsValg, "btnOk");
    btmAvbryt = lagKnapp(tsValg, "btmAvbryt");
    m_rader = new QGridLayout;
    m_rader->addWidget(lblSkole, 0, 0);
    m_rader->addWidget(cbSkole, 0, 1);
    auto* valg = new QVBoxLayout(tsValg);
    valg->addLayout(m_rader);
    valg->addWidget(lblAntallKopieres);
    valg->addStretch(1);
    valg->addLayout(knapperTilHoyre({btnOk, btmAvbryt}));

    memoLogg = navngi(new QPlainTextEdit(tsLogg), "memoLogg");
    memoLogg->setReadOnly(true);
    btnLukk = lagKnapp(tsLogg, "btnLukk");
    auto* logg = new QVBoxLayout(tsLogg);
    logg->addWidget(memoLogg, 1);
    logg->addLayout(knapperTilHoyre({btnLukk}));

    auto* oppsett = new QVBoxLayout(this);
    oppsett->addWidget(Sider);
    kTekster.apply(this, Malform::Bokmal);

    connect(cbSkole, &QComboBox::activated, this, [this] { cbSkoleClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btmAvbryt, &QPushButton::clicked, this, &TKopierSkoleDialog::btmAvbrytClick);
    connect(btnLukk, &QPushButton::clicked, this, &TKopierSkoleDialog::btnLukkClick);
    resize(460, 300);
}

void TKopierSkoleDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TKopierSkoleDialog::btmAvbrytClick() {
    done(mrCancel);
}

void TKopierSkoleDialog::btnLukkClick() {
    done(mrOk);
}

void TKopierSkoleDialog::visValg(const QString& teller) {
    Sider->setCurrentWidget(tsValg);
    lblAntallKopieres->setText(teller);
    cbSkole->clear();
    cbSkole->addItem(QStringLiteral("Velg skole"), 0);
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT Id, SkoleNavnNytt FROM Skole WHERE Id <> ? ORDER BY SkoleNavnNytt"),
        {BrukerTilgang.SkoleId});
    while (q.next())
        cbSkole->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    cbSkole->setCurrentIndex(0);
    btnOk->setEnabled(false);
}

int TKopierSkoleDialog::valgtSkole() const {
    return cbSkole->currentIndex() > 0 ? cbSkole->currentData().toInt() : 0;
}

void TKopierSkoleDialog::kjor(
    const std::function<void(Database&, int skole, const KopiLogg&)>& kopi) {
    Sider->setCurrentWidget(tsLogg);
    const int skole = valgtSkole();
    if (skole <= 0 || !kopi)
        return;
    Database& db = DM_Skjema->dbData;
    const KopiLogg logg = [this](const QString& linje) { memoLogg->appendPlainText(linje); };
    try {
        const BusyCursor travel;
        const InteractiveWait vent(db);
        Transaction t(db);
        kopi(db, skole, logg);
        t.commit();
    } catch (const DbError& e) {
        SkrivLogg(windowTitle() + QStringLiteral(": ") + e.message() + u' ' + e.detail(), 1);
        logg(QStringLiteral("Kopieringen stoppet: ") + e.message());
        logg(QStringLiteral("Ingenting er lagret på den andre skolen."));
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
    }
}
