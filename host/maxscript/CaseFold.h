// Identifiers, names and property names compare without regard to case, folded as the rest of
// the host folds names (host/text/CaseFold.h).
#pragma once

#include "host/text/CaseFold.h"

namespace mxs::detail {

using case_fold::fold_case;
using case_fold::fold_case_into;
using case_fold::fold_char;
using case_fold::same_name;

}  // namespace mxs::detail
