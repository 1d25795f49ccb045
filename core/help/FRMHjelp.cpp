#include "core/help/FRMHjelp.h"

#include "core/help/Hjelp.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const QColor kLysGul(255, 255, 225);

// Bokmål only; the tab pages take their titles from their names.
const CaptionTable kTekster{
    {"FRM_Hjelp", "Hjelp", "Hjelp"},
    {"K_Lukk", "Lukk", "Lukk"},
    {"K_SkrivDok", "Skriv dok.", "Skriv dok."},
    {"CB_VisHjelpVedStart", "Vise hjelp ved oppstart", "Vise hjelp ved oppstart"},
    {"SiderInnhold", "Innhold", "Innhold"},
    {"SiderSok", "Søk", "Søk"},
    {"K_SkrivUt", "Skriv ut", "Skriv ut"},
};

int emneAv(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toInt() : 0;
}

// The depth of a topic is the number of full stops in its outline number.
int dybde(const QString& nr) {
    return int(nr.trimmed().count(u'.'));
}

} // namespace

TFRM_Hjelp::TFRM_Hjelp(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FRM_Hjelp"));
    resize(780, 540);
    byggSkjema();
    SettSprak(Malform::Bokmal);
    Sider->setCurrentWidget(SiderInnhold);
    for (Dataset* ds : {&sqlSok, &sqlInnhold})
        ds->setDatabase(&DM_Skjema->dbData);
    sqlSok.setSql(QStringLiteral("SELECT Id, TittelSok, Stikkord FROM Hjelp ORDER BY TittelSok"));
    sqlInnhold.setSql(QStringLiteral("SELECT Id, Nr, Tittel, Tekst FROM Hjelp ORDER BY Nr"));
    sqlSok.open();
    sqlInnhold.open();
    connect(&sqlInnhold, &Dataset::currentRowChanged, this, &TFRM_Hjelp::visGjeldende);
    byggTre();
    sqlInnhold.first();
    visGjeldende();
}

// ---- Building -----------------------------------------------------------------------------

void TFRM_Hjelp::byggSkjema() {
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(byggToppLinje());
    auto* deler = new QSplitter(Qt::Horizontal, this);
    Sider = navngi(new QTabWidget(deler), "Sider");
    SiderInnhold = byggInnholdSide();
    SiderSok = byggSokSide();
    Sider->addTab(SiderInnhold, QString());
    Sider->addTab(SiderSok, QString());
    deler->addWidget(Sider);
    deler->addWidget(byggEmneVisning());
    deler->setStretchFactor(1, 1);
    deler->setSizes({260, 520});
    lay->addWidget(deler, 1);
    connect(Sider, &QTabWidget::currentChanged, this, &TFRM_Hjelp::siderByttet);
}

QWidget* TFRM_Hjelp::byggToppLinje() {
    auto* linje = new QWidget(this);
    auto* lay = new QHBoxLayout(linje);
    lay->setContentsMargins(0, 0, 0, 0);
    K_Lukk = lagKnapp(linje, "K_Lukk");
    K_SkrivDok = lagKnapp(linje, "K_SkrivDok");
    CB_VisHjelpVedStart = navngi(new QCheckBox(linje), "CB_VisHjelpVedStart");
    lay->addWidget(K_Lukk);
    lay->addWidget(K_SkrivDok);
    lay->addStretch(1);
    lay->addWidget(CB_VisHjelpVedStart);
    connect(K_Lukk, &QPushButton::clicked, this, &QWidget::hide);
    connect(K_SkrivDok, &QPushButton::clicked, this, [] { Hjelp::SkrivUtDokumentasjon(); });
    // Only the user's click writes the setting, not the window showing the stored value.
    connect(CB_VisHjelpVedStart, &QCheckBox::clicked, this, &TFRM_Hjelp::visHjelpVedStartKlikket);
    return linje;
}

QWidget* TFRM_Hjelp::byggInnholdSide() {
    auto* side = navngi(new QWidget(this), "SiderInnhold");
    auto* lay = new QVBoxLayout(side);
    treeInnhold = navngi(new QTreeWidget(side), "treeInnhold");
    treeInnhold->setHeaderHidden(true);
    treeInnhold->setIndentation(20);
    treeInnhold->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette pal = treeInnhold->palette();
    pal.setColor(QPalette::Base, kLysGul);
    treeInnhold->setPalette(pal);
    lay->addWidget(treeInnhold);
    connect(treeInnhold, &QTreeWidget::currentItemChanged, this, &TFRM_Hjelp::treValgt);
    connect(treeInnhold, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        m_folgerTre = true;
        visEmne(emneAv(node));
    });
    connect(treeInnhold, &QTreeWidget::itemExpanded, this, &TFRM_Hjelp::oppdaterBilde);
    connect(treeInnhold, &QTreeWidget::itemCollapsed, this, &TFRM_Hjelp::oppdaterBilde);
    return side;
}

