/*
 * Keeps a combo box in step with a Dataset. The rowsChanged and closed signals lead to fyll, which
 * rebuilds the items with the key as item data, while currentRowChanged leads to visGjeldende.
 * Until visListensRad is called the box holds its own choice by key; after that the list's current
 * row decides.
 */
#include "reports/Oppslagsboks.h"

#include "platform/data/Dataset.h"

TOppslagsboks::TOppslagsboks(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, &TOppslagsboks::keyValueChanged);
}

void TOppslagsboks::settListe(Dataset* liste, const QString& nokkelfelt,
                              const QString& visningsfelt) {
    if (m_liste)
        disconnect(m_liste, nullptr, this, nullptr);
    m_liste = liste;
    m_nokkelfelt = nokkelfelt;
    m_visningsfelt = visningsfelt;
    if (m_liste) {
        connect(m_liste, &Dataset::rowsChanged, this, &TOppslagsboks::fyll);
        connect(m_liste, &Dataset::closed, this, &TOppslagsboks::fyll);
        connect(m_liste, &Dataset::currentRowChanged, this, &TOppslagsboks::visGjeldende);
    }
    fyll();
}

void TOppslagsboks::visListensRad() {
    m_folgerRaden = true;
    visGjeldende();
}

void TOppslagsboks::visGjeldende() {
    if (m_folgerRaden && m_liste && m_liste->isOpen())
        setCurrentIndex(m_liste->currentRow());
}

QVariant TOppslagsboks::keyValue() const {
    return currentIndex() < 0 ? QVariant() : currentData();
}

void TOppslagsboks::setKeyValue(const QVariant& nokkel) {
    setCurrentIndex(nokkel.isNull() ? -1 : findData(nokkel));
}

void TOppslagsboks::fyll() {
    const QVariant valgt = keyValue();
    {
        // Without the blocker, clear and the first addItem would each fire currentIndexChanged
        // with a passing value.
        const QSignalBlocker stille(this);
        clear();
        if (m_liste && m_liste->isOpen()) {
            for (int rad = 0; rad < m_liste->rowCount(); ++rad)
                addItem(m_liste->valueAt(rad, m_visningsfelt).toString(),
                        m_liste->valueAt(rad, m_nokkelfelt));
        }
        if (m_folgerRaden && m_liste && m_liste->isOpen())
            setCurrentIndex(m_liste->currentRow());
        else
            setCurrentIndex(valgt.isNull() ? -1 : findData(valgt));
    }
    // The one signal for the whole refill: a key found again at another index stays unannounced.
    if (keyValue() != valgt)
        emit keyValueChanged();
}
