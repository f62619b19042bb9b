#include "common/update/FetchResult.h"

#include "common/IoError.h"

namespace vx::update {

IoError FetchResult::toIoError(const QString& address) const
{
    // An error status is shown with its own number, as the server gave it.
    const int code = kind == HttpStatus ? httpStatus : (kind == LocalWrite ? ErrAccessDenied : ErrGeneral);
    return IoError(code, address, detail);
}

} // namespace vx::update
