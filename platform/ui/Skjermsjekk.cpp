/*
 * Reads a window as its user sees it and collects findings: English words, captions in the other
 * written form, texts cut by their space, and buttons that show nothing. sjekk looks once at the
 * window as it stands, and each check measures what a text needs against what the control's
 * parents leave visible. besokSider switches the window through its tabs and page-switching lists
 * and calls back at each page, where sjekk can be run. The window must be on screen first, since
 * both pass over hidden controls. engelskOrd and systemOrd search a plain string, and beskriv
 * writes a finding as one line.
 */
#include "platform/ui/Skjermsjekk.h"

#include "platform/ui/CaptionTable.h"
#include "platform/ui/Helvisning.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace Skjermsjekk {

namespace {

// Words of Qt's own dialogs and of common English UI texts that are no Norwegian words. Words
// both languages write the same ("Type", "Status", "Server", "Database", "Enter", "MiB") are
// left out. Longer phrases first, so a report names the whole phrase.
const QRegularExpression& engelskeOrd() {
    // Built on the first call and kept, so the long pattern isn't put together again for every
    // text checked.
    static const QRegularExpression re = [] {
        const QStringList ord{
            "Date Modified",
            "Look in",
            "File name",
            "Files of type",
            "Save As",
            "New Folder",
            "Detail View",
            "List View",
            "Parent Directory",
            "Select All",
            "Show hidden files",
            "Recent Places",
            "My Computer",
            "Restore Defaults",
            "Page Setup",
            "Print Preview",
            "All Files",
            "already exists",
            "does not exist",
            "Do you want",
            "Are you sure",
            "Could not",
            "not found",
            "User name",
            "Cancel",
            "Open",
            "Save",
            "File",
            "Files",
            "Name",
            "Size",
            "Yes",
            "No",
            "Apply",
            "Close",
            "Help",
            "Reset",
            "Print",
            "Preview",
            "Options",
            "Properties",
            "Settings",
            "Browse",
            "Delete",
            "Edit",
            "View",
            "Select",
            "Search",
            "Back",
            "Forward",
            "Undo",
            "Redo",
            "Cut",
            "Copy",
            "Paste",
            "Unknown",
            "Error",
            "Warning",
            "Loading",
            "Page",
            "Pages",
            "Orientation",
            "Portrait",
            "Landscape",
            "Margins",
            "Paper",
            "Copies",
            "Collate",
            "Width",
            "Height",
            "Add",
            "Remove",
            "Clear",
            "Finish",
            "Next",
            "Previous",
            "Abort",
            "Retry",
            "Ignore",
            "Discard",
            "Rename",
            "Folder",
            "Choose",
            "Directory",
            "Drive",
            "Computer",
            "Modified",
            "Bytes",
            "First",
            "Last",
            "Grayscale",
            "Color",
            "Colour",
            "Source",
            "Left",
            "Right",
            "Top",
            "Bottom",
            "Both",
            "None",
            "Unsaved",
            "Details",
            "Overwrite",
            "Please",
            "Cannot",
            "Failed",
            "failed",
            "Invalid",
            "invalid",
            "Press",
            "Click",
            "Submit",
            "Login",
            "Logout",
            "Password",
            "Username",
            "Connect",
            "Connection",
            "Window",
            "Tools",
            "About",
        };
        QStringList vern;
        for (const QString& o : ord)
            vern << QRegularExpression::escape(o);
        // No letter or digit may touch the word on either side, and case counts: "Open" is found
        // in "Open fil" but not in "Opening" or "open". In "Files" the alternative "File" fails at
        // the s, and the search goes on to "Files".
        return QRegularExpression(
            QStringLiteral("(?<![\\p{L}\\d])(%1)(?![\\p{L}\\d])").arg(vern.join(u'|')));
    }();
    return re;
}

// Markup comes off first, so that tag names and attributes are neither searched for words nor
// measured as text.
QString klartekst(const QString& tekst) {
    const QString t =
        Qt::mightBeRichText(tekst) ? QTextDocumentFragment::fromHtml(tekst).toPlainText() : tekst;
    return CaptionTable::plainCaption(t);
}

// The named controls from the window down to `w`; an unnamed control by its class.
QString sti(const QWidget& w) {
    QStringList deler;
    // Goes upwards and prepends, ending with the window. An unnamed QLabel in an unnamed panel of
    // a window named Ordre becomes "Ordre/QLabel": only the control itself and the window fall
    // back on their class, and the unnamed levels between are dropped.
    for (const QWidget* p = &w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        // Qt gives its own inner widgets names that start with qt_; they count as unnamed here.
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(u"qt_"))
            deler.prepend(p->objectName());
        else if (p == &w || p->isWindow())
            deler.prepend(QString::fromUtf8(p->metaObject()->className()));
    }
    return deler.join(u'/');
}

