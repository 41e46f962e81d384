// Shared by the journal tests: a journal on the in-memory file layer with the printer's
// folders, a known mask, a captured library log and helpers that read the files back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "crypto/sha1.h"
#include "frame/library_log.h"
#include "frame/log_file.h"
#include "journal/fiscal_journal.h"
#include "journal/journal_listing.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"

namespace norvane::test {

// The frame's folders: data folder, printer folder, its "Temp\" and the journal in it.
constexpr char kDataFolder[] = "\\CF\\Korva\\Norvane\\DataFiles\\";
constexpr char kPrinterFolder[] = "\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\";
constexpr char kTempFolder[] = "\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\Temp\\";
constexpr char kJournalFile[] = "\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\Temp\\temp_ctp.dat";
// The journal path as the frame gives it, which the log lines show.
constexpr char kJournalPathAsGiven[] =
    "\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\Temp\\\\temp_ctp.dat";

// The test's mask.
inline std::string TestMask() {
  return std::string("\x5A\xC3\x11\x00\x7E\x99\x42\xF0\x0D\x66\xB2\x18\x81\x3C\xE7\x24\x55\xAA\x09\xD1", 20);
}

inline std::string Sha1Of(const std::string& sBytes) {
  uint8_t ab[kSha1Size];
  vSha1OfMemory(sBytes.data(), sBytes.size(), ab);
  return std::string(reinterpret_cast<char*>(ab), kSha1Size);
}

inline std::string Masked(std::string sDigest, const std::string& sMask) {
  for (size_t i = 0; i < sDigest.size() && i < sMask.size(); ++i) sDigest[i] ^= sMask[i];
  return sDigest;
}

// A journal's bytes with its header's inconsistency mark set.
inline std::string WithInconsistencyMark(std::string sJournal) {
  sJournal.replace(460, 4, std::string("\x01\0\0\0", 4));
  return sJournal;
}

// Counts the digests of the journal file.
class CCountingDigest : public IJournalDigest {
 public:
  bool bDigestFile(CRawFile& file, uint8_t abDigest[kSha1Size]) override {
    ++iCount;
    return IJournalDigest::bDigestFile(file, abDigest);
  }
  int iCount = 0;
};

// The library's digest, remembered by the bytes digested: a loop that meets the same few
// journals thousands of times computes each digest once.
class CMemoDigest : public IJournalDigest {
 public:
  bool bDigestFile(CRawFile& file, uint8_t abDigest[kSha1Size]) override {
    std::string sBytes;
    char szChunk[64 * 1024];
    for (;;) {
      int64_t n = file.ReadAt(szChunk, sizeof szChunk, sBytes.size());
      if (n < 0) return false;
      if (n == 0) break;
      sBytes.append(szChunk, static_cast<size_t>(n));
    }
    auto it = m_digests.find(sBytes);
    if (it == m_digests.end()) {
      std::string sDigest(kSha1Size, '\0');
      if (!IJournalDigest::bDigestFile(file, reinterpret_cast<uint8_t*>(sDigest.data()))) {
        return false;
      }
      it = m_digests.emplace(std::move(sBytes), std::move(sDigest)).first;
    }
    std::memcpy(abDigest, it->second.data(), kSha1Size);
    return true;
  }

 private:
  std::unordered_map<std::string, std::string> m_digests;
};

// The in-memory disk with the printer's folders and the test's mask installed.
class CJournalDisk {
 public:
  CJournalDisk() : m_scope(&fs) {
    fs.MakeFolders(fs.Host(kTempFolder));
    fs.MakeFolders(fs.Host(kPrinterFolder));
    fs.MakeFolders(fs.Host(kDataFolder));
    fs.Write(fs.Host("\\keys\\journal.mask"), TestMask(), 0600);
  }
  ~CJournalDisk() {
    if (m_bCaptured) SetLibraryLog(nullptr, nullptr);
  }

  // Points the library log at a day file of the disk.
  void CaptureLog() {
    fs.MakeFolders(fs.Host("\\log"));
    m_log.bOpen("\\log\\");
    SetLibraryLog(&m_log, &m_bLogMode);
    m_bCaptured = true;
  }
  std::string LogText() const { return fs.Read(fs.Host(m_log.DayFilePath())); }
  int LogLines(const std::string& sWith) const {
    std::string sLog = LogText();
    int n = 0;
    for (size_t nPos = 0; (nPos = sLog.find(sWith, nPos)) != std::string::npos; ++nPos) ++n;
    return n;
  }

