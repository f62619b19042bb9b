#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

// The behaviour shared by the assistant's register lists (companies,
// operators, diary, ...), without widgets: the rows, the selected row, the
// search as you type and the texts of the count and search labels. The window
// shows what this holds, hands it the keys typed in the list and maps a row to
// its record itself.
class RegisterList
{
public:
    // Register mode edits the chosen record; picker mode hands it to a caller.
    enum class Mode { Register, Picker };
    // What the window has to do after a key or a double-click.
    enum class Action { None, Close, Modify, Pick };

    explicit RegisterList(Mode mode = Mode::Register,
                          QLocale locale = QLocale(QLocale::Hungarian, QLocale::Hungary));

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }

    // A reload of `rows` rows whose lines `line` gives; asked for them only
    // when a search needs them. The row remembered in listapoz is selected
    // again when it exists, otherwise the first row: a list that shows rows
    // always has one to act on.
    void setRows(int rows, std::function<QString(int row)> line);
    int count() const { return m_count; }

    // The selected row, -1 for none. Selecting a row (click, arrow keys, the
    // search) also remembers it for the next reload.
    int selected() const { return m_selected; }
    void select(int row);
    int listapoz() const { return m_listapoz; }
    void setListapoz(int row) { m_listapoz = row; }

    // One key typed in the list: Qt's key code and its text.
    Action keyPress(int key, const QString& text);
    // Whether a key's text extends the search (a printable character).
    static bool isSearchCharacter(const QString& text);
    // Double-click on a row, or Enter without a search.
    Action activate() const;

    const QString& kereso() const { return m_kereso; }
    void clearSearch() { m_kereso.clear(); }

    // "Keressük: ABC" while searching, otherwise empty; the hint shows with it.
    QString searchLabelText() const;
    bool hintVisible() const { return !m_kereso.isEmpty(); }
    // "3/12 tétel" with a row selected, "12 tétel" without.
    QString countText() const;

private:
    int findFrom(int row, const QString& text) const;

    Mode m_mode;
    QLocale m_locale;
    int m_count = 0;
    std::function<QString(int row)> m_line;
    // The lines in upper case for the search, made at its first key: a
    // reload of thousands of lines need not wait for them.
    mutable QStringList m_upper;
    int m_selected = -1;
    int m_listapoz = -1;
    QString m_kereso;
};

} // namespace vx
