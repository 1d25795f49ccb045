#pragma once

// A lookup box: a drop-down over the rows of a dataset that shows one field and holds the key
// of the chosen row. Report forms read it by its key value; a key that is no longer among the
// rows after a refill leaves the box empty (null).

#include <QComboBox>
#include <QPointer>
#include <QVariant>

class Dataset;

class TOppslagsboks : public QComboBox {
    Q_OBJECT
public:
    explicit TOppslagsboks(QWidget* parent = nullptr);

    // The rows, the key field and the field shown; refills whenever the rows change.
    void settListe(Dataset* liste, const QString& nokkelfelt, const QString& visningsfelt);
    Dataset* liste() const { return m_liste; }

    // The box shows the list's current row and follows it as it moves: a box that offers no
    // choice of its own but names the row a report will take.
    void visListensRad();

    // The key of the chosen row; null when none is chosen.
    QVariant keyValue() const;
    void setKeyValue(const QVariant& nokkel);

signals:
    void keyValueChanged();

private:
    void fyll();
    void visGjeldende();

    QPointer<Dataset> m_liste;
    QString m_nokkelfelt;
    QString m_visningsfelt;
    bool m_folgerRaden = false;
};
