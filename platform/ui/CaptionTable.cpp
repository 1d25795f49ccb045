#include "platform/ui/CaptionTable.h"

#include "platform/grid/GridView.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

namespace {

// Every caption of every table made so far, per written form.
struct AllCaptions {
    QSet<QString> bokmal;
    QSet<QString> nynorsk;
};

AllCaptions& allCaptions() {
    static AllCaptions all;
    return all;
}

void learn(const char* bokmal, const char* nynorsk) {
    AllCaptions& all = allCaptions();
    all.bokmal.insert(CaptionTable::plainCaption(QString::fromUtf8(bokmal)));
    all.nynorsk.insert(CaptionTable::plainCaption(QString::fromUtf8(nynorsk)));
}

} // namespace

CaptionTable::CaptionTable(std::initializer_list<Caption> rows) : m_rows(rows) {
    for (const Caption& c : m_rows)
        learn(c.bokmal, c.nynorsk);
}

void CaptionTable::learnPairsAsShown() {
    lyttPaaMalformpar(&learn);
}

QString CaptionTable::plainCaption(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i; // "&&" is a literal ampersand; "&x" marks x
        plain += text[i];
    }
    return plain.trimmed();
}

bool CaptionTable::belongsToOtherForm(const QString& text, Malform malform) {
    const QString plain = plainCaption(text);
    if (plain.isEmpty())
        return false;
    const AllCaptions& all = allCaptions();
    const QSet<QString>& own = malform == Malform::Bokmal ? all.bokmal : all.nynorsk;
    const QSet<QString>& other = malform == Malform::Bokmal ? all.nynorsk : all.bokmal;
    return other.contains(plain) && !own.contains(plain);
}

const Caption* CaptionTable::find(QStringView name, QStringView variant) const {
    const Caption* plain = nullptr;
    for (const Caption& c : m_rows) {
        if (name != QString::fromUtf8(c.name))
            continue;
        if (!c.variant)
            plain = plain ? plain : &c;
        else if (!variant.isEmpty() && variant == QString::fromUtf8(c.variant))
            return &c;
    }
    return plain;
}

bool CaptionTable::contains(QStringView name) const {
    for (const Caption& c : m_rows)
        if (name == QString::fromUtf8(c.name))
            return true;
    return false;
}

QString CaptionTable::text(QStringView name, Malform malform, QStringView variant) const {
    const Caption* c = find(name, variant);
    return c ? iMalform(malform, c->bokmal, c->nynorsk) : QString();
}

QStringList CaptionTable::names() const {
    QStringList n;
    for (const Caption& c : m_rows)
        if (!n.contains(QString::fromUtf8(c.name)))
            n << QString::fromUtf8(c.name);
    return n;
}

namespace {

// Sets the caption of one object; false when the object takes no caption.
bool setCaption(QObject* o, const QString& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(text);
        if (b->property(CaptionTable::kTipFollowsCaption).toBool())
            b->setToolTip(text);
    } else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(text);
    else
        return false;
    return true;
}

// A named page of a tab widget takes its caption as the tab's title.
// A row named "<table>.<n>" is the header of column n of a plain table widget below `root`.
bool setTableHeader(QWidget* root, const QString& table, const QString& column,
                    const QString& text) {
    auto* t = root->findChild<QTableWidget*>(table);
    bool isNumber = false;
    const int n = column.toInt(&isNumber);
    if (!t || !isNumber || n < 0 || n >= t->columnCount())
        return false;
    if (QTableWidgetItem* header = t->horizontalHeaderItem(n))
        header->setText(text);
    else
        t->setHorizontalHeaderItem(n, new QTableWidgetItem(text));
    return true;
}

// A row named "<grid>.<column>" is the caption of that column of the grid below `root`, and
// "<grid>.<n>" the caption of its band number n (of a plain table widget: of its column n).
// The named objects under a form, by name, each name's in the order findChildren gives them: one
// walk of the form's tree serves every name of its table.
using Navneliste = QHash<QString, QList<QPointer<QObject>>>;

Navneliste navngitte(QWidget* root) {
    Navneliste liste;
    for (QObject* o : root->findChildren<QObject*>())
        if (!o->objectName().isEmpty())
            liste[o->objectName()].append(o);
    return liste;
}

GridView* gridNamed(const Navneliste& navngitte, const QString& navn) {
    for (const QPointer<QObject>& o : navngitte.value(navn))
        if (auto* grid = qobject_cast<GridView*>(o.data()))
            return grid;
    return nullptr;
}

bool setColumnCaption(QWidget* root, const Navneliste& navngitte, const QString& name,
                      const QString& text) {
    const qsizetype dot = name.indexOf(u'.');
    GridView* grid = dot > 0 ? gridNamed(navngitte, name.left(dot)) : nullptr;
    if (!grid)
        return dot > 0 && setTableHeader(root, name.left(dot), name.mid(dot + 1), text);
    const QString column = name.mid(dot + 1);
    if (grid->columnIndex(column) >= 0) {
        grid->setColumnCaption(column, text);
        return true;
    }
    bool isNumber = false;
    const int band = column.toInt(&isNumber);
    if (!isNumber || band < 0 || band >= grid->bands().size())
        return false;
    grid->setBandCaption(band, text);
    return true;
}

bool setTabCaption(QWidget* page, const QString& text) {
    for (QWidget* p = page->parentWidget(); p; p = p->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            const int i = tabs->indexOf(page);
            if (i < 0)
                return false;
            tabs->setTabText(i, text);
            return true;
        }
    }
    return false;
}

} // namespace

QStringList CaptionTable::apply(QWidget* root, Malform malform, QStringView variant) const {
    QStringList missing;
    const Navneliste under = navngitte(root);
    for (const QString& name : names()) {
        const QString text = this->text(name, malform, variant);
        bool found = false;
        if (root->objectName() == name) {
            root->setWindowTitle(text);
            found = true;
        }
        for (const QPointer<QObject>& o : under.value(name)) {
            if (!o)
                continue;
            if (setCaption(o, text))
                found = true;
            else if (auto* w = qobject_cast<QWidget*>(o.data()); w && setTabCaption(w, text))
                found = true;
        }
        if (!found && !setColumnCaption(root, under, name, text))
            missing << name;
    }
    return missing;
}