// The part of `w` that its parents leave visible, in `w`'s coordinates. A scroll area's
// viewport is where the look stops: what lies beyond it is reached by scrolling.
QRect synlig(const QWidget& w) {
    QRect r = w.rect();
    QPoint forskyvning;
    for (const QWidget* p = &w; p && !p->isWindow(); p = p->parentWidget()) {
        forskyvning += p->pos();
        const QWidget* forelder = p->parentWidget();
        if (!forelder || qobject_cast<const QAbstractScrollArea*>(forelder->parentWidget()))
            break;
        // The running sum is where the corner of `w` lies in this parent, so the parent's
        // rectangle moved back by it is in the coordinates of `w`. A control 50 px wide at x 80 in
        // a parent 100 px wide sees that parent from -80 to 20, and 20 px of it show.
        r &= forelder->rect().translated(-forskyvning);
    }
    return r;
}

// Each line is measured by itself, since horizontalAdvance doesn't break at newlines. An empty
// text gives 0.
int tekstbredde(const QFontMetrics& fm, const QString& tekst) {
    int bredest = 0;
    for (const QString& linje : tekst.split(u'\n'))
        bredest = std::max(bredest, fm.horizontalAdvance(linje));
    return bredest;
}

// Newlines and runs of blanks count as one blank, so linjerVed and breddePaa see the same words
// however the caption is broken.
QStringList ordI(const QString& tekst) {
    return tekst.simplified().split(u' ', Qt::SkipEmptyParts);
}

// The lines `tekst` takes broken at blanks to `bredde` pixels; -1 when a word is wider.
int linjerVed(const QFontMetrics& fm, const QString& tekst, int bredde) {
    // Fills each line as far as it goes. Words of 30, 20 and 40 px with blanks of 5, at width 60:
    // 30 + 5 + 20 = 55 fits, 55 + 5 + 40 = 100 doesn't, so the third word opens line two and the
    // answer is 2.
    int linjer = 0;
    QString linje;
    for (const QString& ord : ordI(tekst)) {
        if (fm.horizontalAdvance(ord) > bredde)
            return -1;
        const QString lengre = linje.isEmpty() ? ord : linje + u' ' + ord;
        if (linje.isEmpty() || fm.horizontalAdvance(lengre) > bredde) {
            ++linjer;
            linje = ord;
        } else {
            linje = lengre;
        }
    }
    // A text of blanks has no words but still counts as one line.
    return std::max(linjer, 1);
}

// The least width that keeps `tekst` on `linjer` lines.
int breddePaa(const QFontMetrics& fm, const QString& tekst, int linjer) {
    // The search starts at the widest word, so linjerVed can't answer -1 within it.
    int lav = 0;
    for (const QString& ord : ordI(tekst))
        lav = std::max(lav, fm.horizontalAdvance(ord));
    int hoy = std::max(lav, fm.horizontalAdvance(tekst.simplified()));
    // A halving search: `hoy` is a width that fits, and widths below `lav` are too narrow. Words
    // of 30, 20 and 40 px on two lines start with 40 and 100; 70 and 55 fit, 47 takes three lines,
    // and the search closes on 55. `linjer` must be at least 1, or no width would fit.
    while (lav < hoy) {
        const int midt = (lav + hoy) / 2;
        const int n = linjerVed(fm, tekst, midt);
        if (n > 0 && n <= linjer)
            hoy = midt;
        else
            lav = midt + 1;
    }
    return lav;
}

