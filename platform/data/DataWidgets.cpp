#include "platform/data/DataWidgets.h"

#include "platform/data/Dataset.h"
#include "platform/text/LineBreaks.h"
#include "platform/text/NorDate.h"
#include "platform/ui/Feltbredde.h"
#include "platform/ui/Sidevakt.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>

#include <utility>

namespace DataWidgets {

namespace {
std::function<void(const QString&)>& handler() {
    static std::function<void(const QString&)> h;
    return h;
}
QColor& readOnly() {
    static QColor c(255, 196, 136);
    return c;
}
} // namespace

void setErrorHandler(std::function<void(const QString&)> h) {
    handler() = std::move(h);
}

void reportError(const QString& message) {
    // A refusal without a message was already told to the user by whoever refused.
    if (message.isEmpty())
        return;
    // While one refusal is on screen, its dialog takes the focus from the field, whose leaving
    // tries the same save again: that one is not told a second time over the first.
    static bool iGang = false;
    if (iGang)
        return;
    iGang = true;
    struct Ferdig {
        ~Ferdig() { iGang = false; }
    } ferdig;
    if (handler())
        handler()(message);
    else
        qWarning().noquote() << message;
}

void setReadOnlyColour(const QColor& colour) {
    readOnly() = colour;
}

QColor readOnlyColour() {
    return readOnly();
}

} // namespace DataWidgets

// ---- DataLink -----------------------------------------------------------------------------

DataLink::DataLink(QWidget* control, Show show, Read read, bool asText)
    : QObject(control), m_control(control), m_controlClass(control->metaObject()),
      m_show(std::move(show)), m_read(std::move(read)), m_asText(asText) {
    control->installEventFilter(this);
    Sidevakt::vakt(); // a page holding a refused text is not left for another
}

void DataLink::bind(Dataset* dataset, const QString& field) {
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    if (dataset) {
        connect(dataset, &Dataset::currentRowChanged, this, &DataLink::refresh);
        connect(dataset, &Dataset::rowsChanged, this, &DataLink::refresh);
        connect(dataset, &Dataset::stateChanged, this, &DataLink::refresh);
        connect(dataset, &Dataset::valueChanged, this, [this](const QString& f) {
            if (f.compare(m_field, Qt::CaseInsensitive) == 0)
                refresh();
        });
    }
    refresh();
}

bool DataLink::isReadOnly() const {
    // A field the set does not have (a column an older database lacks) has nowhere to go.
    return m_forcedReadOnly || !m_dataset || m_dataset->isReadOnly() || !m_dataset->isOpen() ||
           !m_dataset->hasField(m_field) || m_dataset->field(m_field).calculated;
}

void DataLink::setForcedReadOnly(bool readOnly) {
    m_forcedReadOnly = readOnly;
    applyReadOnly();
}

void DataLink::applyReadOnly() {
    const bool ro = isReadOnly();
    if (auto* e = qobject_cast<QLineEdit*>(m_control))
        e->setReadOnly(ro);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(m_control))
        p->setReadOnly(ro);
    else if (auto* t = qobject_cast<QTextEdit*>(m_control))
        t->setReadOnly(ro);
    else if (!qobject_cast<QLabel*>(m_control)) // an image stays bright
        m_control->setEnabled(!ro);
    // Painted when the state changes only: a colour the form gives the field (an invalid
    // personal number) stays through every refresh and post.
    if (m_paintedReadOnly == ro)
        return;
    m_paintedReadOnly = ro;
    QPalette pal = m_control->palette();
    pal.setColor(QPalette::Base, ro ? DataWidgets::readOnlyColour()
                                    : QApplication::palette().color(QPalette::Base));
    m_control->setPalette(pal);
}

void DataLink::refresh() {
    const bool has = m_dataset && m_dataset->isOpen() && m_dataset->hasField(m_field);
    const QVariant value = has ? m_dataset->value(m_field) : QVariant();
    if (keepsRefusedText(value)) {
        applyReadOnly();
        return;
    }
    m_refusedRow = -1;
    m_showing = true;
    m_show(value);
    m_showing = false;
    applyReadOnly();
}

