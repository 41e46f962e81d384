// The payment table file: its byte image and the eight operations on it. The file is the
// library's own; a damaged count never indexes the image, a full table never grows past its
// 31 entries, and a write replaces the whole file or leaves the old one.
#include "qrt/payment_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

// The cast to unsigned keeps the shifts well defined for negative values, and the low byte goes
// first whatever the processor's own order: 531 (0x213) is stored as 13 02 00 00.
void PutInt(std::string& s, size_t nOffset, int32_t iValue) {
  uint32_t u = static_cast<uint32_t>(iValue);
  for (int i = 0; i < 4; ++i) s[nOffset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

int32_t GetInt(std::string_view s, size_t nOffset) {
  // Each byte passes through uint8_t before widening. A plain char above 0x7F could be
  // sign-extended and set all the higher bits of the result.
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t{static_cast<uint8_t>(s[nOffset + i])} << (8 * i);
  return static_cast<int32_t>(u);
}

constexpr size_t kIdentificationSize = 129;
constexpr size_t kFormEntrySize = 129;
// The limit also keeps the form code to two digits, which is what szIndex in iPtableAcceptsPayment
// has room for beside its terminator.
constexpr int32_t kMaxForm = 99;
constexpr unsigned kOwnerOnlyFile = 0600;

// The file's amount is 32 bits: larger amounts stand at the limit, here and in the look-up.
int32_t StoredAmount(int64_t llAmount, bool bLog) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  if (llAmount > kMax || llAmount < kMin) {
    // Adding a payment logs the limit, the look-up does not. Both clamp alike, so a payment of
    // 3000000000 is stored as 2147483647 and is still found when asked for by its full amount.
    if (bLog) {
      LibraryLogf("Valor %lld fora do limite da tabela de pagamentos",
                  static_cast<long long>(llAmount));
    }
    return static_cast<int32_t>(llAmount > kMax ? kMax : kMin);
  }
  return static_cast<int32_t>(llAmount);
}

// The folder and the printer's identification, then the path; empty when the folder is not
// known.
std::string PaymentTablePath(CNorvaneApp& app) {
  if (app.iBuildPrinterPath() != 0) return {};
  char szIdentification[kIdentificationSize];
  app.iQrtObterDados(99, "01", szIdentification, sizeof szIdentification);
  return std::string(app.szPrinterFolder) + kPaymentTableName;
}

void LogNotOpened(CNorvaneApp& app, const std::string& sPath) {
  app.log.iWriteLine("ERRO AO ABRIR O ARQUIVO", app.LogMode());
  app.log.iWriteLine(sPath.c_str(), app.LogMode());
}

}  // namespace

// Fields are placed one by one because the struct in memory is padded for alignment while a file
// entry is exactly 17 bytes. Entry 2, for example, starts at 34 and its amount lies at 34 + 12 =
// 46. The string starts as 545 zeros, so its size never depends on the contents.
std::string PaymentTableBytes(const stPaymentTableFile& table) {
  std::string s(stPaymentTableFile::kFileSize, '\0');
  for (int i = 0; i < stPaymentTableFile::kEntries; ++i) {
    const stPaymentTableEntry& entry = table.aEntry[i];
    size_t n = i * stPaymentTableFile::kEntrySize;
    PutInt(s, n, entry.iSequence);
    PutInt(s, n + 4, entry.iPosition);
    PutInt(s, n + 8, entry.iForm);
    PutInt(s, n + 12, entry.iAmount);
    s[n + 16] = static_cast<char>(entry.bTaken);
  }
  PutInt(s, stPaymentTableFile::kLastSequenceOffset, table.iLastSequence);
  PutInt(s, stPaymentTableFile::kCountOffset, table.iCount);
  std::memcpy(&s[stPaymentTableFile::kDocumentOffset], table.szDocument,
              stPaymentTableFile::kDocumentSize);
  return s;
}