  std::string InTemp(const std::string& sName) const { return fs.Host(kTempFolder + sName); }
  std::string InPrinter(const std::string& sName) const { return fs.Host(kPrinterFolder + sName); }
  std::string Journal() const { return fs.Read(InTemp("temp_ctp.dat")); }
  std::string TagFile() const { return fs.Read(InTemp("temp_jornal_info.dat")); }
  // The rollback record file stays from one transaction to the next; empty, it holds none.
  bool bTransactionPending() const { return !fs.Read(InTemp("temp_ctp.rbk")).empty(); }
  // True when the tag file holds the journal's digest under the test's mask.
  bool TagHolds() const { return TagHolds(Journal()); }
  bool TagHolds(const std::string& sJournal) const {
    std::string sTag = TagFile();
    return sTag.size() == kTagFileSize &&
           sTag.substr(kTagOffset, kSha1Size) == Masked(Sha1Of(sJournal), TestMask());
  }

  // A journal object pointed at the printer's folders as the frame does (its journal path
  // has a doubled backslash, which names the same file).
  static void Point(CFiscalJournal& journal) {
    journal.iSetPaths(kDataFolder, kPrinterFolder, kTempFolder, kJournalPathAsGiven);
  }

  CFakeFs fs;

 private:
  CScopedEnv m_scope;
  CLogFile m_log;
  uint8_t m_bLogMode = 1;
  bool m_bCaptured = false;
};

// The bytes of a new journal, made by a journal object on a disk of its own.
inline const std::string& NewJournalBytes() {
  static const std::string s = [] {
    CJournalDisk disk;
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    return disk.Journal();
  }();
  return s;
}

// The test transaction: rewrites the header, writes an item slot and appends a record at the
// record-area end, past the end of a new journal; each run differs from the one before.
inline void RunTestTransaction(CFiscalJournal& journal) {
  journal.iOpenJournal();
  journal.ReadHeader();
  const int32_t iEnd = journal.stHeader.iRecordAreaEnd;
  std::strcpy(journal.stHeader.szDayDate, "20240315");
  std::strcpy(journal.stHeader.szSerial, "KV0123456789");
  journal.stHeader.iExpectedCrz += 1;
  journal.stHeader.iRecordAreaEnd = iEnd + 1 + static_cast<int32_t>(kJournalTotaliserSize);
  journal.WriteHeader();
  journal.stItem = stJournalItem{};
  journal.stItem.iNumber = 1;
  std::strcpy(journal.stItem.szDescription, "ARROZ TIPO 1");
  journal.stItem.llNetTotal = 1999 + journal.stHeader.iExpectedCrz;
  journal.WriteItemSlot(1);
  uint8_t abRecord[1 + kJournalTotaliserSize] = {'T'};
  stJournalTotaliser totaliser{};
  totaliser.iCoo = journal.stHeader.iExpectedCrz;
  std::strcpy(totaliser.szName, "LX");
  EncodeJournalTotaliser(totaliser, abRecord + 1);
  journal.bWriteAt(static_cast<uint64_t>(iEnd), abRecord, sizeof abRecord);
  journal.CloseJournal();
}

// Records read straight from a journal's bytes (beyond the end of the file, zeros).
inline std::string BytesAt(const std::string& sJournal, size_t nOffset, size_t nSize) {
  std::string s(nSize, '\0');
  if (nOffset < sJournal.size()) sJournal.copy(s.data(), nSize, nOffset);
  return s;
}
template <typename T>
T RecordAt(const std::string& sJournal, size_t nOffset, size_t nSize,
           void (*decode)(const uint8_t*, T&)) {
  const std::string sBytes = BytesAt(sJournal, nOffset, nSize);
  T record;
  decode(reinterpret_cast<const uint8_t*>(sBytes.data()), record);
  return record;
}
inline stJournalHeader HeaderOf(const std::string& sJournal) {
  return RecordAt(sJournal, kJournalHeaderOffset, kJournalHeaderSize, DecodeJournalHeader);
}
inline stJournalDocument DocumentOf(const std::string& sJournal) {
  return RecordAt(sJournal, kJournalDocumentOffset, kJournalDocumentSize, DecodeJournalDocument);
}
// Slots are numbered from 1.
inline stJournalItem ItemSlotOf(const std::string& sJournal, int iSlot) {
  return RecordAt(sJournal, kJournalItemTableOffset + (iSlot - 1) * kJournalItemSize,
                  kJournalItemSize, DecodeJournalItem);
}
inline stJournalPayment PaymentSlotOf(const std::string& sJournal, int iSlot) {
  return RecordAt(sJournal, kJournalPaymentTableOffset + (iSlot - 1) * kJournalPaymentSize,
                  kJournalPaymentSize, DecodeJournalPayment);
}

// The walk of the working journal as a journal object newly pointed at it sees it.
inline std::vector<std::string> WalkOfJournal() {
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  return WalkLines(journal);
}

}  // namespace norvane::test
