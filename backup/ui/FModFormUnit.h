#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace vx::backup {

// "Felülírás módja": asked for each existing target file while no policy
// answer is remembered.
class TFModForm : public QDialog
{
    Q_OBJECT

public:
    explicit TFModForm(QWidget* parent = nullptr);

    // Shows the dialog modally for the existing file; returns modja.
    int ask(const QString& targetPath);

    int modja = 0;
    bool ok = false;

    QLabel* Label1;
    QLabel* FileNeve;
    QRadioButton* NeirjaFelul;
    QRadioButton* IrjaFelul;
    QRadioButton* MindAmiUjabb;
    QRadioButton* Mindet;
    QPushButton* RendbenGomb;

    void FormActivate();
    void RendbenGombClick();
    void FormCloseQuery();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

} // namespace vx::backup
