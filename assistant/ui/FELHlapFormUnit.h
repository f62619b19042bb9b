#pragma once

#include "assistant/engine/KezeloRekord.h"
#include "assistant/ui/RecordSheet.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vx::assistant {

class VezerloEngine;

// "Kezelő részletes adatai": one operator. The password is never shown: an
// existing operator's edit stays empty behind a masked placeholder, and only a
// password typed into it replaces the stored one.
class TFELHlapForm : public RecordSheet<KezeloRekord>
{
    Q_OBJECT

public:
    explicit TFELHlapForm(VezerloEngine& engine, QWidget* parent = nullptr);

    QLineEdit* EUserNev;
    QLineEdit* ENev;
    QLineEdit* EUserPWD;
    QCheckBox* CBadmin;
    QPushButton* RogzitesGomb;
    QPushButton* MegseGomb;

    void RogzitesGombClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    VezerloEngine& m_engine;
    bool m_passwordTyped = false;
};

} // namespace vx::assistant
