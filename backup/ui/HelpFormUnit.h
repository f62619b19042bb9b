#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace vx::backup {

class BackupEngine;

// Shows a text file of the program folder, or a fixed notice when it is missing.
class THelpForm : public QDialog
{
    Q_OBJECT

public:
    explicit THelpForm(BackupEngine& engine, QWidget* parent = nullptr);

    QString helpfilenev; // relative to ProgramFolder

    QPlainTextEdit* Lista;
    QPushButton* BezarasGomb;

    void FormActivate();
    void FormResize();
    void ListaBetoltes();
    void BezarasGombClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BackupEngine& m_engine;
};

} // namespace vx::backup
