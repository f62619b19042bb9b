#include "widgets/RegisterListView.h"

#include "widgets/ExtListBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>

namespace vx {

namespace {

// Labels placed by hand (no layout manages them) are moved as the windows
// expect; labels in a layout are left to it.
bool placedByHand(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && !parent->layout();
}

} // namespace

RegisterListView::RegisterListView(TExtListBox* list, QLabel* countLabel, QLabel* searchLabel,
                                   QLabel* hintLabel, RegisterList::Mode mode)
    : QObject(list), m_list(list), m_count(countLabel), m_search(searchLabel), m_hint(hintLabel),
      m_logic(mode)
{
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_list->installEventFilter(this);
    // The selection, not the current row: a list that gets the focus makes
    // its first row current without selecting anything.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const QModelIndexList rows = m_list->selectionModel()->selectedRows();
        const int row = rows.isEmpty() ? -1 : rows.first().row();
        if (row != m_logic.selected()) {
            m_logic.select(row);
            showState();
        }
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { act(m_logic.activate()); });
    showState();
}

void RegisterListView::load(const QStringList& lines, const QList<bool>& marks)
{
    m_logic.setLines(lines);
    const QSignalBlocker block(m_list);
    m_list->SetItems(lines, marks);
    showSelection();
    showState();
}

void RegisterListView::clearSearch()
{
    m_logic.clearSearch();
    showState();
}

bool RegisterListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list)
        return QObject::eventFilter(watched, event);
    // A window opens and closes without a search under way.
    if (event->type() == QEvent::Hide || event->type() == QEvent::Show) {
        if (!m_logic.kereso().isEmpty())
            clearSearch();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool ours = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return
                      || key->key() == Qt::Key_Enter
                      || RegisterList::isSearchCharacter(key->text());
    if (!ours)
        return false;
    const RegisterList::Action action = m_logic.keyPress(key->key(), key->text());
    {
        const QSignalBlocker block(m_list);
        showSelection();
    }
    showState();
    act(action);
    return true;
}

void RegisterListView::act(RegisterList::Action action)
{
    switch (action) {
    case RegisterList::Action::Modify: Q_EMIT modifyRequested(); break;
    case RegisterList::Action::Pick: Q_EMIT pickRequested(); break;
    case RegisterList::Action::Close: Q_EMIT closeRequested(); break;
    case RegisterList::Action::None: break;
    }
}

void RegisterListView::showSelection()
{
    if (m_logic.selected() < 0)
        m_list->clearSelection();
    else
        m_list->setCurrentRow(m_logic.selected());
}

void RegisterListView::showState()
{
    m_count->setText(m_logic.countText());
    m_search->setText(m_logic.searchLabelText());
    m_hint->setVisible(m_logic.hintVisible());
    if (placedByHand(m_count) && m_count->parentWidget() == m_list->parentWidget()) {
        m_count->adjustSize();
        m_count->move(m_list->geometry().right() + 1 - m_count->width(), m_count->y());
    }
    if (placedByHand(m_hint) && m_hint->parentWidget() == m_search->parentWidget()) {
        m_search->adjustSize();
        m_hint->move(m_search->geometry().right() + 1 + 8, m_hint->y());
    }
}

} // namespace vx
