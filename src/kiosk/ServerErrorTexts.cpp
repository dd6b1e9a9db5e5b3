#include "kiosk/ServerErrorTexts.h"

namespace quaylo {

int serverErrorKey(TvnError error)
{
    switch (error) {
    case errIncorrectUserName: return 1;
    case errIncorrectPassword: return 2;
    case errIncorrectCode: return 3;
    case errNoMinCredit:
    case errZeroCredit: return 4;
    case errDisabledAccount: return 5;
    case errExpiredAccount: return 6;
    case errAccountInUse: return 7;
    case errNoMinCodeCredit:
    case errZeroCodeCredit: return 8;
    case errDisabledCodeAccount: return 9;
    case errExpiredCodeAccount: return 10;
    case errCodeAccountInUse: return 11;
    case errUserNameExists: return 12;
    default: return 0; // errClientInUse to errNotAvailableSession, and unknown codes
    }
}

} // namespace quaylo