// One pass over one window. kontroll hands each control to the method for its kind, and every
// finding reaches m_funn through legg. The window is held by reference, so it must live as long as
// the checker.
class Sjekker {
public:
    Sjekker(const QWidget& vindu, Malform malform) : m_vindu(vindu), m_malform(malform) {}

    QList<Funn> kjor() {
        sprak(m_vindu, m_vindu.windowTitle());
        for (QWidget* w : m_vindu.findChildren<QWidget*>())
            if (w->isVisible())
                kontroll(*w);
        // findChildren leaves out the window itself, so its own tooltip and contents are checked
        // apart.
        kontroll(m_vindu);
        // tittelbredde stops at the screen's width, so a title longer than the screen is no
        // finding on a window that fills the screen across.
        if (Helvisning::harTittellinje(m_vindu))
            plass(m_vindu, Helvisning::vistTittel(m_vindu), Helvisning::tittelbredde(m_vindu),
                  m_vindu.width());
        return m_funn;
    }

private:
    // The control is recorded by its path and not by a pointer, so a finding can be read after the
    // window is gone.
    void legg(Slag slag, const QWidget& w, const QString& tekst, const QString& detalj = {}) {
        m_funn.append({slag, sti(w), tekst, detalj});
    }

    // A caption: English, or in the other written form.
    void sprak(const QWidget& w, const QString& tekst) {
        const QString t = klartekst(tekst);
        if (t.isEmpty())
            return;
        // The two tests are independent: one caption can give both an Engelsk and a Malform
        // finding.
        engelsk(w, t);
        if (CaptionTable::belongsToOtherForm(t, m_malform))
            legg(Slag::Malform, w, t);
    }

    // A text that is no caption (tooltips, list items): English only.
    void engelsk(const QWidget& w, const QString& tekst) {
        // Only the first word found is named, so a text with several English words gives one
        // finding.
        const QString ord = engelskOrd(klartekst(tekst));
        if (!ord.isEmpty())
            legg(Slag::Engelsk, w, klartekst(tekst), QStringLiteral("«%1»").arg(ord));
    }

    // Just enough is enough: 60 px needed and 60 there gives nothing. Both numbers must run in the
    // same direction; etikett passes heights here as well as widths.
    void plass(const QWidget& w, const QString& tekst, int trenger, int har) {
        if (trenger > har)
            legg(Slag::Klippet, w, klartekst(tekst),
                 QStringLiteral("trenger %1 px, har %2").arg(trenger).arg(har));
    }

    void kontroll(const QWidget& w) {
        if (!w.toolTip().isEmpty())
            engelsk(w, w.toolTip());
        // A control gets only the first of these checks that matches its class.
        if (auto* l = qobject_cast<const QLabel*>(&w))
            etikett(*l);
        else if (auto* b = qobject_cast<const QAbstractButton*>(&w))
            knapp(*b);
        else if (auto* g = qobject_cast<const QGroupBox*>(&w))
            gruppe(*g);
        else if (auto* t = qobject_cast<const QTabBar*>(&w))
            faner(*t);
        else if (auto* h = qobject_cast<const QHeaderView*>(&w))
            overskrifter(*h);
        else if (auto* v = qobject_cast<const QTableView*>(&w))
            celler(*v);

        else if (auto* c = qobject_cast<const QComboBox*>(&w))
            valgliste(*c);
        else if (auto* m = qobject_cast<const QMenuBar*>(&w))
            meny(w, m->actions());
        // Stands outside the chain above, so a combo box has both its entries and its height
        // checked.
        if (qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
            qobject_cast<const QAbstractSpinBox*>(&w))
            felt(w);
    }

