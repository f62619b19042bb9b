#pragma once

#include <QDialog>

#include <optional>
#include <utility>

namespace vx::assistant {

// A sheet that edits one record of a register: it is opened on the record
// and its number in the file (-1 for a new one), shows and changes only its
// own copy, and hands back the record as saved.
template <class Rec> class RecordSheet : public QDialog
{
public:
    // Shows the sheet modally. The record as written, or nothing when the
    // sheet was closed without saving.
    std::optional<Rec> edit(const Rec& rec, qint64 pozicio)
    {
        m_rec = rec;
        m_pozicio = pozicio;
        m_saved.reset();
        exec();
        return std::exchange(m_saved, std::nullopt);
    }
    // The record the sheet works on, with what the sheet has set in it so far.
    const Rec& record() const { return m_rec; }

protected:
    explicit RecordSheet(QWidget* parent) : QDialog(parent) {}

    qint64 pozicio() const { return m_pozicio; }
    Rec& working() { return m_rec; }
    // "&Rögzítés" has written `rec` as record `at`: the sheet closes.
    void saved(const Rec& rec, qint64 at)
    {
        m_rec = rec;
        m_pozicio = at;
        m_saved = rec;
        accept();
    }

private:
    Rec m_rec;
    qint64 m_pozicio = -1;
    std::optional<Rec> m_saved;
};

} // namespace vx::assistant