// A refused text stays as typed while its row still holds what it held when it was refused
// (another field of the row being stored must not wipe what the user is about to correct).
bool DataLink::keepsRefusedText(const QVariant& value) const {
    return m_refusedRow >= 0 && m_dataset && m_dataset->isOpen() &&
           m_dataset->currentRow() == m_refusedRow && m_dataset->isRefused(m_field) &&
           (value == m_refusedStored || (value.isNull() && m_refusedStored.isNull())) &&
           m_read().toString() == m_refusedText;
}

bool DataLink::commit() {
    return write(false);
}

bool DataLink::write(bool quietWhenTold) {
    // A refusal's message box takes the focus from the control while this commit waits for
    // it; that leaving must not read the same text again.
    if (m_committing)
        return false;
    if (m_showing || isReadOnly() || !m_dataset || m_dataset->currentRow() < 0)
        return true;
    const QScopedValueRollback<bool> committing(m_committing, true);
    const QVariant now = m_read();
    if (quietWhenTold && m_refusedRow >= 0 && now.toString() == m_refusedText) {
        holdFocus(); // refused and told already, and not changed since: back to mend it
        return false;
    }
    const QVariant stored = m_dataset->value(m_field);
    const bool same = m_asText ? now.toString() == m_dataset->value(m_field).toString() ||
                                     (stored.metaType().id() == QMetaType::QDate &&
                                      now.toString() == formatNorwegianDate(stored.toDate()))
                               : now == stored || (now.isNull() && stored.isNull());
    if (same) {
        endRefusal(); // the stored value back is no refusal
        return true;
    }
    QString text = now.toString();
    bool refused = false;
    bool byCheck = false;
    QString refusal;
    try {
        if (m_asText) {
            refusal = checkRefusal(text);
            refused = byCheck = !refusal.isEmpty();
        }
        if (!refused) {
            if (m_asText)
                m_dataset->setText(m_field, text);
            else
                m_dataset->setValue(m_field, now);
            endRefusal();
            // A date shows as stored ("1.2.04" becomes "01.02.2004"), a text as the check put
            // it.
            if (isDate() || text != now.toString())
                refresh();
            return true;
        }
    } catch (const DbError& e) {
        refused = true;
        refusal = e.message();
    }
    // A refused text stays as typed, for the user to correct, and the user stays in the
    // control; a refused tick or choice gives way to the stored one. The text is held before
    // the refusal is told: while its message is on screen, a refresh of the control shows the
    // text still, and the keyboard comes back to it after.
    if (m_asText)
        holdRefused(now.toString(), stored, refusal);
    if (byCheck && m_tell)
        m_tell(refusal);
    else
        DataWidgets::reportError(refusal);
    if (!m_asText)
        refresh();
    return false;
}

// A text too long for its column is refused first, by the field (it throws); then the form's
// own check, which may put the text in its stored form (that must fit too). The check's words
// of refusal, or nothing when the text is taken.
QString DataLink::checkRefusal(QString& text) const {
    requireFits(text);
    if (!m_check)
        return {};
    const QString typed = text;
    const QString refusal = m_check(text);
    if (refusal.isEmpty() && text != typed)
        requireFits(text);
    return refusal;
}

// The row can't be stored or left while the field holds what it refused.
void DataLink::holdRefused(const QString& text, const QVariant& stored, const QString& message) {
    m_refusedText = text;
    m_refusedStored = stored;
    m_refusedRow = m_dataset->currentRow();
    m_dataset->holdRefusal(m_field, message);
    holdFocus();
}

