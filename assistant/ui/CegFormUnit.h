#pragma once

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/CompanyImport.h"
#include "assistant/ui/CompanyData.h"
#include "assistant/ui/RegisterListForm.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx::assistant {

class TCegLapForm;

// "Könyvelt cégek": the register's companies in file order, searched as they
// are typed. As the register a row opens the company sheet and the siblings'
// lists can be imported; as a picker (pick()) "&Kiválaszt" hands the chosen
// company to the caller.
class TCegForm : public RegisterWindow<CegRekord>, private ImportUi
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

    void ListaBetoltes() override;
    void HozzaadGombClick();
    void ModositGombClick() override;
    void TorlesGombClick();
    void KivalasztGombClick() override;
    void toltesGombClick(ImportSource source);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<Located<CegRekord>> locateRow(int row) override;
    void editRecord(const CegRekord& rec, qint64 pozicio) override;
    void releaseRows() override { m_rows.clear(); }
    // ImportUi
    void showMessage(const QString& text) override;
    bool confirm(const QString& question) override;
    void importProgress(int done, int total) override;

    CompanyData m_data;
    TCegLapForm* m_sheet = nullptr;
    // The companies as loaded: row n is record n.
    QList<CegRekord> m_rows;
    int m_year;
};

} // namespace vx::assistant