bool bParsePaymentTable(std::string_view bytes, stPaymentTableFile& table) {
  // The bytes go into a zeroed buffer of full size first, so that the fixed offsets below stay
  // inside it however short the file was.
  std::string s(stPaymentTableFile::kFileSize, '\0');
  std::memcpy(s.data(), bytes.data(), std::min(bytes.size(), s.size()));
  table = stPaymentTableFile{};
  for (int i = 0; i < stPaymentTableFile::kEntries; ++i) {
    stPaymentTableEntry& entry = table.aEntry[i];
    size_t n = i * stPaymentTableFile::kEntrySize;
    entry.iSequence = GetInt(s, n);
    entry.iPosition = GetInt(s, n + 4);
    entry.iForm = GetInt(s, n + 8);
    entry.iAmount = GetInt(s, n + 12);
    entry.bTaken = static_cast<uint8_t>(s[n + 16]);
  }
  table.iLastSequence = GetInt(s, stPaymentTableFile::kLastSequenceOffset);
  table.iCount = GetInt(s, stPaymentTableFile::kCountOffset);
  std::memcpy(table.szDocument, &s[stPaymentTableFile::kDocumentOffset],
              stPaymentTableFile::kDocumentSize);
  // A damaged file may fill all ten bytes with text; the forced terminator keeps szDocument usable
  // as a C string.
  table.szDocument[stPaymentTableFile::kDocumentSize - 1] = '\0';
  // The count is the loop bound of the look-ups and the index of the next added entry, so it must
  // be settled here. 31 is valid and means a full table. A bad count clears the entries but keeps
  // the last sequence number and the document number.
  if (table.iCount < 0 || table.iCount > stPaymentTableFile::kEntries) {
    table.aEntry = {};
    table.iCount = 0;
    return false;
  }
  return true;
}

int CNorvaneApp::iPtableRead(stPaymentTableFile& table) {
  // The table is reset before anything can fail, so a caller that gets 1 holds an empty table and
  // not the contents of an earlier read.
  table = stPaymentTableFile{};
  std::string sPath = PaymentTablePath(*this);
  if (sPath.empty()) return 1;  // no folder: the serial read has said why
  CFileStream file;
  if (!file.Open(sPath, "rb")) {
    LogNotOpened(*this, sPath);
    return 1;
  }
  char abBytes[stPaymentTableFile::kFileSize] = {};
  size_t nRead = file.Read(abBytes, sizeof abBytes);
  file.Close();
  // A bad count is logged but is not a failure: the result is still 0, and the caller works on
  // with the emptied table.
  if (!bParsePaymentTable(std::string_view(abBytes, nRead), table)) {
    LibraryLogf("Tabela de pagamentos com contagem invalida: lida como vazia");
  }
  return 0;
}

int CNorvaneApp::iPtableWrite(const stPaymentTableFile& table) {
  std::string sPath = PaymentTablePath(*this);
  if (sPath.empty()) return 1;
  // The replacing call is given the mapped host path, while the log shows the unmapped one. The
  // mode lets only the file's owner read and write it.
  if (!ReplaceFileAtomically(HostPath(sPath), PaymentTableBytes(table), kOwnerOnlyFile)) {
    LogNotOpened(*this, sPath);
    return 1;
  }
  return 0;
}

int CNorvaneApp::iPtableInit(int32_t iDocument) {
  // The default table has count and last sequence at 0, so the first payment added afterwards gets
  // sequence 1 and position 1. Whatever an earlier document left in the file is replaced.
  stPaymentTableFile table;
  std::snprintf(table.szDocument, sizeof table.szDocument, "%d", iDocument);
  return iPtableWrite(table);
}

// Returns 0 when payments of this form are entered in the table. A form out of range, a failed
// query and a malformed answer all give 1, just as a form that is not entered does.
int CNorvaneApp::iPtableAcceptsPayment(int32_t iForm) {
  if (iForm < 0 || iForm > kMaxForm) return 1;
  char szIndex[3];
  std::snprintf(szIndex, sizeof szIndex, "%d", iForm);
  char szEntry[kFormEntrySize] = {};
  if (iQrtObterDados(14, szIndex, szEntry, sizeof szEntry) != 0) return 1;
  // Pieces: the form code as asked, its name, and "1" when it is entered.
  std::string_view entry(szEntry);
  std::string_view pieces[3];
  size_t nStart = 0;
  for (int i = 0; i < 3; ++i) {
    // Stops when the pieces run out, before substr could throw for a start past the end.
    // "5|Cartao" has 8 characters: its second piece ends there, nStart becomes 9, and the missing
    // third piece gives 1.
    if (nStart > entry.size()) return 1;
    size_t nBar = entry.find('|', nStart);
    if (nBar == std::string_view::npos) nBar = entry.size();
    pieces[i] = entry.substr(nStart, nBar - nStart);
    nStart = nBar + 1;
  }
  return pieces[0] == szIndex && pieces[2] == "1" ? 0 : 1;
}

