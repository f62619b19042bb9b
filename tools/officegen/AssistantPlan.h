#pragma once

#include <QDate>
#include <QString>

namespace vx {

// What the generator gives the assistant besides the siblings' office.
struct AssistantOfficeOptions
{
    quint32 seed = 1;
    int companies = 6;
    int year = 2025; // names the payroll program's executable
    QDate today;     // the diary's entries fall around it; invalid: the system's date
};

// Writes into the prefix: the assistant's work folder "D:\ORVEX" with its
// data files, a few companies, operators without passwords and deadlines
// around today in the diary; the install
// folders of the five siblings the assistant launches, each with its program
// file and "prverzio.dta"; and "munkadir.txt" naming the work folder in
// programHostFolder, the folder the assistant is started in. Returns the work
// folder's path text; throws IoError when a write fails.
QString generateAssistantOffice(const QString& prefixHostFolder, const QString& programHostFolder,
                                const AssistantOfficeOptions& options);

} // namespace vx
