#pragma once

#include "assistant/engine/CompanyImport.h"
#include "assistant/ui/CompanyData.h"
#include "widgets/RegisterListView.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx {
class TExtListBox;
}

namespace vx::assistant {

class TCegLapForm;

// "Könyvelt cégek": the register's companies in file order, searched as they
// are typed. In register mode (ok true when shown) a row opens the company
// sheet and the siblings' lists can be imported; in picker mode (ok false)
// "&Kiválaszt" leaves the chosen company in the shared company record.
class TCegForm : public QDialog, private ImportUi
{
    Q_OBJECT

public:
    explicit TCegForm(CompanyData data, QWidget* parent = nullptr);
    // The company sheet, created after this window.
    void setSheet(TCegLapForm* sheet) { m_sheet = sheet; }
    // The year whose lists and settings files the imports read.
    void setImportYear(int year) { m_year = year; }

    QLabel* Label1;
    TExtListBox* Lista;
    QLabel* TetelLabel;
    QLabel* KeresoLabel;
    QLabel* TajekLabel;
    QPushButton* HozzaadGomb;
    QPushButton* ModositGomb;
    QPushButton* TorlesGomb;
    QPushButton* PXWtoltesGomb;
    QPushButton* SVWtoltesGomb;
    QPushButton* LDWtoltesGomb;
    QPushButton* TLXWtoltesGomb;
    QPushButton* KivalasztGomb;
    QPushButton* BezarasGomb;

    bool ok = false;
    int listapoz() const { return m_view->logic().listapoz(); }
    void setListapoz(int row) { m_view->logic().setListapoz(row); }
    const QString& kereso() const { return m_view->logic().kereso(); }

    void ListaBetoltes();
    void HozzaadGombClick();
    void ModositGombClick();
    void TorlesGombClick();
    void KivalasztGombClick();
    void toltesGombClick(ImportSource source);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openSheet(qint64 pozicio);
    // The selected record, read into the shared record; -1 when there is none.
    int readSelected(const QString& noneSelected);
    // ImportUi
    void showMessage(const QString& text) override;
    bool confirm(const QString& question) override;
    void importProgress(int done, int total) override;

    CompanyData m_data;
    TCegLapForm* m_sheet = nullptr;
    RegisterListView* m_view;
    int m_year;
};

} // namespace vx::assistant