// Every payment uses up a sequence number, but only accepted forms get an entry and a position. If
// the second of three payments has a form that is not accepted, the entries hold sequences 1 and 3
// at positions 1 and 2.
int CNorvaneApp::iPtableAddPayment(int32_t iForm, int64_t llAmount) {
  stPaymentTableFile table;
  if (iPtableRead(table) != 0) return 1;
  ++table.iLastSequence;
  int iResult = 0;
  if (iPtableAcceptsPayment(iForm) == 0) {
    // A full table gives 1 even when the write below succeeds. The file is written all the same,
    // so the advanced sequence number is kept.
    if (table.iCount >= stPaymentTableFile::kEntries) {
      LibraryLogf("Tabela de pagamentos cheia: pagamento %d nao registrado", table.iLastSequence);
      iResult = 1;
    } else {
      stPaymentTableEntry& entry = table.aEntry[table.iCount];
      entry.iSequence = table.iLastSequence;
      entry.iPosition = table.iCount + 1;
      entry.iForm = iForm;
      entry.iAmount = StoredAmount(llAmount, true);
      entry.bTaken = 0;
      ++table.iCount;
    }
  }
  int iWrite = iPtableWrite(table);
  return iResult != 0 ? iResult : iWrite;
}

// Only the first iCount entries are searched. An unreadable file and an unknown sequence both give
// 1 and leave the output alone; a null output pointer turns the call into a plain test of
// presence.
int CNorvaneApp::iPtableSequenceToPosition(int32_t iSequence, int32_t* piPosition) {
  stPaymentTableFile table;
  if (iPtableRead(table) != 0) return 1;
  for (int i = 0; i < table.iCount; ++i) {
    if (table.aEntry[i].iSequence == iSequence) {
      if (piPosition != nullptr) *piPosition = table.aEntry[i].iPosition;
      return 0;
    }
  }
  return 1;
}

int CNorvaneApp::iPtablePositionToSequence(int32_t iPosition, int32_t* piSequence) {
  stPaymentTableFile table;
  if (iPtableRead(table) != 0) return 1;
  for (int i = 0; i < table.iCount; ++i) {
    if (table.aEntry[i].iPosition == iPosition) {
      if (piSequence != nullptr) *piSequence = table.aEntry[i].iSequence;
      return 0;
    }
  }
  return 1;
}

int CNorvaneApp::iPtableTakePayment(int32_t iForm, int64_t llAmount, int32_t* piOut,
                                    uint8_t bSelector) {
  stPaymentTableFile table;
  if (iPtableRead(table) != 0) return 1;
  const int32_t iAmount = StoredAmount(llAmount, false);
  // The first untaken entry with the same form and amount wins, so two equal payments are handed
  // out in the order they were added, one per call.
  for (int i = 0; i < table.iCount; ++i) {
    stPaymentTableEntry& entry = table.aEntry[i];
    if (entry.iForm != iForm || entry.iAmount != iAmount || entry.bTaken != 0) continue;
    entry.bTaken = 1;
    // Unless the taken flag is kept, the payment could be tied to a second voucher.
    if (iPtableWrite(table) != 0) return 1;
    // Filled only after the flag has been written, so a failed call leaves the output untouched.
    // Selector 1 asks for the sequence number; any other value gets the position.
    if (piOut != nullptr) *piOut = bSelector == 1 ? entry.iSequence : entry.iPosition;
    return 0;
  }
  return 1;
}

}  // namespace norvane
