#pragma once

#include "assistant/engine/CegRekord.h"
#include "assistant/ui/CompanyData.h"
#include "assistant/ui/RecordSheet.h"

#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace vx::assistant {

// "Vállalkozás részletes adatai": every field of one company. The controls
// change the record only when "&Rögzítés" writes it; a failed write, or a
// company that has left the register meanwhile, leaves the sheet open with
// what was typed.
class TCegLapForm : public RecordSheet<CegRekord>
{
    Q_OBJECT

public:
    explicit TCegLapForm(CompanyData data, QWidget* parent = nullptr);

    QComboBox* CBtipus;
    QComboBox* CBallapot;
    QLineEdit* Eadoszam;
    QLineEdit* Ekonyvtar;
    QLineEdit* Ecegnev;
    QCheckBox* CBkulfoldi;
    QComboBox* Eallamp;
    QComboBox* CBall_jell;
    QComboBox* CBth_jell;
    QComboBox* CBlev_jell;
    QPushButton* RogzitesGomb;
    QPushButton* MegseGomb;

    // Any control of the sheet by its name ("Eall_varos").
    QWidget* control(const QString& name) const;

    void FormActivate();
    void RogzitesGombClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How a control's text moves between it and its record field.
    enum class Bind {
        Text,        // trimmed both ways
        Postcode,    // loaded trimmed, stored as typed
        Masked,      // as the mask gives it, both ways
        Account,     // masked, loaded trimmed
        Index,       // a drop-down list's index
        Flag,        // a check box
        Citizenship, // two characters of the country entry
    };
    struct Field
    {
        QWidget* control;
        std::string_view name; // the record field
        Bind bind;
        int flag = 0; // index into a field of flags
    };

    QLineEdit* textField(const char* name, std::string_view field, int maxLength,
                         bool upper = false, Bind bind = Bind::Text);
    QLineEdit* masked(const char* name, std::string_view field, const QString& mask,
                      Bind bind = Bind::Masked);
    QComboBox* dropDown(const char* name, std::string_view field, const QStringList& items);
    QComboBox* typedCombo(const char* name, std::string_view field, const QStringList& items,
                          int maxLength, Bind bind);
    QCheckBox* check(const char* name, std::string_view field, const QString& caption, int flag = 0);
    void row(const QString& caption, const QList<QWidget*>& controls,
             const QStringList& names = {});
    void buildAddress(const QString& caption, const char* prefix, QComboBox** kind);
    void mirrorSeat();

    void fitToScreen();
    void loadControls();
    void storeControls(CegRekord& rec) const;

    CompanyData m_data;
    std::vector<Field> m_fields;
    QGridLayout* m_grid;
    QScrollArea* m_rows;
    int m_row = 0;
    bool m_loading = false;
};

} // namespace vx::assistant