    void etikett(const QLabel& l) {
        if (l.text().isEmpty() || l.text().trimmed().isEmpty())
            return;
        sprak(l, l.text());
        const QRect har = synlig(l);
        const QRect innhold = l.contentsRect() & har;
        // Wrapped text runs out of height, not width, so the height it needs at the label's
        // present width is held against the height that shows.
        if (l.wordWrap()) {
            plass(l, l.text(), l.heightForWidth(l.width()), har.height());
        } else if (Qt::mightBeRichText(l.text()) || l.textFormat() == Qt::RichText) {
            // Markup can mix fonts and sizes, so the label's own size hint is used where one
            // font's metrics would mislead.
            plass(l, l.text(), l.sizeHint().width(), har.width());
        } else {
            const QFontMetrics fm(l.font());
            plass(l, l.text(), tekstbredde(fm, klartekst(l.text())), innhold.width());
            // The height has two pixels of leeway: two lines in a font 15 px high need 2 * 15 - 2
            // = 28.
            const int linjer = int(l.text().count(u'\n')) + 1;
            plass(l, l.text(), linjer * fm.height() - 2, innhold.height());
        }
    }

    // Every button with a text has its language checked. How its width is measured depends on the
    // kind, since an indicator or an icon may share the room with the text.
    void knapp(const QAbstractButton& b) {
        const QString tekst = klartekst(b.text());
        if (tekst.isEmpty()) {
            tom(b);
            return;
        }
        sprak(b, b.text());
        const QRect har = synlig(b);
        // The size hint counts the indicator and its gap along with the text, which the font
        // metrics alone would leave out.
        if (qobject_cast<const QCheckBox*>(&b) || qobject_cast<const QRadioButton*>(&b)) {
            plass(b, tekst, b.sizeHint().width(), har.width());
            return;
        }
        const QFontMetrics fm(b.font());
        // A text of 60 px beside an icon 16 px wide needs 60 + (16 + 4) + 6 = 86.
        int ikon = b.icon().isNull() ? 0 : b.iconSize().width() + 4;
        if (auto* t = qobject_cast<const QToolButton*>(&b)) {
            const Qt::ToolButtonStyle stil = t->toolButtonStyle();
            if (stil == Qt::ToolButtonIconOnly)
                return;
            // Doesn't return after reporting, so the same button can also be reported as clipped
            // below.
            if (b.icon().isNull() &&
                (stil == Qt::ToolButtonTextBesideIcon || stil == Qt::ToolButtonTextUnderIcon))
                legg(Slag::Tom, b, tekst, QStringLiteral("bildet mangler"));
            if (stil == Qt::ToolButtonTextUnderIcon || stil == Qt::ToolButtonTextOnly)
                ikon = 0; // the icon stands above the text, or is not shown
        }
        plass(b, tekst, tekstbredde(fm, tekst) + ikon + 6, har.width());
    }

    // A button that shows the user nothing: no text, no picture, no arrow. A check box or a
    // radio button without text stands beside its label. (A tool button made to show a
    // picture beside or above its text but given none is reported in knapp.)
    void tom(const QAbstractButton& b) {
        if (!b.icon().isNull() || qobject_cast<const QCheckBox*>(&b) ||
            qobject_cast<const QRadioButton*>(&b))
            return;
        // An arrow is drawn without any icon being set, as on the scroll buttons of a tab bar, so
        // it has to be asked for separately.
        if (auto* t = qobject_cast<const QToolButton*>(&b); t && t->arrowType() != Qt::NoArrow)
            return;
        legg(Slag::Tom, b, QString(), QStringLiteral("knappen har verken tekst eller bilde"));
    }

    void gruppe(const QGroupBox& g) {
        if (g.title().isEmpty())
            return;
        sprak(g, g.title());
        const QFontMetrics fm(g.font());
        // The check box shares the line with the title: a title of 80 px needs 80 + 20 + 12 = 112,
        // or 92 when the group isn't checkable.
        const int avkrysning = g.isCheckable() ? 20 : 0;
        plass(g, g.title(), fm.horizontalAdvance(klartekst(g.title())) + avkrysning + 12,
              synlig(g).width());
    }

