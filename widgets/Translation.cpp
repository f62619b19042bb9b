#include "widgets/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace vx {

bool installHungarianTranslation()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // One translator per application object: tests and programs may create
    // more than one in a process.
    static QPointer<QTranslator> installed;
    if (installed && installed->parent() == app)
        return true;
    auto* translator = new QTranslator(app);
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    if (!translator->load(hungarian, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace vx
