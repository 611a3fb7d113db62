/*
 * Accepts every text; derived classes override the lookup to refuse some.
 */
#include "platform/kit/lookupvalidator.h"

namespace owl {

bool TLookupValidator::Lookup(const std::string&) {
    return true;
}

}  // namespace owl
