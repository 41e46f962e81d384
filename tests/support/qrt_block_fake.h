// A transport of the newer command set (QRT/ECF) for tests: it says the printer speaks that
// set and delivers the further blocks of an answer, scripted per request, into the printer
// link's reply buffer as a received reply is stored. A new request drops whatever blocks of
// the previous answer are still pending; asking for a block when none is pending times out.
#pragma once

#include <deque>
#include <vector>

#include "link/qrt_transport.h"
#include "sim/sim_printer.h"

namespace norvane::test {

class CQrtBlockFake : public CQrtTransport {
 public:
  // The blocks after the first of the answer to the next request (the simulator sends the
  // first); several answers queue up in request order.
  void QueueFurtherBlocks(std::vector<stSimQrtReply> blocks);

  int iIsQrtProtocol() override { return 1; }
  int iReceiveNextBlock(CSerialLink& link) override;
  bool bHasMoreBlocks() override { return !m_pending.empty(); }
  void NewRequest() override;

  int Delivered() const { return m_iDelivered; }
  int Dropped() const { return m_iDropped; }

 private:
  std::deque<std::vector<stSimQrtReply>> m_answers;
  std::deque<stSimQrtReply> m_pending;
  int m_iDelivered = 0;
  int m_iDropped = 0;
};

// Installs a transport for the scope of a test.
class CScopedQrtTransport {
 public:
  explicit CScopedQrtTransport(CQrtTransport* pTransport) { InstallQrtTransport(pTransport); }
  ~CScopedQrtTransport() { InstallQrtTransport(nullptr); }
  CScopedQrtTransport(const CScopedQrtTransport&) = delete;
  CScopedQrtTransport& operator=(const CScopedQrtTransport&) = delete;
};

}  // namespace norvane::test
