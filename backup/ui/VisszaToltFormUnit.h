#pragma once

#include "backup/engine/Restore.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vx::backup {

class BackupEngine;

// "Visszatöltés": lists the companies with data of a DOS-era sibling and
// copies the ticked ones back from the backup. The engine's BackupUi is the
// main window, whose bars and name fields show the measuring and the restore.
class TVisszatoltForm : public QDialog
{
    Q_OBJECT

public:
    explicit TVisszatoltForm(BackupEngine& engine, QWidget* parent = nullptr);

    QLabel* StaticText1;
    QComboBox* CBprogramValaszto;
    QLabel* StaticText2;
    QComboBox* EvLista;
    QLabel* Label1;
    QListWidget* Lista;
    QPushButton* MindetGomb;
    QPushButton* EgysemGomb;
    QPushButton* VisszatoltesGomb;
    QPushButton* BezarasGomb;

    void FormActivate();
    void CBprogramValasztoCloseUp();
    void MindetGombClick();
    void EgysemGombClick();
    void VisszatoltesGombClick();
    void BezarasGombClick();
    void LEDRAvisszaOlvas() { visszaOlvas(1); }
    void SOLVAvisszaOlvas() { visszaOlvas(2); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void visszaOlvas(int slot);
    void showListing(const RestoreListing& listing);
    // The general error box: an I/O error ends the action with a message and
    // leaves the dialog usable.
    void generalErrorBox(const std::function<void()>& action);

    BackupEngine& m_engine;
    Restore m_restore;
    // What Lista shows, line by line, and for which sibling.
    QList<RestoreCompany> m_companies;
    int m_listedSlot = 0;
    bool m_running = false;
};

} // namespace vx::backup
