/*
 * Builds a modal folder chooser over the FileSystem's drive map. It has a drive combo box keyed by
 * upper-case letter, and a list that shows the open folder's ancestors from the drive root down,
 * followed by its sub-folders. Each list line carries its full path text in Qt::UserRole.
 * setDirectory is the only place that changes m_directory. Choosing a drive, double-clicking,
 * Space and Enter all go through it, and Enter then goes on to RogzitesGombClick, which sets ok
 * and accepts. Label1 mirrors m_directory and is refreshed by setDirectory, by a single click and
 * on each show, where FormActivate also clears ok.
 */
#include "backup/ui/UtvalasztoFormUnit.h"

#include "common/FileSystem.h"
#include "widgets/AccessibleNames.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace vx::backup {

TUtvalasztoForm::TUtvalasztoForm(FileSystem& fs, QWidget* parent) : QDialog(parent), m_fs(fs)
{
    setObjectName(QStringLiteral("UtvalasztoForm"));
    setWindowTitle(QStringLiteral("Útvonal kiválasztás"));
    setModal(true);
    resize(420, 460);

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Label1 shows the current folder in bold blue with word wrap, so a long path breaks over
    // lines instead of widening the dialog.
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
    Label1->setWordWrap(true);
    RogzitesGomb = new QPushButton(QStringLiteral("&Kiválaszt"), this);
    RogzitesGomb->setObjectName(QStringLiteral("RogzitesGomb"));
    MegseGomb = new QPushButton(QStringLiteral("&Mégse"), this);
    MegseGomb->setObjectName(QStringLiteral("MegseGomb"));

    auto* driveLabel = new QLabel(QStringLiteral("Meghajtó választás"), this);
    labelFor(driveLabel, DriveComboBox1);
    DirectoryListBox1->setAccessibleName(QStringLiteral("Könyvtárak"));
    DirectoryListBox1->setAccessibleDescription(
        QStringLiteral("Szóköz: a kijelölt könyvtár megnyitása; Enter: a kijelölt könyvtár kiválasztása"));
    // The filter lets eventFilter see Space and Enter before the list's own key handling does.
    DirectoryListBox1->installEventFilter(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(driveLabel, 0, 0);
    layout->addWidget(DriveComboBox1, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Kattintson kettőt a kívánt könyvtár megnyitásához!"), this),
                      1, 0, 1, 2);
    layout->addWidget(DirectoryListBox1, 2, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Aktuális könyvtár:"), this), 3, 0);
    layout->addWidget(Label1, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RogzitesGomb);
    buttons->addWidget(MegseGomb);
    layout->addLayout(buttons, 4, 0, 1, 2);

    // activated is emitted only when the user picks an item, not on setCurrentIndex, so
    // setDirectory selecting the drive itself does not re-enter DriveComboBox1Change.
    connect(DriveComboBox1, &QComboBox::activated, this, &TUtvalasztoForm::DriveComboBox1Change);
    connect(DirectoryListBox1, &QListWidget::itemDoubleClicked, this, &TUtvalasztoForm::openItem);
    // A single click only rewrites the label from m_directory; the clicked folder is not opened,
    // which takes a double-click or Space.
    connect(DirectoryListBox1, &QListWidget::itemClicked, this, &TUtvalasztoForm::Label1Kiiras);
    connect(RogzitesGomb, &QPushButton::clicked, this, &TUtvalasztoForm::RogzitesGombClick);
    connect(MegseGomb, &QPushButton::clicked, this, &TUtvalasztoForm::MegseGombClick);

    // The windows are made at start-up, in the program folder: its drive is
    // listed from the start, so that the way back to it is always there.
    fillDrives();
    setDirectory(m_fs.currentFolder());
}

void TUtvalasztoForm::fillDrives()
{
    DriveComboBox1->clear();
    for (QChar letter : m_fs.driveMap().letters())
        addDrive(letter);
}

void TUtvalasztoForm::addDrive(QChar letter)
{
    // Items show the lower-case letter with a colon and carry the upper-case letter as data; for
    // example 'd' becomes text "d:" with data "D". findData and DriveComboBox1Change work on the
    // data.
    const QString key(letter.toUpper());
    if (DriveComboBox1->findData(key) >= 0)
        return;
    // The scan stops at the first item whose data does not sort before the key, which keeps letter
    // order; with C and Z listed, D goes in at index 1.
    int at = 0;
    while (at < DriveComboBox1->count() && DriveComboBox1->itemData(at).toString() < key)
        ++at;
    DriveComboBox1->insertItem(at, QString(letter.toLower()) + QLatin1Char(':'), key);
}

bool TUtvalasztoForm::eventFilter(QObject* watched, QEvent* event)
{
    // Keys of the folder list: Space opens the highlighted folder as a
    // double-click does; Enter chooses the highlighted folder, not the one
    // opened before the highlight was moved.
    if (watched == DirectoryListBox1 && event->type() == QEvent::KeyPress) {
        QListWidgetItem* highlighted = DirectoryListBox1->currentItem();
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (highlighted && key == Qt::Key_Space) {
            openItem(highlighted);
            return true;
        }
        // Enter first opens the highlighted line so that m_directory, which directory() hands out
        // after accept, is the highlighted folder; with nothing highlighted, the folder already
        // open is chosen.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (highlighted)
                openItem(highlighted);
            RogzitesGombClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TUtvalasztoForm::setDirectory(const QString& pathText)
{
    // A path that does not parse, or whose folder does not exist, leaves m_directory, the combo
    // and the list as they were.
    const WinPath parsed = m_fs.parse(pathText);
    if (parsed.isNull() || !m_fs.folderExists(parsed.text()))
        return;
    // Shown with the names as they are spelt on the disk.
    WinPath walked(parsed.drive());
    // The path is rebuilt part by part from the drive down; when resolveHost gives a host path,
    // its last name replaces the typed part, and a null result keeps the part as typed.
    for (const QString& part : parsed.parts()) {
        const QString host = m_fs.resolveHost(walked / part, true);
        walked = walked / (host.isNull() ? part : QFileInfo(host).fileName());
    }
    m_directory = walked.text();

    // A drive missing from the map is added first, so findData below finds it and the combo can
    // show it.
    addDrive(walked.drive());
    const int drive = DriveComboBox1->findData(QString(walked.drive()));
    if (drive >= 0)
        DriveComboBox1->setCurrentIndex(drive);

    // The folders from the root down to the open one, then its sub-folders,
    // each indented one step deeper than its parent.
    DirectoryListBox1->clear();
    // The caption is indented two spaces per depth, while the plain path text goes in
    // Qt::UserRole, so openItem never has to parse a caption.
    auto add = [&](const QString& caption, const QString& path, int depth) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + caption);
        item->setData(Qt::UserRole, path);
        DirectoryListBox1->addItem(item);
        return item;
    };
    WinPath path(walked.drive());
    // open ends on the deepest ancestor line, the open folder itself; for D:\MENTES\NAPI the lines
    // are "D:\" at depth 0, MENTES at 1, NAPI at 2, then its sub-folders at 3.
    QListWidgetItem* open = add(path.text(), path.text(), 0);
    for (qsizetype i = 0; i < walked.parts().size(); ++i) {
        path = path / walked.parts().at(i);
        open = add(walked.parts().at(i), path.text(), int(i) + 1);
    }
    // Sub-folders are read from the host folder behind the path text, without . and .., sorted by
    // name ignoring case.
    QDir host(m_fs.hostPath(m_directory));
    const QStringList subs =
        host.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subs)
        add(name, (walked / name).text(), int(walked.parts().size()) + 1);
    DirectoryListBox1->setCurrentItem(open);
    Label1Kiiras();
}

void TUtvalasztoForm::openItem(QListWidgetItem* item)
{
    setDirectory(item->data(Qt::UserRole).toString());
}

void TUtvalasztoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Each show clears ok, so a dialog reused after an earlier choice reports false until the user
// chooses again.
void TUtvalasztoForm::FormActivate()
{
    ok = false;
    Label1Kiiras();
}

void TUtvalasztoForm::DriveComboBox1Change()
{
    // Opens the root of the chosen drive; data "D" gives "D:\".
    setDirectory(DriveComboBox1->currentData().toString() + QStringLiteral(":\\"));
}

void TUtvalasztoForm::Label1Kiiras()
{
    Label1->setText(m_directory);
}

void TUtvalasztoForm::RogzitesGombClick()
{
    // ok tells the caller that a folder was chosen rather than cancelled.
    ok = true;
    accept();
}

void TUtvalasztoForm::MegseGombClick()
{
    reject();
}

} // namespace vx::backup