QWidget* TFRM_Hjelp::byggSokSide() {
    auto* side = navngi(new QWidget(this), "SiderSok");
    auto* lay = new QVBoxLayout(side);
    txtSok = navngi(new QLineEdit(side), "txtSok");
    DBG_Sok = navngi(new QTableView(side), "DBG_Sok");
    m_sokModell = new DatasetModel(&sqlSok, this);
    m_sokModell->setColumns({QStringLiteral("TittelSok")});
    DBG_Sok->setModel(m_sokModell);
    DBG_Sok->horizontalHeader()->hide();
    DBG_Sok->verticalHeader()->hide();
    DBG_Sok->horizontalHeader()->setStretchLastSection(true);
    DBG_Sok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_Sok->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Sok->setSelectionMode(QAbstractItemView::SingleSelection);
    lay->addWidget(txtSok);
    lay->addWidget(DBG_Sok, 1);
    connect(txtSok, &QLineEdit::textChanged, this, &TFRM_Hjelp::sok);
    connect(DBG_Sok, &QTableView::clicked, this, &TFRM_Hjelp::sokValgt);
    return side;
}

QWidget* TFRM_Hjelp::byggEmneVisning() {
    auto* panel = new QWidget(this);
    auto* lay = new QVBoxLayout(panel);
    auto* tittelLinje = new QHBoxLayout;
    lblTittel = navngi(new QLabel(panel), "lblTittel");
    QFont fet = lblTittel->font();
    fet.setBold(true);
    fet.setPointSizeF(fet.pointSizeF() * 1.3);
    lblTittel->setFont(fet);
    K_SkrivUt = lagKnapp(panel, "K_SkrivUt");
    K_SkrivUt->setToolTip(QStringLiteral("Skriv ut gjeldende side"));
    tittelLinje->addWidget(lblTittel, 1);
    tittelLinje->addWidget(K_SkrivUt);
    wpHjelp = navngi(new QTextBrowser(panel), "wpHjelp");
    wpHjelp->setLineWrapMode(QTextEdit::WidgetWidth);
    wpHjelp->setOpenLinks(false);
    lay->addLayout(tittelLinje);
    lay->addWidget(wpHjelp, 1);
    connect(K_SkrivUt, &QPushButton::clicked, this, &TFRM_Hjelp::skrivUtEmne);
    connect(wpHjelp, &QTextBrowser::anchorClicked, this, &TFRM_Hjelp::lenkeKlikket);
    return panel;
}

void TFRM_Hjelp::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}

// ---- Contents tree ------------------------------------------------------------------------

void TFRM_Hjelp::byggTre() {
    treeInnhold->clear();
    // The node last added at each depth; a topic hangs under the last one added at the depth
    // above it, or under the nearest one further up when a number skips a level.
    QVector<QTreeWidgetItem*> sist;
    for (int r = 0; r < sqlInnhold.rowCount(); ++r) {
        const int d = dybde(sqlInnhold.valueAt(r, QStringLiteral("Nr")).toString());
        sist.resize(d + 1);
        QTreeWidgetItem* forelder = nullptr;
        for (int over = d - 1; over >= 0 && !forelder; --over)
            forelder = sist[over];
        auto* node = forelder ? new QTreeWidgetItem(forelder) : new QTreeWidgetItem(treeInnhold);
        node->setText(0, sqlInnhold.valueAt(r, QStringLiteral("Tittel")).toString().trimmed());
        node->setData(0, Qt::UserRole, sqlInnhold.valueAt(r, QStringLiteral("Id")).toInt());
        sist[d] = node;
    }
    for (QTreeWidgetItemIterator it(treeInnhold); *it; ++it)
        oppdaterBilde(*it);
}

QTreeWidgetItem* TFRM_Hjelp::nodeFor(int emne) const {
    for (QTreeWidgetItemIterator it(treeInnhold); *it; ++it)
        if (emneAv(*it) == emne)
            return *it;
    return nullptr;
}

void TFRM_Hjelp::oppdaterBilde(QTreeWidgetItem* node) {
    QStyle::StandardPixmap bilde = QStyle::SP_FileIcon;
    if (node->childCount() > 0)
        bilde = node->isExpanded() ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon;
    node->setIcon(0, style()->standardIcon(bilde));
}

