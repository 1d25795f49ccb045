#pragma once

// Controls bound to one field of a Dataset: each shows the field of the current row, writes
// its value back and posts when the control is left, and turns read-only (with the read-only
// colour) when the dataset or the form is read-only.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <functional>
#include <optional>

class Dataset;

namespace DataWidgets {
// Errors of posts that a control starts on its own (nobody up the stack to catch them).
void setErrorHandler(std::function<void(const QString&)> handler);
// An empty message is a refusal the refusing hook has already told the user: nothing is shown.
void reportError(const QString& message);
// The background of read-only controls.
void setReadOnlyColour(const QColor& colour);
QColor readOnlyColour();
} // namespace DataWidgets

// The link between one control and one field.
class DataLink : public QObject {
    Q_OBJECT
public:
    using Show = std::function<void(const QVariant&)>;
    using Read = std::function<QVariant()>;
    // A form's own check of a text typed into the control, run when the control is left (or
    // its text committed) and the text differs from the stored one, before anything reaches
    // the row. It may put the text in its stored form (a folder's separator); to refuse, it
    // gives the words of the refusal (empty: taken): the text stays, the row is held, the
    // refusal is told (by `Tell`, or as every refusal is) and the keyboard comes back to the
    // control, as for any refused text.
    using Check = std::function<QString(QString& text)>;
    using Tell = std::function<void(const QString& message)>;

    DataLink(QWidget* control, Show show, Read read, bool asText);
    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return m_dataset; }
    const QString& fieldName() const { return m_field; }
    // Writes the control's value into the dataset when it differs; false when refused. A
    // refused text (a date, an address, ...) stays typed in the control, selected, and the
    // focus comes back to it, while the row holds what it held, for the user to correct (every
    // commit refuses it again; leaving the control again without a change does so silently);
    // a refused tick or choice shows the stored one again. While the text stays, the dataset
    // holds the row (Dataset::holdRefusal); the stored value typed back, a value the field
    // takes, Esc in the control, or the control hidden with its form ends it.
    bool commit();
    // Commit, then post the dataset's pending edit.
    bool commitAndPost();
    // For a form's own handler of the control's leaving, which runs beside the control's own
    // (in either order): commits as the leaving does, so that a text refused is told once in
    // the leaving, by whichever runs first. False when refused: the form's own checks of the
    // text have nothing to check, the user is being taken back to mend it.
    bool commitOnLeaving() { return write(true); }
    // What leaving the control (focus out, Enter, a click on a check box) does: commit and
    // post, or only commit while posting on leave is off. A form that stores its row with its
    // own OK button turns it off, so that its Cancel still drops the whole edit.
    bool leave();
    void setPostOnLeave(bool post) { m_postOnLeave = post; }
    // For a form whose own handler of this same leaving has failed to store and told the user
    // so: the control's own leaving that follows does not try again behind the message.
    void passOverThisLeave() { m_passOver = true; }
    void setCheck(Check check, Tell tell = {}) {
        m_check = std::move(check);
        m_tell = std::move(tell);
    }
    bool hasCheck() const { return bool(m_check); }
    void refresh();
    void setForcedReadOnly(bool readOnly);
    bool isReadOnly() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyReadOnly();
    bool isDate() const;
    // quietWhenTold: a text refused and told before, unchanged since, is refused silently.
    bool write(bool quietWhenTold);
    bool post(bool onLeaving);
    bool leaveAs(bool quietWhenTold);
    bool keepsRefusedText(const QVariant& value) const;
    void holdRefused(const QString& text, const QVariant& stored, const QString& message);
    void requireFits(const QString& text) const;
    QString checkRefusal(QString& text) const;
    void endRefusal();
    void giveUpRefusal();
    void holdFocus();
    QWidget* m_control;
    // The control's class as it was built: while its destructor runs, it is no longer one.
    const QMetaObject* m_controlClass;
    Show m_show;
    Read m_read;
    Check m_check;
    Tell m_tell;
    bool m_asText;
    QPointer<Dataset> m_dataset;
    QString m_field;
    bool m_forcedReadOnly = false;
    std::optional<bool> m_paintedReadOnly;
    bool m_showing = false;
    bool m_committing = false;
    bool m_postOnLeave = true;
    bool m_passOver = false;
    // The text last refused, the value its row held then, and the row (-1: none).
    QString m_refusedText;
    QVariant m_refusedStored;
    int m_refusedRow = -1;
};

class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    DataLink& link() { return *m_link; }
    // Typing stops at the column's width; a longer text pasted is refused when the field is
    // left, naming the label beside it.
    void bind(Dataset* dataset, const QString& field);
    // Shows a number with this many decimals and a decimal comma ("12,50"); the shown text
    // left as it was is no change. -1 (the default) shows the value as it is.
    void setDecimals(int decimals);

private:
    QString shown(const QVariant& value) const;
    void limitToField();
    DataLink* m_link;
    QPointer<Dataset> m_dataset;
    int m_decimals = -1;
};

// A date typed leniently ("0101", "1.2.25", "01-02-2025") and shown as dd.mm.yyyy.
class DbDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);
    DataLink& link() { return *m_link; }
    void bind(Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }

private:
    DataLink* m_link;
};

// Several lines of plain text; Tab moves to the next field, as in a line edit.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
    DataLink& link() { return *m_link; }
    void bind(Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }

private:
    DataLink* m_link;
};

// Rich text stored as Qt HTML.
class DbRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit DbRichEdit(QWidget* parent = nullptr);
    DataLink& link() { return *m_link; }
    void bind(Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }

private:
    DataLink* m_link;
};

// Null shows unticked.
class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString& text = QString(), QWidget* parent = nullptr);
    DataLink& link() { return *m_link; }
    void bind(Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }

private:
    DataLink* m_link;
};

// Items with a stored value each (item data); fixed lists or key/text lookups. Delete on the
// closed list clears the field.
class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);
    DataLink& link() { return *m_link; }
    void bind(Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    void addValue(const QString& text, const QVariant& value) { addItem(text, value); }
    // Fills the items from a dataset: `textField` shown, `keyField` stored.
    void fillFrom(Dataset& source, const QString& keyField, const QString& textField);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DataLink* m_link;
};

// An image kept as bytes in the field, or named by a file path in a text field.
class DbImage : public QLabel {
    Q_OBJECT
public:
    explicit DbImage(QWidget* parent = nullptr);
    DataLink& link() { return *m_link; }
    void bind(Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }

private:
    DataLink* m_link;
};
