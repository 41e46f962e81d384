// The POSIX file layer's files and their descriptors, for the parts of the POSIX environment
// that live outside its own file.
#pragma once

#include <memory>

#include "platform/env.h"

namespace norvane {

// A file of the POSIX layer that owns the open descriptor fd from now on.
std::unique_ptr<CRawFile> AdoptDescriptor(int fd);
// The descriptor of a file of the POSIX layer, -1 for any other file or a closed one.
int DescriptorOf(CRawFile& file);

}  // namespace norvane
