// The seam behind the link's hooks of the newer command set (QRT/ECF): whether the printer
// speaks it, and the further reply blocks of one answer. The library installs no transport, so
// the hooks answer as a link without one (0, 0 and false) and every operation keeps the
// classic set. Only tests install a replacement; nothing exported, no setting and no file
// reaches this header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

class CSerialLink;

// A transport of the newer set. Contract: iReceiveNextBlock delivers the next reply of the
// answer in progress into the link (CSerialLink::iStoreReceivedReply) without a request;
// NewRequest drops every block still pending, so a leftover block is never read as the reply
// to another command.
class CQrtTransport {
 public:
  virtual ~CQrtTransport() = default;
  virtual int iIsQrtProtocol() = 0;
  // 0 with the block stored as the link's last reply, or a link error code.
  virtual int iReceiveNextBlock(CSerialLink& link) = 0;
  virtual bool bHasMoreBlocks() = 0;
  // A request is about to go out on the link.
  virtual void NewRequest() = 0;
};

// Puts a replacement behind the hooks (null: none). The caller keeps it alive while installed.
void InstallQrtTransport(CQrtTransport* pTransport);
CQrtTransport* InstalledQrtTransport();

}  // namespace norvane
