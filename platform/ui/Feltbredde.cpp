#include "platform/ui/Feltbredde.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusTipEvent>
#include <QValidator>

namespace Feltbredde {

namespace {

constexpr const char* kGrense = "tastegrense";
constexpr const char* kMalform = "skjemaMalform";

// One filter for every limited line: a printable key that would make the text longer than the
// limit is swallowed (what it would replace, the selection, counts as gone).
class Tastegrense : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        // An editable list hands the keys it gets to its line itself, past the line's filters.
        auto* line = qobject_cast<QLineEdit*>(object);
        if (auto* combo = qobject_cast<QComboBox*>(object))
            line = combo->lineEdit();
        const auto* key = static_cast<QKeyEvent*>(event);
        const int width = line ? tastegrense(line) : 0;
        const QString typed = key->text();
        if (width <= 0 || typed.isEmpty() || !typed.front().isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
            line->isReadOnly())
            return false;
        if (line->text().size() - line->selectedText().size() + typed.size() > width) {
            giTegn(line, iMalform(malformFor(line), "Feltet%1 er fullt: det tar høyst %2 tegn.",
                                  "Feltet%1 er fullt: det tek høgst %2 teikn.")
                             .arg(navnFor(line))
                             .arg(width));
            return true;
        }
        if (!validatorTar(line, typed)) {
            giTegn(line, iMalform(malformFor(line), "Feltet%1 tar ikke imot «%2».",
                                  "Feltet%1 tek ikkje imot «%2».")
                             .arg(navnFor(line), typed));
            return true;
        }
        return false;
    }

private:
    // Whether the line's own rule of what may be typed takes the key where it would go.
    static bool validatorTar(const QLineEdit* line, const QString& typed) {
        const QValidator* rule = line->validator();
        if (!rule || !line->inputMask().isEmpty())
            return true;
        QString text = line->text();
        const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        text.replace(at, line->selectedText().size(), typed);
        int cursor = at + int(typed.size());
        return rule->validate(text, cursor) != QValidator::Invalid;
    }

    static Malform malformFor(const QWidget* w) {
        for (; w; w = w->parentWidget())
            if (const QVariant m = w->property(kMalform); m.isValid())
                return Malform(m.toInt());
        return Malform::Bokmal;
    }

    // " Personnr." for the field labelled so, "" for one without a label.
    static QString navnFor(const QLineEdit* line) {
        const QString label = etikettFor(line);
        return label.isEmpty() ? QString() : u' ' + label;
    }

    // A key the field drops: a beep, and a word in the window's status line (the same sign a
    // key gets in a grid's cell that takes none).
    static void giTegn(QLineEdit* line, const QString& text) {
        QApplication::beep();
        QStatusTipEvent tip(text);
        QApplication::sendEvent(line, &tip);
    }
};

Tastegrense& filter() {
    static Tastegrense* f = new Tastegrense;
    return *f;
}

QString renTekst(const QLabel* label) {
    QString text = label->text();
    text.remove(u'&');
    text = text.trimmed();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

const QLabel* buddyLabel(const QWidget* field) {
    const QWidget* window = field->window();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

// The nearest label left of the field in its grid row.
const QLabel* labelInGridRow(const QGridLayout* grid, int index) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    for (int c = column - 1; c >= 0; --c)
        if (const QLayoutItem* item = grid->itemAtPosition(row, c))
            if (const auto* label = qobject_cast<const QLabel*>(item->widget()))
                return label;
    return nullptr;
}

const QLabel* labelBefore(const QLayout* layout, const QWidget* field) {
    if (!layout)
        return nullptr;
    const int index = layout->indexOf(field);
    if (index < 0) {
        for (int i = 0; i < layout->count(); ++i)
            if (const QLabel* found = labelBefore(layout->itemAt(i)->layout(), field))
                return found;
        return nullptr;
    }
    if (const auto* form = qobject_cast<const QFormLayout*>(layout))
        return qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(field)));
    if (const auto* grid = qobject_cast<const QGridLayout*>(layout))
        return labelInGridRow(grid, index);
    for (int i = index - 1; i >= 0; --i)
        if (const auto* label = qobject_cast<const QLabel*>(layout->itemAt(i)->widget()))
            return label;
    return nullptr;
}

} // namespace

void begrensTasting(QLineEdit* line, int width) {
    line->setProperty(kGrense, width);
    QWidget* keys = line;
    if (auto* combo = qobject_cast<QComboBox*>(line->parentWidget());
        combo && combo->lineEdit() == line)
        keys = combo;
    for (QWidget* target : {static_cast<QWidget*>(line), keys}) {
        target->removeEventFilter(&filter());
        if (width > 0)
            target->installEventFilter(&filter());
    }
}

void settMalform(QWidget* rot, Malform malform) {
    rot->setProperty(kMalform, int(malform));
}

int tastegrense(const QLineEdit* line) {
    return line->property(kGrense).toInt();
}

QString etikettFor(const QWidget* field) {
    if (!field)
        return {};
    const QLabel* label = buddyLabel(field);
    if (!label && field->parentWidget())
        label = labelBefore(field->parentWidget()->layout(), field);
    return label ? renTekst(label) : QString();
}

} // namespace Feltbredde