    void faner(const QTabBar& t) {
        const QFontMetrics fm(t.font());
        const QRect har = synlig(t);
        for (int i = 0; i < t.count(); ++i) {
            if (!t.isTabVisible(i))
                continue;
            const QString tekst = t.tabText(i);
            sprak(t, tekst);
            // tabRect and synlig both answer in the tab bar's coordinates. A tab scrolled partly
            // or wholly out of the bar is reported as that, and its width is then not measured, so
            // a tab gives at most one Klippet finding.
            const QRect r = t.tabRect(i);
            if (!har.contains(r))
                legg(Slag::Klippet, t, klartekst(tekst), QStringLiteral("fanen vises ikke helt"));
            else
                plass(t, tekst, fm.horizontalAdvance(klartekst(tekst)) + 8, r.width());
        }
    }

    void overskrifter(const QHeaderView& h) {
        if (h.orientation() != Qt::Horizontal || !h.model())
            return;
        const QFontMetrics fm(h.font());
        const int marg = 2 * h.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &h);
        for (int i = 0; i < h.count(); ++i) {
            if (h.isSectionHidden(i) || h.sectionSize(i) <= 0)
                continue;
            // `i` is the logical index in headerData, sectionSize and isSectionHidden alike, so a
            // column the user has moved is still measured with its own caption.
            const QString tekst = h.model()->headerData(i, Qt::Horizontal).toString();
            if (tekst.trimmed().isEmpty())
                continue;
            sprak(h, tekst);
            // A header as high as several lines may break its captions at blanks.
            const int linjer = std::max(1, (h.height() - 4) / fm.height());
            // A header 40 px high with a font of 15 has room for (40 - 4) / 15 = 2 lines, and a
            // lower one still counts as one. A section of 90 px with margins of 8 leaves 82 px for
            // each line.
            const int rom = h.sectionSize(i) - marg;
            const int trenger = linjerVed(fm, tekst, rom);
            // -1 means that a single word is wider than the column, which no number of lines can
            // mend. breddePaa measures the text alone, so the margins are added back to make the
            // number comparable with the section's size.
            if (trenger < 0 || trenger > linjer)
                legg(Slag::Klippet, h, klartekst(tekst),
                     QStringLiteral("trenger %1 px på %2 linje(r), har %3")
                         .arg(breddePaa(fm, tekst, linjer) + marg)
                         .arg(linjer)
                         .arg(h.sectionSize(i)));
        }
    }

    // The values a table shows in its visible rows: a value cut in its column while the table
    // has room beyond its columns that the column could have taken. One finding per column.
    void celler(const QTableView& v) {
        const QAbstractItemModel* m = v.model();
        // A viewport of 600 px with columns of 450 leaves 150. At 0 or less the columns already
        // fill the view, and the table is passed over.
        const int tilOvers = v.viewport()->width() - v.horizontalHeader()->length();
        if (!m || tilOvers <= 0 || m->rowCount() == 0)
            return;
        // What a cell takes beside its text: the style's margin plus one on both sides, and the
        // grid line. A margin of 2 with the grid shown gives 2 * (2 + 1) + 1 = 7.
        const int marg =
            2 * (v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1) +
            (v.showGrid() ? 1 : 0);
        const int forste = std::max(0, v.rowAt(0));
        // rowAt answers -1 below the last row, so a table whose rows end above the bottom edge is
        // read to its last row.
        const int nederst = v.rowAt(v.viewport()->height() - 1);
        const int siste = nederst < 0 ? m->rowCount() - 1 : nederst;
        for (int k = 0; k < m->columnCount(); ++k) {
            if (v.isColumnHidden(k) || v.columnWidth(k) <= 0)
                continue;
            for (int r = forste; r <= siste; ++r) {
                const QModelIndex i = m->index(r, k);
                const QString tekst = i.data(Qt::DisplayRole).toString().section(u'\n', 0, 0);
                // A cell that spans several columns has more room than its own column, so this
                // column's width says nothing about it.
                if (v.isRowHidden(r) || v.columnSpan(r, k) > 1 || tekst.isEmpty())
                    continue;
                // The model may give a cell a font of its own, bold for instance, and the text
                // must be measured in the font it is drawn in.
                const QVariant skrift = i.data(Qt::FontRole);
                const QFontMetrics fm(skrift.canConvert<QFont>() ? skrift.value<QFont>()
                                                                 : v.font());
                const int trenger = fm.horizontalAdvance(tekst) + marg;
                if (trenger <= v.columnWidth(k))
                    continue;
                legg(
                    Slag::Klippet, v, tekst,
                    QStringLiteral("kolonnen «%1» trenger %2 px, har %3, og tabellen har %4 px til "
                                   "overs")
                        .arg(m->headerData(k, Qt::Horizontal).toString())
                        .arg(trenger)
                        .arg(v.columnWidth(k))
                        .arg(tilOvers));
                break;
            }
        }
    }

    // The entries are read from the combo box itself, so the list needn't be open.
    void valgliste(const QComboBox& c) {
        for (int i = 0; i < c.count(); ++i)
            engelsk(c, c.itemText(i));
    }

    // Goes down through the submenus without opening them, and lays every finding to the menu bar.
    // An invisible action is skipped together with its submenu.
    void meny(const QWidget& w, const QList<QAction*>& handlinger) {
        for (const QAction* a : handlinger) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            sprak(w, a->text());
            if (a->menu())
                meny(w, a->menu()->actions());
        }
    }

    // An edit squeezed below the height it needs, or cut by its parents. The edit inside a
    // spin box or a combo box is sized by its owner, which is checked itself.
    void felt(const QWidget& w) {
        const QWidget* eier = w.parentWidget();
        if (eier &&
            (qobject_cast<const QAbstractSpinBox*>(eier) || qobject_cast<const QComboBox*>(eier)))
            return;
        const int trenger = w.minimumSizeHint().height();
        const int har = std::min(w.height(), synlig(w).height());
        // Two pixels short is let pass: a need of 24 with 22 there gives nothing, with 21 a
        // finding.
        if (trenger > har + 2)
            legg(Slag::Klippet, w, QString(),
                 QStringLiteral("feltet trenger %1 px høyde, har %2").arg(trenger).arg(har));
    }

    const QWidget& m_vindu;
    Malform m_malform;
    QList<Funn> m_funn;
};

