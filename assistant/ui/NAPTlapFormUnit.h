#pragma once

#include "assistant/engine/NaploRekord.h"
#include "assistant/ui/RecordSheet.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vx::assistant {

class TCegForm;
class TFelhForm;
class VezerloEngine;

// "Esemény adatlapja": one entry of the deadline diary. F1 in the operator or
// company code opens that list as a picker.
class TNAPTlapForm : public RecordSheet<NaploRekord>
{
    Q_OBJECT

public:
    explicit TNAPTlapForm(VezerloEngine& engine, QWidget* parent = nullptr);
    // The operator and company lists, created after this window.
    void setPickers(TFelhForm* felh, TCegForm* ceg)
    {
        m_felh = felh;
        m_ceg = ceg;
    }

    QLineEdit* EDatum;
    QLineEdit* EFigyKezd;
    QLineEdit* EFigyVege;
    QLineEdit* ESzoveg;
    QRadioButton* RBmindenki;
    QRadioButton* RBkivalasztott;
    QLineEdit* Ekinek;
    QLineEdit* EFelhNev;
    QLineEdit* ECegKod;
    QLineEdit* ECegNev;
    QLineEdit* EAllapot;
    QLineEdit* ELezard;
    QLineEdit* ELezarNev;
    QPushButton* RogzitesGomb;
    QPushButton* MegseGomb;

    void FormActivate();
    void RogzitesGombClick();
    // The radio rule: the operator's code and name only with "Egy kiválasztott:".
    void RBClick();
    void EDatumExit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CodeField;
    CodeField codeField(QObject* control);
    void showName(const CodeField& f);
    void pick(const CodeField& f);

    VezerloEngine& m_engine;
    TFelhForm* m_felh = nullptr;
    TCegForm* m_ceg = nullptr;
};

} // namespace vx::assistant