// A text longer than its column (pasted: typing stops at the width) is refused here, naming the
// field by the label the user sees beside it.
void DataLink::requireFits(const QString& text) const {
    if (!m_dataset->hasField(m_field))
        return;
    const Dataset::Field& f = m_dataset->field(m_field);
    if (f.type != FieldType::Character || f.width <= 0 ||
        Dataset::withoutTrailingBlanks(text).size() <= f.width)
        return;
    const QString label = Feltbredde::etikettFor(m_control);
    if (!label.isEmpty())
        throw Dataset::tooLongError(label, f.width);
}

// After the refusal's message (or the leaving that caused it) has passed, the focus comes back
// to the refused text, selected, so that the next key mends or replaces it, and does not land
// in the field the user was leaving for.
void DataLink::holdFocus() {
    QTimer::singleShot(0, this, [this] {
        if (m_refusedRow < 0 || !m_dataset || m_dataset->currentRow() != m_refusedRow ||
            m_read().toString() != m_refusedText || !m_control->isVisible() ||
            !m_control->isEnabled())
            return;
        m_control->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(m_control))
            line->selectAll();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(m_control))
            memo->selectAll();
        else if (auto* rich = qobject_cast<QTextEdit*>(m_control))
            rich->selectAll();
    });
}

bool DataLink::isDate() const {
    return m_dataset && m_dataset->hasField(m_field) &&
           m_dataset->field(m_field).type == FieldType::Date;
}

// On leaving the control, a refusal held elsewhere in the row is told when the row is left, not
// on every field.
bool DataLink::post(bool onLeaving) {
    try {
        if (m_dataset && onLeaving)
            m_dataset->postUnlessRefused();
        else if (m_dataset)
            m_dataset->post();
        return true;
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
        return false;
    }
}

bool DataLink::commitAndPost() {
    return commit() && post(false);
}

bool DataLink::leave() {
    return leaveAs(false);
}

bool DataLink::leaveAs(bool quietWhenTold) {
    if (!write(quietWhenTold))
        return false;
    return !m_postOnLeave || post(true);
}

// The refusal is over: the row may be stored and left again.
void DataLink::endRefusal() {
    m_refusedRow = -1;
    if (m_dataset)
        m_dataset->endRefusal(m_field);
}

// Esc in a control that keeps a refused text, or leaving the form it stands in (it is hidden),
// gives the text up: the control shows the stored value again and the refusal is over.
void DataLink::giveUpRefusal() {
    if (!m_dataset || !m_dataset->isRefused(m_field))
        return;
    endRefusal();
    refresh();
}

bool DataLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_control)
        return QObject::eventFilter(watched, event);
    // A control being destroyed loses its focus on the way: that is no leaving to store (a
    // message box then would run inside the destruction of its form).
    if (!m_control->metaObject()->inherits(m_controlClass))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusOut:
        // A form's own exit handler may have committed (and told a refusal) in this same
        // leaving.
        if (!std::exchange(m_passOver, false))
            leaveAs(true);
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_dataset &&
            m_dataset->isRefused(m_field)) {
            giveUpRefusal();
            return true;
        }
        break;
    case QEvent::Hide:
        if (!event->spontaneous()) // a minimised window is not left
            giveUpRefusal();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- Controls -----------------------------------------------------------------------------

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent) {
    m_link = new DataLink(
        this,
        [this](const QVariant& v) {
            limitToField();
            setText(shown(v));
        },
        [this] {
            // A formatted number read back unchanged gives the stored value, not an edit.
            if (m_decimals >= 0 && m_dataset && m_dataset->currentRow() >= 0) {
                const QVariant stored = m_dataset->value(m_link->fieldName());
                if (text() == shown(stored))
                    return QVariant(stored.toString());
            }
            return QVariant(text());
        },
        true);
    connect(this, &QLineEdit::returnPressed, m_link, &DataLink::leave);
}

QString DbEdit::shown(const QVariant& value) const {
    bool number = false;
    const double d = value.toDouble(&number);
    if (m_decimals < 0 || value.isNull() || !number)
        return value.toString();
    return QString::number(d, 'f', m_decimals).replace(u'.', u',');
}

