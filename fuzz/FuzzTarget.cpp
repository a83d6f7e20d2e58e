/*
 * Keeps the list of targets that MD_FUZZ_TARGET fills during static initialisation.
 */
#include "fuzz/FuzzTarget.h"

namespace md_fuzz {

std::vector<Target>& Targets() {
    // Created on first call, so registration works whichever file's statics are initialised first.
    static std::vector<Target> targets;
    return targets;
}

bool Register(const char* name, Body body) {
    Targets().push_back(Target{name, body});
    return true;
}

}  // namespace md_fuzz