// Handling events can post new ones, as when a page just shown asks for a new layout, so the queue
// is run three times before the window is looked at.
void rolig() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QString fanetekst(const QTabWidget& t, int i) {
    return CaptionTable::plainCaption(t.tabText(i));
}

// The current pages of every stacked widget of the window.
QList<int> stabler(const QWidget& vindu) {
    // The list is a mark of which pages show; liste compares such marks to see whether a key
    // switched anything. A tab widget keeps its pages in a stacked widget of its own, so its
    // current tab is part of the mark too.
    QList<int> ut;
    for (const QStackedWidget* s : vindu.findChildren<QStackedWidget*>())
        ut << s->currentIndex();
    return ut;
}

// sendEvent delivers at once and straight to `w`, so the list needs no keyboard focus and the
// events can live on the stack.
void tast(QWidget& w, Qt::Key tast) {
    QKeyEvent ned(QEvent::KeyPress, tast, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &ned);
    QKeyEvent opp(QEvent::KeyRelease, tast, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &opp);
}

// The first column of a table the user sees.
int synligKolonne(const QAbstractItemView& v) {
    // The row's text in this column becomes the page's name, so a hidden column would give a name
    // the user doesn't see. Views that are no tables use column 0.
    if (auto* t = qobject_cast<const QTableView*>(&v))
        for (int k = 0; k < v.model()->columnCount(); ++k)
            if (!t->isColumnHidden(k))
                return k;
    return 0;
}

// A depth-first walk through the pages of one window. omrade finds the tab widgets and lists in
// view, faner and liste switch them, and both call omrade again for what has come forward. m_sett
// holds what has been entered, which keeps the recursion from going round in circles.
class Besok {
public:
    Besok(QWidget& vindu, const std::function<void(const QString&)>& ved)
        : m_vindu(vindu), m_ved(ved) {}

