#pragma once

// The main window's navigation bar: one folder of items, each standing for a long-lived form by
// its tag. Items are inserted and removed by the user's rights; the bar keeps them in tag order.

#include <QMap>
#include <QWidget>

class QButtonGroup;
class QPixmap;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class TSkjemaVelger : public QWidget {
    Q_OBJECT
public:
    explicit TSkjemaVelger(const QString& mappe, QWidget* parent = nullptr);

    // Inserts the item unless the bar has one with this tag.
    void SettInn(const QString& navn, const QString& tekst, const QPixmap& bilde, int tag);
    void Fjern(int tag);
    QToolButton* Element(int tag) const { return m_elementer.value(tag); }
    // Marks the item of `tag` as selected; any other tag leaves none selected.
    void Velg(int tag);
    int Valgt() const;

signals:
    void ElementKlikket(int tag);
    void MappeKlikket();

private:
    QPushButton* m_mappe = nullptr;
    QVBoxLayout* m_liste = nullptr;
    QButtonGroup* m_gruppe = nullptr;
    QMap<int, QToolButton*> m_elementer;
};
