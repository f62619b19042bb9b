/*
 * A 5 ms timer owned by the dialog polls until the dialog is visible and is the active modal
 * widget, then stops itself and runs the action once.
 */
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QTimer>

namespace vx::test {

void whenModal(QWidget* dialog, std::function<void()> action)
{
    auto* timer = new QTimer(dialog);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, dialog, [=] {
        if (QApplication::activeModalWidget() != dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

} // namespace vx::test
