#include "core/startup/FRMStoppfil.h"

#include "core/shared/UDataDef.h"
#include "core/startup/Stoppfil.h"
#include "platform/text/Encoding.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The value of the first line that starts with `nokkel`, wherever it stands.
QString verdi(const QStringList& linjer, const QString& nokkel) {
    for (const QString& l : linjer)
        if (l.startsWith(nokkel))
            return l.mid(nokkel.size());
    return {};
}

// The message: the lines after "[Melding]" up to "[EOF]" or the end of the file. The writer
// puts each line of the typed message on a line of its own, so they are shown as lines again.
QString melding(const QStringList& linjer, qsizetype merke) {
    QStringList ut;
    for (qsizetype i = merke + 1; i < linjer.size() && linjer[i] != u"[EOF]"; ++i)
        ut << linjer[i];
    while (!ut.isEmpty() && ut.constLast().isEmpty()) // the file's last line end
        ut.removeLast();
    return ut.join(u'\n');
}

// Bokmål only. The window keeps its design-time caption.
const CaptionTable kTekster{
    {"FRM_Stoppfil", "FRM_Stoppfil", "FRM_Stoppfil"},
    {"btnMerTid", "Gi meg mer tid!", "Gi meg mer tid!"},
};

} // namespace

QString StoppfilVisning(const QString& innhold) {
    const QStringList linjer = innhold.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    const qsizetype merke = linjer.indexOf(QStringLiteral("[Melding]"), 1);
    if (merke < 1)
        return innhold;
    return QStringList{QStringLiteral("Tid: ") + verdi(linjer, QStringLiteral("Dato=")) +
                           QStringLiteral(", kl ") + verdi(linjer, QStringLiteral("Tid=")),
                       QStringLiteral("Orv Skole blir automatisk avsluttet!"),
                       QStringLiteral("Bestilt av bruker: ") +
                           verdi(linjer, QStringLiteral("Bruker=")),
                       QStringLiteral("Melding:"), melding(linjer, merke)}
        .join(u'\n');
}

QString LesStoppfil() {
    QString mappe = DataMappeSti;
    if (!mappe.endsWith(u'/'))
        mappe += u'/';
    QFile fil(mappe + QString::fromUtf8(kStoppfil));
    if (!fil.open(QIODevice::ReadOnly))
        return {};
    return decodeUtf8OrWindows1252(fil.readAll());
}

TFRM_Stoppfil::TFRM_Stoppfil(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_Stoppfil"));
    // A tool window without border icons that stays above the work.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setFixedSize(342, 281);
    byggSkjema();
    SettSprak(Malform::Bokmal);
    if (const QScreen* skjerm = QGuiApplication::primaryScreen())
        move(skjerm->availableGeometry().center() - rect().center());
    timNedtelling->start();
}

void TFRM_Stoppfil::byggSkjema() {
    auto* lay = new QVBoxLayout(this);
    memoStoppfil = new QPlainTextEdit(this);
    memoStoppfil->setObjectName(QStringLiteral("memoStoppfil"));
    memoStoppfil->setReadOnly(true);
    lay->addWidget(memoStoppfil, 1);
    btnMerTid = lagKnapp(this, "btnMerTid");
    lay->addWidget(btnMerTid);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, kTikk);
    pb->setValue(0);
    pb->setTextVisible(false);
    lay->addWidget(pb);
    timNedtelling = new QTimer(this);
    timNedtelling->setObjectName(QStringLiteral("timNedtelling"));
    timNedtelling->setInterval(kTikkLengdeMs);
    connect(timNedtelling, &QTimer::timeout, this, &TFRM_Stoppfil::Tikk);
    connect(btnMerTid, &QPushButton::clicked, this, &TFRM_Stoppfil::merTid);
}

void TFRM_Stoppfil::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}

void TFRM_Stoppfil::VisTekst(const QString& tekst) {
    memoStoppfil->setPlainText(tekst);
}

void TFRM_Stoppfil::StartNedtelling() {
    if (!timNedtelling->isActive())
        timNedtelling->start();
}

void TFRM_Stoppfil::Tikk() {
    pb->setValue(pb->value() + 1);
    if (pb->value() < kTikk)
        return;
    timNedtelling->stop();
    emit Utlopt();
}

void TFRM_Stoppfil::merTid() {
    ++m_merTid;
    pb->setValue(0);
    if (m_merTid >= kMerTidGanger)
        btnMerTid->setEnabled(false);
}
