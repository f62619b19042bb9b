#include "widgets/RegisterListView.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScopedValueRollback>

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

RegisterListView::RegisterListView(MarkedListView* list, QLabel* countLabel, QLabel* searchLabel,
                                   QLabel* hintLabel, RegisterList::Mode mode)
    : QObject(list), m_list(list), m_count(countLabel), m_search(searchLabel), m_hint(hintLabel),
      m_logic(mode)
{
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_list->installEventFilter(this);
    // The selection, not the current row: a list that gets the focus makes
    // its first row current without selecting anything.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_loading)
            return;
        const QModelIndexList rows = m_list->selectionModel()->selectedRows();
        const int row = rows.isEmpty() ? -1 : rows.first().row();
        if (row != m_logic.selected()) {
            m_logic.select(row);
            showState();
            Q_EMIT rowSelected(m_logic.selected());
        }
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { act(m_logic.activate()); });
    showState();
}

void RegisterListView::load(int rows, MarkedListView::RowText text, MarkedListView::RowMark marked)
{
    {
        // Rows that go may move the view's selection on the way; the
        // remembered row decides.
        const QScopedValueRollback loading(m_loading, true);
        m_list->setRows(rows, text, std::move(marked));
        m_logic.setRows(rows, std::move(text));
        showSelection();
    }
    showState();
    Q_EMIT rowSelected(m_logic.selected());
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
    const int before = m_logic.selected();
    const RegisterList::Action action = m_logic.keyPress(key->key(), key->text());
    {
        const QScopedValueRollback loading(m_loading, true);
        showSelection();
    }
    showState();
    if (m_logic.selected() != before)
        Q_EMIT rowSelected(m_logic.selected());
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
    // Current as well as selected: the keys and a screen reader start from
    // the row the window acts on.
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
