#pragma once

#include <QString>

namespace vx {

// How GUI-free code shows a modal message or asks a yes/no question: the
// windows answer with message boxes, the command line with standard error.
class Messenger
{
public:
    virtual ~Messenger() = default;
    virtual void showMessage(const QString& text) = 0;
    virtual bool confirm(const QString& question) = 0;
};

} // namespace vx
