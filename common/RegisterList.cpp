/*
 * Keeps a register list's row count, selection, remembered row m_listapoz and typed search
 * m_kereso, and turns keys into an Action for the window. Row texts come lazily from the callback
 * given to setRows; findFrom builds the upper-cased copy m_upper when a search first needs it
 * after a reload and looks for the text anywhere in a line, from a given row down.
 */
#include "common/RegisterList.h"

#include <qnamespace.h>

#include <algorithm>

namespace vx {

RegisterList::RegisterList(Mode mode, QLocale locale) : m_mode(mode), m_locale(std::move(locale)) {}

void RegisterList::setRows(int rows, std::function<QString(int row)> line)
{
    // A negative count becomes zero; m_upper is cleared so the next search rebuilds it through the
    // new callback.
    m_count = std::max(rows, 0);
    m_line = std::move(line);
    m_upper.clear();
    // A remembered row past the new end falls back to row 0; with no rows the selection is cleared
    // and m_listapoz is kept.
    if (m_listapoz >= 0 && m_listapoz < m_count)
        m_selected = m_listapoz;
    else
        select(m_count > 0 ? 0 : -1);
}

void RegisterList::select(int row)
{
    // Out-of-range rows clear the selection but leave m_listapoz, so the next reload still goes
    // back to it.
    m_selected = row >= 0 && row < count() ? row : -1;
    if (m_selected >= 0)
        m_listapoz = m_selected;
}

RegisterList::Action RegisterList::keyPress(int key, const QString& text)
{
    // Escape first ends a running search; only without one does it close the window.
    if (key == Qt::Key_Escape) {
        if (m_kereso.isEmpty())
            return Action::Close;
        m_kereso.clear();
        return Action::None;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_kereso.isEmpty())
            return activate();
        // Enter during a search moves to the next match below the selected row, without wrapping:
        // on the last match the selection stays.
        const int found = findFrom(m_selected + 1, m_kereso);
        if (found >= 0)
            select(found);
        return Action::None;
    }
    if (!isSearchCharacter(text))
        return Action::None;
    // A new search starts at row 0. A character is kept only when the longer text still matches
    // from the selected row down, so a key that finds nothing leaves m_kereso and the selection
    // unchanged.
    if (m_kereso.isEmpty() && count() > 0)
        select(0);
    const int found = findFrom(std::max(m_selected, 0), m_kereso + text);
    if (found >= 0) {
        select(found);
        m_kereso += text;
    }
    return Action::None;
}

bool RegisterList::isSearchCharacter(const QString& text)
{
    // DEL is above 32 but is no character to look for.
    return !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127;
}

RegisterList::Action RegisterList::activate() const
{
    return m_mode == Mode::Register ? Action::Modify : Action::Pick;
}

QString RegisterList::searchLabelText() const
{
    return m_kereso.isEmpty() ? QString() : QStringLiteral("Keressük: ") + m_kereso;
}

QString RegisterList::countText() const
{
    if (m_selected < 0)
        return QStringLiteral("%1 tétel").arg(count());
    return QStringLiteral("%1/%2 tétel").arg(m_selected + 1).arg(count());
}

int RegisterList::findFrom(int row, const QString& text) const
{
    // Rebuilt whenever the copy's size differs from m_count, which holds after every setRows since
    // it clears the copy. Matching upper-cases both sides with the list's locale, so case does not
    // matter.
    if (m_upper.size() != m_count) {
        m_upper.clear();
        m_upper.reserve(m_count);
        for (int i = 0; i < m_count; ++i)
            m_upper << m_locale.toUpper(m_line(i));
    }
    const QString wanted = m_locale.toUpper(text);
    for (int i = std::max(row, 0); i < count(); ++i)
        if (m_upper.at(i).contains(wanted))
            return i;
    return -1;
}

} // namespace vx
