#pragma once

#include "assistant/ui/RegisterListForm.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx::assistant {

class TFELHlapForm;
class VezerloEngine;

// "Kezelők adatai": the operators in file order, searched as they are typed.
// In register mode (ok true when shown) a row opens the operator sheet; in
// picker mode (ok false) "&Kiválaszt" hands the chosen operator to the caller
// in the shared operator record.
class TFelhForm : public TRegisterListForm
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

    void ListaBetoltes();
    void HozzaadGombClick();
    void ModositGombClick() override;
    void KivalasztGombClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openSheet(qint64 pozicio);
    void readRecord(int n) override;

    VezerloEngine& m_engine;
    TFELHlapForm* m_sheet = nullptr;
};

} // namespace vx::assistant
