#pragma once

#include <QValidator>

namespace vx::assistant {

// Turns what is typed or pasted into upper case as it arrives, as the
// assistant's user-name edits do.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace vx::assistant
