#include "core/mainwindow/Skjemavelger.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kStil =
    "TSkjemaVelger { background: #3d5570; }"
    "QPushButton#SkjemaVelgerMappe { background: #d9dee6; border: 1px solid #8a96a8;"
    "  padding: 4px; font-weight: bold; color: #1e2a38; }"
    "QToolButton { color: white; border: 1px solid transparent; border-radius: 3px;"
    "  padding: 4px 2px; }"
    "QToolButton:hover { border-color: #9fb4cc; }"
    "QToolButton:checked { background: #5f7d9e; border-color: #c8d6e6; }";

} // namespace

TSkjemaVelger::TSkjemaVelger(const QString& mappe, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SkjemaVelger"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(kStil));
    setMinimumWidth(55);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    m_mappe = new QPushButton(mappe, this);
    m_mappe->setObjectName(QStringLiteral("SkjemaVelgerMappe"));
    m_mappe->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(m_mappe);
    m_liste = new QVBoxLayout;
    m_liste->setContentsMargins(4, 2, 4, 2);
    m_liste->setSpacing(2);
    lay->addLayout(m_liste);
    lay->addStretch(1);
    m_gruppe = new QButtonGroup(this);
    m_gruppe->setExclusive(true);
    connect(m_mappe, &QPushButton::clicked, this, &TSkjemaVelger::MappeKlikket);
}

void TSkjemaVelger::SettInn(const QString& navn, const QString& tekst, const QPixmap& bilde,
                            int tag) {
    if (m_elementer.contains(tag))
        return;
    auto* knapp = new QToolButton(this);
    knapp->setObjectName(navn);
    knapp->setText(tekst);
    knapp->setIcon(QIcon(bilde));
    knapp->setIconSize(bilde.size());
    knapp->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    knapp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    knapp->setCheckable(true);
    knapp->setFocusPolicy(Qt::NoFocus);
    knapp->setProperty("tag", tag);
    m_gruppe->addButton(knapp, tag);
    m_elementer.insert(tag, knapp);
    // The map is ordered by tag: the new item's place in it is its place in the bar.
    m_liste->insertWidget(int(m_elementer.keys().indexOf(tag)), knapp);
    connect(knapp, &QToolButton::clicked, this, [this, tag] { emit ElementKlikket(tag); });
}

void TSkjemaVelger::Fjern(int tag) {
    QToolButton* knapp = m_elementer.take(tag);
    if (!knapp)
        return;
    m_gruppe->removeButton(knapp);
    delete knapp;
}

void TSkjemaVelger::Velg(int tag) {
    if (QToolButton* knapp = m_elementer.value(tag)) {
        knapp->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: let go of it for a moment.
    m_gruppe->setExclusive(false);
    for (QToolButton* knapp : std::as_const(m_elementer))
        knapp->setChecked(false);
    m_gruppe->setExclusive(true);
}

int TSkjemaVelger::Valgt() const {
    return m_gruppe->checkedId();
}