void TFRM_Hjelp::treValgt() {
    if (m_folgerTre)
        visEmne(emneAv(treeInnhold->currentItem()));
}

void TFRM_Hjelp::VelgEmne(int emne) {
    QTreeWidgetItem* node = emne != 0 ? nodeFor(emne) : nullptr;
    if (!node)
        return;
    treeInnhold->setCurrentItem(node);
    if (node->childCount() > 0)
        node->setExpanded(true);
    visEmne(emne);
}

// ---- The shown topic ----------------------------------------------------------------------

int TFRM_Hjelp::VistEmne() const {
    return sqlInnhold.isEmpty() ? 0 : sqlInnhold.asInt(QStringLiteral("Id"));
}

void TFRM_Hjelp::visEmne(int emne) {
    if (emne != 0)
        sqlInnhold.locateId(emne);
}

void TFRM_Hjelp::visGjeldende() {
    lblTittel->setText(sqlInnhold.text(QStringLiteral("Tittel")).trimmed());
    wpHjelp->setHtml(sqlInnhold.text(QStringLiteral("Tekst")));
}

void TFRM_Hjelp::lenkeKlikket(const QUrl& lenke) {
    // "emne:<id>" leads to another topic; web addresses open in the user's browser.
    if (lenke.scheme() == u"emne")
        VelgEmne(lenke.path().toInt());
    else
        Hjelp::AapneNettadresse(lenke);
}

void TFRM_Hjelp::skrivUtEmne() {
    if (QPrinterInfo::defaultPrinter().isNull()) {
        VisMeldingBoks(QStringLiteral("Finner ingen skriver å skrive ut på."),
                       QStringLiteral("Hjelp"), mbAdvarsel);
        return;
    }
    QPrinter skriver;
    QTextDocument dokument;
    dokument.setHtml(QStringLiteral("<h2>%1</h2>").arg(lblTittel->text().toHtmlEscaped()) +
                     sqlInnhold.text(QStringLiteral("Tekst")));
    dokument.print(&skriver);
}

// ---- Search -------------------------------------------------------------------------------

void TFRM_Hjelp::sok() {
    const QString tekst = txtSok->text().trimmed().toUpper();
    if (tekst.isEmpty()) {
        sqlSok.clearFilter();
    } else {
        sqlSok.setFilter([tekst](const Dataset& d, int rad) {
            return d.rawRowValue(rad, QStringLiteral("Stikkord"))
                .toString()
                .toUpper()
                .contains(tekst);
        });
    }
    if (sqlSok.isEmpty())
        return;
    sqlSok.locateId(VistEmne());
    DBG_Sok->setCurrentIndex(m_sokModell->index(sqlSok.currentRow(), 0));
}

void TFRM_Hjelp::sokValgt(const QModelIndex& indeks) {
    if (!indeks.isValid() || !sqlSok.setCurrentRow(indeks.row()))
        return;
    visEmne(sqlSok.asInt(QStringLiteral("Id")));
}

void TFRM_Hjelp::siderByttet(int side) {
    if (Sider->widget(side) == SiderInnhold)
        VelgEmne(VistEmne());
    else
        sok();
}

// ---- Window -------------------------------------------------------------------------------

void TFRM_Hjelp::visHjelpVedStartKlikket(bool valgt) {
    // The setting is written even while the school's data is read-only: it is the user's own
    // choice, not school data.
    Dataset& skole = DM_Skjema->TSkole;
    const bool skrivebeskyttet = skole.isReadOnly();
    skole.setReadOnly(false);
    try {
        skole.setValue(QStringLiteral("StartHjelp"), valgt);
        skole.post();
    } catch (const DbError& e) {
        skole.cancel();
        VisMeldingBoks(e.message(), QStringLiteral("Hjelp"), mbStopp);
    }
    skole.setReadOnly(skrivebeskyttet);
}

void TFRM_Hjelp::showEvent(QShowEvent* hendelse) {
    m_folgerTre = true;
    CB_VisHjelpVedStart->setChecked(DM_Skjema &&
                                    DM_Skjema->TSkole.asBool(QStringLiteral("StartHjelp")));
    if (QWidget* eier = parentWidget(); eier && !m_plassert) {
        move(eier->window()->frameGeometry().center() - rect().center());
        m_plassert = true;
    }
    QWidget::showEvent(hendelse);
}

void TFRM_Hjelp::keyPressEvent(QKeyEvent* hendelse) {
    if (hendelse->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(hendelse);
}
