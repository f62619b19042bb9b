#pragma once

#include "widgets/RegisterListView.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx {
class TExtListBox;
}

namespace vx::assistant {

class TFELHlapForm;
class VezerloEngine;

// "Kezelők adatai": the operators in file order, searched as they are typed.
// In register mode (ok true when shown) a row opens the operator sheet; in
// picker mode (ok false) "&Kiválaszt" hands the chosen operator to the caller
// in the shared operator record.
class TFelhForm : public QDialog
{
    Q_OBJECT

public:
    explicit TFelhForm(VezerloEngine& engine, QWidget* parent = nullptr);
    // The operator sheet, created after this window.
    void setSheet(TFELHlapForm* sheet) { m_sheet = sheet; }

    QLabel* Label1;
    TExtListBox* Lista;
    QLabel* TetelLabel;
    QLabel* KeresoLabel;
    QLabel* TajekLabel;
    QPushButton* HozzaadGomb;
    QPushButton* ModositGomb;
    QPushButton* KivalasztGomb;
    QPushButton* BezarasGomb;

    bool ok = false;
    int listapoz() const { return m_view->logic().listapoz(); }
    void setListapoz(int row) { m_view->logic().setListapoz(row); }
    const QString& kereso() const { return m_view->logic().kereso(); }

    void ListaBetoltes();
    void HozzaadGombClick();
    void ModositGombClick();
    void KivalasztGombClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openSheet(qint64 pozicio);
    // The selected record, read into the shared record; -1 when there is none.
    int readSelected(const QString& noneSelected);

    VezerloEngine& m_engine;
    TFELHlapForm* m_sheet = nullptr;
    RegisterListView* m_view;
};

} // namespace vx::assistant
