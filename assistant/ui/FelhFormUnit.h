#pragma once

#include "assistant/engine/KezeloRekord.h"
#include "assistant/ui/RegisterListForm.h"

class QLabel;
class QPushButton;

namespace vx::assistant {

class TFELHlapForm;
class VezerloEngine;

// "Kezelők adatai": the operators in file order, searched as they are typed.
// As the register a row opens the operator sheet; as a picker (pick())
// "&Kiválaszt" hands the chosen operator to the caller.
class TFelhForm : public RegisterWindow<KezeloRekord>
{
    Q_OBJECT

public:
    explicit TFelhForm(VezerloEngine& engine, QWidget* parent = nullptr);
    // The operator sheet, created after this window.
    void setSheet(TFELHlapForm* sheet) { m_sheet = sheet; }

    QPushButton* HozzaadGomb;
    QPushButton* ModositGomb;
    QPushButton* KivalasztGomb;
    QPushButton* BezarasGomb;

    void ListaBetoltes() override;
    void HozzaadGombClick();
    void ModositGombClick() override;
    void KivalasztGombClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<Located<KezeloRekord>> locateRow(int row) override;
    void editRecord(const KezeloRekord& rec, qint64 pozicio) override;
    void releaseRows() override { m_rows.clear(); }

    VezerloEngine& m_engine;
    TFELHlapForm* m_sheet = nullptr;
    // The operators as loaded: row n is record n.
    QList<KezeloRekord> m_rows;
};

} // namespace vx::assistant
