// Making a staged file the old file's equal in all but its bytes.
#pragma once

#include <sys/stat.h>

namespace goldspiral {

// Gives the staged file `to` the old file's owner and group, its extended attributes (its ACL
// among them, as system.posix_acl_access) and no others (such as an ACL the folder's default gave
// the new file), then its permission bits, last, as a change of owner clears the set-user-ID
// bits. `from` is the old file, open, and `old` what fstat says of it. False where any of them
// cannot be given: then a rename would lose it.
bool copyAttributes(int from, const struct stat& old, int to);

}  // namespace goldspiral
