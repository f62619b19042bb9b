#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vx::assistant {

// "Jelszó bekérés": the user name and password of the login, always on top
// and without window buttons, so that it can only be answered.
class TUSERloginForm : public QDialog
{
    Q_OBJECT

public:
    explicit TUSERloginForm(QWidget* parent = nullptr);

    QLineEdit* Eusernev;
    QLineEdit* EPWD;
    QPushButton* RendbenGomb;
    QPushButton* MegseGomb;
    bool ok = false;

    void RendbenGombClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vx::assistant
