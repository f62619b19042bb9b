#pragma once

#include "assistant/engine/CompanyImport.h"
#include "assistant/ui/CompanyData.h"
#include "assistant/ui/RegisterListForm.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx::assistant {

class TCegLapForm;

// "Könyvelt cégek": the register's companies in file order, searched as they
// are typed. In register mode (ok true when shown) a row opens the company
// sheet and the siblings' lists can be imported; in picker mode (ok false)
// "&Kiválaszt" leaves the chosen company in the shared company record.
class TCegForm : public TRegisterListForm, private ImportUi
{
    Q_OBJECT

public:
    explicit TCegForm(CompanyData data, QWidget* parent = nullptr);
    // The company sheet, created after this window.
    void setSheet(TCegLapForm* sheet) { m_sheet = sheet; }
    // The year whose lists and settings files the imports read.
    void setImportYear(int year) { m_year = year; }

    QPushButton* HozzaadGomb;
    QPushButton* ModositGomb;
    QPushButton* TorlesGomb;
    QPushButton* PXWtoltesGomb;
    QPushButton* SVWtoltesGomb;
    QPushButton* LDWtoltesGomb;
    QPushButton* TLXWtoltesGomb;
    QPushButton* KivalasztGomb;
    QPushButton* BezarasGomb;

    void ListaBetoltes();
    void HozzaadGombClick();
    void ModositGombClick() override;
    void TorlesGombClick();
    void KivalasztGombClick() override;
    void toltesGombClick(ImportSource source);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openSheet(qint64 pozicio);
    void readRecord(int n) override;
    // ImportUi
    void showMessage(const QString& text) override;
    bool confirm(const QString& question) override;
    void importProgress(int done, int total) override;

    CompanyData m_data;
    TCegLapForm* m_sheet = nullptr;
    int m_year;
};

} // namespace vx::assistant
