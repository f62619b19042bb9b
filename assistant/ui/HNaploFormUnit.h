#pragma once

#include "assistant/engine/NaploLista.h"
#include "assistant/ui/RegisterListForm.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vx::assistant {

class TNAPTlapForm;
class VezerloEngine;

// "Határidő napló": the diary's entries in one of three orders, filtered by
// list mode, date, company, operator and task text, the overdue ones in red.
// As the register a row opens the entry sheet; as a picker (pick())
// "&Kiválaszt" hands the chosen entry to the caller.
class THNaploForm : public RegisterWindow<NaploRekord>
{
    Q_OBJECT

public:
    explicit THNaploForm(VezerloEngine& engine, QWidget* parent = nullptr);
    // The entry sheet, created after this window.
    void setSheet(TNAPTlapForm* sheet) { m_sheet = sheet; }

    QRadioButton* RBdatumra;
    QRadioButton* RBcegre;
    QRadioButton* RBkezelore;
    QLineEdit* SzCegKod;
    QLineEdit* SzKinek;
    QLineEdit* SzSzoveg;
    QLineEdit* SzDatum;
    QComboBox* CBlista;
    QPushButton* HozzaadGomb;
    QPushButton* ModositGomb;
    QPushButton* StatuszvaltasGomb;
    QPushButton* CsoportosFeladatGomb;
    QPushButton* KivalasztGomb;
    QPushButton* ExportGomb;
    QPushButton* BezarasGomb;

    // The date filter the window opens with (the calendar's day), emptied
    // when it closes.
    void setDayFilter(const QString& day);

    void ListaBetoltes() override;
    void HozzaadGombClick();
    void ModositGombClick() override;
    void StatuszvaltasGombClick();
    void CsoportosFeladatGombClick();
    void KivalasztGombClick() override;
    void ExportGombClick();

    // Where the calendar export is written; asks the user unless a test set it.
    void setExportFileChooser(std::function<QString()> choose)
    {
        m_chooseExport = std::move(choose);
    }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Rendezes rendezes() const;
    NaploSzuro szuro() const;
    void ListaClick();
    std::optional<Located<NaploRekord>> locateRow(int row) override;
    void editRecord(const NaploRekord& rec, qint64 pozicio) override;
    void releaseRows() override;

    VezerloEngine& m_engine;
    TNAPTlapForm* m_sheet = nullptr;
    // The entries as last loaded and the rows in list order, each with its
    // entry's record number: the export writes what the list shows.
    QList<NaploRekord> m_entries;
    QList<NaploListaSor> m_rows;
    QList<qint64> m_listed;
    std::function<QString()> m_chooseExport;
};

} // namespace vx::assistant
