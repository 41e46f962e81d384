/*
 * Keeps in-memory copies of a journal file's fixed records and moves them to and from set offsets
 * in the file, each passing through a byte buffer and an encode or decode function. Setting a path
 * stores the text, drops what was known of the previous file, then reloads the layout and header.
 * Reads and writes sit between iOpenJournal and CloseJournal, which nest, so a caller can hold the
 * file open across several. Item and payment slots depend on the write positions in stAreas, which
 * must be right before a slot is touched.
 */
#include "journal/fiscal_journal.h"

#include <cstdio>
#include <cstring>

#include "frame/version.h"
#include "journal/apportionment.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr size_t kPathCut = kPathTextSize - 1;

// The text cut to 1,024 characters, with a backslash appended for a folder.
void StorePathText(char* szOut, const char* szIn, bool bFolder) {
  // A null text counts as empty, so a folder then becomes a lone backslash. A folder of full
  // length takes kPathCut characters, the backslash and the terminator, so its szOut needs
  // kPathTextSize + 1 bytes.
  size_t n = szIn ? strnlen(szIn, kPathCut) : 0;
  if (n) std::memcpy(szOut, szIn, n);
  szOut[n] = 0;
  if (bFolder) {
    szOut[n] = '\\';
    szOut[n + 1] = 0;
  }
}

}  // namespace

CFiscalJournal::CFiscalJournal() {
  std::snprintf(szVersion, sizeof szVersion, "%02d.%02d.%02d", kVersionMajor, kVersionMinor,
                kVersionPatch);
}

CFiscalJournal::~CFiscalJournal() {
  // Outstanding nested opens are collapsed to one, so the single CloseJournal below is the last
  // close.
  m_iDepth = m_iDepth > 0 ? 1 : 0;
  CloseJournal();
}

// ---- Paths ----

int CFiscalJournal::iSetPaths(const char* szOutput, const char* szInfo, const char* szFolder,
                              const char* szFile) {
  // Paths stay as they are while the journal is open, and the result is 0 in that case too.
  if (m_iDepth > 0) return 0;
  StorePathText(szOutputFolder, szOutput, true);
  StorePathText(szInfoFolder, szInfo, true);
  StorePathText(szJournalFolder, szFolder, true);
  StorePathText(szJournalPath, szFile, false);
  // Runs after the paths are stored, because it compares the new ones to decide whether the damage
  // mark stays, and before the reload opens the new file.
  ForgetFileState();
  ReloadJournal();
  return 0;
}

int CFiscalJournal::iSetJournalPath(const char* szPath, char* szSerial) {
  if (m_iDepth > 0) return 0;
  StorePathText(szJournalPath, szPath, false);
  ForgetFileState();
  ReloadJournal();
  if (szSerial != nullptr) {
    // The serial comes from the header just reloaded. The caller's buffer needs sizeof
    // stHeader.szSerial bytes, terminator included.
    size_t n = strnlen(stHeader.szSerial, sizeof stHeader.szSerial - 1);
    std::memcpy(szSerial, stHeader.szSerial, n);
    szSerial[n] = 0;
  }
  return 0;
}

std::string CFiscalJournal::HostJournal() const { return HostPath(szJournalPath); }

std::string CFiscalJournal::HostInJournalFolder(const char* szName) const {
  return HostPath(std::string(szJournalFolder) + szName);
}

