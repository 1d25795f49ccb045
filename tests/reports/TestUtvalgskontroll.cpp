#include "TestUtvalgskontroll.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>

bool SettKontroll(QWidget* side, const QString& navn, const QString& verdi) {
    QWidget* w = side->findChild<QWidget*>(navn);
    if (!w)
        return false;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = c->findText(verdi);
        c->setCurrentIndex(i);
        if (i >= 0)
            emit c->activated(i);
        return i >= 0;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->isChecked() != (verdi == QStringLiteral("ja")))
            b->click();
        return true;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(verdi);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(verdi);
    else if (auto* s = qobject_cast<QSpinBox*>(w))
        s->setValue(verdi.toInt());
    else if (auto* l = qobject_cast<QListWidget*>(w)) {
        const QStringList valgt = verdi.split(u';', Qt::SkipEmptyParts);
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(valgt.contains(l->item(i)->text()));
    } else {
        return false;
    }
    return true;
}