    void kjor() {
        // The empty name stands for the window as it is before anything is switched.
        m_ved(QString());
        omrade(m_vindu, QString());
    }

private:
    // A page shown on the way may build its lists anew: those found before may be gone.
    template <class T> static QList<QPointer<T>> holdt(QWidget& w) {
        QList<QPointer<T>> alle;
        for (T* x : w.findChildren<T*>())
            alle << x;
        return alle;
    }

    void omrade(QWidget& w, const QString& sti) {
        // Switching pages or the callback may delete `w` itself, and it must then not be searched
        // for lists.
        const QPointer<QWidget> her(&w);
        for (const QPointer<QTabWidget>& t : holdt<QTabWidget>(w))
            if (t && t->isVisible() && !m_sett.contains(t))
                faner(*t, sti);
        if (!her)
            return;
        // Lists come after the tabs, so a list on a tab page is first entered under that page's
        // name and is in m_sett by the time this loop meets it.
        for (const QPointer<QAbstractItemView>& v : holdt<QAbstractItemView>(w))
            if (v && v->isVisible() && !m_sett.contains(v))
                liste(*v, sti);
    }

    void faner(QTabWidget& t, const QString& sti) {
        m_sett.insert(&t);
        const int var = t.currentIndex();
        for (int i = 0; i < t.count(); ++i) {
            if (!t.isTabEnabled(i) || !t.isTabVisible(i))
                continue;
            t.setCurrentIndex(i);
            rolig();
            // Names are joined on the way down: a tab Linjer within a page Ordre is told as
            // "Ordre/Linjer".
            const QString side = sti.isEmpty() ? fanetekst(t, i) : sti + u'/' + fanetekst(t, i);
            m_ved(side);
            const QPointer<QTabWidget> fortsatt(&t);
            omrade(*t.widget(i), side);
            if (!fortsatt)
                return;
        }
        // The tab must go back: its index is part of the mark from stabler, and an outer liste
        // would otherwise take the changed tab for a new page at its next row.
        t.setCurrentIndex(var);
        rolig();
    }

    // A list whose rows switch a stacked page: each page it shows, once.
    void liste(QAbstractItemView& v, const QString& sti) {
        m_sett.insert(&v);
        QAbstractItemModel* modell = v.model();
        // A grid's fixed columns are a second view of the same rows.
        if (!modell || modell->rowCount() < 2 || m_sett.contains(modell))
            return;
        m_sett.insert(modell);
        const QModelIndex var = v.currentIndex();
        const int kolonne = synligKolonne(v);
        // Starts with the pages showing now, which have had their callback already, so only a
        // combination new to this list is told.
        QSet<QList<int>> vist{stabler(m_vindu)};
        for (int rad = 0; rad < modell->rowCount(); ++rad) {
            // As the user moves through the list: the arrow keys, one row at a time.
            if (rad == 0)
                v.setCurrentIndex(modell->index(0, kolonne));
            // Row 0 is current already, so Up stays there but still runs the list's key handling.
            // Each later Down goes one row on, as `rad` does.
            tast(v, rad == 0 ? Qt::Key_Up : Qt::Key_Down);
            rolig();
            const QList<int> naa = stabler(m_vindu);
            if (vist.contains(naa)) {
                // Rows 0 to 8, nine in all, without any switch are enough to give up. Once one row
                // has switched a page, the rest are tried to the end.
                if (rad >= 8 && vist.size() == 1)
                    break; // the rows switch no page: a list of data
                continue;
            }
            vist.insert(naa);
            const QString side = modell->index(rad, kolonne).data().toString().trimmed();
            const QString full = sti.isEmpty() ? side : sti + u'/' + side;
            m_ved(full);
            const QPointer<QAbstractItemView> fortsatt(&v);
            // The switched page may lie anywhere in the window, so the whole of it is searched;
            // m_sett keeps this list from being entered again.
            omrade(m_vindu, full);
            if (!fortsatt)
                return;
        }
        // Back to the row that was current, so that an outer walk goes on from the pages it left.
        v.setCurrentIndex(var);
        rolig();
    }

