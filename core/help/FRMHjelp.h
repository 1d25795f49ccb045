#pragma once

// The local help window: the topics of table Hjelp as a tree of contents and a keyword search
// on the left, the shown topic on the right. It reads through the data module's connection.

#include "platform/data/Dataset.h"
#include "platform/ui/Malform.h"

#include <QWidget>

class DatasetModel;
class QCheckBox;
class QLabel;
class QModelIndex;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

class TFRM_Hjelp : public QWidget {
    Q_OBJECT
public:
    explicit TFRM_Hjelp(QWidget* parent = nullptr);

    // Selects a topic: 0 and ids that no topic has do nothing.
    void VelgEmne(int emne);
    // The id of the shown topic (0 when there are none).
    int VistEmne() const;
    // Bokmål only.
    void SettSprak(Malform malform);

    Dataset sqlInnhold{QStringLiteral("sqlInnhold")};
    Dataset sqlSok{QStringLiteral("sqlSok")};

protected:
    void showEvent(QShowEvent* hendelse) override;
    void keyPressEvent(QKeyEvent* hendelse) override;

private:
    void byggSkjema();
    QWidget* byggToppLinje();
    QWidget* byggInnholdSide();
    QWidget* byggSokSide();
    QWidget* byggEmneVisning();
    void byggTre();
    QTreeWidgetItem* nodeFor(int emne) const;
    void oppdaterBilde(QTreeWidgetItem* node);
    void treValgt();
    void visEmne(int emne);
    void visGjeldende();
    void sok();
    void sokValgt(const QModelIndex& indeks);
    void siderByttet(int side);
    void visHjelpVedStartKlikket(bool valgt);
    void skrivUtEmne();
    void lenkeKlikket(const QUrl& lenke);

    QPushButton* K_Lukk = nullptr;
    QPushButton* K_SkrivDok = nullptr;
    QCheckBox* CB_VisHjelpVedStart = nullptr;
    QTabWidget* Sider = nullptr;
    QWidget* SiderInnhold = nullptr;
    QWidget* SiderSok = nullptr;
    QTreeWidget* treeInnhold = nullptr;
    QLineEdit* txtSok = nullptr;
    QTableView* DBG_Sok = nullptr;
    DatasetModel* m_sokModell = nullptr;
    QLabel* lblTittel = nullptr;
    QPushButton* K_SkrivUt = nullptr;
    QTextBrowser* wpHjelp = nullptr;

    // The shown topic follows the tree only once the window has been shown or the tree
    // clicked, not while the window is being built.
    bool m_folgerTre = false;
    bool m_plassert = false; // centred on the main window at the first show
};
