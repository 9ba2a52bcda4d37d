#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>

class ListBox;
class PushButton;
class QLabel;

// "MLC Fields": the small modal chooser of one field of a multi-field MLC leaf file. OK takes
// the selected row (the first when none is selected), as Return and Enter do; the close box
// chooses nothing.
class MLCWndw : public QDialog
{
    Q_OBJECT
public:
    explicit MLCWndw(QWidget *parent = nullptr);

    // Fills the list with `names` (one row each, in file order) and selects the first row.
    void UpdateMLCFieldList(const QStringList &names);
    // The chosen row, held in 0 .. rows - 1.
    int32_t ChosenField() const;

    ListBox *MLCFieldsList() const { return m_list; }
    PushButton *OKBtn() const { return m_ok; }

    // Shows the chooser over `parent` with `names`; true with `field` (from 0) after OK, false
    // when the user closed it (nothing is to be read).
    static bool ChooseField(QWidget *parent, const QStringList &names, int32_t &field);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_label = nullptr;
    ListBox *m_list = nullptr;
    PushButton *m_ok = nullptr;
};
