/*
 * Zeroes a buffer through explicit_bzero; null or empty input does nothing.
 */
#include "crypto/secure_memory.h"

#include <string.h>

namespace norvane {

void SecureWipe(void* pData, size_t nSize) {
  if (pData != nullptr && nSize > 0) explicit_bzero(pData, nSize);
}

}  // namespace norvane
