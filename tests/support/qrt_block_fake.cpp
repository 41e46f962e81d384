#include "support/qrt_block_fake.h"

#include <string>

#include "link/frame_protocol.h"
#include "link/serial_link.h"

namespace norvane::test {

void CQrtBlockFake::QueueFurtherBlocks(std::vector<stSimQrtReply> blocks) {
  m_answers.push_back(std::move(blocks));
}

void CQrtBlockFake::NewRequest() {
  m_iDropped += static_cast<int>(m_pending.size());
  m_pending.clear();
  if (!m_answers.empty()) {
    m_pending.assign(m_answers.front().begin(), m_answers.front().end());
    m_answers.pop_front();
  }
}

int CQrtBlockFake::iReceiveNextBlock(CSerialLink& link) {
  if (m_pending.empty()) return kLinkTimeout;
  // Stored as the link keeps a received reply: from the sequence byte on, without the STX.
  std::string sFrame = CSimPrinter::EncodeQrtReply(CurrentSequenceByte(), m_pending.front());
  m_pending.pop_front();
  ++m_iDelivered;
  return link.iStoreReceivedReply(reinterpret_cast<const uint8_t*>(sFrame.data()) + 1,
                                  sFrame.size() - 1);
}

}  // namespace norvane::test
