#include "link/qrt_transport.h"

#include <cstring>

#include "link/serial_link.h"

namespace norvane {

namespace {

CQrtTransport* g_pQrtTransport = nullptr;

}  // namespace

void InstallQrtTransport(CQrtTransport* pTransport) { g_pQrtTransport = pTransport; }

CQrtTransport* InstalledQrtTransport() { return g_pQrtTransport; }

int CSerialLink::iStoreReceivedReply(const uint8_t* pReply, size_t nSize) {
  if (pReply == nullptr) return kLinkNullData;
  // The zero that follows a stored reply needs its byte too.
  if (nSize >= kBufferSize) return kLinkOverflow;
  std::memcpy(m_abReply, pReply, nSize);
  m_dwReplyLength = nSize;
  m_abReply[nSize] = 0;
  LogDump("LLI", m_abReply, m_dwReplyLength);
  m_iLastError = kLinkOk;
  return kLinkOk;
}

}  // namespace norvane
