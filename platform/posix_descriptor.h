// The POSIX file layer's files and their descriptors, for the parts of the POSIX environment
// that live outside its own file.
#pragma once

#include <unistd.h>

#include <memory>

#include "platform/env.h"

namespace norvane {

// A descriptor closed with its holder.
class CDescriptor {
 public:
  explicit CDescriptor(int fd = -1) : m_fd(fd) {}
  ~CDescriptor() { Reset(); }
  CDescriptor(const CDescriptor&) = delete;
  CDescriptor& operator=(const CDescriptor&) = delete;
  int Get() const { return m_fd; }
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd;
};

// A file of the POSIX layer that owns the open descriptor fd from now on.
std::unique_ptr<CRawFile> AdoptDescriptor(int fd);
// The descriptor of a file of the POSIX layer, -1 for any other file or a closed one.
int DescriptorOf(CRawFile& file);

}  // namespace norvane
