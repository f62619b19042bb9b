#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vx::assistant {

class VezerloEngine;

// "Kezelő részletes adatai": one operator of the shared operator record.
// The password is never shown: an existing operator's edit stays empty
// behind a masked placeholder, and only a password typed into it replaces the
// stored one.
class TFELHlapForm : public QDialog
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
    qint64 pozicio = -1;

    void RogzitesGombClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    VezerloEngine& m_engine;
    bool m_passwordTyped = false;
};

} // namespace vx::assistant