    QWidget& m_vindu;
    const std::function<void(const QString&)>& m_ved;
    QSet<const QObject*> m_sett;
};

} // namespace

// The walk is over when this returns, so `ved` need only live through the call. Events are handled
// on the way, so other code of the program may run meanwhile.
void besokSider(QWidget& vindu, const std::function<void(const QString& side)>& ved) {
    Besok(vindu, ved).kjor();
}

// Switches no page and checks only what shows now; to cover the other pages, call it from the
// function given to besokSider.
QList<Funn> sjekk(const QWidget& vindu, Malform malform) {
    return Sjekker(vindu, malform).kjor();
}

// The leftmost hit, or an empty string where nothing matches; engelsk takes the empty string as no
// finding.
QString engelskOrd(const QString& tekst) {
    return engelskeOrd().match(tekst).captured(1);
}

// Looks for the wording of system, network and parser errors within a message. Its list is apart
// from that of engelskeOrd and has words left out there, such as "Server".
QString systemOrd(const QString& tekst) {
    static const QRegularExpression re = [] {
        // Case counts here too, so a word that may open a sentence or stand inside it is listed
        // both ways.
        const QStringList ord{"No such file",
                              "Permission denied",
                              "not found",
                              "Not found",
                              "Connection refused",
                              "Connection closed",
                              "timed out",
                              "Timed out",
                              "Unknown error",
                              "unknown error",
                              "Host",
                              "Network",
                              "network",
                              "unreachable",
                              "denied",
                              "failed",
                              "Failed",
                              "Error",
                              "error",
                              "Cannot",
                              "cannot",
                              "Could not",
                              "could not",
                              "Invalid",
                              "invalid",
                              "Unable",
                              "unable",
                              "already exists",
                              "does not exist",
                              "No space",
                              "Read-only",
                              "read-only",
                              "Broken pipe",
                              "Is a directory",
                              "Not a directory",
                              "SSL",
                              "Premature",
                              "Unexpected",
                              "unexpected",
                              "Expected",
                              "expected",
                              "Opening and ending tag",
                              "Extra content",
                              "Operation",
                              "operation",
                              "Socket",
                              "socket",
                              "Server",
                              "server",
                              "Protocol",
                              "protocol",
                              "Disk full",
                              "Input/output",
                              "Bad file",
                              "Resource"};
        QStringList vern;
        for (const QString& o : ord)
            vern << QRegularExpression::escape(o);
        return QRegularExpression(
            QStringLiteral("(?<![\\p{L}\\d])(%1)(?![\\p{L}\\d])").arg(vern.join(u'|')));
    }();
    // A path, file name or address is the user's own: its words are not the message's.
    static const QRegularExpression sti(QStringLiteral("\\S*[/\\\\]\\S*|\\S+[.:]\\S+"));
    // In "Kan ikke lese /srv/error.log: Permission denied" the path goes out whole, colon and all,
    // so the answer is "Permission denied" and not "error". "Error: 5" keeps its first word, since
    // a blank follows the colon.
    QString uten = tekst;
    uten.replace(sti, QStringLiteral(" "));
    return re.match(uten).captured(1);
}

// A clipped label gives "klippet  Ordre/lblNavn  «Navn»  trenger 80 px, har 60". An empty text or
// detail is left out together with its blanks.
QString beskriv(const Funn& funn) {
    const char* slag = funn.slag == Slag::Engelsk   ? "engelsk"
                       : funn.slag == Slag::Klippet ? "klippet"
                       : funn.slag == Slag::Tom     ? "tom"
                                                    : "målform";
    // Both arguments go in at once, so a percent sign in a control's name isn't taken for a
    // placeholder.
    QString linje = QStringLiteral("%1  %2").arg(QString::fromUtf8(slag), funn.kontroll);
    if (!funn.tekst.isEmpty())
        linje += QStringLiteral("  «%1»").arg(funn.tekst);
    if (!funn.detalj.isEmpty())
        linje += QStringLiteral("  ") + funn.detalj;
    return linje;
}

} // namespace Skjermsjekk