std::string CFiscalJournal::HostJournalFolder() const {
  // Trailing slashes are dropped, but a lone "/" is kept so that the root does not become an empty
  // path.
  std::string s = HostPath(szJournalFolder);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool CFiscalJournal::bIsWorkingJournal() const {
  return szJournalFolder[0] != 0 && szJournalPath[0] != 0 &&
         HostJournal() == HostInJournalFolder(kJournalFileName);
}

// What was known of one file says nothing of another: the next open checks afresh. Damage
// stays with the working journal it happened to.
void CFiscalJournal::ForgetFileState() {
  m_bIdentityKnown = false;
  m_bDigestKnown = false;
  m_bTagExisted = false;
  iValid = 0;
  if (m_bDamaged && !bIsWorkingJournal()) m_bDamaged = false;
  m_bSavedLogged = false;
  m_bFlushedSaved = false;
}

// ---- Layout ----

void CFiscalJournal::ResetLayout() {
  stAreas = stJournalAreas{};
  stHeader = stJournalHeader{};
  stDocument = stJournalDocument{};
  stItem = stJournalItem{};
  stPayment = stJournalPayment{};
  stAreas.iHeader = kJournalHeaderOffset;
  stAreas.iPafBlock = kJournalPafOffset;
  stAreas.iDocument = kJournalDocumentOffset;
  stAreas.iItemTable = kJournalItemTableOffset;
  stAreas.iPaymentTable = kJournalPaymentTableOffset;
  stAreas.iNonFiscalTable = kJournalNonFiscalTableOffset;
  stAreas.iPaymentMeansTable = kJournalPaymentMeansTableOffset;
  stAreas.iRecordArea = kJournalRecordAreaOffset;
  // An empty journal: each write position stands at the start of its table and the record area
  // ends where it begins. The header's own copies of these positions are set to match.
  stAreas.iItemWritePos = kJournalItemTableOffset;
  stAreas.iPaymentWritePos = kJournalPaymentTableOffset;
  stAreas.iNonFiscalCursor = kJournalNonFiscalTableOffset;
  stAreas.iPaymentMeansCursor = kJournalPaymentMeansTableOffset;
  stAreas.iRecordAreaEnd = kJournalRecordAreaOffset;
  stHeader.iRecordAreaEnd = kJournalRecordAreaOffset;
  stHeader.iItemWritePos = kJournalItemTableOffset;
  stHeader.iPaymentWritePos = kJournalPaymentTableOffset;
  stHeader.cAdditionalMf = ' ';
}

void CFiscalJournal::ReloadJournal() {
  // The reset comes first so that a failed header read leaves the empty layout, not the previous
  // file's. The open here spans the header read and the cursor check, which needs the header's
  // values.
  ResetLayout();
  iOpenJournal();
  ReadHeader();
  CheckCursors(true);
  CloseJournal();
}

// ---- Fixed records ----

void CFiscalJournal::ReadHeader() {
  iOpenJournal();
  uint8_t ab[kJournalHeaderSize];
  // When the read fails, stHeader keeps what it held before.
  if (bReadAt(kJournalHeaderOffset, ab, sizeof ab)) DecodeJournalHeader(ab, stHeader);
  // A failure that could not be recorded in the file still refuses the day.
  if (m_bDamaged && stHeader.iInconsistent == kMarkNone) stHeader.iInconsistent = kMarkRecordLost;
  CloseJournal();
}

void CFiscalJournal::WriteHeader() {
  iOpenJournal();
  uint8_t ab[kJournalHeaderSize];
  EncodeJournalHeader(stHeader, ab);
  bWriteAt(kJournalHeaderOffset, ab, sizeof ab);
  CloseJournal();
}

void CFiscalJournal::ReadDocument() {
  iOpenJournal();
  uint8_t ab[kJournalDocumentSize];
  if (bReadAt(kJournalDocumentOffset, ab, sizeof ab)) DecodeJournalDocument(ab, stDocument);
  CloseJournal();
}

void CFiscalJournal::WriteDocument() {
  iOpenJournal();
  uint8_t ab[kJournalDocumentSize];
  EncodeJournalDocument(stDocument, ab);
  bWriteAt(kJournalDocumentOffset, ab, sizeof ab);
  CloseJournal();
}

void CFiscalJournal::ReadPafBlock() {
  iOpenJournal();
  uint8_t ab[kJournalPafBlockSize];
  if (bReadAt(kJournalPafOffset, ab, sizeof ab)) DecodeJournalPafBlock(ab, stPafBlock);
  CloseJournal();
}

namespace {

// The offset of an item slot, or -1 outside the table. Slot 0 is the slot at iPosition (for a
// write) or the one before it (for a read).
int64_t ItemSlotOffset(int32_t iSlot, int32_t iWritePos, bool bRead) {
  int64_t llOffset;
  if (iSlot > 0) {
    llOffset = kJournalItemTableOffset + static_cast<int64_t>(iSlot - 1) * kJournalItemSize;
  } else if (iSlot == 0) {
    llOffset = static_cast<int64_t>(iWritePos) - (bRead ? kJournalItemSize : 0);
  } else {
    return -1;
  }
  // The offset must fall on a slot boundary inside the table. Reading slot 0 with the write
  // position at the table's start gives minus one item size, hence -1: there is no item before it.
  // Slot 3 lies two item sizes in.
  int64_t llRelative = llOffset - kJournalItemTableOffset;
  if (llRelative < 0 || llRelative % kJournalItemSize != 0 ||
      llRelative / kJournalItemSize >= kJournalItemSlots) {
    return -1;
  }
  return llOffset;
}

}  // namespace

void CFiscalJournal::ReadItemSlot(int32_t iSlot) {
  int64_t llOffset = ItemSlotOffset(iSlot, stAreas.iItemWritePos, true);
  // A slot outside the table yields a blank item, whereas a failed read leaves the previous stItem
  // in place.
  if (llOffset < 0) {
    stItem = stJournalItem{};
    return;
  }
  iOpenJournal();
  uint8_t ab[kJournalItemSize];
  if (bReadAt(static_cast<uint64_t>(llOffset), ab, sizeof ab)) DecodeJournalItem(ab, stItem);
  CloseJournal();
}

bool CFiscalJournal::WriteItemSlot(int32_t iSlot) {
  // Writing slot 0 does not advance iItemWritePos; that is left to the caller, as is the payment
  // position in WritePaymentSlot.
  int64_t llOffset = ItemSlotOffset(iSlot, stAreas.iItemWritePos, false);
  if (llOffset < 0) return false;
  iOpenJournal();
  uint8_t ab[kJournalItemSize];
  EncodeJournalItem(stItem, ab);
  bool bOk = bWriteAt(static_cast<uint64_t>(llOffset), ab, sizeof ab);
  CloseJournal();
  return bOk;
}

bool CFiscalJournal::WritePaymentSlot() {
  int64_t llRelative = static_cast<int64_t>(stAreas.iPaymentWritePos) - kJournalPaymentTableOffset;
  // The slot after the twentieth stays empty: it ends the document's payments.
  if (llRelative < 0 || llRelative % kJournalPaymentSize != 0 ||
      llRelative / kJournalPaymentSize >= kJournalPaymentSlots - 1) {
    return false;
  }
  iOpenJournal();
  uint8_t ab[kJournalPaymentSize];
  EncodeJournalPayment(stPayment, ab);
  bool bOk = bWriteAt(static_cast<uint64_t>(stAreas.iPaymentWritePos), ab, sizeof ab);
  CloseJournal();
  return bOk;
}

int CFiscalJournal::ApportionSubtotal(int32_t iIsDiscount, int64_t llAmount, char cKind,
                                      stApportionBuffer& buffer) {
  // The qualifier is needed: inside the class the bare name finds this member, not the free
  // function. Only the buffer's rows change; nothing is written to the journal here.
  return norvane::ApportionSubtotal(iIsDiscount, llAmount, cKind, buffer, iIssDiscount);
}

}  // namespace norvane
