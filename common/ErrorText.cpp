#include "common/ErrorText.h"

#include "common/DFuggvenyek.h"
#include "common/IoError.h"

namespace vx {

// Rethrows the stored error to learn its type. IoError and ConversionError are tried before
// std::exception so their own message wins, and anything else gets the fixed text.
QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const IoError& e) {
        return e.message();
    } catch (const ConversionError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Ismeretlen hiba történt.");
}

} // namespace vx
