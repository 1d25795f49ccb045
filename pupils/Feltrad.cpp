/*
 * Makes the bound control for one table row and finds the data link of such a control again.
 * lagFelt picks the control class from the row's Type, while linkAv goes the other way by testing
 * the class, so a new control class has to be added to both.
 */
#include "pupils/Feltrad.h"

#include "core/mainwindow/Hovedvalg.h"
#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h"

namespace Feltrad {

namespace {

template <typename T> T* bundet(T* kontroll, Dataset* ds, const char* felt) {
    kontroll->bind(ds, QString::fromUtf8(felt));
    return kontroll;
}

} // namespace

QWidget* lagFelt(QWidget* eier, const Felt& f, Dataset* ds) {
    QWidget* w = nullptr;
    switch (f.type) {
    case Type::Tekst:
    case Type::Visning:
        w = bundet(new DbEdit(eier), ds, f.felt);
        break;
    case Type::Dato:
    case Type::VisDato:
        w = bundet(new DbDateEdit(eier), ds, f.felt);
        break;
    case Type::Memo:
        w = bundet(new DbMemo(eier), ds, f.felt);
        break;
    case Type::Avkrysning:
        w = bundet(new DbCheckBox(QString(), eier), ds, f.felt);
        break;
    }
    // linkAv cannot give null here, since these two kinds make a DbEdit and a DbDateEdit.
    if (f.type == Type::Visning || f.type == Type::VisDato) {
        // Shown only, whatever the dataset allows: the link would otherwise open it again.
        linkAv(w)->setForcedReadOnly(true);
        w->setFocusPolicy(Qt::NoFocus);
    }
    w->setObjectName(QString::fromUtf8(f.navn));
    // A row without a hint gets no property at all, rather than one holding 0.
    if (f.tips)
        w->setProperty(kTipsEgenskap, f.tips);
    return w;
}

// A null widget is accepted and gives null, because qobject_cast passes null through.
DataLink* linkAv(QWidget* w) {
    if (auto* e = qobject_cast<DbEdit*>(w))
        return &e->link();
    if (auto* d = qobject_cast<DbDateEdit*>(w))
        return &d->link();
    if (auto* m = qobject_cast<DbMemo*>(w))
        return &m->link();
    if (auto* c = qobject_cast<DbCheckBox*>(w))
        return &c->link();
    return nullptr;
}

} // namespace Feltrad