void DbEdit::setDecimals(int decimals) {
    m_decimals = decimals;
    m_link->refresh();
}

void DbEdit::bind(Dataset* dataset, const QString& field) {
    m_dataset = dataset;
    m_link->bind(dataset, field);
}

// Typing stops at the column's width, known once the dataset has its fields (a page binds its
// controls before it opens its rows).
void DbEdit::limitToField() {
    const QString& field = m_link->fieldName();
    if (m_dataset && m_dataset->hasField(field))
        Feltbredde::begrensTasting(this, m_dataset->field(field).width);
}

DbDateEdit::DbDateEdit(QWidget* parent) : QLineEdit(parent) {
    m_link = new DataLink(
        this, [this](const QVariant& v) { setText(formatNorwegianDate(v.toDate())); },
        [this] { return QVariant(text()); }, true);
    connect(this, &QLineEdit::returnPressed, m_link, &DataLink::leave);
}

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab goes on to the next field: a tab character in an address or a note would be stored,
    // printed on labels and exported.
    setTabChangesFocus(true);
    m_link = new DataLink(
        this, [this](const QVariant& v) { setPlainText(v.toString()); },
        [this] {
            // The memo gives every line break back as LF: a text stored with CR LF that the
            // user left as it was is the stored value, not an edit of his.
            const QString text = toPlainText();
            const Dataset* ds = m_link->dataset();
            if (ds && ds->isOpen() && ds->currentRow() >= 0 && ds->hasField(m_link->fieldName())) {
                const QVariant stored = ds->value(m_link->fieldName());
                if (LineBreaks::same(text, stored.toString()))
                    return stored;
            }
            return QVariant(text);
        },
        true);
}

DbRichEdit::DbRichEdit(QWidget* parent) : QTextEdit(parent) {
    m_link = new DataLink(
        this,
        [this](const QVariant& v) {
            setHtml(v.toString());
            document()->setModified(false);
        },
        [this]() -> QVariant {
            // Unchanged text keeps the stored HTML as it is (Qt would rewrite its markup).
            if (!document()->isModified() && m_link->dataset())
                return m_link->dataset()->value(m_link->fieldName());
            return toHtml();
        },
        false);
}

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    m_link = new DataLink(
        this, [this](const QVariant& v) { setChecked(v.toBool()); },
        [this] { return QVariant(isChecked()); }, false);
    connect(this, &QCheckBox::clicked, m_link, &DataLink::leave);
}

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent) {
    m_link = new DataLink(
        this,
        [this](const QVariant& v) {
            int i = -1;
            for (int k = 0; k < count() && !v.isNull(); ++k)
                if (itemData(k).toString().compare(v.toString(), Qt::CaseInsensitive) == 0)
                    i = k;
            setCurrentIndex(i);
        },
        [this] { return currentIndex() < 0 ? QVariant() : currentData(); }, false);
    connect(this, &QComboBox::activated, m_link, &DataLink::leave);
}

void DbComboBox::fillFrom(Dataset& source, const QString& keyField, const QString& textField) {
    clear();
    for (int r = 0; r < source.rowCount(); ++r)
        addItem(source.valueAt(r, textField).toString(), source.valueAt(r, keyField));
    m_link->refresh();
}

void DbComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !m_link->isReadOnly()) {
        setCurrentIndex(-1);
        m_link->commitAndPost();
        return;
    }
    QComboBox::keyPressEvent(event);
}

DbImage::DbImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    m_link = new DataLink(
        this,
        [this](const QVariant& v) {
            QPixmap pix;
            if (v.metaType().id() == QMetaType::QByteArray)
                pix.loadFromData(v.toByteArray());
            else if (!v.toString().isEmpty() && QFile::exists(v.toString()))
                pix.load(v.toString());
            setPixmap(pix.isNull()
                          ? QPixmap()
                          : pix.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        },
        [] { return QVariant(); }, false);
    m_link->setForcedReadOnly(true);
}
